#pragma once
// The slide projector: a tray of picture files, one of which the element
// shows stretched over its inside. Only the picture shown is held in
// memory; a file that is missing or that no image reader of Qt can read
// shows no picture. The element keeps its height and takes the width of
// the shown picture's aspect ratio.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Projektor.h"

#include <QImage>

class TProjektor : public TPanelElement, public IProjectorElement {
    Q_OBJECT
    QX_CLASS(TProjektor)

public:
    explicit TProjektor(QWidget* parent = nullptr);

    // IProjectorElement
    int PictureIndex() const override { return m_index; }
    void SetPictureIndex(int index) override;

    // The tray: full file names in slide order. Setting it loads nothing.
    const QStringList& Pictures() const { return m_pictures; }
    void SetPictures(const QStringList& pictures) { m_pictures = pictures; }
    // Whether a picture is shown, and which.
    bool ShowsPicture() const { return m_shown; }
    const QImage& ShownPicture() const { return m_picture; }

    // The pictures of the tray, for a compiled program.
    QStringList DataFiles() const override { return m_pictures; }
    // The slide dialog; on OK the tray, the hint and the run-time flag. The
    // picture of the number shown is loaded anew (limited to the new tray).
    int EditProperties() override;
    // After the base fields: Int width, Int height, Int number of pictures
    // - 1, the file names. Reading resolves each name as a data file.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture();
    void reloadPicture();

    QStringList m_pictures;
    QImage m_picture;
    int m_index = 0;
    bool m_shown = false;
};
