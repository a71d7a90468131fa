#pragma once
// The one source of time for the whole program. Components and the run loop
// read the performance counter, the millisecond tick count and the wall
// clock through Clock::instance(); tests install a ManualClock and drive time
// themselves instead of waiting.

#include <QDateTime>
#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t performanceCounter() const = 0;
    virtual std::int64_t performanceFrequency() const = 0;  // counter ticks per second
    virtual std::uint32_t tickCount() const = 0;            // milliseconds, wraps after 49.7 days
    virtual QDateTime now() const = 0;                      // local wall-clock date and time

    static Clock& instance() { return *s_current; }
    // Installs a clock (nullptr: the system clock again). The caller keeps
    // ownership and must uninstall it before freeing it.
    static void install(Clock* clock);
    static Clock& system();

private:
    static Clock* s_current;
};

// A clock that moves only when told to. Performance counter at 1 MHz unless
// another frequency is chosen (a state saved on another machine).
class ManualClock final : public Clock {
public:
    static constexpr std::int64_t kFrequency = 1'000'000;

    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                         std::int64_t frequency = kFrequency);

    // The counter at the chosen frequency over the microseconds passed.
    std::int64_t performanceCounter() const override
    {
        return m_micros / 1'000'000 * m_frequency + m_micros % 1'000'000 * m_frequency / 1'000'000;
    }
    std::int64_t performanceFrequency() const override { return m_frequency; }
    std::uint32_t tickCount() const override { return static_cast<std::uint32_t>(m_tickBase + m_micros / 1000); }
    QDateTime now() const override { return m_start.addMSecs(m_micros / 1000 + m_wallShift); }

    void advanceMicroseconds(std::int64_t us) { m_micros += us; }
    void advanceMilliseconds(std::int64_t ms) { m_micros += ms * 1000; }
    void advanceSeconds(double s) { m_micros += static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }
    // Sets the wall clock forward (or back, negative) alone, as a user sets
    // the computer's clock; the counter and the tick count do not move.
    void shiftWallClock(std::int64_t ms) { m_wallShift += ms; }
    // Lets tests exercise the 32-bit wrap of the tick count.
    void setTickBase(std::uint32_t base) { m_tickBase = base; }

private:
    QDateTime m_start;
    std::int64_t m_micros = 0;
    std::int64_t m_frequency;
    std::int64_t m_wallShift = 0;  // milliseconds
    std::uint32_t m_tickBase = 0;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { Clock::install(&clock); }
    ~ScopedClock() { Clock::install(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
