#pragma once
// The panel joystick's component TBTJoyst: "X" and "Y" from -100 to 100 as
// the knob stands, "MOV" high while a mouse button is held on the knob.
// Also the thumbwheel's component TBTRaendel (BT_Raendel.h) draws the
// symbol declared here.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"

#include <QPoint>

// What the joystick component reads of its element.
class IJoystickElement {
public:
    virtual ~IJoystickElement() = default;
    // The knob's values (x, y), each -100..100.
    virtual QPoint JoystickValue() const = 0;
    // A mouse button is held on the knob.
    virtual bool KnobHeld() const = 0;
};

class TBTJoyst : public TElementBound<IJoystickElement, TBTFront> {
    QX_CLASS(TBTJoyst)

public:
    TBTJoyst();

    void Paint(QPainter& painter) override;
    void Calculate() override;
    void NameInputs() override {}
    void NameOutputs() override;
    QString GetTypeName() const override;
    // A damaged file cannot give the component other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
};

// The symbol of the joystick and the thumbwheel components: a white circle
// crossed by a horizontal and a vertical line.
void DrawStickSymbol(const TIOBauteil& c, QPainter& painter);
// Inputs none, outputs n: what a damaged file gave is put back.
void ImposeOutputsOnly(TIOBauteil& c, int outputs);
