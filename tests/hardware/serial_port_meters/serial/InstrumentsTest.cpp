// The measuring instruments on a pseudo terminal: the requests they send
// (MXG-9810A "D", P500 "A" once a second on the clock tick, LCR 4080
// "N" CR LF), the lines they take and the readings those give.

#include "hardware/serial_port_meters/serial/Instruments.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "tests/hardware/serial_port_meters/serial/LineDeviceBench.h"

#include <cmath>
#include <functional>

namespace {

// A manual clock is in force for each test, so intervals of 200 ms or 2 s take no real time and
// their limits can be hit exactly. useClock refers to clock, so it is declared after it and
// destroyed first.
class Instruments : public LineDeviceTest {
protected:
    ManualClock clock;
    ScopedClock useClock{clock};
};

}  // namespace

// ---------------------------------------------------------------- MXG-9810A

TEST_F(Instruments, MxgTakesTheLinesOfExactly23CharactersWhileARequestIsOutstanding)
{
    enum { FRQ, GT, AB, HLD, ATT };
    // Positions within the 23 characters: 0 to 9 the number, 10 to 12 the unit, 13 the channel, 15
    // and 16 the GT value, 17 to 19 the mode, then 'H' at 20 for HLD and 'A' at 21 or 'B' at 22
    // for ATT. 1.23456 with KHz gives 1234.56. A mode other than FRQ ends the request without
    // setting a pin; a bad number leaves just the FRQ pin as it was.
    const struct {
        const char* what;
        QByteArray line;
        std::vector<Extended> pins;  // FRQ, GT, A/B, HLD, ATT
        bool outstanding;            // after the line
    } cases[] = {
        {"the counter's line", "0001.23456KHzA 10FRQHA ", {1234.56L, 10, 5, 5, 5}, false},
        {"MHz on channel B", "0012.50000MHzB 01FRQ  B", {12.5e6L, 1, 0, 0, 5}, false},
        {"GHz", "0001.00000GHzA 01FRQ   ", {1e9L, 1, 5, 0, 0}, false},
        {"Hz", "0050.00000 HzA 01FRQ   ", {50, 1, 5, 0, 0}, false},
        {"another mode ends the request", "0001.00000 HzA 10PERHA ", {0, 0, 0, 0, 0}, false},
        {"22 characters", "0001.23456KHzA 10FRQHA", {0, 0, 0, 0, 0}, true},
        {"a number field that is no number", "0001.2x456KHzA 10FRQHA ", {0, 10, 5, 5, 5}, false},
    };
    for (const auto& c : cases) {
        auto d = Host<TVoltcraft_MXG9810A>();
        d->bench.Start();
        d->bench.Step();
        EXPECT_EQ(Heard(d->iface(), 1), "D") << c.what;
        Arrive(d->iface(), c.line + '\r');
        clock.advanceMilliseconds(200);
        // The guard covers the step that parses the number, so a floating-point fault raised by
        // the broken field would show up.
        FloatGuard guard;
        d->bench.Step();
        EXPECT_FALSE(guard.faulted()) << c.what;
        TVoltcraft_MXG9810AStatusPort& port = d->iface().Port();
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(double(port.Pin(i).Value), double(c.pins[size_t(i)]), 1e-6) << c.what << " pin " << i;
        EXPECT_EQ(port.RequestOutstanding, c.outstanding) << c.what;
        // A request that ended is made again.
        d->bench.Step();
        EXPECT_EQ(Heard(d->iface(), c.outstanding ? 0 : 1), c.outstanding ? "" : "D") << c.what;
        d->bench.Stop();
    }
}

TEST_F(Instruments, MxgReadsAtMostEvery200Ms)
{
    auto d = Host<TVoltcraft_MXG9810A>();
    d->bench.Start();
    Arrive(d->iface(), "0001.00000 HzA 01FRQ   \r");
    const struct {
        int advanceMs;
        Extended frq;
    } steps[] = {{0, 0}, {150, 0}, {49, 0}, {1, 1}};
    // The advances add up to 0, 150, 199 and 200 ms: the waiting line is read at exactly 200 and
    // not 1 ms before.
    for (const auto& s : steps) {
        clock.advanceMilliseconds(s.advanceMs);
        d->bench.Step();
        EXPECT_EQ(d->iface().Port().Pin(0).Value, s.frq) << s.advanceMs;
    }
    d->bench.Stop();
}

TEST_F(Instruments, MxgKeepsOnlyTheNewestTextOfALineThatNeverEnds)
{
    auto d = Host<TVoltcraft_MXG9810A>();
    d->bench.Start();
    for (int i = 0; i < 3; ++i) {
        Arrive(d->iface(), QByteArray(1000, 'x'));
        clock.advanceMilliseconds(200);
        d->bench.Step();
    }
    // 3000 characters have come without a CR, so no line could be cut out of the buffer;
    // kPendingBound limits what is kept.
    EXPECT_LE(d->iface().Port().Pending.size(), TVoltcraft_MXG9810AStatusPort::kPendingBound);
    d->bench.Stop();
}

// --------------------------------------------------------------------- P500

TEST_F(Instruments, P500AsksOncePerSecondOnTheClockTick)
{
    auto d = Host<TP500>();
    EXPECT_TRUE(d->hw.WantsClockTick);
    d->bench.Start();
    EXPECT_EQ(devices.Outputs() & (SerialLine::kDTR | SerialLine::kRTS), SerialLine::kRTS);
    QByteArray asked;
    for (int tick = 1; tick <= 60; ++tick) {
        clock.advanceMilliseconds(50);
        d->bench.Tick();
        // Ticks are 50 ms apart, so 20 make a second. Looking at tick 19 (950 ms) and tick 20 of
        // each second yields nothing and then "A", or "|A|" a second, which shows that the request
        // comes neither early nor twice.
        if (tick % 20 == 19 || tick % 20 == 0)
            asked += Heard(d->iface(), tick % 20 == 0 ? 1 : 0) + '|';
    }
    EXPECT_EQ(asked, "|A||A||A|");
    d->bench.Stop();
    clock.advanceMilliseconds(5000);
    d->bench.Tick();
    EXPECT_EQ(Peer().Take(0, 0), "");
}

TEST_F(Instruments, P500TakesOneByteAStepAndTheNumberAtLf)
{
    // Text around the number is skipped and a comma works as the decimal point: "T=-4,25" gives
    // -4.25. 1e99999 is beyond the range of Extended, so it must be dropped without a
    // floating-point fault.
    const struct {
        const char* what;
        QByteArray reply;
        Extended t1;
    } cases[] = {
        {"a temperature", "+023.5 C\n", 23.5L},
        {"a comma", "T=-4,25\n", -4.25L},
        {"an overflowing number leaves the pin", "1e99999\n", 0},
    };
    for (const auto& c : cases) {
        auto d = Host<TP500>();
        d->bench.Start();
        Arrive(d->iface(), c.reply);
        FloatGuard guard;
        // Steps through all bytes but the LF; the number must not reach the pin until the LF is
        // taken.
        d->bench.Step(int(c.reply.size()) - 1);
        EXPECT_EQ(d->iface().Port().Pin(0).Value, 0) << c.what << ": before the LF";
        d->bench.Step();
        EXPECT_FALSE(guard.faulted()) << c.what;
        EXPECT_DOUBLE_EQ(double(d->iface().Port().Pin(0).Value), double(c.t1)) << c.what;
        EXPECT_TRUE(d->iface().Port().Reply.isEmpty()) << c.what;
        d->bench.Stop();
    }
}

TEST_F(Instruments, P500KeepsOnlyTheNewestTextOfAnAnswerWithoutLf)
{
    auto d = Host<TP500>();
    d->bench.Start();
    Arrive(d->iface(), QByteArray(600, '1'));
    d->bench.Step(600);
    // Equality, not a mere limit: after 600 steps of one byte the buffer is full to the bound and
    // stays there.
    EXPECT_EQ(d->iface().Port().Reply.size(), TP500InPort::kReplyBound);
    d->bench.Stop();
}

// -------------------------------------------------------------------- AN-80

TEST_F(Instruments, An80TelegramsGiveValueAndUnitByMode)
{
    enum { V, T, U, CF };
    // A telegram is three characters, two mode digits, a sign digit (1 is negative), the number of
    // decimals, eight digits and a last character. "09", "1", "2", "00001234" gives -1234 / 100 =
    // -12.34. Modes 01 and 02 set T, with the last pin at 5 for °C and 0 for °F; modes 08 to 12
    // set V, with U at 0, 3, 4, 2 and 1 in that order.
    const struct {
        const char* what;
        QByteArray telegram;
        std::vector<Extended> pins;  // V, T, U, °C/F (all 0 before)
    } cases[] = {
        {"speed, negative, two decimals", "abc091200001234x", {-12.34L, 0, 3, 0}},
        {"temperature in °C", "abc010100000215x", {0, 21.5L, 0, 5}},
        {"temperature in °F", "abc020000000070x", {0, 70, 0, 0}},
        {"four decimals, unit 1", "abc120400012345x", {1.2345L, 0, 1, 0}},
        {"unit 0", "abc080300001000x", {1, 0, 0, 0}},
        {"unit 4", "abc100000000007x", {7, 0, 4, 0}},
        {"unit 2", "abc110000000008x", {8, 0, 2, 0}},
        {"an unknown mode", "abc050000001234x", {0, 0, 0, 0}},
        {"digits that are no integer", "abc09020000A234x", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TAN80Port port;
        port.TakeTelegram(c.telegram);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(double(port.Pin(i).Value), double(c.pins[size_t(i)]), 1e-12) << c.what << " pin " << i;
    }
}

TEST_F(Instruments, An80DecodesTextsOf16CharactersAndDropsLongerOnes)
{
    auto d = Host<TAN80>();
    d->bench.Start();
    Arrive(d->iface(), "abc0912000012");
    d->bench.Step();
    EXPECT_EQ(d->iface().Port().Pin(0).Value, 0) << "13 characters wait for more";
    Arrive(d->iface(), "34x");
    d->bench.Step();
    EXPECT_NEAR(double(d->iface().Port().Pin(0).Value), -12.34, 1e-12);
    Arrive(d->iface(), "abc0800000000999x");
    d->bench.Step();
    EXPECT_NEAR(double(d->iface().Port().Pin(0).Value), -12.34, 1e-12) << "17 characters are dropped whole";
    EXPECT_TRUE(d->iface().Port().Reply.isEmpty());
    d->bench.Stop();
}

// ----------------------------------------------------------------- LCR 4080

namespace {

// The values serve as pin numbers of the port, so their order must follow its pin order.
enum { MV, MOL, MainL, MainC, MainR, SV, SOL, SubQ, SubD, SubR, QV, QOL, DV, DOL, AB, PS, AM, SET, FUSE, HOLD, VT,
       REL, LIM, TOL, BKL, AI, BAT };

// A status line of 39 characters: C, Q, 1 kHz, parallel, auto, main 12345
// range 1, sub 0123 range 2, D 0456 range 1, Q 0789 range 3, SET, FUSE,
// HOLD, codes v and r, limits, code t, backlight, adapter, low battery;
// then the changes given as (position, text).
QByteArray lcrLine(std::initializer_list<std::pair<int, const char*>> changes = {})
{
    // Positions for the changes, from 0: main function 0, sub function 1, frequency 2, parallel 3,
    // auto or menu 4, main digits 5 to 9 and range 10, sub digits 11 to 14 and range 15, D digits
    // 17 to 20 and range 21, Q digits 22 to 25 and range 26, SET, FUSE and HOLD 27 to 29, the
    // codes and limits 30 to 33, backlight, adapter and battery 34 to 36.
    QByteArray l = QByteArray("CQAPA") + "12345" + "1" + "0123" + "2" + " " + "0456" + "1" + "0789" + "3" + "SFH" +
                   "vrLt" + "BAB" + "  ";
    for (const auto& [position, text] : changes)
        l.replace(position, qsizetype(qstrlen(text)), text);
    return l;
}

}  // namespace

TEST_F(Instruments, LcrLineFieldsGiveValuesAndFlags)
{
    // For D, Q and a sub value of Q the range digit counts the decimals: 0456 in range 1 is 45.6,
    // 0123 in range 4 is 0.0123. The main scale depends on function, frequency and range: 12345 as
    // C at 1 kHz is 1234.5 pF in range 0 and 12.345 nF in range 1. Range 9 sets SOL, DOL or QOL,
    // while MOL follows the first main digit.
    const struct {
        const char* what;
        QByteArray line;
        int pin;
        double expected;
    } cases[] = {
        {"C at 1 kHz, range 1", lcrLine(), MV, 12.345e-9},
        {"C at 1 kHz, range 0", lcrLine({{10, "0"}}), MV, 1234.5e-12},
        {"C at 1 kHz, range 5", lcrLine({{10, "5"}}), MV, 123.45e-6},
        {"L at 1 kHz, range 0", lcrLine({{0, "L"}, {10, "0"}}), MV, 1234.5e-6},
        {"R at 120 Hz, range 6", lcrLine({{0, "R"}, {2, "B"}, {10, "6"}}), MV, 12.345e6},
        {"L at 120 Hz, range 6: no point", lcrLine({{0, "L"}, {2, "B"}, {10, "6"}}), MV, 12345},
        {"C at 120 Hz, range 6", lcrLine({{2, "B"}, {10, "6"}}), MV, 12.345e-3},
        {"an unknown frequency: the point first", lcrLine({{2, "X"}}), MV, 0.12345},
        {"a main range beyond the table", lcrLine({{10, "7"}}), MV, 0.12345},
        {"first main digit 9", lcrLine({{5, "9"}}), MOL, 5},
        {"first main digit 9, another range", lcrLine({{5, "9"}, {10, "4"}}), MOL, 5},
        {"first main digit 8", lcrLine({{5, "8"}}), MOL, 0},
        {"sub value, range 2", lcrLine(), SV, 1.23},
        {"sub value of R, range 4", lcrLine({{1, "R"}, {15, "4"}}), SV, 12.3},
        {"sub value of Q, range 4", lcrLine({{15, "4"}}), SV, 0.0123},
        {"sub range 9", lcrLine({{15, "9"}}), SOL, 5},
        {"D value, range 1", lcrLine(), DV, 45.6},
        {"Q value, range 3", lcrLine(), QV, 0.789},
        {"Q range 9", lcrLine({{26, "9"}}), QOL, 5},
        {"D range 9", lcrLine({{21, "9"}}), DOL, 5},
        {"main function C", lcrLine(), MainC, 5},
        {"main function not L", lcrLine(), MainL, 0},
        {"sub function Q", lcrLine(), SubQ, 5},
        {"sub function D", lcrLine({{1, "D"}}), SubD, 5},
        {"1 kHz", lcrLine(), AB, 5},
        {"120 Hz", lcrLine({{2, "B"}}), AB, 0},
        {"parallel", lcrLine(), PS, 5},
        {"menu", lcrLine({{4, "M"}}), AM, 0},
        {"SET, FUSE, HOLD", lcrLine(), HOLD, 5},
        {"value type code", lcrLine(), VT, 'v'},
        {"REL code", lcrLine(), REL, 'r'},
        {"TOL code", lcrLine(), TOL, 't'},
        {"limits", lcrLine({{32, "-"}}), LIM, 0},
        {"low battery", lcrLine(), BAT, 5},
    };
    for (const auto& c : cases) {
        TLCR4080DataPort port;
        ASSERT_EQ(c.line.size(), 39) << c.what;
        FloatGuard guard;
        port.TakeLine(c.line);
        EXPECT_FALSE(guard.faulted()) << c.what;
        // The tolerance is relative, as the values run from nanofarads to megohms; an expected 0
        // has to be met exactly.
        EXPECT_NEAR(double(port.Pin(c.pin).Value), c.expected, std::fabs(c.expected) * 1e-12) << c.what;
    }
}

TEST_F(Instruments, LcrRequestsTakesTheReplyAndPauses)
{
    // The pause after a line needs a clock that moves.
    TSteppingClock stepping(1000);
    // Replaces the fixture's clock until the test ends. That one stands still unless advanced, so
    // the pause inside a step would not end.
    ScopedClock useStepping(stepping);
    auto d = Host<TLCR4080>();
    d->bench.Start();
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 3), "N\r\n");
    // The first 20 of 39 characters must be kept until the rest arrives; the line is then complete
    // by its length, with no line end sent.
    Arrive(d->iface(), lcrLine().left(20));
    d->bench.Step();
    EXPECT_EQ(d->iface().Port().Pin(MV).Value, 0) << "half a line";
    Arrive(d->iface(), lcrLine().mid(20));
    const std::int64_t before = stepping.Micros();
    d->bench.Step();
    EXPECT_NEAR(double(d->iface().Port().Pin(MV).Value), 12.345e-9, 1e-20);
    EXPECT_GE(stepping.Micros() - before, 100'000) << "the pause after the line";
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 3), "N\r\n");
    d->bench.Stop();
}

// The peer stays silent here. Without the time limit, one lost reply would leave the device
// waiting and stop the readings for good.
TEST_F(Instruments, LcrAsksAgainAfterTwoSecondsOfSilence)
{
    auto d = Host<TLCR4080>();
    d->bench.Start();
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 3), "N\r\n");
    clock.advanceMilliseconds(2000);
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 0), "") << "2000 ms are not more than 2000";
    clock.advanceMilliseconds(1);
    d->bench.Step();  // gives up awaiting
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 3), "N\r\n");
    d->bench.Stop();
}
