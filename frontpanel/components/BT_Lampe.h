#pragma once
// The plastic lamp component: its one analog input is the lamp's voltage.

#include "core/Bt_Front.h"
#include "core/Extended.h"

// What the lamp component needs of its element.
class ILampElement {
public:
    virtual ~ILampElement() = default;
    // The voltage to show; the same value twice costs nothing.
    virtual void SetIstSpannung(Extended volts) = 0;
    // The colour the lamp shows now.
    virtual TColor ShownColour() const = 0;
};

class TBTLampe : public TBTFront {
    QX_CLASS(TBTLampe)

public:
    TBTLampe();

    // The element's voltage := the input, every step (an open input is 0).
    void Calculate() override
    {
        if (m_lamp)
            m_lamp->SetIstSpannung(GetInputValue(0));
    }
    void SetFPElement(TFP_Element* element) override;
    QString GetTypeName() const override;
    // The symbol: a square in the lamp's colour over the body while the
    // board shows live states, grey otherwise.
    void Paint(QPainter& painter) override;
    // Repaints the symbol when the lamp's colour changed since it was drawn.
    void DrawPinStates(QPainter& painter) override;

    ILampElement* Lamp() const { return m_lamp; }
    // A stream with other pin counts gives the class's own.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    // The input has no name.
    void NameInputs() override;

private:
    ILampElement* m_lamp = nullptr;
    TColor m_drawn = clGray;
};
