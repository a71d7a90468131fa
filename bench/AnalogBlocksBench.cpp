// Simulation steps of a board of analog blocks beside a hand-written floor
// of the same logic on flat arrays: 100 each of comparator, trigger, range
// check, limiter, dead zone, backlash, two-position controller, analog
// multiplexer (8 channels) and demultiplexer, both relays, incrementer,
// delay line (length 10), sample and hold, function, pulse and ramp
// generator and random source (digital 0..255). Every input is wired to one
// of eight source pins: a value that changes every step, its negation,
// constants, and a clock that toggles every step. Pins are wired directly,
// as the board's run preparation wires them. items_per_second is steps per
// second; allocs_per_step counts the allocations of the blocks' steps
// (0: Calculate allocates nothing).

#include "components/analog/BT_2_Punkt_Regler.h"
#include "components/analog/BT_AnalogMux.h"
#include "components/analog/BT_AnalogVergleicher.h"
#include "components/analog/BT_Analog_Delay.h"
#include "components/analog/BT_Funktionsgenerator.h"
#include "components/analog/BT_Inkretment.h"
#include "components/analog/BT_Limiter.h"
#include "components/analog/BT_Pulsgenerator.h"
#include "components/analog/BT_Rampengenerator.h"
#include "components/analog/BT_Random.h"
#include "components/analog/BT_RangeCheck.h"
#include "components/analog/BT_Relais.h"
#include "components/analog/BT_Sample_and_Hold.h"
#include "components/analog/BT_Spiel.h"
#include "components/analog/BT_Totzone.h"
#include "components/analog/BT_Trigger.h"
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The count links two parts: the replaced operator new raises it on each call, and AnalogBlocks
// reads it before and after the Calculate loop. Relaxed order is enough, since only the difference
// is used and no other data is published through it.
std::atomic<long> g_allocations{0};

} // namespace

// Replaces the global operator new of the whole program, so allocations inside the standard
// library containers are counted too. The default operator new[] ends up here as well.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The memory comes from malloc, so the replaced delete must hand it to free. Both the plain and
// the sized form follow this rule.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kCopies = 100;
constexpr int kKinds = 18;
constexpr int kSources = 8;
constexpr int kDelay = 10;

// The sources: 0 x, 1 -x, 2 the clock, 3 high, 4 x / 2, 5 1, 6 -1, 7 0.
void driveSources(Extended* s, long step)
{
    // x runs through -10..10 in 21 steps: step 1 gives -9, step 20 gives 10, step 21 gives -10.
    const Extended x = Extended(step % 21) - 10;
    s[0] = x;
    s[1] = -x;
    // The clock is high on odd steps, so its falling edges come on even steps. As 21 is odd, the
    // values and the clock together repeat only after 42 steps.
    s[2] = (step & 1) ? 5 : 0;
    s[3] = 5;
    s[4] = x / 2;
    s[5] = 1;
    s[6] = -1;
    s[7] = 0;
}

int sourceOf(int block, int input)
{
    // 3 and 8 have no common factor, so eight successive inputs of a block reach eight different
    // sources. Block 5, input 2 reads (5 + 6) % 8 = 3. Copies of a kind lie 18 blocks apart, which
    // moves their wiring on by 2 sources, so each kind occurs in four wirings.
    return (block + 3 * input) % kSources;
}

// The kind numbers are shared with the switch in floorStep; a kind added or moved here must be
// changed there too.
std::unique_ptr<TIOBauteil> make(int kind)
{
    switch (kind) {
    case 0: return std::make_unique<TBTAnalogVgl>();
    case 1: return std::make_unique<TBTTrigger>();
    case 2: return std::make_unique<TBTRangeCheck>();
    case 3: return std::make_unique<TBTLimiter>();
    case 4: return std::make_unique<TBT_Totzone>();
    case 5: return std::make_unique<TBT_Spiel>();
    case 6: return std::make_unique<TBT_2_Punkt_Regler>();
    case 7: return std::make_unique<TBTAnalogMux>();
    case 8: return std::make_unique<TBTAnalogDemux>();
    case 9: return std::make_unique<TBTRelais>();
    case 10: return std::make_unique<TBTRelais_2>();
    case 11: return std::make_unique<TBT_Inkretment>();
    case 12: {
        auto d = std::make_unique<TBT_AnalogDelay>();
        d->SetLength(kDelay);
        return d;
    }
    case 13: return std::make_unique<TBTSample>();
    case 14: return std::make_unique<TBTFktGenerator>();
    case 15: return std::make_unique<TBTPulse>();
    case 16: return std::make_unique<TBTRampenGenerator>();
    default: {
        auto r = std::make_unique<TBTRandom>();
        r->SetRange(true, 0, 255);
        return r;
    }
    }
}

// The inputs hold pointers into sources, so a Board must stay at the address where it was built.
// Declared first, sources also outlives the blocks.
struct Board {
    std::array<TBauteilPin, kSources> sources;
    std::vector<std::unique_ptr<TIOBauteil>> blocks;
    std::vector<TIOBauteil*> list;

    Board()
    {
        // With the kinds in the inner loop, block b has kind b % kKinds, which the floor relies on
        // to build the same mix in the same order.
        for (int copy = 0; copy < kCopies; ++copy)
            for (int kind = 0; kind < kKinds; ++kind)
                blocks.push_back(make(kind));
        for (size_t b = 0; b < blocks.size(); ++b) {
            TIOBauteil& c = *blocks[b];
            for (int i = 0; i < c.InputCount(); ++i)
                c.Input(i).Source = &sources[size_t(sourceOf(int(b), i))];
            c.SimStart();
            list.push_back(&c);
        }
    }
};

void AnalogBlocks(benchmark::State& state)
{
    Board board;
    Extended s[kSources];
    long step = 0;
    long allocations = 0;
    for (auto _ : state) {
        // The step is raised first, so the run starts at step 1 with the clock high, and step 2
        // brings the first falling edge.
        driveSources(s, ++step);
        for (int i = 0; i < kSources; ++i)
            board.sources[size_t(i)].Value = s[i];
        // Only the Calculate calls lie between the two readings; allocations made while building
        // the board are left out.
        const long before = g_allocations.load(std::memory_order_relaxed);
        for (TIOBauteil* c : board.list)
            c->Calculate();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    // An average over the run: one allocation in 1,000 steps would show as 0.001.
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(AnalogBlocks);

// ---------------------------------------------------------------- the floor

// Every block's state in one record, its inputs as source indexes.
struct Block {
    int kind = 0;
    // Twelve indexes suit the widest kind, the multiplexer, which reads up to input 4 + 7 = 11.
    std::array<std::uint8_t, 12> in{};
    std::array<Extended, 8> out{};
    Extended a = 0, b = 0, c = 0;  // band, counter, held value, ramp values
    double t = 0;
    std::int64_t base = 0;
    int n = 0, channel = -1;
    bool level = false, on = false;
    std::array<Extended, kDelay> ring{};
};

inline bool high(Extended v) { return v >= kThreshold; }
inline Extended lvl(bool h) { return h ? 5.0L : 0.0L; }

// Does one step of one block, with a switch on the kind in place of a virtual call. An output that
// a case doesn't write keeps its value from the step before.
void floorStep(Block& k, const Extended* s, std::mt19937& gen)
{
    auto in = [&](int i) { return s[k.in[size_t(i)]]; };
    switch (k.kind) {
    case 0: {
        const Extended a = in(0), b = in(1);
        k.out[0] = lvl(a < b);
        k.out[1] = lvl(a == b);
        k.out[2] = lvl(a > b);
        break;
    }
    case 1: k.out[0] = lvl(in(0) > 0); break;
    case 2: {
        // The range is half open: x equal to h counts as above. If l exceeds h, two outputs can be
        // high at once: with h = -1, l = 1 and x = 0, both out[0] and out[2] are.
        const Extended h = in(0), x = in(1), l = in(2);
        k.out[0] = lvl(x < l);
        k.out[1] = lvl(l <= x && x < h);
        k.out[2] = lvl(x >= h);
        break;
    }
    case 3: {
        const bool en = high(in(0));
        const Extended x = in(1), hi = in(2), lo = in(3);
        // If the limits are crossed, both flags can be set, and the lower limit then wins: hi =
        // -1, lo = 1, x = 0 gives 1. When not enabled, x passes unchanged and both flags stay low.
        const bool above = en && x > hi, below = en && x < lo;
        k.out[2] = below ? lo : (above ? hi : x);
        k.out[1] = lvl(above);
        k.out[0] = lvl(below);
        break;
    }
    case 4: {
        const Extended x = in(0), l = in(1), h = in(2);
        // For l = -1 and h = 1, x = 3 gives 2, x = 0 gives 0 and x = -4 gives -3. Without l < h
        // there is no zone and the result is x - l.
        k.out[0] = l < h && x >= h ? x - h : (l < h && x >= l ? 0 : x - l);
        break;
    }
    case 5: {
        // k.a and k.b are the upper and lower edge of the band. It is rebuilt around its middle
        // each step because the width w is an input and may change. The output moves only when x
        // pushes an edge: with w = 2 and a band of -1..1, x = 4 moves the band to 2..4 and gives
        // 3, and a following x = 3 leaves that 3 in place.
        const Extended x = in(0), w = in(1), m = (k.a - k.b) / 2 + k.b;
        k.b = m - w / 2;
        k.a = m + w / 2;
        if (x > k.a) {
            k.a = x;
            k.b = x - w;
            k.out[0] = x - w / 2;
        }
        if (x < k.b) {
            k.b = x;
            k.a = x + w;
            k.out[0] = x + w / 2;
        }
        break;
    }
    case 6: {
        const Extended sp = in(0), x = in(1), h = in(2);
        // Between the two switching points the state is held: sp = 0 and h = 2 switch on below -1
        // and off above 1.
        if (!k.on && x < sp - h / 2)
            k.on = true;
        else if (k.on && x > sp + h / 2)
            k.on = false;
        k.out[0] = lvl(k.on);
        break;
    }
    case 7: {
        // Input 1 is the lowest address bit: inputs 1 and 3 high give channel 5, read from input
        // 9.
        const int ch = int(high(in(1))) | int(high(in(2))) << 1 | int(high(in(3))) << 2;
        k.out[0] = high(in(0)) ? in(4 + ch) : 0;
        break;
    }
    case 8: {
        const int ch = high(in(0)) ? (int(high(in(2))) | int(high(in(3))) << 1 | int(high(in(4))) << 2) : -1;
        const Extended x = in(1);
        // A change of channel rewrites all outputs, otherwise only a changed value is written.
        // Channel i lies on out[7 - i]; for -1 no index matches, so all outputs become 0.
        if (ch != k.channel) {
            for (int i = 0; i < 8; ++i)
                k.out[size_t(i)] = 7 - i == ch ? x : 0;
            k.channel = ch;
            k.a = x;
        } else if (ch >= 0 && x != k.a) {
            k.a = x;
            k.out[size_t(7 - ch)] = x;
        }
        break;
    }
    case 9: k.out[0] = in(high(in(2)) ? 1 : 0); break;
    case 10: {
        const bool sel = high(in(1));
        k.out[1] = sel ? 0 : in(0);
        k.out[0] = sel ? in(0) : 0;
        break;
    }
    case 11: {
        const bool clock = high(in(2));
        // A low input 3 loads input 4 whatever the clock does. Otherwise a falling clock edge
        // counts up or down by input 0.
        if (!high(in(3)))
            k.b = in(4);
        else if (k.level && !clock)
            k.b = high(in(1)) ? k.b + in(0) : k.b - in(0);
        // Stored after a load as well, so that an old level isn't taken for an edge later.
        k.level = clock;
        k.out[0] = k.b;
        break;
    }
    case 12: {
        const bool clock = high(in(1));
        if (k.level && !clock) {
            // The slot is read before it is overwritten, so a value comes out ten falling edges
            // after it went in; the first ten edges give 0.
            k.out[0] = k.ring[size_t(k.n)];
            k.ring[size_t(k.n)] = in(0);
            if (++k.n == kDelay)
                k.n = 0;
        }
        k.level = clock;
        break;
    }
    case 13:
        if (high(in(1)))
            k.c = in(0);
        k.out[0] = k.c;
        break;
    case 14: {
        const Clock& clock = Clock::instance();
        const std::int64_t now = clock.performanceCounter();
        k.t += double(Extended(now - k.base) / Extended(clock.performanceFrequency()));
        k.base = now;
        double fr = double(in(0));
        // The negated test also catches NaN. The lower bound keeps the division below away from
        // zero and limits the period to 1,000 s.
        if (!(fr >= 0.001))
            fr = 0.001;
        const Extended a = in(1);
        const double p = 1 / fr;
        if (k.t > p)
            k.t -= p;
        // ph is the position within the period and q the same scaled by the amplitude. For a = 2
        // and ph = 0.25, sine and square give 2, the triangle 0, the rising ramp -1 and the
        // falling one 1.
        const Extended ph = Extended(k.t) / Extended(p), q = a * ph;
        const Extended sine = a * std::sin(2 * std::numbers::pi_v<Extended> * ph);
        k.out[4] = sine;
        k.out[3] = sine >= 0 ? a : -a;
        k.out[2] = sine >= 0 ? 4 * q - a : 4 * (a - q) - a;
        k.out[1] = 2 * q - a;
        k.out[0] = a - 2 * q;
        break;
    }
    case 15: {
        const Clock& clock = Clock::instance();
        const std::int64_t now = clock.performanceCounter();
        k.t += double(Extended(now - k.base) / Extended(clock.performanceFrequency()));
        k.base = now;
        const double th = in(0) >= 0 ? double(in(0)) : 0, tl = in(1) >= 0 ? double(in(1)) : 0;
        // Subtracting the duration instead of clearing the time carries the overshoot on: th = 0.5
        // and t = 0.6 leave 0.1 for the low phase.
        if (k.on && k.t > th) {
            k.t -= th;
            k.on = false;
        } else if (!k.on && k.t > tl) {
            k.t -= tl;
            k.on = true;
        }
        k.out[0] = lvl(k.on);
        break;
    }
    case 16: {
        const bool r = high(in(4));
        // Only an edge of input 4 gets here. The falling one starts a ramp and latches start, end
        // and duration, so later input changes don't bend it; the rising one stops it. The output
        // isn't written in this step.
        if (r != k.level) {
            k.level = r;
            k.on = !r;
            if (k.on) {
                k.base = Clock::instance().performanceCounter();
                k.a = in(0);
                k.b = in(1);
                k.c = in(2);
            }
        } else if (!k.on) {
            k.out[2] = in(3);
        } else {
            const Clock& clock = Clock::instance();
            k.t = double(Extended(clock.performanceCounter() - k.base) / Extended(clock.performanceFrequency()));
            // Past its duration the ramp stops but keeps its last output for this step; from the
            // next one on the output follows input 3.
            if (k.t > k.c)
                k.on = false;
            else
                k.out[2] = k.c == 0 ? k.b : k.a + (Extended(k.t) / k.c) * (k.b - k.a);
        }
        break;
    }
    default:
        // A new number is drawn on every fifth step. Its lowest bit goes to out[7]: 5 sets out[7]
        // and out[5].
        if (++k.n >= 5) {
            k.n = 0;
            const std::int64_t v = std::uniform_int_distribution<std::int64_t>(0, 255)(gen);
            for (int j = 0; j < 8; ++j)
                k.out[size_t(7 - j)] = lvl((v >> j) & 1);
        }
        break;
    }
}

void AnalogBlocksFloor(benchmark::State& state)
{
    std::vector<Block> blocks(size_t(kCopies * kKinds));
    for (size_t b = 0; b < blocks.size(); ++b) {
        blocks[b].kind = int(b % kKinds);
        // All twelve indexes are filled, whatever the kind; a case reads just those it needs.
        for (int i = 0; i < 12; ++i)
            blocks[b].in[size_t(i)] = std::uint8_t(sourceOf(int(b), i));
    }
    // One generator with a fixed seed serves all random blocks, so each run draws the same
    // sequence.
    std::mt19937 gen(1);
    Extended s[kSources];
    long step = 0;
    for (auto _ : state) {
        driveSources(s, ++step);
        for (Block& k : blocks)
            floorStep(k, s, gen);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnalogBlocksFloor);

} // namespace

BENCHMARK_MAIN();
