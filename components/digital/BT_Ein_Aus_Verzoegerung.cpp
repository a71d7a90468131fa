/*
 * Delays the two edges of a signal by separate times. Calculate notes the direction of an edge and
 * restarts the count; ClockTick advances the count and writes the output once the delay for that
 * direction is reached. The two share m_on and m_ticks, and a delay of zero is written directly
 * from Calculate.
 */
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"

#include "core/Globals.h"
#include "core/Stream.h"

TBTOnOffDelay::TBTOnOffDelay()
{
    SetPins({QStringLiteral("In")}, {QStringLiteral("Out")});
    SetTypePrefix(QStringLiteral("DLY"));
    HasDialog = true;
    HelpContext = 18295;
    WantsClockTick = true;
}

void TBTOnOffDelay::SimStart()
{
    m_ticks = 0;
    SetOutputBool(0, GetInputBool(0));
}

void TBTOnOffDelay::Calculate()
{
    const bool a = GetInputBool(0);
    if (m_in.Rising(a)) {
        m_on = true;
        // Restarting the count drops a switch still pending: with OnDelay 5, an input that falls
        // after 3 ticks begins the off delay from 0.
        m_ticks = 0;
        if (OnDelay == 0)
            SetOutputBool(0, true);
    } else if (m_in.Falling(a)) {
        m_on = false;
        m_ticks = 0;
        if (OffDelay == 0)
            SetOutputBool(0, false);
    }
    // Stored after both edge tests, because they compare the new level with that of the step
    // before.
    m_in.Store(a);
}

void TBTOnOffDelay::ClockTick()
{
    ++m_ticks;
    const int delay = m_on ? OnDelay : OffDelay;
    // ">=" rather than "=": a delay lowered below the running count (it is
    // a public setting) still fires instead of never.
    if (m_ticks >= delay) {
        SetOutputBool(0, m_on);
        // Counting goes on without a new edge, so the same level is written again after each
        // further delay; the reset keeps the count from growing without end.
        m_ticks = 0;
    }
}

void TBTOnOffDelay::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int t = Body().Top;
    // Draws the pulse outline; the two shorter lines after it add the inner edges, 10 units from
    // the centre on either side.
    DrawGlyphLines(painter,
                   {{cx - 25, t + 40}, {cx - 20, t + 40}, {cx - 20, t + 20}, {cx + 20, t + 20}, {cx + 20, t + 40},
                    {cx + 25, t + 40}},
                   kBodyLineColor);
    DrawGlyphLines(painter, {{cx - 20, t + 40}, {cx - 10, t + 40}, {cx - 10, t + 20}}, kBodyLineColor);
    DrawGlyphLines(painter, {{cx + 10, t + 20}, {cx + 10, t + 40}, {cx + 20, t + 40}}, kBodyLineColor);
}

void TBTOnOffDelay::WriteToStream(StreamWriter& writer)
{
    DigitalComponent::WriteToStream(writer);
    writer.writeInteger(OnDelay);
    writer.writeInteger(OffDelay);
}

void TBTOnOffDelay::ReadFromStream(StreamReader& reader, int fileVersion)
{
    DigitalComponent::ReadFromStream(reader, fileVersion);
    // OnDelay must be read first, as WriteToStream puts it first; swapping the reads would
    // exchange the two delays.
    OnDelay = digital::ClampCount(reader.readInteger(), 0, kMaxDelay);
    OffDelay = digital::ClampCount(reader.readInteger(), 0, kMaxDelay);
}

QString TBTOnOffDelay::GetTypeName() const
{
    return Lang3("Schaltverzögerung", "Switch delay", "Interrupteur\rtemporisé");
}
