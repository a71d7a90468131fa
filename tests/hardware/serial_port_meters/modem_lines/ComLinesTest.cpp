// COM lines as digital I/O on a COM device of their own behind the fake
// line driver: outputs set on every step, TXD as the break state, the four
// inputs, the conversions of older projects, the connection settings (of
// every driver on a COM device of its own), and no port.

#include "hardware/serial_port_meters/modem_lines/ComLines.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "hardware/serial_port_meters/modem_lines/VModules.h"
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs TCOM_D, the driver that uses COM lines as pins, against a fake line that records every
// change. Tests of the lines give the device a COM number, open the port with SimStart, and then
// let each MachEsJetzt carry pin values to the outputs and line states to the input pins. Tests of
// the stored settings start nothing: they pass a device through a project record or an ini section
// and check the COM number that arrives, both in the device and in its sub-port. The last two
// tests separate a device without a COM number from one whose port is already taken.
class ComLines : public ::testing::Test {
protected:
    // The COM number has to be set before SimStart, which opens the port. A failed ASSERT_TRUE
    // leaves only this helper, so the calling test is marked as failed but its body goes on.
    void start(TCOM_D& com)
    {
        com.BaseAddress = BoxLine::kCom;
        com.UpdateSubPorts();
        com.SimStart();
        ASSERT_TRUE(com.Line.IsOpen());
    }

    // The message texts expected below are those of language 0.
    ScopedLanguage German{0};
    BoxLine Line;
};

TEST_F(ComLines, TheOutputsFollowTheirPinsAndTxdHoldsTheBreak)
{
    TCOM_D com;
    start(com);
    // The device is the driver's alone while it runs.
    EXPECT_TRUE(SerialDeviceLayer().Held(BoxLine::kCom));
    const struct {
        bool Dtr, Rts, Txd;
    } steps[] = {
        {true, false, false}, {true, true, true}, {false, true, true}, {false, false, true}, {false, false, false},
    };
    for (const auto& s : steps) {
        com.SetPinValue(0, s.Dtr ? 5.0L : 0.0L);
        com.SetPinValue(1, s.Rts ? 5.0L : 0.0L);
        // TXD is tested near its switching level: 2.5 V must still count as low, while 4 V must
        // turn the break on.
        com.SetPinValue(2, s.Txd ? 4.0L : 2.5L);
        com.MachEsJetzt();
        // The whole output mask is compared, so a step that switches the wrong line fails as well
        // as one that misses a line.
        EXPECT_EQ(Line.Lines.Outputs(), (s.Dtr ? SerialLine::kDTR : 0u) | (s.Rts ? SerialLine::kRTS : 0u));
        EXPECT_EQ(Line.Lines.BreakOn(), s.Txd);
    }
    // The break went on once and stayed on for three steps.
    int breakChanges = 0;
    for (const auto& c : Line.Lines.Changes())
        breakChanges += c.Line == 0;
    EXPECT_EQ(breakChanges, 2);
    com.SimStop();
    EXPECT_FALSE(SerialDeviceLayer().Held(BoxLine::kCom));
}

TEST_F(ComLines, TheInputsComeFromOneStatusReading)
{
    const struct {
        unsigned Lines;
        std::vector<Extended> Pins;  // CTS, DSR, RI, DCD
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {SerialLine::kCTS | SerialLine::kDCD, {5, 0, 0, 5}},
        {SerialLine::kDSR | SerialLine::kRI, {0, 5, 5, 0}},
    };
    TCOM_D com;
    start(com);
    // One device runs through all rows, so a pin also has to fall again: CTS and DCD give 5 in the
    // second row and must be back at 0 in the third.
    for (const auto& c : cases) {
        Line.Lines.SetInputs(c.Lines);
        com.MachEsJetzt();
        std::vector<Extended> pins;
        for (int j = 0; j < 4; ++j)
            pins.push_back(com.GetInputValue(j));
        EXPECT_EQ(pins, c.Pins) << c.Lines;
    }
    com.SimStop();
}

TEST_F(ComLines, OlderProjectsLoadWithAComNumberAndATxdPin)
{
    // The first four values are the usual PC base addresses of the serial ports and become COM 1
    // to 4. Numbers from 0 to 31 stay as they are, and 32, just past the range, becomes 0.
    const struct {
        std::uint16_t Stored;
        std::uint16_t Com;
    } cases[] = {
        {0x3F8, 1}, {0x2F8, 2}, {0x3E8, 3}, {0x2E8, 4}, {25, 25}, {31, 31}, {32, 0}, {19, 19}, {0, 0},
    };
    for (const auto& c : cases) {
        // The old value travels in the record of one device, and the result is checked on a second
        // one that has only read that record.
        TCOM_D old;
        old.BaseAddress = c.Stored;
        old.UpdateSubPorts();
        TCOM_D read;
        ReadRecord(read, RecordOf(old));
        EXPECT_EQ(read.BaseAddress, c.Com) << c.Stored;
        EXPECT_EQ(read.InPort().BaseAddress, c.Com) << c.Stored;
    }

    TCOM_D twoPins;
    // Removing the last output pin imitates a project saved without TXD. The pin list must be
    // rebuilt afterwards, because OutputCount comes from it.
    twoPins.OutPort().Pins.pop_back();
    twoPins.BuildPinList();
    ASSERT_EQ(twoPins.OutputCount, 2);
    TCOM_D read;
    ReadRecord(read, RecordOf(twoPins));
    // Reading has to add the third pin, and the assertion guards the access to Pin(2) below. The
    // new pin needs its range as well as its name.
    ASSERT_EQ(read.OutPort().PinCount(), 3);
    EXPECT_EQ(read.OutputCount, 3);
    const TPin& txd = read.OutPort().Pin(2);
    EXPECT_EQ(txd.ShortName, QStringLiteral("TXD"));
    EXPECT_EQ(txd.Description, QStringLiteral("TXD"));
    EXPECT_EQ(txd.Max, 5.0L);
    EXPECT_EQ(txd.RawMax, 5);
    EXPECT_EQ(read.GetOutputPinName(2), QStringLiteral("TXD"));
    // A project of today reads back byte for byte.
    TCOM_D today;
    today.BaseAddress = 3;
    today.UpdateSubPorts();
    TCOM_D again;
    ReadRecord(again, RecordOf(today));
    // Comparing whole records covers every stored field, not just the COM number.
    EXPECT_EQ(RecordOf(again), RecordOf(today));
}

TEST_F(ComLines, TheConnectionSettingsKeepNameAndComNumber)
{
    // Each call makes a new device, so saving and loading never share an object.
    const std::function<std::unique_ptr<TOwnComInterface>()> makers[] = {
        [] { return std::make_unique<TCOM_D>(); },
        [] { return std::make_unique<TVModulADUSB>(); },
        [] { return std::make_unique<TxcomUSB>(); },
    };
    for (const auto& make : makers) {
        auto saved = make();
        saved->BaseAddress = 7;
        IniFile ini;
        saved->SaveToIni(ini, QStringLiteral("HW1"));
        EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name"), {}), saved->Name);
        // The default of -1 makes a missing key fail here instead of passing as a COM number.
        EXPECT_EQ(ini.readInteger(QStringLiteral("HW1"), QStringLiteral("COM"), -1), 7);
        // This device was never given the 7, so it has to come from the ini section.
        auto loaded = make();
        loaded->LoadFromIni(ini, QStringLiteral("HW1"));
        EXPECT_EQ(loaded->BaseAddress, 7);
        EXPECT_EQ(loaded->SubPort(0).BaseAddress, 7);
        // No key: the port the project stored stays.
        loaded->LoadFromIni(ini, QStringLiteral("HW2"));
        EXPECT_EQ(loaded->BaseAddress, 7);
        EXPECT_EQ(loaded->SubPort(0).BaseAddress, 7);
    }
}

// A "COM" that is no number or no COM number 0..31 is reported, naming the
// file, the section and the line, and the port the project stored stays.
TEST_F(ComLines, AComThatIsNoComNumberIsReportedAndThePortStays)
{
    // A row with a reason expects the 7 set before loading to survive. 65536 cut to 16 bits would
    // be 0, a valid COM number, so the range has to be judged on the full value. "0x" is a prefix
    // without digits and therefore no number, while "$FFFFFFFFF" is a hexadecimal number that is
    // merely too large.
    const struct {
        const char* text;
        int com;
        const char* reason;  // nullptr: taken without a word
    } cases[] = {
        {"0", 0, nullptr},
        {"31", 31, nullptr},
        {"abc", 7, "ist keine Zahl"},
        {"-5", 7, "liegt nicht zwischen 0 und 31"},
        {"32", 7, "liegt nicht zwischen 0 und 31"},
        {"65536", 7, "liegt nicht zwischen 0 und 31"},
        // However many digits: a number, out of range.
        {"99999999999", 7, "liegt nicht zwischen 0 und 31"},
        {"-99999999999", 7, "liegt nicht zwischen 0 und 31"},
        {"$FFFFFFFFF", 7, "liegt nicht zwischen 0 und 31"},
        {"0x", 7, "ist keine Zahl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile ini;
        ini.writeString(QStringLiteral("1.COM1"), QStringLiteral("COM"), QString::fromLatin1(c.text));
        // The recorder has to exist before LoadFromIni runs, since that call raises the message.
        RecordingMessages messages;
        TCOM_D com;
        com.BaseAddress = 7;
        com.LoadFromIni(ini, QStringLiteral("1.COM1"));
        EXPECT_EQ(com.BaseAddress, c.com);
        EXPECT_EQ(com.SubPort(0).BaseAddress, c.com);
        // A valid value must stay silent and a bad one gives exactly one message, which also makes
        // entries()[0] valid below.
        ASSERT_EQ(messages.entries().size(), c.reason ? 1u : 0u);
        if (c.reason) {
            const QString text = messages.entries()[0].text;
            EXPECT_TRUE(text.contains(QStringLiteral("[1.COM1]: \"COM=%1\" %2").arg(QLatin1String(c.text),
                                                                                  QString::fromUtf8(c.reason))))
                << text.toStdString();
        }
    }
}

TEST_F(ComLines, WithoutAPortNoLineChangesAndTheInputsStay)
{
    TCOM_D com;
    // The pin starts at 5 while the line inputs are set to 0, so a step that read the lines would
    // show up as a 0.
    com.InPort().Pin(0).SetValue(5.0L);
    com.SimStart();
    EXPECT_FALSE(com.Line.IsOpen());
    Line.Lines.SetInputs(0);
    com.SetPinValue(0, 5.0L);
    com.MachEsJetzt();
    EXPECT_TRUE(Line.Lines.Changes().empty());
    EXPECT_EQ(com.GetInputValue(0), 5.0L);
    com.SimStop();
}

TEST_F(ComLines, APortHeldElsewhereReadsNothing)
{
    // This line keeps the device open for the whole test, which is why SimStart of the driver
    // cannot get it.
    TComLine other;
    ASSERT_TRUE(other.Open(BoxLine::kCom));
    TCOM_D com;
    com.BaseAddress = BoxLine::kCom;
    com.UpdateSubPorts();
    com.SimStart();
    EXPECT_FALSE(com.Line.IsOpen());
    // Pin and DSR line are both high, so neither keeping the old value nor reading the line could
    // give the expected 0. A device with a COM number it could not open clears its inputs, unlike
    // one without a number.
    com.InPort().Pin(1).SetValue(5.0L);
    Line.Lines.SetInputs(SerialLine::kDSR);
    com.MachEsJetzt();
    EXPECT_EQ(com.GetInputValue(1), 0.0L);
    com.SimStop();
}

}  // namespace
