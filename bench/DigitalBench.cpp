// Simulation steps of digital circuits, each beside a hand-written floor of
// the same logic on flat arrays:
//  - 1,000 two-input gates (AND, NAND, OR, NOR, EXOR, inverter in turn),
//    each input wired to the output of another gate, stepped in list order;
//  - a 64-stage ripple counter of JK master-slave flip-flops (J, K, /S, /R
//    open), stage 0 clocked by a pin that toggles every step, stage k by
//    the Q of stage k - 1;
//  - a 64-bit synchronous counter of sixteen 4-bit counters on one clock
//    that toggles every step, the /RCO of each into /ENT of the next;
//  - a ROM and a RAM (reading) of 16 address inputs each, the address
//    changing every step.
// Pins are wired directly, as the board's run preparation wires them.
// items_per_second is steps per second.

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "components/digital/Bt_ram.h"
#include "components/digital/Bt_rom.h"
#include "core/BauteilPin.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kGates = 1000;
constexpr int kStages = 64;

int sourceA(int i) { return (i * 7 + 1) % kGates; }
int sourceB(int i) { return (i * 13 + 5) % kGates; }

struct GateCircuit {
    std::vector<std::unique_ptr<TIOBauteil>> gates;
    std::vector<TIOBauteil*> list;  // the board's prepared step list

    GateCircuit()
    {
        for (int i = 0; i < kGates; ++i) {
            switch (i % 6) {
            case 0: gates.push_back(std::make_unique<TBTAnd>()); break;
            case 1: gates.push_back(std::make_unique<TBTNand>()); break;
            case 2: gates.push_back(std::make_unique<TBTOr>()); break;
            case 3: gates.push_back(std::make_unique<TBTNor>()); break;
            case 4: gates.push_back(std::make_unique<TBTExor>()); break;
            default: gates.push_back(std::make_unique<TBTInverter>()); break;
            }
        }
        for (int i = 0; i < kGates; ++i) {
            TIOBauteil& g = *gates[size_t(i)];
            g.Input(0).Source = &gates[size_t(sourceA(i))]->Output(0);
            if (g.InputCount() > 1)
                g.Input(1).Source = &gates[size_t(sourceB(i))]->Output(0);
            g.Output(0).Value = (i % 3) ? 5.0L : 0.0L;
            list.push_back(&g);
        }
    }
};

void Gates1000(benchmark::State& state)
{
    GateCircuit c;
    for (auto _ : state) {
        for (TIOBauteil* g : c.list)
            g->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Gates1000);

// The floor: the same gates as an operation code and two indexes each, the
// nets as a flat array of extended values.
void Gates1000Floor(benchmark::State& state)
{
    std::array<std::uint8_t, kGates> op{};
    std::array<int, kGates> a{}, b{};
    std::array<Extended, kGates> net{};
    for (int i = 0; i < kGates; ++i) {
        op[size_t(i)] = std::uint8_t(i % 6);
        a[size_t(i)] = sourceA(i);
        b[size_t(i)] = sourceB(i);
        net[size_t(i)] = (i % 3) ? 5.0L : 0.0L;
    }
    for (auto _ : state) {
        for (int i = 0; i < kGates; ++i) {
            const bool x = net[size_t(a[size_t(i)])] >= 2.5L;
            const bool y = net[size_t(b[size_t(i)])] >= 2.5L;
            bool out;
            switch (op[size_t(i)]) {
            case 0: out = x && y; break;
            case 1: out = !(x && y); break;
            case 2: out = x || y; break;
            case 3: out = !(x || y); break;
            case 4: out = x != y; break;
            default: out = !x; break;
            }
            net[size_t(i)] = out ? 5.0L : 0.0L;
        }
        benchmark::DoNotOptimize(net.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Gates1000Floor);

void RippleCounter64(benchmark::State& state)
{
    TBauteilPin clock;
    std::vector<std::unique_ptr<TBTJKFF>> ffs;
    std::vector<TIOBauteil*> list;
    for (int k = 0; k < kStages; ++k) {
        ffs.push_back(std::make_unique<TBTJKFF>());
        ffs.back()->Input(2).Source = k == 0 ? &clock : &ffs[size_t(k - 1)]->Output(1);
        list.push_back(ffs.back().get());
    }
    for (TIOBauteil* c : list)
        c->SimStart();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        clock.Value = high ? 5.0L : 0.0L;
        for (TIOBauteil* c : list)
            c->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RippleCounter64);

// The floor: the JK logic with J, K, /S and /R high, on flat arrays.
void RippleCounter64Floor(benchmark::State& state)
{
    std::array<bool, kStages> q{}, j{}, k{}, prev{};
    std::array<Extended, kStages> qOut{}, qBarOut{};
    q.fill(true);
    qOut.fill(5.0L);
    bool high = false;
    for (auto _ : state) {
        high = !high;
        Extended clock = high ? 5.0L : 0.0L;
        for (int s = 0; s < kStages; ++s) {
            const bool c = clock >= 2.5L;
            bool n = q[size_t(s)];
            if (!c && prev[size_t(s)]) {
                if (j[size_t(s)] && k[size_t(s)])
                    n = !n;
                else if (j[size_t(s)])
                    n = true;
                else if (k[size_t(s)])
                    n = false;
            } else if (c && !prev[size_t(s)]) {
                j[size_t(s)] = true;
                k[size_t(s)] = true;
            }
            if (n != q[size_t(s)]) {
                q[size_t(s)] = n;
                qOut[size_t(s)] = n ? 5.0L : 0.0L;
                qBarOut[size_t(s)] = n ? 0.0L : 5.0L;
            }
            prev[size_t(s)] = c;
            clock = qOut[size_t(s)];
        }
        benchmark::DoNotOptimize(qOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RippleCounter64Floor);

constexpr int kNibbles = 16;

void CounterCascade64(benchmark::State& state)
{
    TBauteilPin clock;
    std::vector<std::unique_ptr<TBTCNT4>> counters;
    for (int k = 0; k < kNibbles; ++k) {
        counters.push_back(std::make_unique<TBTCNT4>());
        counters.back()->Input(CounterBase::CK).Source = &clock;
        if (k > 0)
            counters.back()->Input(CounterBase::ENT).Source = &counters[size_t(k - 1)]->Output(0);
    }
    for (auto& c : counters)
        c->SimStart();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        clock.Value = high ? 5.0L : 0.0L;
        for (auto& c : counters)
            c->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CounterCascade64);

// The floor: the same counters on flat arrays (U/D, /ENP, /RST, the first
// /ENT high), with the /RCO of the step before as the next one's enable.
void CounterCascade64Floor(benchmark::State& state)
{
    std::array<int, kNibbles> count{};
    std::array<bool, kNibbles> carry{}, prev{};
    std::array<Extended, kNibbles> rcoOut{};
    std::array<Extended, kNibbles * 4> qOut{};
    bool high = false;
    for (auto _ : state) {
        high = !high;
        const bool ck = high;
        for (int s = 0; s < kNibbles; ++s) {
            const bool ent = s == 0 || rcoOut[size_t(s - 1)] >= 2.5L;
            int n = count[size_t(s)];
            if (!ck && prev[size_t(s)] && ent)
                n = n == 15 ? 0 : n + 1;
            if (n != count[size_t(s)]) {
                count[size_t(s)] = n;
                for (int b = 0; b < 4; ++b)
                    qOut[size_t(s * 4 + b)] = (n >> b) & 1 ? 5.0L : 0.0L;
            }
            rcoOut[size_t(s)] = carry[size_t(s)] ? 5.0L : 0.0L;
            carry[size_t(s)] = ent && n == 15;
            prev[size_t(s)] = ck;
        }
        benchmark::DoNotOptimize(qOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CounterCascade64Floor);

// ---- memories

constexpr int kAddressBits = 16;
constexpr std::uint32_t kAddressStride = 40503;  // odd: every address in turn

// The address of step n, on 16 pins as levels.
void driveAddress(std::array<Extended, kAddressBits>& levels, std::uint32_t address)
{
    for (int k = 0; k < kAddressBits; ++k)
        levels[size_t(k)] = (address >> k) & 1 ? 5.0L : 0.0L;
}

void RomAndRam16(benchmark::State& state)
{
    TBTROM rom;
    TBTRAM ram;
    rom.SetAddressBits(kAddressBits);
    ram.SetAddressBits(kAddressBits);
    for (int i = 0; i < MemoryComponent::kBufferSize; ++i) {
        rom.Data()[i] = std::uint8_t(i * 31);
        ram.Data()[i] = std::uint8_t(i * 17);
    }
    std::array<TBauteilPin, kAddressBits> address;
    TBauteilPin readWrite;
    readWrite.Value = 5.0L;
    for (int k = 0; k < kAddressBits; ++k) {
        rom.Input(k).Source = &address[size_t(k)];
        ram.Input(k).Source = &address[size_t(k)];
    }
    ram.Input(kAddressBits + 8).Source = &readWrite;
    rom.SimStart();
    ram.SimStart();
    std::array<Extended, kAddressBits> levels{};
    std::uint32_t a = 0;
    for (auto _ : state) {
        a = (a + kAddressStride) & 0xFFFF;
        driveAddress(levels, a);
        for (int k = 0; k < kAddressBits; ++k)
            address[size_t(k)].Value = levels[size_t(k)];
        rom.Calculate();
        ram.Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RomAndRam16);

// The floor: the same decode of 16 levels and lookup in two flat arrays,
// the eight outputs of each written on change.
void RomAndRam16Floor(benchmark::State& state)
{
    std::vector<std::uint8_t> rom(1 << kAddressBits), ram(1 << kAddressBits);
    for (size_t i = 0; i < rom.size(); ++i) {
        rom[i] = std::uint8_t(i * 31);
        ram[i] = std::uint8_t(i * 17);
    }
    std::array<Extended, kAddressBits> levels{};
    std::array<Extended, 16> out{};
    int last[2] = {-1, -1};
    std::uint32_t a = 0;
    for (auto _ : state) {
        a = (a + kAddressStride) & 0xFFFF;
        driveAddress(levels, a);
        for (int m = 0; m < 2; ++m) {
            std::uint32_t address = 0;
            for (int k = 0; k < kAddressBits; ++k)
                if (levels[size_t(k)] >= 2.5L)
                    address |= 1u << k;
            const int v = (m == 0 ? rom : ram)[address];
            if (v != last[m]) {
                last[m] = v;
                for (int b = 0; b < 8; ++b)
                    out[size_t(m * 8 + 7 - b)] = (v >> b) & 1 ? 5.0L : 0.0L;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RomAndRam16Floor);

} // namespace

BENCHMARK_MAIN();
