// The IO-Warrior and the Quancom relay card on their fake libraries.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/IOWarrior.h"
#include "hardware/usb_daq/vendor_libraries/Quancom.h"

#include "core/IniFile.h"
#include "core/Stream.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

const QString kIow = QStringLiteral("iowkit");
const QString kQLib = QStringLiteral("qlib32");

// A driver is a local of the test body, so it is destroyed before Folder unloads the library it
// uses.
class WarriorTest : public ::testing::Test {
protected:
    WarriorTest() { Folder.Install(kIow, QStringLiteral("libiowkit.so")); }

    // Output port p (0..3) := byte.
    static void SetOutputs(TWarrior& w, int port, std::uint8_t byte)
    {
        // Bit k drives pin k, lowest bit first: 0x55 raises pins 0, 2, 4 and 6.
        for (int k = 0; k < 8; ++k)
            w.SubPort(port).SetPinValue(k, (byte >> k) & 1 ? kHigh : kLow);
    }
    static QStringList Writes()
    {
        return FakeVendor::CallsOf(kIow).filter(QStringLiteral("IowKitWrite"));
    }

    VendorFolder Folder;
    RecordingMessages Messages;
    // UseClock is built from Clock, so Clock has to be declared before it.
    TSteppingClock Clock{1000};
    ScopedClock UseClock{Clock};
};

}  // namespace

TEST_F(WarriorTest, PortsArePinsOfFourWriteAndFourReadPorts)
{
    TWarrior w;
    // Sub-ports 0 to 3 write and 4 to 7 read. The numbers in the names start again at 0 for the
    // reading half, so sub-port 7 is "Port 3 (Read)".
    ASSERT_EQ(w.SubPorts.size(), 8u);
    EXPECT_EQ(w.SubPort(2).Name, QStringLiteral("Port 2 (Write)"));
    EXPECT_EQ(w.SubPort(7).Name, QStringLiteral("Port 3 (Read)"));
    EXPECT_EQ(w.GetOutputPinName(0), QStringLiteral("W0.0"));
    EXPECT_EQ(w.GetOutputPinDescription(31), QStringLiteral("Port 3 Bit 7"));
    EXPECT_EQ(w.GetInputPinName(31), QStringLiteral("R3.7"));
    // Four writing ports of eight pins; merged pin 31 is port 3, bit 7, since 31 = 3 * 8 + 7.
    EXPECT_EQ(w.OutputCount, 32);
    EXPECT_TRUE(Messages.entries().empty());
}

// Which output changes reach the device, by product id: the 40 sends its
// four bytes, the 24 its first two ports only, another device nothing.
TEST_F(WarriorTest, WritesOnlyChangesAndOnlyThePortsOfTheDevice)
{
    struct Change {
        int port;
        std::uint8_t value;
        const char* write;  // the write this step makes; "" none
    };
    // In each expected write the third number is the count of bytes that follow: a zero, then one
    // byte per port. The 40 has 5 of them, so 0x55 on port 2 appears as 85 in the fourth; the 24
    // has 3, so 0x0F on port 1 appears as 15 in the last. The steps of a case build on each other,
    // which is why 85 is still there when port 3 changes. The first step writes although its
    // outputs are zero.
    const struct {
        std::uint32_t productId;
        std::vector<Change> steps;
    } cases[] = {
        {kIoWarrior40,
         {{0, 0, "IowKitWrite 1 0 5 0 0 0 0 0"},
          {0, 0, ""},
          {2, 0x55, "IowKitWrite 1 0 5 0 0 0 85 0"},
          {3, 0x80, "IowKitWrite 1 0 5 0 0 0 85 128"}}},
        {kIoWarrior24,
         {{0, 0, "IowKitWrite 1 0 3 0 0 0"},
          {2, 0x55, ""},
          {3, 0xFF, ""},
          {1, 0x0F, "IowKitWrite 1 0 3 0 0 15"}}},
        {0x1234, {{0, 0x01, ""}, {3, 0x01, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        // Has to be scripted before the run starts, because ProductId is checked right after that.
        // The Clear in the loop drops this answer too, so the later writes also show that the
        // driver goes on with the id it read at the start.
        FakeVendor::Answer(kIow, QStringLiteral("IowKitGetProductId"), c.productId);
        TWarrior w;
        w.BaseAddress = 1;
        InterfaceRun run(w);
        EXPECT_EQ(w.ProductId, c.productId);
        for (const Change& s : c.steps) {
            SetOutputs(w, s.port, s.value);
            // Cleared between setting the pins and stepping, so the log holds the calls of this
            // one step.
            FakeVendor::Clear();
            run.Step();
            const QStringList calls = FakeVendor::CallsOf(kIow);
            EXPECT_EQ(Writes(), s.write[0] ? QStringList{QString::fromLatin1(s.write)} : QStringList());
            // Every step reads once, after the write.
            ASSERT_FALSE(calls.isEmpty());
            EXPECT_EQ(calls.last(), QStringLiteral("IowKitReadImmediate 1"));
            EXPECT_EQ(calls.filter(QStringLiteral("IowKitReadImmediate")).size(), 1);
        }
    }
}

TEST_F(WarriorTest, InputsTakeTheBytesReadAndKeepThemWithoutANewReport)
{
    FakeVendor::Answer(kIow, QStringLiteral("IowKitGetProductId"), kIoWarrior24);
    TWarrior w;
    w.BaseAddress = 1;
    InterfaceRun run(w);
    // The library writes a whole unsigned long; only its low four bytes are
    // the ports (a driver handing it four bytes is overrun, seen under ASan).
    FakeVendor::Answer(kIow, QStringLiteral("IowKitReadImmediate.1"), 0x5AA5'5AA5'80C0'0301LL);
    run.Step();
    // 0x80C00301 taken apart from its lowest byte: 0x01 goes to sub-port 4, 0x03 to 5, 0xC0 to 6
    // and 0x80 to 7. The upper half, 0x5AA55AA5, must not show up in a port.
    const std::uint8_t expected[4] = {0x01, 0x03, 0xC0, 0x80};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.SubPort(4 + k).GetBits16(), expected[k]) << k;
    // No new report: the library answers false and sets nothing.
    FakeVendor::Forget(kIow, QStringLiteral("IowKitReadImmediate.1"));
    // The plain entry name scripts the return value, while the ".1" dropped above scripts the
    // out-argument. They are separate keys, so forgetting one leaves the other alone.
    FakeVendor::Answer(kIow, QStringLiteral("IowKitReadImmediate"), 0);
    run.Step();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.SubPort(4 + k).GetBits16(), expected[k]) << k;
}

TEST_F(WarriorTest, StepsReenteringWhileItWaitsReturnAtOnce)
{
    TWarrior w;
    w.BaseAddress = 1;
    int idle = 0;
    // Calls the step again from inside its own wait. If the inner call did the work as well, a
    // second read would be logged below.
    w.OnIdle = [&] {
        ++idle;
        w.MachEsJetzt();
    };
    InterfaceRun run(w);
    FakeVendor::Clear();
    const std::int64_t before = Clock.Micros();
    run.Step();
    // Without an idle call the single read below would prove nothing about re-entering.
    EXPECT_GT(idle, 0);
    // Measured on the fixture's stepping clock in microseconds: 10'000 is the 10 ms.
    EXPECT_GE(Clock.Micros() - before, 10'000) << "waits 10 ms";
    EXPECT_EQ(FakeVendor::CallsOf(kIow).filter(QStringLiteral("IowKitReadImmediate")).size(), 1);
}

TEST_F(WarriorTest, SettingsListTheDevicesAndTheDeviceIsKeptAsFourHexDigits)
{
    FakeVendor::Answer(kIow, QStringLiteral("IowKitGetNumDevs"), 2);
    TWarrior w;
    // With two devices reported, address 5 matches no item, which gives the -1 expected below.
    w.BaseAddress = 5;  // a device gone since
    TDefault_Dlg dialog;
    w.Dialog = &dialog;
    w.getKonfigData();
    const TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Gerät"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Items, (QStringList{QStringLiteral("Kein"), QStringLiteral("IO-Warrior #1"),
                                       QStringLiteral("IO-Warrior #2")}));
    EXPECT_EQ(row->Width, 130);
    EXPECT_EQ(row->Pending.toInt(), -1);  // no item: the device stays until one is chosen
    // Item 0 is "Kein", so the item index equals the device number: item 2 is "IO-Warrior #2" and
    // becomes BaseAddress 2.
    dialog.PropScrollbox.FindRow(QStringLiteral("Gerät"))->Change(2);
    dialog.Finish(mrOk);
    w.setKonfigData();
    // The dialog is declared after w and is destroyed before it, so the pointer must not stay
    // behind.
    w.Dialog = nullptr;
    EXPECT_EQ(w.BaseAddress, 2);

    IniFile ini;
    w.SaveToIni(ini, QStringLiteral("HW"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW"), QStringLiteral("Device")), QStringLiteral("0002"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW"), QStringLiteral("Name")), QStringLiteral("IO-Warrior 24/40"));
    // A fresh object, so the 2 can only have come from the INI.
    TWarrior read;
    read.LoadFromIni(ini, QStringLiteral("HW"));
    EXPECT_EQ(read.BaseAddress, 2);
    EXPECT_TRUE(Messages.entries().empty());
}

// ------------------------------------------------------------ Quancom

namespace {

class QuancomTest : public ::testing::Test {
protected:
    QuancomTest() { Folder.Install(kQLib, QStringLiteral("qlib32.so")); }

    // Bit k switches relay k: 0x81 turns on relays 0 and 7.
    static void SetRelays(TQuancom_USBREL8& q, std::uint8_t bits)
    {
        for (int k = 0; k < 8; ++k)
            q.SetPinValue(k, (bits >> k) & 1 ? kHigh : kLow);
    }

    VendorFolder Folder;
    RecordingMessages Messages;
    TSteppingClock Clock{1000};
    ScopedClock UseClock{Clock};
};

}  // namespace

TEST_F(QuancomTest, OpensTheCardOfItsTypeAndKeepsTheTypeInTheStoredBaseField)
{
    TQuancom_USBREL8 q;
    q.BaseAddress = 1;
    q.CardType = 1;
    {
        InterfaceRun run(q);
        // The open call carries the id of the card type, then the base address. Type 1 gives 67
        // here; type 0 gives 0x40, the 64 seen in the tests below.
        EXPECT_EQ(FakeVendor::CallsOf(kQLib), QStringList{QStringLiteral("QAPIExtOpenCard 67 1")});
    }

    ByteStream stream;
    {
        StreamWriter writer(stream);
        q.writeToStream(writer);
    }
    EXPECT_EQ(q.BaseAddress, 1) << "restored after the write";
    {
        ByteStream in(stream.data(), false);
        StreamReader reader(in);
        // Skips the string at the front of the record to reach the base field.
        reader.readString();
        // Address 1 and card type 1 share this integer, one in each of its two low bytes.
        EXPECT_EQ(reader.readInteger(), 0x0101);
    }
    TQuancom_USBREL8 read;
    EXPECT_EQ(ReadRecord(read, stream.data()), 0);
    EXPECT_EQ(read.BaseAddress, 1);
    EXPECT_EQ(read.CardType, 1);
    // Writing the loaded object again has to give the same bytes, so nothing of the record is lost
    // on reading.
    EXPECT_EQ(RecordOf(read), stream.data());

    IniFile ini;
    q.SaveToIni(ini, QStringLiteral("HW"));
    // The INI field holds the address without the card type: "0001", not "0101".
    EXPECT_EQ(ini.readString(QStringLiteral("HW"), QStringLiteral("Device")), QStringLiteral("0001"));
    EXPECT_EQ(TQuancom_USBREL8::CardTypeId(0), 0x40u);
}

TEST_F(QuancomTest, WritesChangedRelaysAndReleasesThemBeforeTheCardCloses)
{
    TQuancom_USBREL8 q;
    {
        // The inner scope ends the run before the log is checked; the release and the close happen
        // at that point.
        InterfaceRun run(q);
        run.Step();  // all off, as after construction: nothing written
        SetRelays(q, 0x81);
        run.Step();
        run.Step();  // unchanged
        SetRelays(q, 0x01);
        run.Step();
    }
    // 7 is the handle the fake gave on opening. 0x81 is written as 129 and 0x01 as 1, while the
    // step without a change adds no line. The write of 0 has no step of its own: relay 0 was still
    // set when the run ended, so it is switched off before the close.
    EXPECT_EQ(FakeVendor::CallsOf(kQLib),
              (QStringList{QStringLiteral("QAPIExtOpenCard 64 0"), QStringLiteral("QAPIExtWriteDO8 7 0 129 0"),
                           QStringLiteral("QAPIExtWriteDO8 7 0 1 0"), QStringLiteral("QAPIExtWriteDO8 7 0 0 0"),
                           QStringLiteral("QAPIExtCloseCard 7")}));
    EXPECT_EQ(q.Relays->LastWritten, 0);
}

TEST_F(QuancomTest, ACardNotFoundLeavesTheRunIdle)
{
    // A handle of 0 stands for a card that was not found. Neither a write nor a close may follow,
    // even with the relays set.
    FakeVendor::Answer(kQLib, QStringLiteral("QAPIExtOpenCard"), 0);
    TQuancom_USBREL8 q;
    {
        InterfaceRun run(q);
        SetRelays(q, 0xFF);
        run.Step();
    }
    EXPECT_EQ(FakeVendor::CallsOf(kQLib), QStringList{QStringLiteral("QAPIExtOpenCard 64 0")});
}

TEST(QuancomWithoutLibrary, ShowsItsOwnWarningInTheLanguageOfTheProgram)
{
    // Nothing is installed into this folder, so the binding finds no library. This test does
    // without the fixture because that one installs the fake.
    VendorFolder folder;
    RecordingMessages messages;
    TQuancom_USBREL8 q;
    EXPECT_EQ(q.Configure(), mrCancel);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Quancom USBREL8"));
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
    // Compares the first line of the message only, up to its carriage return.
    EXPECT_TRUE(messages.entries()[0].text.startsWith(
        QStringLiteral("Für dieses Gerät ist die \"Quancom Library\" des Herstellers erforderlich.\r")));
}
