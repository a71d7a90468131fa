#pragma once
// The six switch and push-button components. Each owns one switch element
// ("TSchalter") and reads its state in every step: the logic switch and
// push button drive one logic output, the "2 inputs" variants pass one of
// two analog inputs through ("E1" when on, "E0" when off), the "2 outputs"
// variants route one analog input to "A1" when on and to "A0" when off.
// The push-button classes put their element into push-button mode when it
// is bound. Everything else is set on the element.

#include "core/Bt_Front.h"

// What the switch components need of their element.
class ISwitchElement {
public:
    virtual ~ISwitchElement() = default;
    virtual bool GetEingeschaltet() const = 0;
    // Push-button mode (on only while held) or switch mode.
    virtual void SetTaster(bool taster) = 0;
};

// The common part: the element, the pin counts of the class and the contact
// symbol that follows the element's state.
class TBTSwitchBase : public TBTFront {
    QX_CLASS(TBTSwitchBase)

public:
    // The element's state; off without an element.
    bool ElementOn() const { return m_switch && m_switch->GetEingeschaltet(); }
    ISwitchElement* Switch() const { return m_switch; }
    // The state the symbol shows.
    bool ShownState() const { return m_shown; }

    void SetFPElement(TFP_Element* element) override;
    void SetUpElement(TFP_Element& element) override;
    // A stream with other pin counts than the class has gives the class's.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
    // Repaints the symbol when the element's state differs from the shown one.
    void DrawPinStates(QPainter& painter) override;

protected:
    enum class Kind { Logic, TwoInputs, TwoOutputs };
    struct Traits {
        Kind kind;
        bool taster;
        const char* prefix[3];
        const char* typeName[3];
        int help;
    };
    TBTSwitchBase() = default;
    // Pins, element class, prefix (in the language of the moment) and help.
    void Init(const Traits& traits);
    void NameInputs() override;
    void NameOutputs() override;
    const Traits* m_traits = nullptr;

private:
    void imposePins();
    // The contact drawing of the shown state.
    void paintContact(QPainter& painter) const;
    ISwitchElement* m_switch = nullptr;
    bool m_shown = false;
};

// The logic switch and push button: output 0 follows the element, written
// only when the state changed (and at the start and stop of a run).
class TBTLogicSwitchBase : public TBTSwitchBase {
    QX_CLASS(TBTLogicSwitchBase)

public:
    void Calculate() override
    {
        const bool s = ElementOn();
        if (s != LetzterZustand) {
            SetOutputBool(0, s);
            LetzterZustand = s;
        }
    }
    void SimStart() override
    {
        LetzterZustand = ElementOn();
        SetOutputBool(0, LetzterZustand);
    }
    // The output state last written.
    bool LetzterZustand = false;
};

class TBTSchalter final : public TBTLogicSwitchBase {
    QX_CLASS(TBTSchalter)
public:
    TBTSchalter();
};

class TBTTaster final : public TBTLogicSwitchBase {
    QX_CLASS(TBTTaster)
public:
    TBTTaster();
};

// "E1" when on, "E0" when off, every step.
class TBTTwoInputSwitchBase : public TBTSwitchBase {
    QX_CLASS(TBTTwoInputSwitchBase)
public:
    void Calculate() override { SetOutputValue(0, GetInputValue(ElementOn() ? 1 : 0)); }
};

class TBTAnalogSchalter final : public TBTTwoInputSwitchBase {
    QX_CLASS(TBTAnalogSchalter)
public:
    TBTAnalogSchalter();
};

class TBTAnalogTaster final : public TBTTwoInputSwitchBase {
    QX_CLASS(TBTAnalogTaster)
public:
    TBTAnalogTaster();
};

// The input to "A1" when on, to "A0" when off; the other output 0.
class TBTTwoOutputSwitchBase : public TBTSwitchBase {
    QX_CLASS(TBTTwoOutputSwitchBase)
public:
    void Calculate() override
    {
        const Extended x = GetInputValue(0);
        const bool s = ElementOn();
        SetOutputValue(0, s ? x : 0.0L);
        SetOutputValue(1, s ? 0.0L : x);
    }
};

class TBTAnalogSchalter2 final : public TBTTwoOutputSwitchBase {
    QX_CLASS(TBTAnalogSchalter2)
public:
    TBTAnalogSchalter2();
};

class TBTAnalogTaster2 final : public TBTTwoOutputSwitchBase {
    QX_CLASS(TBTAnalogTaster2)
public:
    TBTAnalogTaster2();
};
