/*
 * Supplies the system clock and holds the pointer to the clock in use, which tests can replace.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t performanceCounter() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    std::int64_t performanceFrequency() const override { return 1'000'000'000; }
    std::uint32_t tickCount() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // 5 s and 250,000,000 ns give 5250; the cast keeps the low 32 bits, which makes the count
        // wrap.
        return static_cast<std::uint32_t>(std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1'000'000u);
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

Clock* Clock::s_current = &Clock::system();

void Clock::install(Clock* clock)
{
    // Null must become a real clock, because instance() dereferences the pointer unchecked.
    s_current = clock ? clock : &system();
}

// A frequency of zero or less falls back to kFrequency.
ManualClock::ManualClock(QDateTime start, std::int64_t frequency)
    : m_start(std::move(start)), m_frequency(frequency > 0 ? frequency : kFrequency)
{
}
