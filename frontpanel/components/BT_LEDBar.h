#pragma once
// The bar components: TBTLedBar drives an LED bar, TBTLeuchtbalken a
// luminous bar, each from one analogue input. They reach their element
// only through ILevelBarElement (and the LED bar's IPeakHoldElement).

#include "core/Bt_Front.h"
#include "core/Extended.h"

// What the bar components see of the LED bar and the luminous bar.
class ILevelBarElement {
public:
    virtual ~ILevelBarElement() = default;
    // The value shown: its percentage of the bar's range sets the level.
    virtual Extended Wert() const = 0;
    virtual void SetWert(Extended value) = 0;
    // Intervals of the rise and the fall in milliseconds; 0 moves at once.
    virtual int LEDAttack() const = 0;
    virtual void SetLEDAttack(int milliseconds) = 0;
    virtual int LEDDecay() const = 0;
    virtual void SetLEDDecay(int milliseconds) = 0;
};

// The LED bar's peak marker.
class IPeakHoldElement {
public:
    virtual ~IPeakHoldElement() = default;
    virtual bool LEDPeakHold() const = 0;
    // Stores the flag and writes the level again.
    virtual void SetLEDPeakHold(bool on) = 0;
};

// What both bar components do: hand the input to the bar when it changed,
// and empty the bar at once when a run starts.
class TBTLevelBar : public TBTFront {
public:
    void SetFPElement(TFP_Element* element) override;
    // The element's rise, fall and peak marker are switched off while its
    // value goes to -1e8 (the bar empties at once), then put back.
    void SimStart() override;
    void Calculate() override;
    // The input has no name.
    void NameInputs() override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    ILevelBarElement* Bar() const { return m_bar; }

protected:
    TBTLevelBar();
    // The symbol's vertical middle: the body's middle less 14.
    int SymbolY() const;

private:
    ILevelBarElement* m_bar = nullptr;
    IPeakHoldElement* m_peak = nullptr;
    Extended m_last = -1e8L;
};

class TBTLedBar final : public TBTLevelBar {
    QX_CLASS(TBTLedBar)

public:
    TBTLedBar();
    QString GetTypeName() const override;
    // Four LEDs: green, green, yellow, red.
    void Paint(QPainter& painter) override;
};
