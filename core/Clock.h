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

// A clock that moves only when told to. Performance counter at 1 MHz.
class ManualClock final : public Clock {
public:
    static constexpr std::int64_t kFrequency = 1'000'000;

    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(0, 0)));

    std::int64_t performanceCounter() const override { return m_micros; }
    std::int64_t performanceFrequency() const override { return kFrequency; }
    std::uint32_t tickCount() const override { return static_cast<std::uint32_t>(m_tickBase + m_micros / 1000); }
    QDateTime now() const override { return m_start.addMSecs(m_micros / 1000); }

    void advanceMicroseconds(std::int64_t us) { m_micros += us; }
    void advanceMilliseconds(std::int64_t ms) { m_micros += ms * 1000; }
    void advanceSeconds(double s) { m_micros += static_cast<std::int64_t>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }
    // Lets tests exercise the 32-bit wrap of the tick count.
    void setTickBase(std::uint32_t base) { m_tickBase = base; }

private:
    QDateTime m_start;
    std::int64_t m_micros = 0;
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
