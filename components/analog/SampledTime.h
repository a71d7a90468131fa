#pragma once
// What the dynamic blocks of the analog family share (integrator,
// differentiator, PT1, PT2, DT1, PI, PD, PID): the sample-period list, the
// stored period, the timing rules, the four-stage low-pass filter TFilter
// and the dialog rows.
//
// Time
// ----
// The blocks compute in real time: each keeps a time base, a reading of
// Clock::instance().performanceCounter(), and reads the counter once per
// Calculate. An elapsed time is (now - time base) as a signed 64-bit
// difference divided by the counter frequency, on 80-bit floats.
//
// Timing rules, T being the stored period:
// - Max (T <= 0): a computation at every step with dt = the elapsed time;
//   then time base := now.
// - Fixed step (integrator, PT1, PT2): due when the elapsed time is at least
//   T; computes with the step T and advances the time base by round(T·f)
//   counts, so late steps catch up one computation per step.
// - Measured step (DT1, PI, PD, PID): due when dt >= T; computes with the
//   measured dt.
// - Counted (differentiator): the n-th computation after the time base is
//   due at n·T; every 999 computations the base moves on by round(999·T·f).
//
// The period
// ----------
// A block holds the index into the list (16-bit) and the period in seconds
// stored as a 6-byte real (Real48); it always computes with the stored real.
// After its dialog the block takes the period from the list by the index. An
// index outside the list (a file may hold any 16-bit value) never indexes
// it: the block keeps computing with its stored period, and the dialog keeps
// that period unless the user picks an entry.
//
// Guarding: the divisions by an elapsed time or by a sum with it are skipped
// when the divisor is 0 (the output and the states stay as they are), so
// none of these blocks ends a step with FloatFault.

#include "components/analog/AnalogBase.h"
#include "core/Clock.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>

class StreamReader;
class StreamWriter;

namespace sampled {

inline constexpr int kPeriodCount = 21;
inline constexpr int kMaxIndex = 0;  // "Max": compute at every step

// The labels of the list, the same in every language ("Max", "1 ms", ...,
// "30 min").
const QStringList& PeriodLabels();
// The period of entry `index` (0..20) as the block stores it: the nearest
// 6-byte real to the entry's seconds (-1 for "Max").
Extended PeriodOf(int index);
bool IsListIndex(int index);

// round(seconds · frequency) as a whole count of the counter, held into
// 0..2^62 (NaN gives 0), so a huge period from a file stays defined.
std::int64_t CountsOf(Extended seconds, std::int64_t frequency);

// a - b as a signed 64-bit difference (wrapping, never undefined).
inline std::int64_t Difference(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t Advance(std::int64_t base, std::int64_t counts)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(counts));
}

// One reading of the clock: the counter and its frequency.
struct Reading {
    std::int64_t Now;
    std::int64_t Frequency;

    static Reading Take()
    {
        const Clock& clock = Clock::instance();
        return {clock.performanceCounter(), clock.performanceFrequency()};
    }
    // The time since `base` in seconds.
    Extended Since(std::int64_t base) const { return Extended(Difference(Now, base)) / Extended(Frequency); }
};

// The symbol of the transfer elements and controllers, drawn after the
// common body: a red polyline of pen width 2 (the step or pulse response)
// and a black frame from (-40, -54) to (40, 26), points relative to the
// body centre.
void PaintResponse(const KitComponent& c, QPainter& painter, std::initializer_list<QPoint> curve);

} // namespace sampled

// The low-pass filter of four cascaded first-order stages that the
// differentiator, DT1, PD and PID put in front of their differentiating
// part. Disabled, it passes its input through and does not read the clock.
// Enabled, each call reads the counter, k := w · (time since its previous
// call or reset), and stage i := stage i + k·(u - stage i), u being the
// input for stage 1 and stage i-1 (already updated) for the others, each
// stage held into ±1e20; it returns stage 4. There is no guard for k > 1: a
// long gap makes the stages overshoot, and the clamp bounds them.
class TFilter {
public:
    static constexpr int kStages = 4;
    static constexpr Extended kStageLimit = 1e20L;
    static constexpr Extended kDefaultW = 62.83185307179586476925L;  // 2π · 10 Hz

    Extended Process(Extended x);
    // Time base := now, the stages := 0.
    void Reset();

    // The record: Int leading integer, Bool enabled, Float w, Int reserved,
    // Int stage count (always 4). A record with another count is read and
    // its count ignored: the filter always runs its four stages.
    void WriteToStream(StreamWriter& writer) const;
    void ReadFromStream(StreamReader& reader);

    bool Enabled = false;
    Extended W = kDefaultW;  // corner frequency in rad/s

    Extended CornerFrequency() const;  // fo in Hz = w / 2π
    void SetCornerFrequency(Extended hertz);
    Extended Stage(int i) const { return m_stages[i]; }

private:
    std::int32_t m_leading = 1;
    std::array<Extended, kStages> m_stages{};
    std::int64_t m_timeBase = 0;
    std::uint8_t m_reserved = 0;
};

// What a dialog of a dynamic block shows besides the sample period: pointers
// to the settings it has (nullptr: no such rows).
struct SampledSettings {
    Extended* Lower = nullptr;  // output limits (with Upper)
    Extended* Upper = nullptr;
    Extended* Init = nullptr;   // integration start value
    TFilter* Filter = nullptr;  // filter group, "Aktivieren", corner frequency
};

// A dynamic block: an analog component with a sample period and a time base.
class SampledComponent : public AnalogComponent {
public:
    int PeriodIndex() const { return m_periodIndex; }
    Extended Period() const { return m_period; }
    // The list entry `index` (0..20); another index is ignored.
    void SetPeriodIndex(int index);

    // The TIOBauteil part, then the period as 6 raw bytes and the index as
    // 2 raw bytes. Reading, below file version 3, 7 is added to the index
    // read (the period is kept as stored), except for the controllers.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The dialog of the sample period alone.
    int EditProperties() override;

protected:
    enum class OldIndex { Shifted, AsStored };
    explicit SampledComponent(OldIndex oldIndex = OldIndex::Shifted) : m_oldIndex(oldIndex) {}

    // The shared dialog (SampledDlg.cpp): caption the component's name;
    // the sample period, then the rows of `settings`, then the standard
    // rows; after OK the settings are taken back.
    int EditSampled(const SampledSettings& settings);

    // The fixed-step rule on this step's reading: with a period, due when
    // its time is over; then h := T and the time base advances by
    // round(T·f). At "Max" always due with h := the elapsed time, and the
    // time base := now. Returns whether the computation is due.
    bool FixedStepDue(const sampled::Reading& r, Extended& h)
    {
        if (m_period > 0) {
            if (!(r.Since(m_timeBase) >= m_period))
                return false;
            h = m_period;
            m_timeBase = sampled::Advance(m_timeBase, sampled::CountsOf(m_period, r.Frequency));
            return true;
        }
        h = r.Since(m_timeBase);
        m_timeBase = r.Now;
        return true;
    }
    // Time base := the counter now (simulation start).
    void RestartTime() { m_timeBase = Clock::instance().performanceCounter(); }

    // The float under `key` in the state section (0 when absent), and back.
    void SaveValue(IniFile& ini, const QString& boardName, const char* key, Extended value);
    Extended LoadValue(IniFile& ini, const QString& boardName, const char* key);

    std::int16_t m_periodIndex = sampled::kMaxIndex;
    Extended m_period = -1.0L;
    std::int64_t m_timeBase = 0;

private:
    OldIndex m_oldIndex;
};

// A dynamic block with one state saved under "Value" (integrator, PT1,
// DT1). SimStart: time base := now, state and output 0. LoadState: the
// state, 0 when absent, also written to the output.
class OneStateComponent : public SampledComponent {
public:
    void SimStart() override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;

protected:
    OneStateComponent() = default;

    // "/RST" low: state and output 0, time base := this step's reading.
    void ResetAt(const sampled::Reading& r)
    {
        m_state = 0;
        SetOutputValue(0, 0.0L);
        m_timeBase = r.Now;
    }

    Extended m_state = 0;
};
