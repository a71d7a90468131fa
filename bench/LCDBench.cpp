// The character LCD's step with an empty queue and an unchanged 4x20 screen
// of eight inserts: it renders the screen and compares it with the rows
// written last in nearly every step of a run. Beside it a hand-written
// floor that keeps the same eight fields formatted in fixed buffers (anew
// only when an input changed) and compares the rows with its shadow. The
// fake register map stands in for the printer port (its log switched off).
// allocs_per_step counts every heap allocation of a step (malloc, realloc
// and calloc, which operator new and Qt's containers both reach); the step
// must make none.

#include "core/Clock.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIo.h"
#include "hardware/framework/PortIoFake.h"
#include "hardware/framework/links/LCD.h"

#include "bench/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr quint16 kBase = 0x378;
constexpr int kColumns = 20;

struct Field {
    std::uint8_t Kind;
    int Row, Column, Places;
};

// Eight inserts over the four rows, each on its own input.
constexpr std::array<Field, 8> kFields = {{
    {ikInt, 1, 1, 4},
    {ikFixed, 1, 8, 3},
    {ikFloat, 2, 1, 4},
    {ikHex, 2, 10, 4},
    {ikBin, 3, 1, 8},
    {ikBar, 3, 11, 10},
    {ikString, 4, 1, 8},
    {ikBool, 4, 12, 5},
}};
constexpr std::array<Extended, 8> kValues = {1234, 3.25L, 12.5L, 255, 170, 54, 0, 3};

void LcdStep(benchmark::State& state)
{
    TFakePortIo ports;
    ports.SetLogging(false);
    TNT40 nt(QStringLiteral("/opt/qx/"));
    InstallNT40(&nt);
    ManualClock clock;
    Clock::install(&clock);
    {
        TLCD lcd;
        lcd.BaseAddress = kBase;
        lcd.UpdateSubPorts();
        lcd.ControlPort->DisplayType = 12;
        // The waits of the first write pass on the manual clock.
        lcd.ControlPort->OnIdle = [&clock] { clock.advanceMilliseconds(1); };
        TLCDScreen& screen = lcd.Screens[0];
        screen.Inserts.clear();
        for (size_t i = 0; i < kFields.size(); ++i) {
            TInsert in;
            in.Kind = kFields[i].Kind;
            in.Row = kFields[i].Row;
            in.Column = kFields[i].Column;
            in.Places = kFields[i].Places;
            in.Channel = int(i);
            screen.Inserts.push_back(in);
            lcd.AnalogPort->Pin(int(i)).SetValue(kValues[i]);
        }
        lcd.AnalogPort->Pin(6).StringValue = QStringLiteral("Quendrix");
        lcd.SimStart();
        while (!lcd.ControlPort->QueueEmpty())
            lcd.MachEsJetzt();
        for (int i = 0; i < 10; ++i)
            lcd.MachEsJetzt();

        // The counter sees Qt's allocations, or the figure means nothing.
        const long probe = g_allocations.load();
        benchmark::DoNotOptimize(QString::number(123456789).size());
        if (g_allocations.load() == probe)
            state.SkipWithError("allocations are not counted");

        long allocations = 0;
        for (auto _ : state) {
            const long before = g_allocations.load(std::memory_order_relaxed);
            lcd.MachEsJetzt();
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
        if (!lcd.ControlPort->QueueEmpty())
            state.SkipWithError("the screen changed");
        lcd.SimStop();
    }
    Clock::install(nullptr);
    InstallNT40(nullptr);
}
BENCHMARK(LcdStep);

// The floor: the same eight fields, each formatted with snprintf only when
// its input changed since the last step, as the step's per-field cache
// does (here never after the first step), laid into four rows of 20
// characters and compared with a shadow; then the screen number from the
// eight select inputs and the backlight bit on the port. It leaves out the
// rest of the step's work: rows rendered 50 characters wide in QString, the
// format settings and the clock's second in each field's cache key, and the
// bus commands a changed row queues (none here).
void LcdFloor(benchmark::State& state)
{
    TFakePortIo ports;
    ports.SetLogging(false);
    std::array<std::array<char, kColumns>, 4> rows{}, shadow{};
    std::array<Extended, 8> values = kValues;
    std::array<Extended, 8> select{};
    const char* input = "Quendrix";
    struct Cached {
        bool Valid = false;
        Extended Value = 0;
        char Input[16] = {};
        char Text[32] = {};
        int Size = 0;
    };
    std::array<Cached, kFields.size()> cache{};
    long changed = 0;
    for (auto _ : state) {
        for (auto& row : rows)
            row.fill(' ');
        for (size_t i = 0; i < kFields.size(); ++i) {
            const Field& f = kFields[i];
            Cached& c = cache[i];
            const bool same = c.Valid && c.Value == values[i] && (f.Kind != ikString || std::strcmp(c.Input, input) == 0);
            if (!same) {
                c.Valid = true;
                c.Value = values[i];
                std::snprintf(c.Input, sizeof c.Input, "%s", input);
                const double v = double(values[i]);
                char* text = c.Text;
                int n = 0;
                switch (f.Kind) {
                case ikInt: n = std::snprintf(text, sizeof c.Text, "%*.0f", f.Places + 1, v); break;
                case ikFixed: n = std::snprintf(text, sizeof c.Text, "%*.2f", f.Places + 4, v); break;
                case ikFloat: n = std::snprintf(text, sizeof c.Text, "%*.*g", f.Places + 2, f.Places, v); break;
                case ikHex: n = std::snprintf(text, sizeof c.Text, "%0*llX", f.Places, (long long)std::llround(v)); break;
                case ikBin:
                    n = f.Places;
                    for (int b = 0; b < n; ++b)
                        text[b] = (std::llround(v) >> (n - 1 - b)) & 1 ? 'H' : 'L';
                    break;
                case ikBar: {
                    const int blocks = int(std::lround(f.Places * v / 100.0));
                    n = f.Places;
                    std::memset(text, ' ', size_t(n - blocks));
                    std::memset(text + n - blocks, 0xFF, size_t(blocks));
                    break;
                }
                case ikString: n = std::snprintf(text, sizeof c.Text, "%*s", f.Places, input); break;
                default: n = std::snprintf(text, sizeof c.Text, "%s", v > 2.5 ? "HIGH" : "LOW"); break;
                }
                c.Size = n;
            }
            auto& row = rows[size_t(f.Row - 1)];
            for (int k = 0; k < c.Size && f.Column - 1 + k < kColumns; ++k)
                row[size_t(f.Column - 1 + k)] = c.Text[k];
        }
        for (size_t r = 0; r < rows.size(); ++r)
            if (std::memcmp(rows[r].data(), shadow[r].data(), kColumns) != 0) {
                shadow[r] = rows[r];
                ++changed;
            }
        int screen = 0;
        for (int b = 0; b < 8; ++b)
            screen |= (select[size_t(b)] > 2.5L ? 1 : 0) << b;
        benchmark::DoNotOptimize(screen);
        const quint8 control = PortInByte(kBase + 2);
        PortOutByte(kBase + 2, quint8(control & ~0x08));
        benchmark::DoNotOptimize(values);
        benchmark::DoNotOptimize(select);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(changed);
}
BENCHMARK(LcdFloor);

} // namespace

BENCHMARK_MAIN();
