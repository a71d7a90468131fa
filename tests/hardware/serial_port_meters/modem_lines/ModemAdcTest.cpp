// The converter boxes on the modem lines of the shared port object: the
// command bytes on the data line, the bits read back, the channel a reading
// belongs to, the ready lines, the LTC2400 word, and a line that refuses a
// change inside a transfer (also of a Kolter bus module).

#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"

#include "hardware/serial_port_meters/modem_lines/KolterBus.h"

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "workbench/RunController.h"
#include "workbench/Services.h"

#include <QCoreApplication>

#include <cerrno>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ModemLineAdc : public ::testing::Test {
protected:
    void start(TSerialDevice& iface, unsigned clockEdge)
    {
        Line.Lines.ClockOn(clockEdge);
        iface.SetCom(BoxLine::kCom);
        iface.SimStart();
        ASSERT_TRUE(iface.GetComm()->IsOpen());
        Line.Lines.Forget();
        // Past the first pacing gap.
        Line.Clock.Advance(10);
    }

    // The byte sent on `data` at clocks first .. first + 7, most significant
    // bit first.
    unsigned byteAt(unsigned data, int first) const
    {
        const auto clocks = Line.Lines.AtClocks();
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i)
            byte = byte * 2 + ((clocks.at(size_t(first + i)) & data) ? 1 : 0);
        return byte;
    }

    ScopedLanguage German{0};
    BoxLine Line;
};

TEST_F(ModemLineAdc, Serai812SendsTheChannelCommandOnRtsClockedByDtr)
{
    const unsigned commands[8] = {0xFE, 0xBE, 0xEE, 0xAE, 0xDE, 0x9E, 0xCE, 0x8E};
    TSerai812_API serai;
    start(serai, SerialLine::kDTR);
    // Each reading follows its clock: 12 result bits of 1 after the
    // command, then 4 ignored ones of 0.
    Line.Lines.SetCts([](int clocks) { return clocks % 24 >= 9 && clocks % 24 <= 20; });
    for (int c = 0; c < 8; ++c) {
        serai.MachEsJetzt();
        ASSERT_EQ(Line.Lines.Clocks(), 24 * (c + 1));
        EXPECT_EQ(byteAt(SerialLine::kRTS, 24 * c), commands[c]) << "channel " << c;
        EXPECT_DOUBLE_EQ(double(serai.GetInputValue(c)), 4.095) << "channel " << c;
    }
    // The channel index wraps.
    serai.MachEsJetzt();
    EXPECT_EQ(byteAt(SerialLine::kRTS, 24 * 8), 0xFEu);
    // Each DTR level is held by a busy wait of 10 µs.
    qint64 rose = -1;
    for (const auto& c : Line.Lines.Changes()) {
        if (c.Line != SerialLine::kDTR)
            continue;
        if (c.On)
            rose = c.Micros;
        else
            EXPECT_GE(c.Micros - rose, 10);
    }
    // The circuit runs only in the pause after the command and after the
    // channel, never inside the busy waits.
    std::vector<int> idleAt;
    serai.SubPort(0).OnIdle = [&] { idleAt.push_back(Line.Lines.Clocks() % 24); };
    serai.MachEsJetzt();
    ASSERT_FALSE(idleAt.empty());
    for (int clocks : idleAt)
        EXPECT_TRUE(clocks == 8 || clocks == 0) << clocks;
    serai.SimStop();
}

TEST_F(ModemLineAdc, AReadingOfSerai610AndConradLandsOnThePreviousChannel)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TSerialDevice>()> Make;
        int Pins;
        Extended Value;  // of every bit read as 1
    } cases[] = {
        // CTS on: 1023 at K7's -5..5.
        {"SERAI 6-10", [] { return std::make_unique<TSerai610_API>(); }, 6, 5.0L},
        // CTS off is 1: 4095 of 4096 at 0..5.
        {"Conrad", [] { return std::make_unique<T8KanalInterface_API>(); }, 8, 4095.0L * 5.0L / 4096.0L},
    };
    for (const auto& c : cases) {
        auto iface = c.Make();
        start(*iface, SerialLine::kDTR);
        Line.Lines.SetDsr(true);
        Line.Lines.SetCts([&c](int) { return std::string(c.Name) == "SERAI 6-10"; });
        iface->MachEsJetzt();
        for (int pin = 0; pin < c.Pins; ++pin)
            EXPECT_NEAR(double(iface->GetInputValue(pin)), pin == c.Pins - 1 ? double(c.Value) : 0.0, 1e-9)
                << c.Name << " pin " << pin;
        // The next reading, after the gap, lands on the first pin.
        Line.Clock.Advance(5);
        iface->MachEsJetzt();
        EXPECT_NEAR(double(iface->GetInputValue(0)), double(c.Value), 1e-9) << c.Name;
        // Within the gap nothing happens.
        const int clocks = Line.Lines.Clocks();
        iface->MachEsJetzt();
        EXPECT_EQ(Line.Lines.Clocks(), clocks) << c.Name;
        iface->SimStop();
        Line.Lines.SetDsr(false);
    }
}

TEST_F(ModemLineAdc, Serai610SendsTheChannelAndWaitsForDsr)
{
    TSerai610_API serai;
    start(serai, SerialLine::kDTR);
    serai.MachEsJetzt();
    EXPECT_TRUE(Line.Lines.Changes().empty());
    EXPECT_EQ(serai.GetInputValue(5), 0.0L);
    Line.Lines.SetDsr(true);
    // Channels 0, 1, 2 go out as address bits 0, c2, c1, c0 and six zeros.
    for (unsigned c = 0; c < 3; ++c) {
        Line.Clock.Advance(5);
        Line.Lines.Forget();
        serai.MachEsJetzt();
        const auto clocks = Line.Lines.AtClocks();
        ASSERT_EQ(clocks.size(), 10u);
        unsigned sent = 0;
        for (unsigned lines : clocks)
            sent = sent * 2 + ((lines & SerialLine::kRTS) ? 1 : 0);
        EXPECT_EQ(sent, c << 6) << c;
    }
    serai.SimStop();
}

TEST_F(ModemLineAdc, Ads12ClocksOnRtsAndATrailingBitMarksTheReadingOverRange)
{
    TADS12_API ads;
    start(ads, SerialLine::kRTS);
    // Each channel: 8 command clocks, then 16 readings, each after its clock
    // (CTS off is 1). Data 0xABC with the trailing bits 0, except channel 3,
    // whose last bit is 1.
    Line.Lines.SetCts([](int clocks) {
        const int channel = (clocks - 1) / 24;
        const int n = (clocks - 1) % 24 - 8;
        if (clocks == 0 || n < 0)
            return true;
        const unsigned bits = 0xABC0u | (channel == 3 ? 1u : 0u);
        return !(bits & (0x8000u >> n));
    });
    ads.MachEsJetzt();
    ASSERT_EQ(Line.Lines.Clocks(), 8 * 24);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(byteAt(SerialLine::kDTR, 24 * c), ModemAdc::Ads12Command(c)) << c;
        const double raw = c == 3 ? 10000 : 0xABC;
        EXPECT_NEAR(double(ads.GetInputValue(c)), raw * 4.095 / 4095, 1e-9) << c;
    }
    EXPECT_EQ(ModemAdc::Ads12Command(0), 0x8E);
    EXPECT_EQ(ModemAdc::Ads12Command(7), 0xFE);
    ads.SimStop();
}

TEST_F(ModemLineAdc, TheLtc2400WordGivesSignAndOverRange)
{
    const QString zeros28(28, QLatin1Char('0'));
    const struct {
        QString Bits;
        std::int64_t Value;
    } cases[] = {
        {QStringLiteral("0000") + zeros28, -268435456},
        {QStringLiteral("0001") + zeros28, -268435456},
        {QStringLiteral("0011") + zeros28, 268435455},
        {QStringLiteral("0010") + zeros28, 0},
        {QStringLiteral("0010") + QString(28, QLatin1Char('1')), 268435455},
        {QStringLiteral("0010") + QString(27, QLatin1Char('0')) + QLatin1Char('1'), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModemAdc::Ltc2400Value(c.Bits), c.Value) << c.Bits.toStdString();
}

TEST_F(ModemLineAdc, TheLtc2400ReadsOnlyAFinishedConversion)
{
    TLTC2400 ltc;
    start(ltc, SerialLine::kDTR);
    // Conversion running: nothing.
    Line.Lines.SetCts([](int) { return true; });
    ltc.MachEsJetzt();
    EXPECT_TRUE(Line.Lines.Changes().empty());
    // A box that answers nothing reads "0" as character 3: full negative.
    Line.Lines.SetCts([](int) { return false; });
    ltc.MachEsJetzt();
    // An RTS pulse, then 32 DTR pulses (DTR is on from the port's opening).
    int dtrPulses = 0;
    for (const auto& c : Line.Lines.Changes())
        dtrPulses += c.Line == SerialLine::kDTR && !c.On;
    EXPECT_EQ(dtrPulses, 32);
    EXPECT_NEAR(double(ltc.GetInputValue(0)), -268435456.0 / 268435455.0 * 5.0, 1e-12);
    // Character 4 "1" with m = 0: the maximum. Characters are read before
    // their clock.
    Line.Lines.Forget();
    Line.Lines.SetCts([](int clocks) { return clocks == 2 || clocks == 3; });
    ltc.MachEsJetzt();
    EXPECT_NEAR(double(ltc.GetInputValue(0)), 5.0, 1e-12);
    ltc.SimStop();
}

TEST_F(ModemLineAdc, ARefusedLineChangeInATransferIsReportedByTheHardwareComponent)
{
    const std::function<std::unique_ptr<TSerialDevice>()> makers[] = {
        [] { return std::make_unique<TSerai18_API>(); },
        [] { return std::make_unique<TSerai812_API>(); },
        // A Kolter bus module writes its first pattern in the first step.
        [] { return std::make_unique<TOpto4Out>(); },
    };
    for (const auto& make : makers) {
        RecordingMessages messages;
        auto iface = make();
        iface->SetCom(BoxLine::kCom);
        TBTHardware hw(std::move(iface));
        ComponentBench bench(hw);
        bench.Start();
        Line.Lines.Refuse(true);
        bench.Step(3);
        EXPECT_EQ(hw.FaultsReported(), 1);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(messages.entries()[0].text.contains(
            ECommError(QStringLiteral("EscapeCommFunction failure"), EINVAL).UserText()));
        Line.Lines.Refuse(false);
        bench.Stop();
    }
}

// A pseudo terminal has no modem lines: the box's start cannot switch
// them, so the run does not start, and the user reads that once, in the
// user's language.
TEST(ModemLineAdcStart, ALineWithoutModemLinesGivesOneBoxInTheUsersLanguage)
{
    const ScopedLanguage german{0};
    SteppingManualClock clock;
    const ScopedClock scopedClock(clock);
    PtyPeer peer;
    ASSERT_TRUE(peer.Ok());
    PtySerialDevices plain;
    plain.Map(BoxLine::kCom, peer.SlavePath());
    const ScopedSerialDevices usePlain(plain);
    TSerialPortTable table;
    InstallSerialPorts(&table);
    RecordingMessages messages;
    TPlatine board;
    auto serai = std::make_unique<TSerai812_API>();
    serai->SetCom(BoxLine::kCom);
    const TBTHardware& hw = board.Insert(std::make_unique<TBTHardware>(std::move(serai)));
    TServiceList services;
    TRunController run{[&board] { return &board; }, services};

    EXPECT_FALSE(run.Start(true));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(QStringLiteral(" | ")).toStdString();
    const QString text = messages.entries()[0].text;
    EXPECT_TRUE(text.contains(hw.GetName() + QStringLiteral(": ") +
                              ECommError(QStringLiteral("EscapeCommFunction failure"), ENOTTY).UserText()))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("EscapeCommFunction"))) << text.toStdString();
    EXPECT_FALSE(run.Running());
    InstallSerialPorts(nullptr);
}

TEST_F(ModemLineAdc, WithoutAPortThePinsKeepTheirValues)
{
    std::vector<std::unique_ptr<TSerialDevice>> boxes;
    boxes.push_back(std::make_unique<TSerai812_API>());
    boxes.push_back(std::make_unique<TSerai610_API>());
    boxes.push_back(std::make_unique<TSerai18_API>());
    boxes.push_back(std::make_unique<T8KanalInterface_API>());
    boxes.push_back(std::make_unique<TADS12_API>());
    boxes.push_back(std::make_unique<TLTC2400>());
    for (auto& box : boxes) {
        box->SubPort(0).Pin(0).SetValue(1.5L);
        box->SimStart();
        Line.Clock.Advance(10);
        box->MachEsJetzt();
        EXPECT_EQ(box->GetInputValue(0), 1.5L) << box->Name.toStdString();
        EXPECT_TRUE(Line.Lines.Changes().empty()) << box->Name.toStdString();
        box->SimStop();
    }
}

}  // namespace
