// The serial blocks' idle steps, each beside a hand-written floor:
// - a send block whose SND stays where it is: the component hands its nine
//   inputs to the interface and the interface compares the SND level with
//   the last one (floor: nine stores, each stamped with the clock as every
//   pin value is, and one comparison);
// - an armed receive block with nothing queued (value and byte receive):
//   the clock unchanged, then one queue count of the port (floor: one bare
//   FIONREAD ioctl on the same pseudo terminal).
// - the same blocks on a line that hung up during the run (floor: the clock
//   stored and the armed flag looked at).
// Every step is counted for heap allocations and for device-layer calls
// made from the stepping thread; both figures are reported per step (the
// idle steps allow 0 allocations and at most the one queue count).

#include "bench/PtyLine.h"
#include "core/Clock.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/links/ComInterface.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

// Every heap allocation of the program (operator new and Qt's containers
// both end here), forwarded to the C library's allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace {

// The idle line, counting the device-layer calls of the thread that made
// it.
class IdleLine : public PtyLine {
public:
    IdleLine() : m_thread(std::this_thread::get_id()) {}
    long Calls() const { return m_calls; }

    int Read(int fd, void* buffer, int count) override { return count_(SerialDevices::Read(fd, buffer, count)); }
    int Write(int fd, const void* buffer, int count) override
    {
        return count_(SerialDevices::Write(fd, buffer, count));
    }
    int InQueue(int fd) override { return count_(SerialDevices::InQueue(fd)); }
    int OutQueue(int fd) override { return count_(SerialDevices::OutQueue(fd)); }
    int SetModemLines(int fd, unsigned lines, bool on) override
    {
        return count_(SerialDevices::SetModemLines(fd, lines, on));
    }

private:
    int count_(int result)
    {
        if (std::this_thread::get_id() == m_thread)
            ++m_calls;
        return result;
    }

    std::thread::id m_thread;
    long m_calls = 0;
};

// Allocations and device calls per step, as counters.
class StepCounts {
public:
    explicit StepCounts(const IdleLine& line) : m_line(line), m_allocations(g_allocations), m_calls(line.Calls()) {}
    void Report(benchmark::State& state) const
    {
        const double steps = double(state.iterations());
        state.counters["allocs/step"] = double(g_allocations - m_allocations) / steps;
        state.counters["calls/step"] = double(m_line.Calls() - m_calls) / steps;
    }

private:
    const IdleLine& m_line;
    long m_allocations;
    long m_calls;
};

// A block on COM 1, started.
bool startOn(IdleLine& line, TComInterface& block, benchmark::State& state)
{
    block.SetCom(1);
    block.SimStart();
    if (!line.Ok() || !block.GetComm()->IsOpen()) {
        state.SkipWithError("no pseudo terminal");
        return false;
    }
    return true;
}

// Nine pin values, each stamped with the clock as every pin value is.
void SendIdleFloor(benchmark::State& state)
{
    Extended pins[9] = {};
    std::int64_t stamps[9] = {};
    bool last = true;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) {
            stamps[i] = Clock::instance().performanceCounter();
            pins[i] = i == 8 ? kHigh : kLow;
            benchmark::DoNotOptimize(pins[i]);
            benchmark::DoNotOptimize(stamps[i]);
        }
        const bool level = pins[8] > kThreshold;
        benchmark::DoNotOptimize(!level && last);
        last = level;
    }
}
BENCHMARK(SendIdleFloor);

void SendByteIdleStep(benchmark::State& state)
{
    IdleLine line;
    TComByteSenden block;
    if (!startOn(line, block, state))
        return;
    // SND high: no falling edge in any step.
    const int inputs = block.OutputCount;
    StepCounts counts(line);
    for (auto _ : state) {
        for (int i = 0; i < inputs; ++i)
            block.SetPinValue(i, i == inputs - 1 ? kHigh : kLow);
        block.MachEsJetzt();
    }
    counts.Report(state);
    block.SimStop();
}
BENCHMARK(SendByteIdleStep);

void ReceiveArmedFloor(benchmark::State& state)
{
    FionreadFloor(state);
}
BENCHMARK(ReceiveArmedFloor);

// A receive block on COM 1, started and armed by a falling clock.
bool startArmed(IdleLine& line, TComInterface& block, benchmark::State& state)
{
    if (!startOn(line, block, state))
        return false;
    block.SetPinValue(0, kHigh);
    block.SetPinValue(0, kLow);
    block.MachEsJetzt();
    return true;
}

template <class Block>
void ReceiveArmedStep(benchmark::State& state)
{
    IdleLine line;
    Block block;
    // The clock then stays low.
    if (!startArmed(line, block, state))
        return;
    StepCounts counts(line);
    for (auto _ : state) {
        block.SetPinValue(0, kLow);
        block.MachEsJetzt();
    }
    counts.Report(state);
    if (!static_cast<TComInPort&>(block.Port()).Armed)
        state.SkipWithError("the block was not armed");
    block.SimStop();
}
BENCHMARK_TEMPLATE(ReceiveArmedStep, TComZahlEmpfangen);
BENCHMARK_TEMPLATE(ReceiveArmedStep, TComByteEmpfangen);

// The floor of a step of a block on a line that is gone: the clock input
// stored and the armed flag looked at, nothing asked of the line.
void ReceiveLostFloor(benchmark::State& state)
{
    Extended clock = kHigh;
    bool armed = true;
    for (auto _ : state) {
        clock = kLow;
        benchmark::DoNotOptimize(clock);
        benchmark::DoNotOptimize(armed);
    }
}
BENCHMARK(ReceiveLostFloor);

// An armed receive block whose line hung up during the run: once the loss
// was told, its steps ask the line nothing (calls/step 0).
template <class Block>
void ReceiveLostStep(benchmark::State& state)
{
    IdleLine line;
    Block block;
    if (!startArmed(line, block, state))
        return;
    line.HangUp();
    for (int i = 0; i < 1000 && !block.GetComm()->Lost(); ++i) {
        block.MachEsJetzt();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!block.GetComm()->Lost()) {
        state.SkipWithError("the line was not lost");
        return;
    }
    StepCounts counts(line);
    for (auto _ : state) {
        block.SetPinValue(0, kLow);
        block.MachEsJetzt();
    }
    counts.Report(state);
    block.SimStop();
}
BENCHMARK_TEMPLATE(ReceiveLostStep, TComZahlEmpfangen);
BENCHMARK_TEMPLATE(ReceiveLostStep, TComByteEmpfangen);

} // namespace

BENCHMARK_MAIN();
