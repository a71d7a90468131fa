/*
 * Averages the latest samples of an input, taken at a fixed multiple of the clock tick. ClockTick
 * counts ticks up to m_divider, puts one sample into the ring m_ring and writes the mean of the
 * filled part. setPeriod derives the divider and sets the counter for an immediate sample;
 * SimStart does the same and empties the ring. Period and period index are kept and streamed
 * separately, and only the period drives the timing.
 */
#include "components/analog/BT_Mittelwert.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <QPainter>

namespace {

struct PeriodEntry {
    const char* Label;
    Extended Seconds;
};

constexpr std::array<PeriodEntry, TBTMittelwert::PeriodCount> kPeriods{{
    {"0.1 s", 0.1L},
    {"0.2 s", 0.2L},
    {"0.5 s", 0.5L},
    {"1 s", 1},
    {"2 s", 2},
    {"5 s", 5},
    {"10 s", 10},
    {"30 s", 30},
    {"1 min", 60},
    {"2 min", 120},
    {"5 min", 300},
    {"10 min", 600},
    {"20 min", 1200},
    {"30 min", 1800},
}};

constexpr int kTicksPerSecond = 20;
// The longest list entry just reaches this: 1800 s x 20 = 36000, which still fits the 16-bit
// divider.
constexpr int kMaxDivider = 36000;
constexpr int kDefaultDivider = 2;

int heldIndex(int index)
{
    return analog::ClampCount(index, 0, TBTMittelwert::PeriodCount - 1);
}

} // namespace

QString TBTMittelwert::PeriodLabel(int index)
{
    return QString::fromLatin1(kPeriods[size_t(heldIndex(index))].Label);
}

Extended TBTMittelwert::PeriodSeconds(int index)
{
    return kPeriods[size_t(heldIndex(index))].Seconds;
}

TBTMittelwert::TBTMittelwert()
{
    SetPins({QStringLiteral("E")}, {QStringLiteral("A")});
    SetTypePrefix(Lang3("MW", "MV", "VM"));
    HasDialog = true;
    WantsClockTick = true;
    HelpContext = 18435;
}

void TBTMittelwert::setPeriod(Extended seconds)
{
    m_period = seconds;
    m_divider = std::uint16_t(analog::RoundToRange(seconds, 1, kMaxDivider, kDefaultDivider, kTicksPerSecond));
    // One short of the divider, so the next tick's increment reaches it.
    m_tickCounter = std::uint16_t(m_divider - 1);
}

void TBTMittelwert::SetPeriodIndex(int index)
{
    m_periodIndex = heldIndex(index);
    setPeriod(PeriodSeconds(m_periodIndex));
}

void TBTMittelwert::SimStart()
{
    SetOutputValue(0, GetInputValue(0));
    m_tickCounter = std::uint16_t(m_divider - 1);
    m_filling = true;
    m_fill = 0;
    m_ring.fill(0.0L);
}

void TBTMittelwert::ClockTick()
{
    if (++m_tickCounter < m_divider)
        return;
    m_tickCounter = 0;
    if (m_fill >= m_samples)  // N lowered while the ring was fuller
        m_fill = 0;
    m_ring[size_t(m_fill)] = GetInputValue(0);
    ++m_fill;
    // Must be taken before m_fill wraps to 0 below. It is at least 1, so the division by count is
    // defined.
    const int count = m_filling ? m_fill : m_samples;
    // With N = 3, samples 1, 2, 6 give means 1, 1.5, 3; a fourth sample 4 replaces the 1 and gives
    // 12 / 3 = 4.
    if (m_fill == m_samples) {
        m_filling = false;
        m_fill = 0;  // the next sample overwrites the oldest
    }
    // Summing afresh keeps rounding errors from building up, and an extreme sample stops counting
    // once it is overwritten.
    GuardedOutput(0, [this, count] {
        Extended sum = 0.0L;
        for (int i = 0; i < count; ++i)
            sum += m_ring[size_t(i)];
        return sum / count;
    });
}

void TBTMittelwert::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, Lang3("MW", "MV", "VM"), 40, CentreX() - 32, CentreY() - 34, SymbolColor);
}

QString TBTMittelwert::GetTypeName() const
{
    return Lang3("Mittelwert", "Mean value", "Valeur moyenne");
}

void TBTMittelwert::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeRawReal48(m_period);
    writer.writeRawInt16(std::int16_t(m_periodIndex));
    writer.writeInteger(m_samples);
}

void TBTMittelwert::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    // Uses the stored seconds and not the index, so a period outside the list survives loading.
    setPeriod(reader.readRawReal48());
    m_periodIndex = heldIndex(reader.readRawInt16());
    SetSampleCount(reader.readInteger());
}
