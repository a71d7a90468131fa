#pragma once
// The knob components: TBTPoti puts the knob's value on one analog output,
// TBTDPoti puts it as an 8-bit number on the outputs "D7" .. "D0". Both
// write only when the knob's value changed since the value they wrote last.
//
// The slider components (BT_Slider.h) work the same way and share the two
// bases below; the knob and the slider elements implement IAdjustorElement.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"

#include <cstdint>

// What an adjustor component (knob, slider) asks of its element.
class IAdjustorElement {
public:
    virtual ~IAdjustorElement() = default;
    // The value the user has set; reading it changes nothing.
    virtual double AdjustorValue() const = 0;
    // Digital mode: the range 0 to 255 in whole numbers.
    virtual void SetAdjustorDigital(bool digital) = 0;
};

// One unnamed analog output that follows the element's value.
class TBTAnalogAdjustor : public TElementBound<IAdjustorElement, TBTFront> {
    QX_CLASS(TBTAnalogAdjustor)

public:
    // The first step after a start writes unless the value is exactly 1e-8.
    void SimStart() override { m_last = 1e-8; }
    void Calculate() override;
    // The output has no name.
    void NameOutputs() override;
    // A damaged file cannot give the component other pins.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    TBTAnalogAdjustor();

private:
    double m_last = 0;
};

// Eight logic outputs "D7" .. "D0" (output 0 is "D7") carrying the
// element's value rounded to a whole number (halves to even).
class TBTDigitalAdjustor : public TElementBound<IAdjustorElement, TBTFront> {
    QX_CLASS(TBTDigitalAdjustor)

public:
    void Calculate() override;
    void NameOutputs() override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The element goes to digital mode.
    void SetUpElement(TFP_Element& element) override;

    // The number the element's value gives: rounded, halves to even; NaN
    // gives 0, and only the low eight bits are driven.
    static std::int32_t ElementNumber(double value);

protected:
    TBTDigitalAdjustor();
    // The number written last; -1 before the first write.
    std::int32_t m_last = -1;
};

class TBTPoti final : public TBTAnalogAdjustor {
    QX_CLASS(TBTPoti)

public:
    TBTPoti();
    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
};

// Not reset at a start: a new run writes only when the knob moved.
class TBTDPoti final : public TBTDigitalAdjustor {
    QX_CLASS(TBTDPoti)

public:
    TBTDPoti();
    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
};

// Shared by the knob and slider symbols: a polyline in the component's
// line colour (red while selected, black in a black-and-white printout).
void DrawAdjustorLines(const TIOBauteil& c, QPainter& painter, std::initializer_list<QPoint> points, int width);
// A white rectangle with a frame of `width`.
void DrawAdjustorBox(const TIOBauteil& c, QPainter& painter, const QRect& box, int width);
// "h00...hFF" in grey, font height 25, at (x, y).
void DrawAdjustorRange(QPainter& painter, int x, int y);
// The centre of the body (mx, my).
QPoint AdjustorCentre(const TIOBauteil& c);
