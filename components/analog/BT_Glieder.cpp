/*
 * Advances three time-discrete transfer elements, one step per due Calculate, and writes the
 * result to output 0. Each Calculate takes a single clock reading, so the due test and the time
 * base refer to the same instant. PT1 and PT2 get the due test and the step width h from
 * FixedStepDue, while DT1 measures its own step. A low reset is handled before the due test and so
 * does not wait for the period to end. PT2 has two states and therefore restarts, saves and loads
 * them itself.
 */
#include "components/analog/BT_Glieder.h"

#include "core/Stream.h"

using analog::Clip;
using sampled::Reading;

// ---- PT1

TBTPT1::TBTPT1()
{
    SetPins({QStringLiteral("X"), QStringLiteral("P"), QStringLiteral("1/T1"), QStringLiteral("/RST")},
            {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("PT1-"));
    HasDialog = true;
    HelpContext = 18838;
}

void TBTPT1::Calculate()
{
    const Reading r = Reading::Take();
    if (!GetInputBool(3)) {
        ResetAt(r);
        return;
    }
    const Extended x = GetInputValue(0);
    const Extended p = GetInputValue(1);
    const Extended a = GetInputValue(2);
    Extended h;
    if (!FixedStepDue(r, h))
        return;
    // P scales the output and not the state, so a new P shows in full at the next due step. With h
    // = 0.1, a = 2 and x = 1 the state runs 0, 0.2, 0.36.
    m_state += h * (x - m_state) * a;
    // Only at "Max" is the state limited.
    if (m_period <= 0)
        m_state = Clip(m_state, kStateLimit);
    SetOutputValue(0, p * m_state);
}

void TBTPT1::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-38, 23}, {-36, -6}, {-32, -21}, {-24, -28}, {-8, -32}, {14, -34}, {38, -34}});
}

// ---- PT2

TBTPT2::TBTPT2()
{
    SetPins({QStringLiteral("X"), QStringLiteral("P"), QStringLiteral("1/T"), QStringLiteral("D"),
             QStringLiteral("/RST")},
            {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("PT2-"));
    HasDialog = true;
    HelpContext = 18841;
}

void TBTPT2::Calculate()
{
    const Reading r = Reading::Take();
    if (!GetInputBool(4)) {
        m_v = 0;
        m_y = 0;
        SetOutputValue(0, 0.0L);
        // Keeps the time spent in reset out of the first step after release.
        m_timeBase = r.Now;
        return;
    }
    const Extended x = GetInputValue(0);
    const Extended p = GetInputValue(1);
    const Extended a = GetInputValue(2);
    const Extended d = GetInputValue(3);
    Extended h;
    if (!FixedStepDue(r, h))
        return;
    // Here P scales the input, so a new P passes through the lag. From rest with P·x = 1, a = 1, D
    // = 0.5 and h = 0.1, v becomes 0.1 and then y 0.01.
    m_v += h * (p * x - m_y - 2 * d * m_v) * a;
    // Only with a fixed period are the states limited (v before y is
    // computed from it).
    if (m_period > 0)
        m_v = Clip(m_v, kStateLimit);
    m_y += h * m_v * a;
    if (m_period > 0)
        m_y = Clip(m_y, kStateLimit);
    SetOutputValue(0, m_y);
}

void TBTPT2::SimStart()
{
    RestartTime();
    m_v = 0;
    m_y = 0;
    SetOutputValue(0, 0.0L);
}

void TBTPT2::SaveState(IniFile& ini, const QString& boardName)
{
    SaveValue(ini, boardName, "Value1", m_v);
    SaveValue(ini, boardName, "Value2", m_y);
}

void TBTPT2::LoadState(IniFile& ini, const QString& boardName)
{
    m_v = LoadValue(ini, boardName, "Value1");
    m_y = LoadValue(ini, boardName, "Value2");
    // Shows the loaded y without waiting for a period to end.
    SetOutputValue(0, m_y);
}

void TBTPT2::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-38, 24}, {-31, -24}, {-27, -33}, {-25, -35}, {-23, -36}, {-20, -35},
                            {-15, -25}, {-13, -23}, {-10, -22}, {-4, -28}, {-1, -30}, {0, -30},
                            {3, -28}, {6, -25}, {8, -24}, {12, -26}, {38, -26}});
}

// ---- DT1

TBTDT1::TBTDT1()
{
    SetPins({QStringLiteral("X"), QStringLiteral("KD"), QStringLiteral("T1")}, {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("DT1-"));
    HasDialog = true;
    HelpContext = 18842;
}

void TBTDT1::Calculate()
{
    const Reading r = Reading::Take();
    const Extended dt = r.Since(m_timeBase);
    const Extended x = GetInputValue(0);
    const Extended kd = GetInputValue(1);
    const Extended t1 = GetInputValue(2);
    // Must stay ahead of the due test, or the filter would miss the inputs between two periods.
    const Extended xf = m_filter.Process(x);
    if (!(dt >= m_period))
        return;
    const Extended divisor = t1 + dt;
    if (divisor == 0)
        return;  // nothing to divide by: output and states stay
    // With T1 = 0.9, dt = 0.1 and KD = 2, a unit step from rest gives 2, and a steady input then
    // gives 1.8.
    m_state = (m_state * t1 + kd * (xf - m_previous)) / divisor;
    SetOutputValue(0, m_state);
    // Moves together with the time base, so an input change during a skipped step still counts in
    // the next computation.
    m_previous = xf;
    m_timeBase = r.Now;
}

void TBTDT1::SimStart()
{
    OneStateComponent::SimStart();
    m_filter.Reset();
}

int TBTDT1::EditProperties()
{
    return EditSampled({.Filter = &m_filter});
}

void TBTDT1::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    sampled::PaintResponse(*this, painter, {{-38, -26}, {-17, -1}, {-7, 9}, {6, 16}, {19, 20}, {38, 21}});
}
