// The SERAI 8/12 USB on the fake EZ-USB bus: the firmware download at the
// start, the reads and the port C writes of the steps, the absent box.

#include "FakeUsb.h"

#include "hardware/usb_daq/kernel_drivers/KernelDriverBoxes.h"
#include "hardware/usb_daq/kernel_drivers/LibUsbBus.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Three bytes, 02 00 03, at address 0. They differ from the image of the outputs' firmware, so the
// log of a start shows which of the two was downloaded.
const QStringList kInputsFirmware{QStringLiteral(":03000000020003F8"), QStringLiteral(":00000001FF")};
// 0x61 bytes: downloaded in pieces of 64 and 33.
const QStringList kOutputsFirmware{QStringLiteral(":0100000011EE"), QStringLiteral(":01006000AAF5"),
                                   QStringLiteral(":00000001FF")};

// The box on the fake bus, with a temporary program folder and a clock moved by hand. The members
// are public because the case tables hold lambdas that take a SeraiUsb&, and a test class may not
// reach protected members through a reference to its base. The bus is declared before the box, so
// it outlives it.
class SeraiUsb : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // ExeFolder is global and the driver looks for its files in Settings below it; TearDown
        // puts the old value back for the tests that follow.
        m_savedExeFolder = ExeFolder;
        ExeFolder = m_dir.path() + QLatin1Char('/');
        // Opening a file for writing creates no folder, so this has to come before Reset writes
        // the firmware.
        QDir(m_dir.path()).mkpath(QStringLiteral("Settings"));
        Reset();
    }
    // Both firmware files, device 1 of one device on the bus, nothing sent.
    void Reset()
    {
        // The table tests call Reset before each case, so a file that the last case removed or
        // damaged is written anew, and script entries left unread do not answer the next case.
        WriteSettingsFile(QStringLiteral("SERAI812USB_IN.HEX"), kInputsFirmware);
        WriteSettingsFile(QStringLiteral("SERAI812USB_OUT.HEX"), kOutputsFirmware);
        box.BaseAddress = 1;
        bus.Devices = 1;
        bus.Opened.clear();
        bus.Transfers.clear();
        bus.Script.clear();
    }
    void TearDown() override { ExeFolder = m_savedExeFolder; }

    void WriteSettingsFile(const QString& name, const QStringList& lines)
    {
        QFile file(m_dir.filePath(QStringLiteral("Settings/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
    }
    void RemoveSettingsFile(const QString& name) { QFile::remove(m_dir.filePath(QStringLiteral("Settings/") + name)); }

    // The next tick, then one step.
    void Step()
    {
        // Without the advance the step would fall into the tick already served and transfer
        // nothing.
        clock.advanceMilliseconds(16);
        box.MachEsJetzt();
    }
    // Answers for the reads of one step.
    void AnswerStep(const QByteArray& analog, const QByteArray& pins)
    {
        // The fake uses up one entry per read, and a read with nothing queued fails, so each step
        // that is to read needs its own call.
        bus.Answer(TSerai812_USB::kAnalogData, analog);
        bus.Answer(TSerai812_USB::kPortPins, pins);
    }

    QTemporaryDir m_dir;
    QString m_savedExeFolder;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    TFakeEzUsbBus bus;
    TSerai812_USB box;
};

// Follows one run from start to stop: 01 to 7F92 holds the processor, the image goes to address 0,
// 00 to 7F92 lets it run, and the stop holds it again and closes the device.
TEST_F(SeraiUsb, StartHoldsDownloadsAndRunsStopHolds)
{
    WriteSettingsFile(QStringLiteral("SERAI812USB.INI"),
                      {QStringLiteral("[USB]"), QStringLiteral("VendorID=04B4"), QStringLiteral("ProductID=8613")});
    // The fake opens a number only up to its count of devices, so device 3 needs three of them.
    bus.Devices = 3;
    box.BaseAddress = 3;
    box.SimStart();
    ASSERT_EQ(bus.Opened.size(), 1u);
    EXPECT_EQ(bus.Opened[0].VendorId, 0x04B4);
    EXPECT_EQ(bus.Opened[0].ProductId, 0x8613);
    EXPECT_EQ(bus.Opened[0].Number, 3);
    EXPECT_EQ(bus.Log(), QStringList({"W 7F92 01", "W 0000 +3", "W 7F92 00"}));
    // The log shows only the length of a longer write, so the bytes are compared here.
    EXPECT_EQ(bus.Transfers[1].Data, QByteArray::fromHex("020003"));
    // The writes to the register and those to the RAM use the same vendor request, told apart by
    // the address in Value alone.
    for (const TRecordedTransfer& t : bus.Transfers) {
        EXPECT_EQ(t.Request, 0xA0);
        EXPECT_EQ(t.Index, 0);
    }
    box.SimStop();
    EXPECT_EQ(bus.Log().last(), QStringLiteral("W 7F92 01"));
    EXPECT_FALSE(box.Device);
}

TEST_F(SeraiUsb, AbsentBoxSendsNothingAndKeepsPins)
{
    struct Case {
        const char* what;
        std::function<void(SeraiUsb&)> arrange;
        // Whether the bus is asked at all. The firmware is checked first, so a bad file opens
        // nothing, and number 0 is not looked up either; the fake would have opened it. Only the
        // device that is not there is asked for in vain.
        bool opened;
    };
    const Case cases[] = {
        {"no firmware file", [](SeraiUsb& t) { t.RemoveSettingsFile(QStringLiteral("SERAI812USB_IN.HEX")); }, false},
        {"a record outside the RAM",
         [](SeraiUsb& t) {
             t.WriteSettingsFile(QStringLiteral("SERAI812USB_IN.HEX"),
                                 {QStringLiteral(":0100000011EE"), QStringLiteral(":01200000AA35")});
         },
         false},
        {"a count that does not match",
         [](SeraiUsb& t) { t.WriteSettingsFile(QStringLiteral("SERAI812USB_IN.HEX"), {QStringLiteral(":02000000AAFF")}); },
         false},
        {"device number 0", [](SeraiUsb& t) { t.box.BaseAddress = 0; }, false},
        {"no such device", [](SeraiUsb& t) { t.bus.Devices = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.arrange(*this);
        // The pins get values that the queued answers would overwrite: pin bytes of 0 would turn
        // PC2 from 5 V to 0 V, and analog bytes of FF would move An0 away from 1.5 V.
        box.SubPort(0).Pin(0).SetValue(1.5L);
        box.SubPort(3).Pin(2).SetValue(5.0L);
        AnswerStep(QByteArray(16, '\xFF'), QByteArray(3, '\0'));
        box.SimStart();
        Step();
        box.SimStop();
        EXPECT_EQ(bus.Opened.size(), c.opened ? 1u : 0u);
        EXPECT_TRUE(bus.Transfers.empty());
        EXPECT_EQ(box.SubPort(0).Pin(0).Value, 1.5L);
        EXPECT_EQ(box.SubPort(3).Pin(2).Value, 5.0L);
    }
}

TEST_F(SeraiUsb, MissingOrDamagedFirmwareIsReportedAndNothingDownloaded)
{
    // Makes an arrange step that writes the given lines as the inputs' firmware. The inner lambda
    // captures the list by value because it runs long after this call has returned.
    const auto records = [](QStringList lines) {
        return [lines](SeraiUsb& t) { t.WriteSettingsFile(QStringLiteral("SERAI812USB_IN.HEX"), lines); };
    };
    const struct {
        const char* what;
        std::function<void(SeraiUsb&)> arrange;
        // A part of the message that must be there, in the wording of language 1. In the first row
        // the bytes 03 + 02 + 13 need the checksum E8, not F8.
        const char* reason;
    } cases[] = {
        {"a flipped digit", records({QStringLiteral(":03000000020013F8"), QStringLiteral(":00000001FF")}), "line 1"},
        {"a broken checksum",
         records({QStringLiteral(":03000000020003F8"), QStringLiteral(":0100040012E8"), QStringLiteral(":00000001FF")}),
         "line 2"},
        {"no end record", records({QStringLiteral(":03000000020003F8")}), "end record"},
        {"no file", [](SeraiUsb& t) { t.RemoveSettingsFile(QStringLiteral("SERAI812USB_IN.HEX")); }, "is missing"},
        {"a folder of its name (last: no file can be written there again)",
         [](SeraiUsb& t) {
             // The file that Reset wrote has to go first, as a folder cannot be made where a file
             // of that name stands.
             t.RemoveSettingsFile(QStringLiteral("SERAI812USB_IN.HEX"));
             ASSERT_TRUE(QDir(t.m_dir.path()).mkpath(QStringLiteral("Settings/SERAI812USB_IN.HEX")));
         },
         "cannot be read and is not downloaded: Is a directory"},
    };
    const auto language = Language;
    Language = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.arrange(*this);
        // New for each case, so exactly one entry means one message for the whole start and stop.
        RecordingMessages messages;
        box.SimStart();
        box.SimStop();
        EXPECT_TRUE(bus.Opened.empty());
        EXPECT_TRUE(bus.Transfers.empty());
        ASSERT_EQ(messages.entries().size(), 1u);
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QLatin1String("SERAI812USB_IN.HEX"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
    }
    Language = language;
}

TEST_F(SeraiUsb, StepReadsAnalogAndPortPinsOncePerTick)
{
    box.SimStart();
    // Drops the download of the start, so that the log below holds the reads of the step only.
    bus.Transfers.clear();
    // Two bytes per analog input, the high one first: An1 is 0x08 * 16 + 0x01 = 129. One count is
    // 1 mV, so it reads 0.129 V.
    QByteArray analog(16, '\0');
    analog[0] = char(0xFF);
    analog[1] = char(0x0F);  // An0: 0xFF * 16 + 0x0F = 4095
    analog[2] = char(0x08);
    analog[3] = char(0x01);  // An1: 129
    AnswerStep(analog, QByteArray::fromHex("30A05A"));
    Step();
    EXPECT_EQ(bus.Log(), QStringList({"R 0200 16", "R 7F99 3"}));
    TIOPort& an = box.SubPort(0);
    EXPECT_EQ(an.Pin(0).ValueToRaw(), 4095);
    EXPECT_NEAR(double(an.Pin(0).Value), 4.095, 1e-12);
    EXPECT_NEAR(double(an.Pin(1).Value), 0.129, 1e-12);
    EXPECT_EQ(an.Pin(2).Value, 0.0L);
    // PA4, PA5 from 0x30; PB5, PB6, PB7 from 0xA0; PC0..PC7 from 0x5A.
    const struct {
        int port;
        int pin;
        Extended value;
    } pins[] = {{1, 0, 5.0L}, {1, 1, 5.0L}, {2, 0, 5.0L}, {2, 1, 0.0L}, {2, 2, 5.0L}, {3, 0, 0.0L}, {3, 1, 5.0L},
                {3, 2, 0.0L}, {3, 3, 5.0L}, {3, 4, 5.0L}, {3, 5, 0.0L}, {3, 6, 5.0L}, {3, 7, 0.0L}};
    for (const auto& p : pins)
        EXPECT_EQ(box.SubPort(p.port).Pin(p.pin).Value, p.value) << box.SubPort(p.port).Pin(p.pin).ShortName.toStdString();
    // A second step within the same tick transfers nothing.
    box.MachEsJetzt();
    // The clock was not moved, so the count is still the two reads of the first step.
    EXPECT_EQ(bus.Transfers.size(), 2u);
    box.SimStop();
}

TEST_F(SeraiUsb, PortCOutputWrittenInFirstStepAndOnChange)
{
    // Set before the start, because the direction decides which firmware file is downloaded.
    box.SetPortCOutput(true);
    EXPECT_EQ(box.OutputCount, 8);
    EXPECT_EQ(box.GetOutputPinName(0), QStringLiteral("PC0"));
    EXPECT_EQ(box.GetOutputPinName(7), QStringLiteral("PC7"));
    box.SimStart();
    // The outputs' variant of the firmware.
    EXPECT_EQ(bus.Log(), QStringList({"W 7F92 01", "W 0000 +64", "W 0040 +33", "W 7F92 00"}));
    // Port C is answered with 0x5A, whose bit 1 is set: if the driver read it back, PC1 would show
    // 5 V instead of the 0 V expected below.
    const auto step = [&] {
        AnswerStep(QByteArray(16, '\0'), QByteArray(3, '\x5A'));
        Step();
    };
    step();
    step();
    box.SetPinValue(0, 5.0L);
    box.SetPinValue(7, 5.0L);
    step();
    step();
    // Four steps, two writes: 00 in the first step, nothing in the second, 81 (bits 0 and 7) after
    // the two pins changed, nothing in the fourth.
    EXPECT_EQ(bus.WritesTo(TSerai812_USB::kPortCByte), QByteArray::fromHex("0081"));
    // The pins of an output port C are not read back.
    EXPECT_EQ(box.GetPinValue(1), 0.0L);
    box.SimStop();
    // A new run writes in its first step again.
    bus.Transfers.clear();
    // The pins still hold 81 from the last run. It is written all the same, so the start must
    // forget what was sent last.
    box.SimStart();
    step();
    EXPECT_EQ(bus.WritesTo(TSerai812_USB::kPortCByte), QByteArray::fromHex("81"));
    box.SimStop();
}

TEST_F(SeraiUsb, SettingsRowsSetDeviceAndDirection)
{
    // The direction changes from each row to the next on the same box, so the pins are regrouped
    // both ways. Row 0 of the device list stands for number 0, which opens nothing.
    const struct {
        int deviceRow;
        int portCRow;
        std::uint16_t device;
        int outputs;
    } rows[] = {{4, 1, 4, 8}, {0, 0, 0, 0}, {9, 1, 9, 8}, {2, 0, 2, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.deviceRow * 10 + r.portCRow);
        box.DeviceRow = r.deviceRow;
        box.PortCRow = r.portCRow;
        // Takes the two rows over into the box; until then only the row numbers have changed.
        box.setKonfigData();
        EXPECT_EQ(box.BaseAddress, r.device);
        EXPECT_EQ(box.PortCOutput, r.portCRow == 1);
        EXPECT_EQ(box.OutputCount, r.outputs);
        // 21 inputs are 8 analog ones, 2 of port A, 3 of port B and 8 of port C; with port C as
        // output 13 are left.
        EXPECT_EQ(box.GetInputCount(), 21 - r.outputs);
    }
}

TEST_F(SeraiUsb, RecordAndIniKeepDirectionAndDevice)
{
    box.BaseAddress = 3;
    box.SetPortCOutput(true);
    const QByteArray record = RecordOf(box);
    TSerai812_USB copy;
    ReadRecord(copy, record);
    EXPECT_TRUE(copy.PortCOutput);
    EXPECT_EQ(copy.OutputCount, 8);
    EXPECT_EQ(copy.BaseAddress, 3);
    // Writing the copy again must give the same bytes, which also covers fields not compared one
    // by one.
    EXPECT_EQ(RecordOf(copy), record);

    IniFile ini(m_dir.filePath(QStringLiteral("ports.ini")));
    // 10 tells the number bases apart: the ini file holds four hexadecimal digits, 000A, and
    // reading them back must give 10 again.
    box.BaseAddress = 10;
    box.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("000A"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), box.Name);
    copy.LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(copy.BaseAddress, 10);
    // A section that does not exist sets the number to 0 rather than keeping the 10 loaded before.
    copy.LoadFromIni(ini, QStringLiteral("none"));
    EXPECT_EQ(copy.BaseAddress, 0);
}

}  // namespace

namespace {

// The program's bus over libusb finds no device with ids nobody uses, and
// no device for number 0, without failing.
TEST(LibUsbBus, AbsentDevicesOpenNothing)
{
    TLibUsbBus bus;
    // Where libusb cannot start, for instance without USB access, there is nothing to test, so
    // this counts as skipped and not as failed.
    if (!bus.Initialised())
        GTEST_SKIP() << "libusb did not initialise here";
    EXPECT_EQ(bus.Open(0xFFFF, 0xFFFE, 1), nullptr);
    EXPECT_EQ(bus.Open(0x0547, 0x2131, 0), nullptr);
}

}  // namespace
