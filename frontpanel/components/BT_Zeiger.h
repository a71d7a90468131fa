#pragma once
// The pointer instrument's component: its one analogue input is the value
// the instrument shows.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "core/Extended.h"

// What the component needs of its instrument element.
class IMeterElement {
public:
    virtual ~IMeterElement() = default;
    // The value shown; the element clamps it into its range.
    virtual void SetMWert(double value) = 0;
    virtual double MWert() const = 0;
};

class TBTZeiger final : public TElementBound<IMeterElement, TBTFront> {
    QX_CLASS(TBTZeiger)

public:
    TBTZeiger();

    QString GetTypeName() const override;
    void NameInputs() override;
    // The TIOBauteil data; a stream with other pin counts gets the one
    // input and no outputs back.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // -1e8 to the element, so that the first real value always redraws.
    void SimStart() override;
    // Hands the input to the element when it differs from the value last
    // handed on.
    void Calculate() override;
    // The standard body with a small meter face on it.
    void Paint(QPainter& painter) override;

    // The value last handed to the element.
    Extended LastValue() const { return m_last; }

private:
    IMeterElement* meter() const { return m_element; }
    Extended m_last = -1e8L;
};
