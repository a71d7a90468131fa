// The character LCD's step with an empty queue and an unchanged 4x20 screen
// of eight inserts: it renders the screen and compares it with the rows
// written last in nearly every step of a run. Beside it a hand-written
// floor that formats the same eight fields into fixed buffers and compares
// them with its shadow. The fake register map stands in for the printer
// port (its log switched off). allocs_per_step counts every heap
// allocation of a step (malloc, realloc and calloc, which operator new and
// Qt's containers both reach); the step must make none.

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

// The floor: the same fields formatted with snprintf into four fixed rows
// and compared with a shadow, then the backlight bit on the port.
void LcdFloor(benchmark::State& state)
{
    TFakePortIo ports;
    ports.SetLogging(false);
    std::array<std::array<char, kColumns>, 4> rows{}, shadow{};
    std::array<Extended, 8> values = kValues;
    long changed = 0;
    for (auto _ : state) {
        for (auto& row : rows)
            row.fill(' ');
        char text[32];
        for (size_t i = 0; i < kFields.size(); ++i) {
            const Field& f = kFields[i];
            const double v = double(values[i]);
            int n = 0;
            switch (f.Kind) {
            case ikInt: n = std::snprintf(text, sizeof text, "%*.0f", f.Places + 1, v); break;
            case ikFixed: n = std::snprintf(text, sizeof text, "%*.2f", f.Places + 4, v); break;
            case ikFloat: n = std::snprintf(text, sizeof text, "%*.*g", f.Places + 2, f.Places, v); break;
            case ikHex: n = std::snprintf(text, sizeof text, "%0*llX", f.Places, (long long)std::llround(v)); break;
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
            case ikString: n = std::snprintf(text, sizeof text, "%*s", f.Places, "Quendrix"); break;
            default: n = std::snprintf(text, sizeof text, "%s", v > 2.5 ? "HIGH" : "LOW"); break;
            }
            auto& row = rows[size_t(f.Row - 1)];
            for (int c = 0; c < n && f.Column - 1 + c < kColumns; ++c)
                row[size_t(f.Column - 1 + c)] = text[c];
        }
        for (size_t r = 0; r < rows.size(); ++r)
            if (std::memcmp(rows[r].data(), shadow[r].data(), kColumns) != 0) {
                shadow[r] = rows[r];
                ++changed;
            }
        const quint8 control = PortInByte(kBase + 2);
        PortOutByte(kBase + 2, quint8(control & ~0x08));
        benchmark::DoNotOptimize(values);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(changed);
}
BENCHMARK(LcdFloor);

} // namespace

BENCHMARK_MAIN();
