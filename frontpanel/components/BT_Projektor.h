#pragma once
// The slide projector component: the number on its one input chooses the
// picture its element shows (1 the first of the tray, 0 none).

#include "core/Bt_Front.h"
#include "core/Extended.h"

// What the projector component needs of its element.
class IProjectorElement {
public:
    virtual ~IProjectorElement() = default;
    // The number of the picture shown: 0 none, 1..n a picture of the tray.
    virtual int PictureIndex() const = 0;
    // Shows that picture; a number beyond the tray shows the last one, 0 or
    // below none. The number shown already loads nothing.
    virtual void SetPictureIndex(int index) = 0;
};

class TBTProjektor : public TBTFront {
    QX_CLASS(TBTProjektor)

public:
    TBTProjektor();

    // No picture, and the first step shows the one the input chooses.
    void SimStart() override;
    // The input's level, limited to 0..1000, chooses the picture by its
    // whole part, only when it changed since the last step. A level that is
    // no number shows no picture.
    void Calculate() override;
    void SetFPElement(TFP_Element* element) override;
    QString GetTypeName() const override;
    // The symbol: three slides over the body.
    void Paint(QPainter& painter) override;
    // A damaged file cannot give the component other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    IProjectorElement* Projector() const { return m_projector; }

protected:
    // The input has no name.
    void NameInputs() override;

private:
    IProjectorElement* m_projector = nullptr;
    Extended m_last = -1;
};
