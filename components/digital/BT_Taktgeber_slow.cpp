/*
 * Produces a slow square wave with a fixed interval. ClockTick counts ticks and flips the stored
 * state; Interval is streamed after the base class data.
 */
#include "components/digital/BT_Taktgeber_slow.h"

#include "core/Globals.h"
#include "core/Stream.h"

TBTTaktgeber::TBTTaktgeber() : SlowClockBase({}, QStringLiteral("G"), 18270, true) {}

void TBTTaktgeber::ClockTick()
{
    // Interval 1 flips on each tick. The >= also ends the level at the next tick if Interval drops
    // below the running count.
    if (++m_ticks >= Interval) {
        m_state = !m_state;
        m_ticks = 0;
    }
}

void TBTTaktgeber::WriteToStream(StreamWriter& writer)
{
    SlowClockBase::WriteToStream(writer);
    writer.writeInteger(Interval);
}

void TBTTaktgeber::ReadFromStream(StreamReader& reader, int fileVersion)
{
    SlowClockBase::ReadFromStream(reader, fileVersion);
    Interval = digital::ClampCount(reader.readInteger(), kMinInterval, kMaxInterval);
}

QString TBTTaktgeber::GetHint() const
{
    // Two levels of 50 ms ticks make 100 ms per unit, so Interval 25 shows T = 2500 ms.
    return SlowClockBase::GetHint() + QStringLiteral("\rT = %1 ms").arg(qint64(Interval) * 100);
}

QString TBTTaktgeber::GetTypeName() const
{
    return Lang3("Taktgenerator\r0,1s...1000s", "Pulse generator\r0,1s...1000s", "Impulsion\r0,1s...1000s");
}
