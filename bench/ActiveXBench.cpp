// A PC20-like step through the automation layer: 16 analog reads, 2 analog
// writes and 32 line calls (16 reads, 16 writes) on a control that answers
// at once, beside a floor of the same 50 late-bound calls made by the
// simplest code. Prints the time per call (per_call, in seconds with an SI
// prefix: 12n is 12 ns) and the allocations per step (none: the arguments
// sit in a fixed array on the stack, the result is a value).
//
// A control's code is not the caller's: both controls' entry points are
// kept out of the caller (noipa), so neither step is folded into direct
// loads of the control's fields, as a compiler that sees the only control
// there is would do.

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
    [[gnu::noipa]] TVariant Invoke(std::int32_t dispId, TCallKind kind, TAutoArgs& args) override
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

// The floor: the same 50 late-bound calls, each through one virtual entry
// point that takes the call's number, its kind and its arguments in an
// array on the caller's stack, the control choosing the operation by the
// number, and one value back. It leaves out the automation types: the
// arguments and the result are plain doubles (no type tag, no converting
// read, no string member made and freed), and no argument count is checked.
class PlainDispatch {
public:
    virtual ~PlainDispatch() = default;
    virtual double Invoke(std::int32_t dispId, TCallKind kind, const double* args, int count) = 0;
};

class ImmediatePlain final : public PlainDispatch {
public:
    [[gnu::noipa]] double Invoke(std::int32_t dispId, TCallKind kind, const double* args, int) override
    {
        switch (dispId) {
        case kAnalogIn: return m_volts[size_t(std::int32_t(args[0]) & 15)];
        case kAnalogOut: m_out[size_t(std::int32_t(args[0]) & 1)] = args[1]; return 0;
        case kLine:
            if (kind == TCallKind::PropertyPut) {
                m_lines[size_t(std::int32_t(args[0]) & 31)] = std::int32_t(args[1]);
                return 0;
            }
            return m_lines[size_t(std::int32_t(args[0]) & 31)];
        default: return 0;
        }
    }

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

void PlainDispatchStep(PlainDispatch& control, Pins& pins)
{
    for (int n = 0; n < 16; ++n) {
        const double args[] = {double(n + 1)};
        pins.analogIn[n] = control.Invoke(kAnalogIn, TCallKind::PropertyGet, args, 1);
    }
    for (int n = 0; n < 2; ++n) {
        const double args[] = {double(n + 1), pins.analogOut[n]};
        control.Invoke(kAnalogOut, TCallKind::PropertyPut, args, 2);
    }
    for (int l = 0; l < 16; ++l) {
        const double args[] = {double(l + 1)};
        pins.lineIn[l] = control.Invoke(kLine, TCallKind::PropertyGet, args, 1) > 0 ? 5.0 : 0.0;
    }
    for (int l = 0; l < 16; ++l) {
        const double args[] = {double(l + 17), pins.lineOut[l] > 2.5 ? 1.0 : 0.0};
        control.Invoke(kLine, TCallKind::PropertyPut, args, 2);
    }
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

void Pc20StepPlainDispatchFloor(benchmark::State& state)
{
    ImmediatePlain immediate;
    // The control as the step sees it: of a type it does not know.
    PlainDispatch* control = &immediate;
    benchmark::DoNotOptimize(control);
    Measure(state, [&](Pins& pins) { PlainDispatchStep(*control, pins); });
}
BENCHMARK(Pc20StepPlainDispatchFloor);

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
