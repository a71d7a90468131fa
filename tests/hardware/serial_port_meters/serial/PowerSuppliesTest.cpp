// The power supplies on a pseudo terminal: the commands the MOTECH LPS-300
// and the DIGI 35 CPU send at start, on change and at stop, byte for byte,
// the MOTECH's queries and the replies it takes, its status word.

#include "hardware/serial_port_meters/serial/PowerSupplies.h"

#include "core/FloatGuard.h"
#include "tests/hardware/serial_port_meters/serial/LineDeviceBench.h"

#include <functional>
#include <limits>

namespace {

using Motech = HostedDevice<TMotech_LPS305>;

// Every setting of a MOTECH whose settings are all low, as a start sends them.
const QByteArray kMotechStart = "VSET1 0\rVSET2 0\rOUT0\rISET1 0\rISET2 0\rTRACK0\rVDD0\rBEEP0\rLOWA0\r";

// The pauses run on a clock that moves on by itself, so no real time passes.
class PowerSupplies : public LineDeviceTest {
protected:
    // A MOTECH with every setting low, started.
    std::unique_ptr<Motech> StartedMotech()
    {
        auto d = Host<TMotech_LPS305>();
        for (int i = 0; i < 11; ++i)
            d->bench.SetInput(i, 0);
        d->bench.Start();
        return d;
    }

    TSteppingClock clock{1000};
    ScopedClock useClock{clock};
};

}  // namespace

TEST_F(PowerSupplies, MotechSendsEverySettingAtStartThenOnlyChanges)
{
    auto d = StartedMotech();
    EXPECT_EQ(Heard(d->iface(), int(kMotechStart.size())), kMotechStart);
    // A control turn with nothing changed sends nothing; the status turn
    // asks for the first voltage.
    d->bench.Step(2);
    EXPECT_EQ(Heard(d->iface(), 6), "VOUT1\r");
    // Nothing goes out at stop.
    d->bench.Stop();
    EXPECT_TRUE(devices.Written().endsWith("VOUT1\r#"));
}

TEST_F(PowerSupplies, MotechControlTurnSendsTheChangedSettings)
{
    enum { V1, V2, OE, I1, I2, TR1, TR2, VD3, VD5, BPE, LOW };
    const struct {
        const char* what;
        std::vector<std::pair<int, Extended>> set;
        QByteArray expected;
    } cases[] = {
        {"a voltage", {{V1, 12.5L}}, "VSET1 12.5\r"},
        {"a number that needs an exponent", {{V1, 0.00001L}}, "VSET1 \r"},
        {"no number", {{V2, std::numeric_limits<Extended>::quiet_NaN()}}, "VSET2 \r"},
        {"a current", {{I2, 1.25L}}, "ISET2 1.25\r"},
        {"tracking 1", {{TR1, 5}}, "TRACK1\r"},
        {"tracking both", {{TR1, 5}, {TR2, 5}}, "TRACK0\r"},
        {"outputs on repeat the digital voltage", {{OE, 5}}, "OUT1\rVDD0\r"},
        {"outputs on with 5 V", {{OE, 5}, {VD5, 5}}, "OUT1\rVDD5\r"},
        {"3.3 V alone", {{VD3, 5}}, "VDD3\r"},
        {"beeper and compensation", {{BPE, 5}, {LOW, 5}}, "BEEP1\rLOWA1\r"},
        {"everything in order", {{LOW, 5}, {V1, 1}, {I1, 2}, {OE, 5}},
         "VSET1 1\rOUT1\rISET1 2\rVDD0\rLOWA1\r"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        auto d = StartedMotech();
        Heard(d->iface(), int(kMotechStart.size()));
        for (const auto& [pin, value] : c.set)
            d->bench.SetInput(pin, value);
        d->bench.Step();
        EXPECT_EQ(Heard(d->iface(), int(c.expected.size())), c.expected) << c.what;
        // A second control turn repeats nothing (the status turn between
        // asks for a voltage).
        d->bench.Step(2);
        EXPECT_EQ(Heard(d->iface(), 6), "VOUT1\r") << c.what;
        d->bench.Stop();
    }
}

TEST_F(PowerSupplies, MotechTakesTheRepliesToItsQueriesInTurn)
{
    auto d = StartedMotech();
    TMotech_LPS305StatusPort& status = d->iface().Status();
    Heard(d->iface(), int(kMotechStart.size()));
    const struct {
        const char* what;
        QByteArray reply;
        QByteArray query;  // the query of the turn that reads the reply
        Extended v1, v2;
        int nextIndex;
    } turns[] = {
        {"first voltage", "12.34\r\n", "VOUT1\r", 12.34L, 0, 1},
        {"an OK line is no answer", "OK\r\n", "VOUT2\r", 12.34L, 0, 1},
        {"second voltage", "5.5\r\n", "VOUT2\r", 12.34L, 5.5L, 2},
        {"the status word", "8\r\n", "STATUS\r", 12.34L, 5.5L, 0},
        {"an error line", "ERROR\r\n", "VOUT1\r", 12.34L, 5.5L, 0},
        {"a line that is no number leaves the pin", "1.2.3\r\n", "VOUT1\r", 12.34L, 5.5L, 1},
        {"an answer in two pieces", "7.2", "VOUT2\r", 12.34L, 5.5L, 1},
        {"its end", "5\r\n", "VOUT2\r", 12.34L, 7.25L, 2},
    };
    for (const auto& t : turns) {
        Arrive(d->iface(), t.reply);
        FloatGuard guard;
        d->bench.Step(2);
        EXPECT_FALSE(guard.faulted()) << t.what;
        EXPECT_EQ(Heard(d->iface(), int(t.query.size())), t.query) << t.what;
        EXPECT_DOUBLE_EQ(double(status.Pin(0).Value), double(t.v1)) << t.what;
        EXPECT_DOUBLE_EQ(double(status.Pin(1).Value), double(t.v2)) << t.what;
        EXPECT_EQ(status.QueryIndex, t.nextIndex) << t.what;
    }
    // The status word 8 set TR1.
    EXPECT_EQ(status.Pin(4).Value, kHigh);
    d->bench.Stop();
}

TEST_F(PowerSupplies, MotechStatusWordBitsGoToTheirPins)
{
    // CC1, CC2, TR1, TR2, VDE, VD3, OE, DOL, FAN, BPE, CCC
    const struct {
        std::uint32_t word;
        std::vector<int> high;  // status pins 2..12 that are high
    } cases[] = {
        {8, {4}},                                      // tracking 2: TR1
        {12, {5}},                                     // tracking 3: TR2
        {4, {}},                                       // tracking 1: neither
        {3, {2, 3}},                                   // CC1, CC2
        {0x7F0, {6, 7, 8, 9, 10, 11, 12}},             // bits 4..10
        {0xFFFFF800, {}},                              // no bit of the word's table
    };
    TMotech_LPS305StatusPort port;
    for (const auto& c : cases) {
        port.TakeStatus(c.word);
        for (int pin = 2; pin < 13; ++pin) {
            const bool high = std::find(c.high.begin(), c.high.end(), pin) != c.high.end();
            EXPECT_EQ(port.Pin(pin).Value, high ? kHigh : kLow) << c.word << " pin " << pin;
        }
    }
}

TEST_F(PowerSupplies, MotechKeepsOnlyTheNewestTextOfALineThatNeverEnds)
{
    auto d = StartedMotech();
    const QByteArray noise(3000, 'x');
    for (int i = 0; i < 3; ++i) {
        Arrive(d->iface(), noise.left(1000));
        d->bench.Step(2);
    }
    EXPECT_LE(d->iface().Status().Pending.size(), TMotech_LPS305StatusPort::kPendingBound);
    d->bench.Stop();
}

TEST_F(PowerSupplies, MotechNumberTexts)
{
    const struct {
        Extended value;
        QByteArray text;
    } cases[] = {
        {12.5L, "12.5"},   {0, "0"},        {30, "30"},   {0.0001L, "0.0001"},
        {0.00001L, ""},    {1e20L, ""},     {-1.5L, "-1.5"},
        {std::numeric_limits<Extended>::infinity(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMotech_LPS305ControlPort::NumberText(c.value), c.text) << double(c.value);
}

TEST_F(PowerSupplies, Digi35SendsSetPointsAsDigitsOnChange)
{
    enum { U, I, EN };
    const struct {
        const char* what;
        int pin;
        Extended value;
        QByteArray expected;
    } cases[] = {
        {"5 V", U, 5, "V050\r\n"},
        {"40 V is clamped", U, 40, "V350\r\n"},
        {"-1 V is clamped", U, -1, "V000\r\n"},
        {"no number", U, std::numeric_limits<Extended>::quiet_NaN(), "V000\r\n"},
        {"12.25 V: a half to the even neighbour", U, 12.25L, "V122\r\n"},
        {"0.05 A", I, 0.05L, "C005\r\n"},
        {"3 A is clamped", I, 3, "C250\r\n"},
        {"keyboard free", EN, 5, "E\r"},
        {"unchanged", U, 0, ""},
    };
    for (const auto& c : cases) {
        NewLine();
        auto d = Host<TVoltcraft_Digi35CPU>();
        for (int i = 0; i < 3; ++i)
            d->bench.SetInput(i, 0);
        d->bench.Start();
        EXPECT_EQ(Heard(d->iface(), 14), "V000\r\nC000\r\nL\r") << c.what;
        d->bench.SetInput(c.pin, c.value);
        FloatGuard guard;
        d->bench.Step();
        EXPECT_FALSE(guard.faulted()) << c.what;
        EXPECT_EQ(Heard(d->iface(), int(c.expected.size())), c.expected) << c.what;
        // The memory holds the pin value: the clamped command is not repeated.
        d->bench.Step();
        EXPECT_EQ(Heard(d->iface(), 0), "") << c.what;
        d->bench.Stop();
        EXPECT_TRUE(devices.Written().endsWith("E\r")) << c.what << ": the keyboard freed at stop";
    }
}

TEST_F(PowerSupplies, Digi35StartDropsRtsAndDtrAndSendsTheSettingsItHas)
{
    auto d = Host<TVoltcraft_Digi35CPU>();
    d->bench.SetInput(0, 5);
    d->bench.SetInput(1, 0.05L);
    d->bench.SetInput(2, 0);
    // The start sends what the pins hold: before the first step nothing the
    // circuit drives, but the circuit steps during the pause after the
    // voltage, so the current goes out as driven.
    d->bench.Start();
    EXPECT_EQ(Heard(d->iface(), 14), "V000\r\nC005\r\nL\r");
    EXPECT_EQ(devices.Outputs() & (SerialLine::kDTR | SerialLine::kRTS), 0u);
    d->bench.Step();
    EXPECT_EQ(Heard(d->iface(), 6), "V050\r\n");
    d->bench.Stop();
    EXPECT_TRUE(devices.Written().endsWith("#E\r")) << devices.Written().constData();
}

TEST_F(PowerSupplies, WithoutAComNumberNothingIsSent)
{
    auto motech = Host<TMotech_LPS305>(0);
    auto digi = Host<TVoltcraft_Digi35CPU>(0);
    for (auto* bench : {&motech->bench, &digi->bench}) {
        bench->Start();
        bench->Step(4);
        bench->Stop();
    }
    EXPECT_EQ(motech->iface().Control().V1, kUnknownValue);
    EXPECT_FALSE(motech->iface().Status().ReplyAwaited);
    EXPECT_EQ(digi->iface().Port().Voltage, kUnknownValue);
}
