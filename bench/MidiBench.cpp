// One received MIDI message on its way into a receive port with its channel
// filter on: through the administrator (its lock, the client walk, the
// filter test and the append to the port's ring), straight into the port
// (no lock at all), and a floor that takes one lock and appends to a
// preallocated ring; the floor leaves out the client walk, the kind and
// filter tests and the ring's atomic positions. Every 128 messages the queue
// is emptied (the port's start does it), so the appends never meet a full
// ring; the filtered-out case measures the filter test alone. No device is
// involved: a MIDI layer that does nothing stands in.

#include "hardware/framework/links/Midi.h"

#include <benchmark/benchmark.h>

#include <array>
#include <mutex>

namespace {

class SilentMidi final : public MidiBackend {
public:
    QStringList InputNames() override { return {}; }
    QStringList OutputNames() override { return {}; }
    bool OpenInput(int) override { return true; }
    void CloseInput(int) override {}
    bool OpenOutput(int) override { return true; }
    void CloseOutput(int) override {}
    bool Send(int, std::uint32_t) override { return true; }
    bool Connect(int, int) override { return true; }
    void Disconnect(int, int) override {}
};

constexpr int kDrain = 128;

// A control-change port that takes channel 0 only.
void prepare(TMidiReceiveControlChangePort& port)
{
    port.SetChannelFilter(true);
    port.SetPinValue(0, 0);
    port.SimStart();
}

// range(0): the message passes the filter (1) or not (0).
std::uint32_t message(const benchmark::State& state)
{
    return MidiShortMsg(state.range(0) ? 0xB0 : 0xB1, 7, 64);
}

void MidiDispatch(benchmark::State& state)
{
    SilentMidi layer;
    TMidiAdministrator admin(layer);
    TMidiReceiveControlChangePort port;
    prepare(port);
    const int client = 0;
    admin.OpenInput(&client, 0, &port);
    const std::uint32_t m = message(state);
    int n = 0;
    for (auto _ : state) {
        admin.Dispatch(0, m);
        if (++n == kDrain) {
            n = 0;
            port.SimStart();
        }
    }
    admin.CloseInput(&client);
}
BENCHMARK(MidiDispatch)->Arg(1)->Arg(0);

void MidiPutMessage(benchmark::State& state)
{
    TMidiReceiveControlChangePort port;
    prepare(port);
    const std::uint32_t m = message(state);
    int n = 0;
    for (auto _ : state) {
        port.PutMessage(m);
        if (++n == kDrain) {
            n = 0;
            port.SimStart();
        }
    }
}
BENCHMARK(MidiPutMessage)->Arg(1)->Arg(0);

void LockAndAppendFloor(benchmark::State& state)
{
    std::mutex lock;
    std::array<std::uint32_t, kMidiQueueSize> ring{};
    int head = 0;
    int count = 0;
    const std::uint32_t m = MidiShortMsg(0xB0, 7, 64);
    int n = 0;
    for (auto _ : state) {
        {
            const std::lock_guard guard(lock);
            if (count < kMidiQueueSize) {
                ring[size_t((head + count) % kMidiQueueSize)] = m;
                ++count;
            }
        }
        benchmark::ClobberMemory();
        if (++n == kDrain) {
            n = 0;
            const std::lock_guard guard(lock);
            head = count = 0;
        }
    }
    benchmark::DoNotOptimize(ring);
}
BENCHMARK(LockAndAppendFloor);

} // namespace

BENCHMARK_MAIN();
