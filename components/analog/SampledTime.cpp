/*
 * Supplies the period list, the time arithmetic, the low-pass filter and the storage shared by
 * blocks that compute on a sample period. A list index leads to a label and to a period already
 * rounded to its stored form; SetPeriodIndex takes index and period over together, while reading a
 * stream restores each as stored. Elapsed times come from counter readings, so a time base has to
 * be set at simulation start or reset before the first computation relies on it.
 */
#include "components/analog/SampledTime.h"

#include "core/BoardPaint.h"
#include "core/IniFile.h"
#include "core/RealCodec.h"
#include "core/Stream.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace sampled {

namespace {

struct Entry {
    const char* Label;
    long double Seconds;
};

// The position is the index that blocks write to their streams, so reordering or inserting entries
// changes what stored indexes select. The negative seconds of "Max" fail the `m_period > 0` test
// in FixedStepDue, which then computes at every step.
constexpr std::array<Entry, kPeriodCount> kEntries{{
    {"Max", -1.0L},     {"1 ms", 0.001L},  {"2 ms", 0.002L},   {"5 ms", 0.005L},   {"10 ms", 0.01L},
    {"20 ms", 0.02L},   {"50 ms", 0.05L},  {"100 ms", 0.1L},   {"200 ms", 0.2L},   {"500 ms", 0.5L},
    {"1 s", 1.0L},      {"2 s", 2.0L},     {"5 s", 5.0L},      {"10 s", 10.0L},    {"30 s", 30.0L},
    {"1 min", 60.0L},   {"2 min", 120.0L}, {"5 min", 300.0L},  {"10 min", 600.0L}, {"20 min", 1200.0L},
    {"30 min", 1800.0L},
}};

// The periods as a block stores them: through the 6-byte real.
std::array<Extended, kPeriodCount> storedPeriods()
{
    std::array<Extended, kPeriodCount> periods{};
    // The round trip makes a period picked from the list equal to the same period read back from a
    // stream; 0.1, for one, has no exact binary form and would otherwise differ.
    for (int i = 0; i < kPeriodCount; ++i)
        periods[i] = decodeReal48(encodeReal48(kEntries[i].Seconds).data());
    return periods;
}

constexpr std::int64_t kMaxCounts = std::int64_t(1) << 62;

} // namespace

const QStringList& PeriodLabels()
{
    static const QStringList labels = [] {
        QStringList l;
        for (const Entry& e : kEntries)
            l << QString::fromLatin1(e.Label);
        return l;
    }();
    return labels;
}

// The index is not checked here; SetPeriodIndex asks IsListIndex first.
Extended PeriodOf(int index)
{
    static const std::array<Extended, kPeriodCount> periods = storedPeriods();
    return periods[index];
}

bool IsListIndex(int index)
{
    return index >= 0 && index < kPeriodCount;
}

// At 10,000,000 counts per second, 0.005 s gives 50,000 counts; the -1 of "Max" gives 0.
std::int64_t CountsOf(Extended seconds, std::int64_t frequency)
{
    if (std::isnan(seconds) || seconds <= 0 || frequency <= 0)
        return 0;
    // Compared before multiplying, so the product cannot overflow.
    if (seconds >= Extended(kMaxCounts) / Extended(frequency))
        return kMaxCounts;
    return std::llrint(seconds * Extended(frequency));
}

void PaintResponse(const KitComponent& c, QPainter& painter, std::initializer_list<QPoint> curve)
{
    const QPoint centre(c.CentreX(), c.CentreY());
    QPolygon line;
    for (const QPoint& p : curve)
        line << centre + p;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(BoardPen(c.InkColor(clRed), 2));
    painter.drawPolyline(line);
    painter.setPen(BoardPen(c.InkColor(clBlack), 1));
    // QRect includes both corner points, so this one is 80 by 80; the outline is drawn one unit
    // further right and down and ends at (40, 26).
    painter.drawRect(QRect(centre + QPoint(-40, -54), centre + QPoint(39, 25)));
    painter.restore();
}

} // namespace sampled

Extended TFilter::Process(Extended x)
{
    if (!Enabled)
        return x;
    const sampled::Reading r = sampled::Reading::Take();
    // One reading serves both as the end of this interval and the start of the next, so no time is
    // lost between calls. With k = 0.5, stages at 0 and x = 8, the stages become 4, 2, 1 and 0.5.
    const Extended k = W * r.Since(m_timeBase);
    m_timeBase = r.Now;
    Extended u = x;
    for (Extended& stage : m_stages) {
        stage = analog::Clip(stage + k * (u - stage), kStageLimit);
        u = stage;
    }
    return u;
}

void TFilter::Reset()
{
    m_timeBase = Clock::instance().performanceCounter();
    m_stages.fill(0.0L);
}

Extended TFilter::CornerFrequency() const
{
    return W / (2 * std::numbers::pi_v<long double>);
}

void TFilter::SetCornerFrequency(Extended hertz)
{
    W = 2 * std::numbers::pi_v<long double> * hertz;
}

void TFilter::WriteToStream(StreamWriter& writer) const
{
    writer.writeInteger(m_leading);
    writer.writeBoolean(Enabled);
    writer.writeFloat(W);
    writer.writeInteger(m_reserved);
    writer.writeInteger(kStages);
}

void TFilter::ReadFromStream(StreamReader& reader)
{
    m_leading = reader.readInteger();
    Enabled = reader.readBoolean();
    W = reader.readFloat();
    // Only the low eight bits are kept: 256 reads as 0.
    m_reserved = static_cast<std::uint8_t>(reader.readInteger());
    reader.readInteger();  // the stage count: always four stages
}

void SampledComponent::SetPeriodIndex(int index)
{
    if (!sampled::IsListIndex(index))
        return;
    m_periodIndex = static_cast<std::int16_t>(index);
    m_period = sampled::PeriodOf(index);
}

void SampledComponent::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeRawReal48(m_period);
    writer.writeRawInt16(m_periodIndex);
}

void SampledComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    m_period = reader.readRawReal48();
    m_periodIndex = reader.readRawInt16();
    // The sum is formed unsigned, so any stored value stays defined: 3 becomes 10, and -1 wraps to
    // 6.
    if (m_oldIndex == OldIndex::Shifted && fileVersion < 3)
        m_periodIndex = static_cast<std::int16_t>(static_cast<std::uint16_t>(m_periodIndex) + 7u);
}

void SampledComponent::SaveValue(IniFile& ini, const QString& boardName, const char* key, Extended value)
{
    ini.writeFloat(StateSection(boardName), QString::fromLatin1(key), value);
}

Extended SampledComponent::LoadValue(IniFile& ini, const QString& boardName, const char* key)
{
    return ini.readFloat(StateSection(boardName), QString::fromLatin1(key), 0.0L);
}

void OneStateComponent::SimStart()
{
    RestartTime();
    m_state = 0;
    SetOutputValue(0, 0.0L);
}

void OneStateComponent::SaveState(IniFile& ini, const QString& boardName)
{
    SaveValue(ini, boardName, "Value", m_state);
}

// Writing the output here shows the restored state before the next computation; the time base is
// left alone.
void OneStateComponent::LoadState(IniFile& ini, const QString& boardName)
{
    m_state = LoadValue(ini, boardName, "Value");
    SetOutputValue(0, m_state);
}
