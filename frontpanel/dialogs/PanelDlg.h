#pragma once
// The frame and background dialog: border width, outer and inner bevel,
// bevel width, frame and background colour or following the panel colour,
// and transparency, with a live preview. One dialog serves the whole
// program; an element loads it, shows it and takes the values back on OK.

#include "frontpanel/elements/base/FP_Element.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// A colour field that opens the colour dialog when released.
class TColorSwatch : public QWidget {
    Q_OBJECT

public:
    explicit TColorSwatch(QWidget* parent = nullptr);
    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

signals:
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_colour = clBtnFace;
};

// The preview: a panel frame around a shape in the background colour.
class TFramePreview : public QWidget {
    Q_OBJECT

public:
    explicit TFramePreview(QWidget* parent = nullptr);
    TFrameSettings Frame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TPanelDlg : public QDialog {
    Q_OBJECT

public:
    enum { mrOk = 1, mrCancel = 2, HelpContext = 5200 };

    explicit TPanelDlg(QWidget* parent = nullptr);
    ~TPanelDlg() override;

    // The program's one dialog (made at start-up); none in tests that do
    // not install one, and then an element makes a dialog of its own.
    static TPanelDlg* Instance();
    static void SetInstance(TPanelDlg* dialog);

    // The controls from a frame, and a frame from the controls.
    void Load(const TFrameSettings& frame);
    TFrameSettings Values() const;

    // Modal over the window the user works in (an element's frame is edited
    // from the front panel), which is active again afterwards.
    int exec() override;

    QGroupBox* FrameGroup;
    QGroupBox* FrameColourGroup;
    QGroupBox* PreviewGroup;
    QGroupBox* BackgroundGroup;
    QSpinBox* BorderWidthSpin;
    QComboBox* OuterBevelList;
    QComboBox* InnerBevelList;
    QSpinBox* BevelWidthSpin;
    QRadioButton* FrameOwnColour;
    QRadioButton* FrameFollowsPanel;
    TColorSwatch* FrameSwatch;
    TFramePreview* Preview;
    QCheckBox* TransparentBox;
    QRadioButton* BackgroundOwnColour;
    QRadioButton* BackgroundFollowsPanel;
    TColorSwatch* BackgroundSwatch;
    QToolButton* HelpBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void UpdatePreview();
    void TransparentClicked();
    // Following the panel puts the panel colour into the swatch.
    void ColourChoiceClicked(QRadioButton* own, TColorSwatch* swatch);
    void SwatchReleased(QRadioButton* own, TColorSwatch* swatch);
    void Help();
};
