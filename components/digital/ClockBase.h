#pragma once
// The shared part of the four clocks: one output, the square-wave glyph and
// the 50 ms tick every clock asks for. The slow clocks count the ticks; the
// fast ones time themselves against the performance counter.

#include "components/digital/DigitalBase.h"

class ClockBase : public DigitalComponent {
public:
    // The standard body and a square wave of two periods.
    void Paint(QPainter& painter) override;

    bool State() const { return m_state; }

protected:
    // inputName empty: no input and an unnamed output; else that input and
    // the output "CLK".
    ClockBase(const QString& inputName, const QString& prefix, int helpContext, bool hasDialog);

    bool m_state = false;
};

// The clocks that count 50 ms ticks.
class SlowClockBase : public ClockBase {
public:
    // Writes the state to the output (it changes only on a tick).
    void Calculate() override { SetOutputBool(0, m_state); }
    // The tick count starts at 0; the level goes on from the last run.
    void SimStart() override { m_ticks = 0; }

    int Ticks() const { return m_ticks; }

protected:
    using ClockBase::ClockBase;
    int m_ticks = 0;
};
