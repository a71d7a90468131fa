#pragma once
// The LED components: TBTLed drives a single-colour LED (and reads its mouse
// sensor back), TBTDuoLED a two-colour LED whose two inputs pick one of
// three colours, TBTRGB_LED an LED mixed from three analogue inputs. Each
// reaches its element only through ILedElement.

#include "core/Bt_Front.h"
#include "core/Colors.h"

#include <cstdint>

// What the LED components see of TPLED, TDuoLED and TRGBLED.
class ILedElement {
public:
    virtual ~ILedElement() = default;
    // The LED is lit; a write repaints only on a change.
    virtual bool Eingeschaltet() const = 0;
    virtual void SetEingeschaltet(bool on) = 0;
    // 0 off, 1 first colour, 2 second, 3 both; a write above 3 stores 0,
    // switches the LED on for any status but 0 and always repaints.
    virtual int DuoLEDStatus() const = 0;
    virtual void SetDuoLEDStatus(int status) = 0;
    // The mixed colour of an RGB LED; a write repaints only on a change.
    virtual TColor RGBFarbe() const = 0;
    virtual void SetRGBFarbe(TColor colour) = 0;
    // The colour the LED shows now.
    virtual TColor CurrentColor() const = 0;
    // The mouse sensor: the pointer is over the LED, a button is held on it.
    virtual bool MouseInside() const = 0;
    virtual bool LeftDown() const = 0;
    virtual bool RightDown() const = 0;
};

// The three LED components: their board symbol (a circle in the LED's
// colour above the label) and the element they drive.
class TBTLedBase : public TBTFront {
public:
    void Paint(QPainter& painter) override;
    void SetFPElement(TFP_Element* element) override;
    ILedElement* Led() const { return m_led; }

protected:
    TBTLedBase() = default;
    // The fill of the symbol's circle.
    virtual TColor SymbolFill() const;
    void DrawLedSymbol(QPainter& painter) const;
    // The board shows the live states of a run.
    bool LiveStates() const;

private:
    ILedElement* m_led = nullptr;
};

// A single-colour LED; with the sensor outputs "S" (pointer over the LED),
// "R" and "L" (right and left button held on it).
class TBTLed final : public TBTLedBase {
    QX_CLASS(TBTLed)

public:
    TBTLed();

    void Calculate() override;
    void SimStart() override;
    // The input has no name; the sensor outputs are "S", "R" and "L".
    void NameInputs() override;
    void NameOutputs() override;
    QString GetTypeName() const override;
    void DrawPinStates(QPainter& painter) override;
    // One input; no outputs or the three sensor outputs.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    bool AllowsPinCounts(int inputs, int outputs) const override;
    // The check row "Sensorausgänge": three outputs when checked, else none.
    int EditProperties() override;

    bool HasSensorOutputs() const { return OutputCount() > 0; }

private:
    bool m_lastInput = false;
    bool m_lastDrawn = false;
};

// A two-colour LED: status = 1 for "L1" high + 2 for "L2" high.
class TBTDuoLED final : public TBTLedBase {
    QX_CLASS(TBTDuoLED)

public:
    TBTDuoLED();

    void Calculate() override;
    void SimStart() override;
    void NameInputs() override;
    QString GetTypeName() const override;
    void DrawPinStates(QPainter& painter) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

private:
    std::uint8_t m_lastStatus = 0;
    std::uint8_t m_lastDrawn = 0;
};

// An LED mixed from "R", "G" and "B": 5 V gives full intensity; below 0
// (and not a number) gives none. It keeps its colour when the run stops.
class TBTRGB_LED final : public TBTLedBase {
    QX_CLASS(TBTRGB_LED)

public:
    TBTRGB_LED();

    void Calculate() override;
    void NameInputs() override;
    QString GetTypeName() const override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // One channel: value / 5 x 255, rounded (halves to even) into 0..255;
    // not a number gives 0.
    static int Channel(long double volts);

protected:
    TColor SymbolFill() const override { return clMaroon; }
};
