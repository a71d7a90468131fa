// A PC20-like step through the automation layer: 16 analog reads, 2 analog
// writes and 32 line calls (16 reads, 16 writes) on a control that answers
// at once, beside the same 50 calls as direct virtual calls with the same
// arguments. Prints the time per call (per_call, in seconds with an SI
// prefix: 12n is 12 ns) and the allocations per step (none:
// the arguments sit in a fixed array on the stack, the result is a value).

#include "hardware/usb_daq/activex/Automation.h"

#include "bench/AllocationCount.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCallsPerStep = 16 + 2 + 32;

// The PC20's calls: analog input 3 (get), analog output 4 (put), line 5
// (get and put).
constexpr std::int32_t kAnalogIn = 3;
constexpr std::int32_t kAnalogOut = 4;
constexpr std::int32_t kLine = 5;

// Answers every call at once from plain fields.
class ImmediateControl final : public TAutomationControl {
public:
    TVariant Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args) override
    {
        switch (dispId) {
        case kAnalogIn: return TVariant::Double(m_volts[size_t(args.At(0).AsInt32() & 15)]);
        case kAnalogOut: m_out[size_t(args.At(0).AsInt32() & 1)] = args.At(1).AsDouble(); return {};
        case kLine:
            if (kind == TCallKind::PropertyPut) {
                m_lines[size_t(args.At(0).AsInt32() & 31)] = args.At(1).AsInt32();
                return {};
            }
            return TVariant::Int32(m_lines[size_t(args.At(0).AsInt32() & 31)]);
        default: return {};
        }
    }

private:
    double m_volts[16] = {1.5};
    double m_out[2] = {};
    std::int32_t m_lines[32] = {};
};

// The floor: the same work as direct virtual calls.
class DirectCard {
public:
    virtual ~DirectCard() = default;
    virtual double AnalogIn(std::int16_t channel) = 0;
    virtual void AnalogOut(std::int16_t channel, double value) = 0;
    virtual std::int32_t Line(std::int16_t line) = 0;
    virtual void SetLine(std::int16_t line, std::int32_t value) = 0;
};

class ImmediateCard final : public DirectCard {
public:
    double AnalogIn(std::int16_t channel) override { return m_volts[size_t(channel & 15)]; }
    void AnalogOut(std::int16_t channel, double value) override { m_out[size_t(channel & 1)] = value; }
    std::int32_t Line(std::int16_t line) override { return m_lines[size_t(line & 31)]; }
    void SetLine(std::int16_t line, std::int32_t value) override { m_lines[size_t(line & 31)] = value; }

private:
    double m_volts[16] = {1.5};
    double m_out[2] = {};
    std::int32_t m_lines[32] = {};
};

// The step's pins: 16 readings, 2 outputs, 16 input lines, 16 output lines.
struct Pins {
    double analogIn[16] = {};
    double analogOut[2] = {2.5, 7.0};
    double lineIn[16] = {};
    double lineOut[16] = {5.0};
};

void AutomationStep(TAutomationControl& control, Pins& pins)
{
    for (int n = 0; n < 16; ++n)
        pins.analogIn[n] = GetProperty(control, kAnalogIn, TVariant::Int16(std::int16_t(n + 1))).AsDouble();
    for (int n = 0; n < 2; ++n)
        PutProperty(control, kAnalogOut, TVariant::Int16(std::int16_t(n + 1)), TVariant::Double(pins.analogOut[n]));
    for (int l = 0; l < 16; ++l)
        pins.lineIn[l] = GetProperty(control, kLine, TVariant::Int16(std::int16_t(l + 1))).AsInt32() > 0 ? 5.0 : 0.0;
    for (int l = 0; l < 16; ++l)
        PutProperty(control, kLine, TVariant::Int16(std::int16_t(l + 17)), TVariant::Int32(pins.lineOut[l] > 2.5 ? 1 : 0));
}

void DirectStep(DirectCard& card, Pins& pins)
{
    for (int n = 0; n < 16; ++n)
        pins.analogIn[n] = card.AnalogIn(std::int16_t(n + 1));
    for (int n = 0; n < 2; ++n)
        card.AnalogOut(std::int16_t(n + 1), pins.analogOut[n]);
    for (int l = 0; l < 16; ++l)
        pins.lineIn[l] = card.Line(std::int16_t(l + 1)) > 0 ? 5.0 : 0.0;
    for (int l = 0; l < 16; ++l)
        card.SetLine(std::int16_t(l + 17), pins.lineOut[l] > 2.5 ? 1 : 0);
}

template <class Step>
void Measure(benchmark::State& state, Step step)
{
    Pins pins;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        step(pins);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(pins);
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] =
        benchmark::Counter(double(state.iterations()) * kCallsPerStep, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
    if (allocations != 0)
        state.SkipWithError("a step allocated");
}

void Pc20StepDirectVirtual(benchmark::State& state)
{
    ImmediateCard card;
    // The card as the step sees it: of a type it does not know.
    DirectCard* direct = &card;
    benchmark::DoNotOptimize(direct);
    Measure(state, [&](Pins& pins) { DirectStep(*direct, pins); });
}
BENCHMARK(Pc20StepDirectVirtual);

void Pc20StepAutomation(benchmark::State& state)
{
    ImmediateControl immediate;
    TAutomationControl* control = &immediate;
    benchmark::DoNotOptimize(control);
    // The counter must see allocations, or "none" means nothing.
    const long probe = g_allocations.load();
    char* probeBlock = new char[64];
    benchmark::DoNotOptimize(probeBlock);
    delete[] probeBlock;
    if (g_allocations.load() == probe)
        state.SkipWithError("allocations are not counted");
    Measure(state, [&](Pins& pins) { AutomationStep(*control, pins); });
}
BENCHMARK(Pc20StepAutomation);

}  // namespace

BENCHMARK_MAIN();
