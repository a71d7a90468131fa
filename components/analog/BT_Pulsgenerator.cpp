/*
 * Produces a square wave from two phase lengths that are read again at each step. Calculate adds
 * the counter time since the previous step to the time spent in the current level and toggles the
 * output once that exceeds the phase length. SimStart has to set the time base first, because the
 * first step measures from it.
 */
#include "components/analog/BT_Pulsgenerator.h"

#include "core/Clock.h"
#include "core/Globals.h"

namespace {

// A time from a pin: negative or not a number gives 0.
double phaseTime(Extended v)
{
    // The comparison is false for NaN, so no separate test is needed.
    return v >= 0 ? double(v) : 0.0;
}

} // namespace

TBTPulse::TBTPulse()
{
    SetPins({QStringLiteral("TH"), QStringLiteral("TL")}, {QStringLiteral("CLK")});
    SetTypePrefix(QStringLiteral("PG"));
    HelpContext = 18296;
}

void TBTPulse::SimStart()
{
    SetOutputBool(0, false);
    m_timeBase = Clock::instance().performanceCounter();
    m_t = 0;
    m_high = false;
}

void TBTPulse::Calculate()
{
    const Clock& clock = Clock::instance();
    const std::int64_t now = clock.performanceCounter();
    // The counts are subtracted as integers before the division, so a large absolute count costs
    // no precision.
    m_t += double(Extended(now - m_timeBase) / Extended(clock.performanceFrequency()));
    m_timeBase = now;
    const double th = phaseTime(GetInputValue(0));
    const double tl = phaseTime(GetInputValue(1));
    if (m_high && m_t > th) {
        // Subtracting the phase length instead of zeroing keeps the excess: with TH = 1 and m_t =
        // 1.2 the low phase starts at 0.2.
        m_t -= th;
        m_high = false;
        SetOutputBool(0, false);
    } else if (!m_high && m_t > tl) {
        m_t -= tl;
        m_high = true;
        SetOutputBool(0, true);
    }
}

void TBTPulse::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int top = Body().Top;
    DrawGlyphLines(painter,
                   {QPoint(cx - 25, top + 40), QPoint(cx - 20, top + 40), QPoint(cx - 20, top + 20),
                    QPoint(cx - 10, top + 20), QPoint(cx - 10, top + 40), QPoint(cx + 20, top + 40),
                    QPoint(cx + 20, top + 20), QPoint(cx + 25, top + 20)},
                   clBlack);
}

QString TBTPulse::GetTypeName() const
{
    return Lang3("Pulsgenerator", "Pulse generator", "Générateur\rde impulsion");
}
