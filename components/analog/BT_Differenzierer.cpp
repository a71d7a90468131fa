/*
 * Computes the slope of a filtered input in one of two timings: at fixed periods counted from a
 * time base, or over the time measured since the last computation. Both share m_previous and
 * m_timeBase, which SimStart resets; m_count serves the fixed period only.
 */
#include "components/analog/BT_Differenzierer.h"

#include "core/Stream.h"
#include "core/Globals.h"

TBTDifferenzierer::TBTDifferenzierer()
{
    SetPins({QStringLiteral("X"), QStringLiteral("/RST")}, {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("DIF"));
    HasDialog = true;
    HelpContext = 18490;
}

void TBTDifferenzierer::Calculate()
{
    if (!GetInputBool(1)) {
        SimStart();
        return;
    }
    const Extended x = GetInputValue(0);
    const sampled::Reading r = sampled::Reading::Take();
    const Extended elapsed = r.Since(m_timeBase);
    // Runs before the due test, so the filter also sees the samples of steps that compute nothing.
    const Extended xf = m_filter.Process(x);
    if (m_period > 0) {
        // Due times count from the base, so the delay of one late step does not add to the next:
        // with a period of 0.1 the third computation is due at 0.3.
        if (elapsed >= m_count * m_period) {
            SetOutputValue(0, (xf - m_previous) / m_period);
            m_previous = xf;
            // After computation 999 the count reaches 1000; the base moves on 999 periods and the
            // count restarts at 1, which is the same due time.
            if (++m_count >= kCountWrap) {
                m_timeBase = sampled::Advance(m_timeBase, sampled::CountsOf((kCountWrap - 1) * m_period, r.Frequency));
                m_count = 1;
            }
        }
        return;
    }
    if (elapsed == 0)
        return;  // no time has passed: nothing to divide by
    SetOutputValue(0, (xf - m_previous) / elapsed);
    m_previous = xf;
    m_timeBase = r.Now;
}

// Calculate also calls this at every step while "/RST" is low, so it must suit a held reset as
// well as a start.
void TBTDifferenzierer::SimStart()
{
    RestartTime();
    m_count = 1;
    m_previous = 0;
    SetOutputValue(0, 0.0L);
    m_filter.Reset();
}

void TBTDifferenzierer::WriteToStream(StreamWriter& writer)
{
    SampledComponent::WriteToStream(writer);
    m_filter.WriteToStream(writer);
}

void TBTDifferenzierer::ReadFromStream(StreamReader& reader, int fileVersion)
{
    SampledComponent::ReadFromStream(reader, fileVersion);
    // Older streams hold no filter record; reading one would consume the data that follows.
    if (fileVersion >= 40)
        m_filter.ReadFromStream(reader);
}

int TBTDifferenzierer::EditProperties()
{
    return EditSampled({.Filter = &m_filter});
}

void TBTDifferenzierer::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("dx/dt"), 44, CentreX() - 40, CentreY() - 50, clBlack);
}

QString TBTDifferenzierer::GetTypeName() const
{
    return Lang3("Differenzierer", "Differential", "Différentiel");
}
