#pragma once
// The thumbwheel's component TBTRaendel: every step the wheel was turned
// gives one pulse on "|CLK" (high for 6 simulation steps, then low for at
// least 6) with "U/D" set to the step's direction at its rising edge, so a
// counter in the circuit follows the wheel without losing steps however
// fast it is turned.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"

// What the thumbwheel component takes from its element: the queue of
// steps not yet put out.
class IThumbwheelElement {
public:
    virtual ~IThumbwheelElement() = default;
    // The first queued step (true: up); false when none is queued.
    virtual bool FirstStep(bool& up) const = 0;
    virtual void DropFirstStep() = 0;
    virtual void DropAllSteps() = 0;
};

class TBTRaendel : public TElementBound<IThumbwheelElement, TBTFront> {
    QX_CLASS(TBTRaendel)

public:
    TBTRaendel();

    void Paint(QPainter& painter) override;
    void Calculate() override;
    // Steps made before the run are dropped.
    void SimStart() override;
    void NameInputs() override {}
    void NameOutputs() override;
    QString GetTypeName() const override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // Steps each level of a pulse lasts at least.
    static constexpr int kPulseSteps = 6;

private:
    IThumbwheelElement* wheel() const { return m_element; }

    bool m_pulseHigh = false;
    int m_wait = 0;
};
