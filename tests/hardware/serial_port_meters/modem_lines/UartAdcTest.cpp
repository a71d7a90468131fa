// The converter boxes on the UART registers over the fake register map:
// the address as typed, the register sequences, the ranges asked for, the
// ready line, the break mask, and no card below 0x00FF.

#include "hardware/serial_port_meters/modem_lines/UartAdc.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIoFake.h"
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Access = TFakePortIo::Access;
using Direction = TFakePortIo::Direction;

Access in(quint16 port, quint8 value)
{
    return {port, 8, Direction::In, value};
}

Access out(quint16 port, quint8 value)
{
    return {port, 8, Direction::Out, value};
}

// The port layer is installed as a global pointer to Nt, so the destructor takes it out before the
// members go. The stepping clock moves on at every reading, which lets a driver's wait loops end
// without real time.
class UartAdc : public ::testing::Test {
protected:
    UartAdc() { InstallNT40(&Nt); }
    ~UartAdc() override { InstallNT40(nullptr); }

    void start(TUartAdcInterface& iface, quint16 base = kBase)
    {
        iface.BaseAddress = base;
        iface.UpdateSubPorts();
        iface.SimStart();
        // Whatever SimStart wrote is dropped here, so the tests see only the accesses of their own
        // steps. A test of the start sequence itself cannot use this helper.
        Ports.ClearLog();
    }

    // The values written to one register, in order.
    std::vector<quint8> writes(quint16 port) const
    {
        std::vector<quint8> values;
        for (const Access& a : Ports.Log())
            if (a.Dir == Direction::Out && a.Port == port)
                values.push_back(quint8(a.Value));
        return values;
    }

    static constexpr quint16 kBase = 0x2F8;
    // Language 0 gives the German row names that the dialog test looks up.
    ScopedLanguage German{0};
    TFakePortIo Ports;
    TNT40 Nt{QStringLiteral("/opt/qx/")};
    SteppingManualClock Clock;
    ScopedClock UseClock{Clock};
};

// The text is read as hexadecimal in either case and without a leading zero, so "2f8" becomes
// 0x02F8. setKonfigData() must also hand the address on to the sub port, since the test makes no
// UpdateSubPorts() call of its own.
TEST_F(UartAdc, TheAddressIsTypedInHexadecimal)
{
    TSerai812 serai;
    serai.getKonfigData();
    EXPECT_EQ(serai.BaseAddressText, QStringLiteral("03F8"));
    serai.BaseAddressText = QStringLiteral("2f8");
    serai.setKonfigData();
    EXPECT_EQ(serai.BaseAddress, 0x02F8);
    EXPECT_EQ(serai.SubPort(0).BaseAddress, 0x02F8);

    TADS12 ads;
    const std::unique_ptr<TDefault_Dlg> dialog = ads.CreateDialog();
    ads.Dialog = dialog.get();
    ads.getKonfigData();
    EXPECT_NE(dialog->PropScrollbox.FindRow(QStringLiteral("COM1=03F8 COM2=02F8 COM3=03E8 COM4=02E8")), nullptr);
    EXPECT_NE(dialog->PropScrollbox.FindRow(QStringLiteral("Adresse [COM]")), nullptr);
    ads.BaseAddressText = QStringLiteral("3e8");
    ads.setKonfigData();
    // The interface holds a plain pointer, and the dialog is destroyed before it, so the pointer
    // is cleared first.
    ads.Dialog = nullptr;
    EXPECT_EQ(ads.SubPort(0).BaseAddress, 0x03E8);
}

// Both ends of the granted range are probed from inside and outside. With base 0x2F8 the first
// four drivers may reach 0x2FE and the last one 0x300, while 0x2F7 and the port after the last
// must stay closed.
TEST_F(UartAdc, EachDriverAsksForItsRegisters)
{
    const struct {
        std::function<std::unique_ptr<TUartAdcInterface>()> Make;
        quint16 Last;
    } cases[] = {
        {[] { return std::make_unique<TSerai812>(); }, kBase + 6},
        {[] { return std::make_unique<TSerai610>(); }, kBase + 6},
        {[] { return std::make_unique<TSerai18>(); }, kBase + 6},
        {[] { return std::make_unique<T8KanalInterface>(); }, kBase + 6},
        {[] { return std::make_unique<TADS12>(); }, kBase + 8},
    };
    for (const auto& c : cases) {
        auto iface = c.Make();
        start(*iface);
        EXPECT_FALSE(Ports.Granted(kBase - 1)) << iface->Name.toStdString();
        EXPECT_TRUE(Ports.Granted(kBase)) << iface->Name.toStdString();
        EXPECT_TRUE(Ports.Granted(c.Last)) << iface->Name.toStdString();
        EXPECT_FALSE(Ports.Granted(quint16(c.Last + 1))) << iface->Name.toStdString();
        iface->SimStop();
    }
}

// The log is compared access by access, so order and number both matter: 6 accesses to begin with
// and 7 for each of the 8 bits, 62 in all. Modem control is written as 2 (RTS alone), 1 (DTR
// alone) or 0 and is not read back first. Each bit is sampled from the status register before its
// DTR pulse. Eight ones make 255, the full scale of 5 V.
TEST_F(UartAdc, Serai18ConvertsWithWholeModemControlValues)
{
    TSerai18 serai;
    start(serai);
    Ports.SetRegister(kBase + 6, 0x10);  // CTS: every bit 1
    serai.MachEsJetzt();
    const quint16 mcr = kBase + 4, msr = kBase + 6, rbr = kBase;
    std::vector<Access> expected = {out(mcr, 2), in(rbr, 0), in(rbr, 0), out(mcr, 0), in(rbr, 0), in(rbr, 0)};
    for (int bit = 0; bit < 8; ++bit)
        expected.insert(expected.end(), {in(msr, 0x10), out(mcr, 1), in(rbr, 0), in(rbr, 0), out(mcr, 0),
                                         in(rbr, 0), in(rbr, 0)});
    EXPECT_EQ(Ports.Log(), expected);
    EXPECT_DOUBLE_EQ(double(serai.GetInputValue(0)), 5.0);
    serai.SimStop();
}

TEST_F(UartAdc, Serai610SetsTheUartUpAndReadsOnlyWhileDsrIsOn)
{
    TSerai610 serai;
    // Started by hand instead of through start(), because the accesses made by SimStart are what
    // is checked here.
    serai.BaseAddress = kBase;
    serai.UpdateSubPorts();
    Ports.SetRegister(kBase + 3, 0x00);
    serai.SimStart();
    const quint16 rbr = kBase, ier = kBase + 1, lcr = kBase + 3, mcr = kBase + 4;
    // Line control 0x80 opens the divisor latch, 0x0C and 0x00 set divisor 12 (9600 baud on a
    // standard UART), and 0x03 closes the latch with 8 data bits. The fake map keeps one value per
    // address, so the reads of the base register give the divisor byte 0x0C back. The final 0x43
    // is 0x03 with the break bit 0x40 added.
    const std::vector<Access> setUp = {
        out(lcr, 0x80), out(rbr, 0x0C), out(ier, 0x00), out(lcr, 0x03), out(ier, 0x00), out(mcr, 0x00),
        in(rbr, 0x0C),  in(rbr, 0x0C),  in(rbr, 0x0C),  in(mcr, 0x00),  out(mcr, 0x00), in(mcr, 0x00),
        out(mcr, 0x00), in(lcr, 0x03),  out(lcr, 0x43),
    };
    EXPECT_EQ(Ports.Log(), setUp);
    Ports.ClearLog();
    Clock.Advance(5);
    serai.MachEsJetzt();
    // Only the status was read.
    EXPECT_EQ(Ports.Log(), std::vector<Access>{in(kBase + 6, 0x00)});
    // DSR is 0x20 and CTS 0x10. DSR lets the conversion run, and a steady CTS makes every bit a
    // one, so the reading is full scale.
    Ports.SetRegister(kBase + 6, 0x30);  // DSR and CTS
    Clock.Advance(5);
    serai.MachEsJetzt();
    EXPECT_DOUBLE_EQ(double(serai.GetInputValue(5)), 5.0);  // K7
    serai.SimStop();
}

// Each step serves one channel, and step c must send the command of channel c. The bits are
// gathered most significant first over 16 pulses, so the command ends up in the upper byte: a
// command of 0xAB would give 0xAB00.
TEST_F(UartAdc, Serai812ExchangesTheCommandAndAZeroByte)
{
    TSerai812 serai;
    start(serai);
    for (int c = 0; c < 8; ++c) {
        Ports.ClearLog();
        serai.MachEsJetzt();
        // RTS (modem control bit 1) during each DTR pulse gives the bits sent.
        unsigned sent = 0;
        int bits = 0;
        for (quint8 v : writes(kBase + 4)) {
            // Writes with DTR low lie between the pulses and carry no bit.
            if (!(v & 1))
                continue;
            sent = sent * 2 + ((v & 2) ? 1 : 0);
            ++bits;
        }
        EXPECT_EQ(bits, 16) << c;
        EXPECT_EQ(sent >> 8, ModemAdc::Serai812Command(c)) << c;
        EXPECT_EQ(sent & 0xFF, 0u) << c;
    }
}

// From 0xFF the register goes to 0xF0 with the break on (bit 6) and to 0xB0 with it off; bits 3 to
// 0 are lost at the first change.
TEST_F(UartAdc, TheAds12BreakClearsTheLineSettingsButKeepsBits7To4)
{
    TADS12 ads;
    start(ads);
    Ports.SetRegister(kBase + 3, 0xFF);
    ads.MachEsJetzt();
    EXPECT_EQ(Ports.Register(kBase + 3), 0xF0);
    // CTS off reads every bit as 1: over range.
    EXPECT_NEAR(double(ads.GetInputValue(0)), 10000 * 4.095 / 4095, 1e-9);
    // Eight channels in one step, each with two break-offs before its
    // command and one before its reading.
    int breakOffs = 0;
    // Only the exact value 0xB0 counts, so a break-off that lost one of the upper bits would make
    // the sum fall short of 8 * 3 = 24.
    for (quint8 v : writes(kBase + 3))
        breakOffs += v == 0xB0;
    EXPECT_EQ(breakOffs, 24);
    ads.SimStop();
}

// 0x00FE is the last address taken as no card and 0x00FF the first that is used. The refused
// accesses are checked as well as the log, because a driver must not even try a port it was not
// granted.
TEST_F(UartAdc, BelowAddress00FFNoDriverTouchesAPort)
{
    const std::function<std::unique_ptr<TUartAdcInterface>()> makers[] = {
        [] { return std::make_unique<TSerai812>(); }, [] { return std::make_unique<TSerai610>(); },
        [] { return std::make_unique<TSerai18>(); },  [] { return std::make_unique<T8KanalInterface>(); },
        [] { return std::make_unique<TADS12>(); },
    };
    for (quint16 base : {quint16(0), quint16(0x00FE)}) {
        for (const auto& make : makers) {
            auto iface = make();
            iface->BaseAddress = base;
            iface->UpdateSubPorts();
            iface->SimStart();
            for (int i = 0; i < 3; ++i) {
                // The clock jumps between the steps, so a driver that waits for time to pass gets
                // its chance to touch a port.
                Clock.Advance(5);
                iface->MachEsJetzt();
            }
            iface->SimStop();
            EXPECT_TRUE(Ports.Log().empty()) << iface->Name.toStdString() << " at " << base;
            EXPECT_EQ(Ports.RefusedAccesses(), 0u) << iface->Name.toStdString() << " at " << base;
            EXPECT_TRUE(Ports.Grants().none()) << iface->Name.toStdString() << " at " << base;
        }
    }
    // At 0x00FF the card is there.
    TSerai18 serai;
    start(serai, 0x00FF);
    serai.MachEsJetzt();
    EXPECT_FALSE(Ports.Log().empty());
    serai.SimStop();
}

}  // namespace
