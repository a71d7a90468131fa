// The pin reads and writes every component makes in every simulation step,
// beside a hand-written floor of the same work on plain arrays.

#include "core/Iobt.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

// Pins per block and passes of each inner loop. The item counts are multiples of it, so the
// reported rates are per pin access, not per iteration.
constexpr int kPins = 8;

class Block : public TIOBauteil {
public:
    Block()
    {
        SetInputCount(kPins);
        SetOutputCount(kPins);
    }
};

// Eight inputs fed by the outputs of a driver; odd inputs inverted.
struct Circuit {
    // The reader's inputs point into the driver's outputs, so a Circuit must stay where it was
    // built; the driver, declared first, is destroyed last.
    Block driver, reader;
    Circuit()
    {
        for (int i = 0; i < kPins; ++i) {
            // The values run from 0 to 6.3 in steps of 0.9: outputs 0 to 2 lie below 2.5 and 3 to
            // 7 above, so the reads meet both levels, inverted and not.
            driver.Output(i).Value = Extended(i) * 0.9L;
            reader.Input(i).Source = &driver.Output(i);
            reader.Input(i).Inverted = i % 2 == 1;
        }
    }
};

// The floor: what a read has to do at least, on plain data.
struct FloorInput {
    const Extended* source;
    bool inverted;
};
// The inputs point into values of the same object, so a Floor must not be copied or moved once
// built.
struct Floor {
    std::array<Extended, kPins> values{};
    std::array<FloorInput, kPins> inputs{};
    std::array<Extended, kPins> outputs{};
    Floor()
    {
        for (int i = 0; i < kPins; ++i) {
            values[size_t(i)] = Extended(i) * 0.9L;
            inputs[size_t(i)] = {&values[size_t(i)], i % 2 == 1};
        }
    }
};

void ReadBool(benchmark::State& state)
{
    Circuit c;
    for (auto _ : state) {
        int n = 0;
        for (int i = 0; i < kPins; ++i)
            n += c.reader.GetInputBool(i);
        // Makes the sum count as used; otherwise the compiler could drop the reads.
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(ReadBool);

void ReadBoolFloor(benchmark::State& state)
{
    Floor f;
    for (auto _ : state) {
        int n = 0;
        for (const FloorInput& in : f.inputs)
            n += in.source ? ((*in.source >= 2.5L) != in.inverted) : !in.inverted;
        // Without a source an input reads high, or low if inverted. All inputs are wired here, and
        // n comes to 3: pins 1, 4 and 6.
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(ReadBoolFloor);

void ReadValue(benchmark::State& state)
{
    Circuit c;
    for (auto _ : state) {
        Extended sum = 0;
        for (int i = 0; i < kPins; ++i)
            sum += c.reader.GetInputValue(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(ReadValue);

void ReadValueFloor(benchmark::State& state)
{
    Floor f;
    for (auto _ : state) {
        Extended sum = 0;
        for (const FloorInput& in : f.inputs) {
            // An input without a source counts as 0. Inversion negates the value here instead of
            // swapping levels, so the sum is -3.6.
            const Extended v = in.source ? *in.source : 0.0L;
            sum += in.inverted ? -v : v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(ReadValueFloor);

void ReadWordAndLevel(benchmark::State& state)
{
    Circuit c;
    for (auto _ : state) {
        std::int64_t words = 0;
        Extended levels = 0;
        for (int i = 0; i < kPins; ++i) {
            words += c.reader.GetInputWord(i);
            levels += c.reader.GetInputLevel(i);
        }
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(levels);
    }
    // Each pass makes two reads per pin, a word and a level, hence the factor 2.
    state.SetItemsProcessed(state.iterations() * kPins * 2);
}
BENCHMARK(ReadWordAndLevel);

void ReadWordAndLevelFloor(benchmark::State& state)
{
    Floor f;
    for (auto _ : state) {
        std::int64_t words = 0;
        Extended levels = 0;
        for (const FloorInput& in : f.inputs) {
            const Extended v = in.source ? (in.inverted ? -*in.source : *in.source) : 0.0L;
            // The value is clamped to 0..65535 before rounding, so llrint never gets one out of
            // range, and NaN ends as 0. Pin 2 gives 1.8 and so 2, pin 1 gives -0.9 and so 0.
            words += v > 65535.0L ? 65535 : (v >= 0.0L ? std::llrint(v) : 0);
            // An inverted level becomes a full 0 or 5, while a plain one passes the source's value
            // on: pin 1 (0.9) gives 5, pin 2 gives 1.8.
            levels += in.inverted ? (*in.source > 2.5L ? 0.0L : 5.0L) : *in.source;
        }
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(levels);
    }
    state.SetItemsProcessed(state.iterations() * kPins * 2);
}
BENCHMARK(ReadWordAndLevelFloor);

void WriteBoolAlone(benchmark::State& state)
{
    Block b;
    bool high = false;
    for (auto _ : state) {
        for (int i = 0; i < kPins; ++i)
            b.SetOutputBool(i, high);
        // Toggling makes every pass write a level other than the one before, so the writes are
        // never mere repeats.
        high = !high;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(WriteBoolAlone);

void WriteBoolFloor(benchmark::State& state)
{
    Floor f;
    // All false, so the level written follows high.
    std::array<bool, kPins> inverted{};
    bool high = false;
    for (auto _ : state) {
        for (int i = 0; i < kPins; ++i)
            f.outputs[size_t(i)] = (high != inverted[size_t(i)]) ? 5.0L : 0.0L;
        high = !high;
        benchmark::DoNotOptimize(f.outputs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPins);
}
BENCHMARK(WriteBoolFloor);

void WriteValueAndLevelAlone(benchmark::State& state)
{
    Block b;
    Extended v = 1;
    for (auto _ : state) {
        for (int i = 0; i < kPins; ++i) {
            b.SetOutputValue(i, v);
            b.SetOutputLevel(i, v);
        }
        // A new value each pass, so both writes always change something.
        v += 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPins * 2);
}
BENCHMARK(WriteValueAndLevelAlone);

// Three drivers on one net: the wired OR and the sum.
void WriteWired(benchmark::State& state)
{
    Block a, b, c;
    // The outputs must be joined before the loop, so that each write there works on the shared
    // net.
    TWiredNet::Join({&a.Output(0), &b.Output(0), &c.Output(0)});
    bool high = false;
    for (auto _ : state) {
        // The first two drivers are always opposite, so the net has one high and one low digital
        // driver before the analog value comes in.
        a.SetOutputBool(0, high);
        b.SetOutputBool(0, !high);
        c.SetOutputValue(0, 1.5L);
        high = !high;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(WriteWired);

void WriteWiredFloor(benchmark::State& state)
{
    std::array<Extended, 3> drive{}, value{};
    bool high = false;
    for (auto _ : state) {
        // Each digital write stores its own drive, then looks at all three, since one driver going
        // low must not pull down a net another holds high. The result goes back to every pin.
        auto orNet = [&](int i, Extended v) {
            drive[size_t(i)] = v;
            const Extended net = (drive[0] > 2.5L || drive[1] > 2.5L || drive[2] > 2.5L) ? 5.0L : 0.0L;
            value = {net, net, net};
        };
        orNet(0, high ? 5.0L : 0.0L);
        orNet(1, high ? 0.0L : 5.0L);
        drive[2] = 1.5L;
        // The analog write turns the net into a sum. With high set, the drives are 5, 0 and 1.5,
        // giving 6.5; with high clear, the first two swap and the sum is the same.
        const Extended sum = drive[0] + drive[1] + drive[2];
        value = {sum, sum, sum};
        high = !high;
        benchmark::DoNotOptimize(value.data());
        benchmark::ClobberMemory();
    }
    // Three writes per pass, one for each driver, however many pins each of them updates.
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(WriteWiredFloor);

} // namespace

BENCHMARK_MAIN();
