/*
 * Generates a linear ramp between two latched values, controlled by level changes of a run input.
 * A step first looks for an edge; without one it passes the idle value through or, while a ramp
 * runs, interpolates from the time since its start. Latching at the edge keeps a running ramp
 * independent of later changes on its pins.
 */
#include "components/analog/BT_Rampengenerator.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Clock.h"
#include "core/Globals.h"

TBTRampenGenerator::TBTRampenGenerator()
{
    SetPins({QStringLiteral("Y1"), QStringLiteral("Y2"), QStringLiteral("T"), QStringLiteral("Y0"),
             QStringLiteral("|RUN")},
            {QStringLiteral("RUN"), QStringLiteral("T"), QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("RG"));
    HelpContext = 18446;
}

void TBTRampenGenerator::SimStart()
{
    SetOutputValue(RUN, 0.0L);
    m_start = Clock::instance().performanceCounter();
    m_elapsed = 0;
    m_running = false;
    // An input that is already low at the first step is therefore no edge; it must go high once
    // before it can start a ramp.
    m_lastLevel = false;
}

void TBTRampenGenerator::Calculate()
{
    const bool level = GetInputBool(RUN_IN);
    if (level != m_lastLevel) {
        m_lastLevel = level;
        m_running = !level;
        SetOutputBool(RUN, m_running);
        if (m_running) {
            m_start = Clock::instance().performanceCounter();
            m_y1 = GetInputValue(Y1);
            m_y2 = GetInputValue(Y2);
            m_duration = GetInputValue(T);
        }
        return;
    }
    if (!m_running) {
        SetOutputValue(Y, GetInputValue(Y0));
        return;
    }
    const Clock& clock = Clock::instance();
    // Time is measured from the start of the ramp, not summed per step, so rounding errors do not
    // pile up.
    m_elapsed = double(Extended(clock.performanceCounter() - m_start) / Extended(clock.performanceFrequency()));
    if (m_elapsed > m_duration) {
        SetOutputBool(RUN, false);
        m_running = false;
        SetOutputValue(T_OUT, m_duration);
        return;
    }
    GuardedOutput(Y, [this] {
        // The zero test avoids 0 / 0 when no time has passed. Otherwise Y1 = 2, Y2 = 10 and T = 4
        // give 4 after one second.
        return m_duration == 0 ? m_y2 : m_y1 + (Extended(m_elapsed) / m_duration) * (m_y2 - m_y1);
    });
    SetOutputValue(T_OUT, m_elapsed);
}

void TBTRampenGenerator::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    analog::DrawLinesFromCentre(*this, painter,
                                {QPoint(40, 6), QPoint(30, 6), QPoint(30, -34), QPoint(-30, 6), QPoint(-40, 6)},
                                clBlack);
}

QString TBTRampenGenerator::GetTypeName() const
{
    return Lang3("Rampengenerator", "Ramp generator", "Rampe");
}
