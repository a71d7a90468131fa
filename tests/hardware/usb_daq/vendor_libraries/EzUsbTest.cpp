// The HYGROSENS EZ-USB boxes on their fake libraries, on a clock the tests
// move.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/usb_daq/vendor_libraries/EzUsb.h"

#include "core/Clock.h"
#include "core/Stream.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each name keys one fake library. The fixture installs it as a file with ".so" appended, while
// answers are scripted and calls looked up under the bare name.
const QString k8841 = QStringLiteral("usb8ioadd");
const QString k32 = QStringLiteral("usb32io");
const QString kRel = QStringLiteral("usb8io");

// Gives each test the three fake libraries, recorded messages and a manual clock. A box answers
// OpenDevice with a base for its type plus its card number: 1024 for the 8841, 512 for the
// 32In32Out and 256 for the relay card.
class EzUsbTest : public ::testing::Test {
protected:
    EzUsbTest()
    {
        for (const QString& fake : {k8841, k32, kRel})
            Folder.Install(fake, fake + QStringLiteral(".so"));
        // Far from 0, so the first step of a run is more than 100 ms after
        // the last transfer of a new port.
        Clock.setTickBase(100'000);
    }

    // The box answers card + offset in that slot.
    static void PlaceBox(const QString& fake, int slot, int id)
    {
        // The slot is part of the key, so several boxes of one library can be scripted side by
        // side.
        FakeVendor::Answer(fake, QStringLiteral("OpenDevice.%1").arg(slot), id);
    }
    static QStringList CallsNamed(const QString& fake, const QString& entry)
    {
        // The anchor and the trailing space make the entry name match as a whole word, so a longer
        // name that starts the same is not counted.
        return FakeVendor::CallsOf(fake).filter(QRegularExpression(QStringLiteral("^") + entry + QStringLiteral(" ")));
    }

    VendorFolder Folder;
    RecordingMessages Messages;
    ManualClock Clock;
    // Must stand after Clock: it refers to it, and members are destroyed in reverse order, so it
    // lets go before the clock is gone.
    ScopedClock UseClock{Clock};
};

}  // namespace

TEST_F(EzUsbTest, SearchFindsTheCardByItsBoxTypeAndOpensItsSlotAtTheStart)
{
    // The ids are the type's base plus card 5: 1024 + 5, 512 + 5 and 256 + 5.
    const struct {
        const char* box;
        std::function<std::unique_ptr<TEzUsbInterface>()> make;
        QString fake;
        int id;
    } cases[] = {
        {"8841", [] { return std::make_unique<THT_USB_8841>(); }, k8841, 1029},
        {"32In32Out", [] { return std::make_unique<THT_USB_32In32Out>(); }, k32, 517},
        {"relay card", [] { return std::make_unique<THT_USB_REL>(); }, kRel, 261},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        FakeVendor::Clear();
        std::unique_ptr<TEzUsbInterface> box = c.make();
        box->BaseAddress = 5;
        // Slot 3 holds card 5 of another box type, slot 4 card 6 of this one.
        PlaceBox(c.fake, 3, c.id == 1029 ? 261 : 1029);
        PlaceBox(c.fake, 4, c.id + 1);
        PlaceBox(c.fake, 9, c.id);
        {
            // The inner block ends the run before the calls are read, so the log also holds what
            // the stop does.
            InterfaceRun run(*box);
            EXPECT_EQ(box->DeviceSlot, 9);
        }
        const QStringList calls = FakeVendor::CallsOf(c.fake);
        const QStringList opened = CallsNamed(c.fake, QStringLiteral("OpenDevice"));
        // The search goes up from slot 0 and ends at the match in slot 9, which makes ten probes.
        // The eleventh open is the run's own.
        ASSERT_EQ(opened.size(), 11) << "slots 0..9, then the run";
        EXPECT_EQ(opened.first(), QStringLiteral("OpenDevice 0 0 0"));
        EXPECT_EQ(opened.last(), QStringLiteral("OpenDevice 9 0 0"));
        EXPECT_EQ(CallsNamed(c.fake, QStringLiteral("CloseDevice")).size(), c.id == 1029 ? 10 : 11)
            << "every slot probed is closed; the 32In32Out and relay card close at the stop";
        EXPECT_TRUE(calls.contains(QStringLiteral("SetDeviceEnabled 9 1")));
    }
}

TEST_F(EzUsbTest, NoCardFoundLeavesEveryTransferOut)
{
    // No OpenDevice answer is scripted, so no slot gives the 256 + 5 this box looks for.
    THT_USB_REL box;
    box.BaseAddress = 5;
    {
        InterfaceRun run(box);
        EXPECT_EQ(box.DeviceSlot, kNoSlot);
        // Drops the probes of the search, so the log compared below covers just the steps and the
        // stop.
        FakeVendor::Clear();
        for (int i = 0; i < 5; ++i) {
            // 150 ms is past the 100 ms limit between transfers, so an empty log cannot come from
            // a port still waiting its time.
            Clock.advanceMilliseconds(150);
            run.Step();
        }
    }
    EXPECT_EQ(FakeVendor::CallsOf(kRel), QStringList());
    EXPECT_TRUE(Messages.entries().empty());
}

// The analog inputs by mode: a differential pin reads its byte signed
// (modes 1 and 2) or signed + 1 (mode 3), a single-ended one unsigned.
TEST_F(EzUsbTest, AnalogInputsReadTheirByteAsTheModeSays)
{
    // The same byte shows the difference: 0x80 is 128 in mode 0, -128 in mode 1 and -128 + 1 =
    // -127 in mode 3. In mode 2 the 0xFF of pin 2 reads as -1, so that pin is a differential one.
    const struct {
        int mode, pin;
        std::uint8_t byte;
        Extended value;
    } cases[] = {
        {0, 0, 0x80, 128}, {0, 3, 0xFF, 255}, {1, 0, 0x80, -128}, {1, 2, 0x7F, 127}, {2, 1, 0x05, 5},
        {2, 2, 0xFF, -1},  {3, 0, 0x80, -127}, {3, 1, 0x7F, 128}, {3, 1, 0x00, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pin " << c.pin);
        FakeVendor::Clear();
        PlaceBox(k8841, 0, 1024);
        THT_USB_8841 box;
        box.AIn->SetMode(c.mode);
        box.BuildPinList();
        // Pin p is byte p + 1 of the block; byte 0 belongs to no pin. That is why the read below
        // asks for one byte more than there are pins.
        FakeVendor::Answer(k8841, QStringLiteral("I2C_ReadBlock.%1").arg(c.pin + 1), c.byte);
        InterfaceRun run(box);
        run.Step();
        EXPECT_EQ(box.AIn->Pin(c.pin).Value, c.value);
        EXPECT_EQ(CallsNamed(k8841, QStringLiteral("I2C_ReadBlock")),
                  QStringList{QStringLiteral("I2C_ReadBlock 0 144 %1").arg(box.AIn->PinCount() + 1)});
        // A read that writes nothing leaves the pin as it was.
        FakeVendor::Forget(k8841, QStringLiteral("I2C_ReadBlock.%1").arg(c.pin + 1));
        // A transfer needs more than 100 ms since the last one, so 101 is the smallest advance
        // that works. The count of two reads then proves that the value was kept through a real
        // read and not through a skipped one.
        Clock.advanceMilliseconds(101);
        run.Step();
        EXPECT_EQ(CallsNamed(k8841, QStringLiteral("I2C_ReadBlock")).size(), 2);
        EXPECT_EQ(box.AIn->Pin(c.pin).Value, c.value);
    }
}

TEST_F(EzUsbTest, EachPortTransfersAtMostEvery100Milliseconds)
{
    PlaceBox(k8841, 2, 1024);
    THT_USB_8841 box;
    box.AIn->SetMode(1);
    box.BuildPinList();
    std::vector<std::uint32_t> writeTimes;
    {
        InterfaceRun run(box);
        // The slot was found at the run start, so the scripted OpenDevice answer is no longer
        // needed.
        FakeVendor::Clear();  // the log and the script
        FakeVendor::Answer(k8841, QStringLiteral("PB_ReadByte"), 0xA5);
        for (int i = 0; i < 100; ++i) {
            // The DA value changes in every step.
            box.AOut->SetPinValue(0, (i % 2) ? 2.5L : 1.0L);
            // A step that raises the count made a transfer, and its tick is noted before the clock
            // moves on.
            const int before = CallsNamed(k8841, QStringLiteral("I2C_WriteBlock")).size();
            run.Step();
            if (CallsNamed(k8841, QStringLiteral("I2C_WriteBlock")).size() > before)
                writeTimes.push_back(Clock.tickCount());
            Clock.advanceMilliseconds(10);
        }
    }
    // Steps at 0, 10, ... 990 ms: transfers at 0, 110, 220, ... 990.
    ASSERT_EQ(writeTimes.size(), 10u);
    // After exactly 100 ms a port still waits, so with steps of 10 ms the next transfer comes at
    // 110.
    for (size_t i = 1; i < writeTimes.size(); ++i)
        EXPECT_EQ(writeTimes[i] - writeTimes[i - 1], 110u);
    const QStringList writes = CallsNamed(k8841, QStringLiteral("I2C_WriteBlock"));
    // After the slot, the address and the length come the control byte and the value, scaled so
    // that 2.5 V is 255: 1.0 / 2.5 * 255 = 102. The second transfer falls in step 11, an odd one,
    // and so carries 2.5 V.
    EXPECT_EQ(writes.first(), QStringLiteral("I2C_WriteBlock 2 144 2 84 102")) << "control 0x54, 1.0 V";
    EXPECT_EQ(writes[1], QStringLiteral("I2C_WriteBlock 2 144 2 84 255"));
    EXPECT_EQ(CallsNamed(k8841, QStringLiteral("PB_ReadByte")).size(), 10);
    EXPECT_EQ(CallsNamed(k8841, QStringLiteral("I2C_ReadBlock")).size(), 10);
    // The digital inputs show the byte the outputs' transfer brought.
    EXPECT_EQ(box.DIn->GetBits16(), 0xA5);
    EXPECT_TRUE(FakeVendor::CallsOf(k8841).filter(QStringLiteral("CloseDevice")).isEmpty())
        << "the 8841 closes nothing at the stop";
}

TEST_F(EzUsbTest, ATickCountWrappingRestartsTheTimeFromThere)
{
    PlaceBox(kRel, 0, 256);
    THT_USB_REL box;
    // The tick count wraps after 256 ms. The first step transfers at once; 300 ms later the tick
    // is 44, below the last time, so the port takes 44 as its new start and waits. At 144 just 100
    // ms have passed, at 145 it is 101 and the port transfers.
    Clock.setTickBase(0xFFFFFF00u);
    InterfaceRun run(box);
    FakeVendor::Clear();
    const struct {
        int advanceMs;
        bool transfers;
    } steps[] = {{0, true}, {300, false}, {100, false}, {1, true}};
    for (const auto& s : steps) {
        Clock.advanceMilliseconds(s.advanceMs);
        run.Step();
        EXPECT_EQ(CallsNamed(kRel, QStringLiteral("PB_ReadByte")).size(), s.transfers ? 1 : 0)
            << "tick " << Clock.tickCount();
        // Emptying the log after each step makes the count above that of a single step.
        FakeVendor::Clear();
    }
}

TEST_F(EzUsbTest, RelayCardWritesTheRelaysAndShowsTheInputsItGetsBack)
{
    PlaceBox(kRel, 1, 256 + 3);
    THT_USB_REL box;
    box.BaseAddress = 3;
    {
        InterfaceRun run(box);
        // Relays 0 and 7 give 1 + 128 = 129, the byte expected in the call below.
        box.SetPinValue(0, kHigh);
        box.SetPinValue(7, kHigh);
        FakeVendor::Clear();
        FakeVendor::Answer(kRel, QStringLiteral("PB_ReadByte"), 0x3C);
        run.Step();
        EXPECT_EQ(box.DIn->GetBits16(), 0x3C);
    }
    // One PB_ReadByte call does both directions: its argument carries the relays and its answer
    // the inputs.
    EXPECT_EQ(FakeVendor::CallsOf(kRel),
              (QStringList{QStringLiteral("PB_ReadByte 1 129"), QStringLiteral("CloseDevice 1")}));
    EXPECT_EQ(box.GetOutputPinName(0), QStringLiteral("R1"));
    EXPECT_EQ(box.GetInputPinName(7), QStringLiteral("DI7"));
}

TEST_F(EzUsbTest, The32In32OutAlternatesItsPortsAndStartsThem100MillisecondsLate)
{
    PlaceBox(k32, 0, 512);
    THT_USB_32In32Out box;
    // Pin n is bit n % 8 of byte n / 8: pin 0 gives 1 in byte 0, pin 9 gives 2 in byte 1, pin 31
    // gives 128 in byte 3. The write below sends these four bytes and two zeros.
    box.SetPinValue(0, kHigh);
    box.SetPinValue(9, kHigh);
    box.SetPinValue(31, kHigh);
    {
        InterfaceRun run(box);
        FakeVendor::Clear();
        // Byte 0 holds the lowest inputs, so the four bytes read as 0xF0008001.
        const std::uint8_t inputs[4] = {0x01, 0x80, 0x00, 0xF0};
        for (int i = 0; i < 4; ++i)
            FakeVendor::Answer(k32, QStringLiteral("PB_ReadBlockInc.%1").arg(i), inputs[i]);
        // Two steps give both ports a turn, so neither can be silent just because the other was
        // due.
        run.Step(2);
        EXPECT_EQ(FakeVendor::CallsOf(k32), QStringList()) << "within 100 ms of the start";
        Clock.advanceMilliseconds(101);
        run.Step();  // either port's turn comes in every other step
        run.Step();
        run.Step();
        run.Step();
    }
    // Four steps bring one write and one read, because the clock stands still after the first
    // transfers.
    EXPECT_EQ(FakeVendor::CallsOf(k32), (QStringList{QStringLiteral("PB_WriteBlockInc 0 0 6 1 2 0 128 0 0"),
                                                     QStringLiteral("PB_ReadBlockInc 0 0 4"),
                                                     QStringLiteral("CloseDevice 0")}));
    EXPECT_EQ(box.DIn->GetBits32(), 0xF0008001u);
}

TEST_F(EzUsbTest, ModeChangedInTheDialogChangesThePinsAtOnceAndCancelBringsThemBack)
{
    for (const int answer : {mrCancel, mrOk}) {
        SCOPED_TRACE(answer);
        TBTHardware hardware(std::make_unique<THT_USB_8841>());
        // The hardware owns the box, so this reference is valid as long as the hardware lives.
        auto& box = static_cast<THT_USB_8841&>(*hardware.Interface());
        CountingPresenter presenter;
        presenter.Answer = answer;
        int inputsWhileOpen = 0;
        presenter.Edit = [&](TDefault_Dlg& dialog) {
            TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Modus"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Items.last(), QStringLiteral("2 DIFFERENTIAL"));
            // Index 3 is the last entry and becomes mode 3, which has two analog inputs fewer than
            // mode 0: 12 inputs become 10.
            row->Change(3);
            // Counted while the dialog is still open, before the answer is given, to show that the
            // change does not wait for OK.
            inputsWhileOpen = box.GetInputCount();
        };
        EXPECT_EQ(box.GetInputCount(), 12);
        hardware.EditProperties();
        EXPECT_EQ(inputsWhileOpen, 10);
        EXPECT_EQ(box.GetInputCount(), answer == mrOk ? 10 : 12);
        EXPECT_EQ(box.AIn->Mode, answer == mrOk ? 3 : 0);
    }
}

TEST_F(EzUsbTest, The8841KeepsItsModeBehindItsRecord)
{
    THT_USB_8841 box;
    box.AIn->SetMode(2);
    box.AIn->Pin(2).Max = 99;  // a range the user set
    // The pin list is built again after the range was set, so the range must outlast the rebuild
    // as well as the record.
    box.BuildPinList();
    const QByteArray record = RecordOf(box);
    // A new box starts in mode 0, so mode 2 and the range can only come from the record.
    THT_USB_8841 read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    EXPECT_EQ(read.AIn->Mode, 2);
    EXPECT_EQ(read.AIn->Pin(2).Max, 99);
    EXPECT_EQ(RecordOf(read), record);
}
