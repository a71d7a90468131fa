// The LabJack U12 on a fake control: the calls it makes and their
// arguments, what the pins show of the answers, the 100 ms pace, the
// settings dialog and the box without its control.

#include "hardware/usb_daq/activex/IO_LabJackU12.h"

#include "tests/hardware/usb_daq/activex/FakeControl.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/PinEdit.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The calls' dispatch identifiers.
constexpr std::int32_t kSample = 1;
constexpr std::int32_t kWord = 2;
constexpr std::int32_t kUpdate = 6;

// Argument positions of the update call.
constexpr int kUpdDirD = 2, kUpdDirIO = 3, kUpdOutD = 4, kUpdOutIO = 5, kUpdReset = 7, kUpdCount = 8, kUpdAO0 = 9,
              kUpdAO1 = 10;
// Argument positions of the sampling call.
constexpr int kSmpLed = 4, kSmpChannels = 6, kSmpGains = 7;

// The control's words: the four values as decimal digits (8, 9, 10, 11
// become 8 * 1000 + 9 * 100 + 10 * 10 + 11). The sampling call answers
// voltages by channel word: AI0..AI3 1..4, AI4..AI7 5..8, the pairs 9..12.
// The update call answers D lines 0x0005, IO lines 0x2 and count 42.
class LabJackRun : public ::testing::Test {
protected:
    // Offers the control's class before the box is made.
    bool offer()
    {
        clock.setTickBase(1000);
        fakes.Offer(kLabJackU12ClassId, [this](TFakeLog& log) {
            log.On(kWord, TCallKind::Method, [](TAutoArgs& a) {
                return TVariant::Int32(a.At(0).AsInt32() * 1000 + a.At(1).AsInt32() * 100 + a.At(2).AsInt32() * 10
                                       + a.At(3).AsInt32());
            });
            log.On(kSample, TCallKind::Method, [this](TAutoArgs& a) {
                const std::int32_t channels = a.At(kSmpChannels).AsInt32();
                // The channel words follow from the digits: channels 0 to 3 give 0 * 1000 + 1 *
                // 100 + 2 * 10 + 3 = 123, channels 4 to 7 give 4567. Any other word is taken as
                // the pairs.
                const double base = channels == 123 ? 1 : channels == 4567 ? 5 : 9;
                // Arguments 10 to 13 are the four by-reference Single voltages. sampleOverride is
                // looked at on every call, so a test can change the readings in the middle of a
                // run.
                for (int i = 0; i < 4; ++i)
                    a.At(10 + i).PutDouble(sampleOverride ? sampleOverride(i) : base + i);
                return TVariant::Int32(0);
            });
            log.On(kUpdate, TCallKind::Method, [this](TAutoArgs& a) {
                // These three go back through by-reference arguments. The log copied the arguments
                // beforehand, so its record still shows the output words the box sent.
                a.At(kUpdOutD).PutInt32(0x0005);
                a.At(kUpdOutIO).PutInt32(0x2);
                a.At(kUpdCount).PutDouble(count);
                return TVariant::Int32(0);
            });
        });
        return true;
    }

    // The fixture's box makes the first control, so index 0 stays its log even when a test creates
    // more boxes.
    TFakeLog& log() { return *fakes.Made().at(0); }
    TIOPort& port(int i) { return lj.SubPort(i); }

    // Starts the run and moves past the first 100 ms.
    void start()
    {
        // The start itself calls the control for its words; clearing the log leaves only the calls
        // of the transfers. The clock moves by 101 ms because a transfer is not yet due at exactly
        // 100.
        lj.SimStart();
        log().Calls.clear();
        clock.advanceMilliseconds(101);
    }
    // One transfer and its update call.
    TRecordedCall transfer()
    {
        lj.MachEsJetzt();
        clock.advanceMilliseconds(101);
        const auto updates = log().CallsOf(kUpdate, TCallKind::Method);
        EXPECT_FALSE(updates.empty());
        return updates.empty() ? TRecordedCall{} : updates.back();
    }

    ManualClock clock;
    ScopedClock scopedClock{clock};
    // Language 0 is the German one, which the row names "Modus" and "Bereich" looked up below
    // depend on.
    ScopedLanguage german{0};
    TFakeControls fakes;
    double count = 42.0;
    std::function<double(int)> sampleOverride;
    // Members are initialised in the order they are declared, so this one must stay after fakes,
    // count and sampleOverride, which the scripts use, and before lj, whose construction already
    // creates the control.
    bool offered = offer();
    TLabJack_U12 lj;
};

TEST_F(LabJackRun, CallsCarryTheirIdentifiersArgumentsAndTypes)
{
    lj.BaseAddress = 3;
    lj.UpdateSubPorts();
    // Config[2] holds the pin's range index. AI2 and AI6 are second and fourth in the range word,
    // so its digits are 0, 2, 0, 7 and the word is 207.
    port(TLabJack_U12::AIn).Pin(2).Config[2] = 2;
    port(TLabJack_U12::AIn).Pin(6).Config[2] = 7;
    port(TLabJack_U12::Control_).Pin(1).SetValue(5);  // LED
    lj.SimStart();
    // At start the four words: channels 0..3, 4..7, the pairs 8..11, and the
    // range indexes of AI0, AI2, AI4, AI6.
    const auto words = log().CallsOf(kWord, TCallKind::Method);
    ASSERT_EQ(words.size(), 4u);
    for (const auto& w : words)
        EXPECT_EQ(w.Types(), "Int32 Int32 Int32 Int32");
    EXPECT_EQ(words[2].Number(0), 8);
    EXPECT_EQ(words[2].Number(3), 11);
    EXPECT_EQ(words[3].Number(1), 2);
    EXPECT_EQ(words[3].Number(3), 7);
    // With the words gone, entry 0 is the update call of the first transfer and entries 1 to 3 are
    // its sampling calls.
    log().Calls.clear();

    clock.advanceMilliseconds(101);
    lj.MachEsJetzt();
    // The digital lines and the counter are served first, then AI0 to AI3, AI4 to AI7 and the
    // pairs, each group by one sampling call.
    EXPECT_EQ(log().Sequence(), QStringList({"6 method", "1 method", "1 method", "1 method"}));

    const TRecordedCall update = log().Calls[0];
    // An ampersand marks an argument passed by reference. The whole string is compared, so a
    // changed integer width or a lost reference fails as much as a missing argument.
    EXPECT_EQ(update.Types(), "Int32& Int32 Int32 Int32 Int32& Int32& Int32 Int32 Double& Single Single");
    EXPECT_EQ(update.Number(0), 3);  // local ID
    EXPECT_EQ(update.Number(1), 0);
    EXPECT_EQ(update.Number(6), 1);  // update the digital lines
    for (int i = 1; i <= 3; ++i) {
        const TRecordedCall& sample = log().Calls[size_t(i)];
        EXPECT_EQ(sample.Types(),
                  "Int32& Int32 Int32& Int32 Int32 Int32 Int32 Int32 Int32 Int32& Single& Single& Single& Single&");
        EXPECT_EQ(sample.Number(0), 3);
        EXPECT_EQ(sample.Number(2), 0);
        EXPECT_EQ(sample.Number(kSmpLed), 1);
        EXPECT_EQ(sample.Number(5), 4);
    }
    // Single-ended with gain 0, then the pairs with the gain word.
    EXPECT_EQ(log().Calls[1].Number(kSmpChannels), 123);
    EXPECT_EQ(log().Calls[1].Number(kSmpGains), 0);
    EXPECT_EQ(log().Calls[2].Number(kSmpChannels), 4567);
    // Channels 10 and 11 need two digits, so they carry into the places above: the word is 9011.
    EXPECT_EQ(log().Calls[3].Number(kSmpChannels), 8 * 1000 + 9 * 100 + 10 * 10 + 11);
    EXPECT_EQ(log().Calls[3].Number(kSmpGains), 2 * 100 + 7);
    // The local ID passed by reference stays the interface's own.
    EXPECT_EQ(lj.BaseAddress, 3);
}

TEST_F(LabJackRun, PinsShowTheReadingsTheControlGives)
{
    start();
    lj.MachEsJetzt();
    TIOPort& ai = port(TLabJack_U12::AIn);
    // The two single-ended calls answer 1 to 4 and 5 to 8, so pin i reads i + 1. The pairs' 9 to
    // 12 must not show up, as no pin is set to differential.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ai.Pin(i).Value, Extended(i + 1)) << i;
    EXPECT_EQ(port(TLabJack_U12::Counter).Pin(0).Value, 42.0L);
    // The line states the update call wrote back.
    EXPECT_EQ(port(TLabJack_U12::DIn).GetBits16(), 0x0005);
    EXPECT_EQ(port(TLabJack_U12::IoIn).GetBits16(), 0x2);
}

TEST_F(LabJackRun, ADifferentialPairShowsItsReadingOnBothPins)
{
    // AI2 set to differential with "+/- 5 V" in the pin editor's dialog.
    ScriptedPresenter presenter;
    // The presenter runs this while ConfigureClick has the dialog open, so the changes reach the
    // pin as a user's input would.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Modus"))->Change(1);
        d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Change(2);
    };
    lj.Dialog = nullptr;
    lj.getKonfigData();
    TPinEdit& editor = ThePinEdit();
    editor.SetPortliste(lj.SubPorts);
    // Row 3 leads to AI2; the caption checked below confirms which pin was opened.
    editor.GridClick(3);  // AI2
    editor.ConfigureClick();
    EXPECT_EQ(presenter.caption, QStringLiteral("Analog IN2"));
    EXPECT_EQ(presenter.rows, QStringList({"Modus", "Bereich"}));
    // The event is set again for the next pin.
    EXPECT_TRUE(bool(editor.OnConfigurePin));
    lj.setKonfigData();
    // The editor is not the test's own object, so it is released from this box's ports and events
    // before the box goes.
    editor.Detach();
    editor.ClearEvents();

    TIOPort& ai = port(TLabJack_U12::AIn);
    EXPECT_EQ(ai.Pin(2).Min, -5.0L);
    EXPECT_EQ(ai.Pin(2).Max, 5.0L);
    start();
    // The second round shows that a further transfer, with its single-ended readings of AI2 and
    // AI3, does not replace the pair's value.
    for (int transfer = 0; transfer < 2; ++transfer) {
        lj.MachEsJetzt();
        clock.advanceMilliseconds(101);
        // The pair's reading (voltage 1 of the differential call) on both.
        EXPECT_EQ(ai.Pin(2).Value, 10.0L);
        // AI2 and AI3 are the second pair, so they take the second voltage of the differential
        // call, 9 + 1 = 10. Single-ended they would read 3 and 4.
        EXPECT_EQ(ai.Pin(3).Value, 10.0L);
        // The other pairs stay single-ended.
        EXPECT_EQ(ai.Pin(0).Value, 1.0L);
        EXPECT_EQ(ai.Pin(5).Value, 6.0L);
        sampleOverride = nullptr;
    }
    // The box's own list holds the outputs first and the inputs after them, so AI2 is at
    // OutputCount + 2. The new range has to arrive there as well as in the port.
    EXPECT_EQ(lj.Pins[size_t(lj.OutputCount + 2)]->Min, -5.0L);
}

TEST_F(LabJackRun, OutputPinsBecomeTheWordsAndValuesOfTheUpdateCall)
{
    // Each case sets one pin, names the argument of the update call it should affect and gives the
    // value expected there.
    struct Case {
        const char* what;
        std::function<void(TLabJack_U12&)> set;
        int arg;
        double expected;
    };
    // Pin n stands for bit n, and 5 is high. The direction words work inverted: D direction pin 3
    // at 5 turns 0xFFFF into 0xFFF7, and IO direction pin 1 turns 0xF into 0xD. Output words are
    // direct: pin 15 gives 0x8000.
    const Case cases[] = {
        {"/RES low resets the counter", [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::Control_).Pin(0).SetValue(0); },
         kUpdReset, 1},
        {"/RES high keeps it", [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::Control_).Pin(0).SetValue(5); },
         kUpdReset, 0},
        {"a D direction pin at 5 clears its bit",
         [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::DDir).Pin(3).SetValue(5); }, kUpdDirD, 0xFFFF & ~0x8},
        {"D direction pins at 0 keep every bit", [](TLabJack_U12&) {}, kUpdDirD, 0xFFFF},
        {"an IO direction pin at 5 clears its bit",
         [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::IoDir).Pin(1).SetValue(5); }, kUpdDirIO, 0xF & ~0x2},
        {"D outputs", [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::DOut).Pin(15).SetValue(5); }, kUpdOutD, 0x8000},
        {"IO outputs", [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::IoOut).Pin(2).SetValue(5); }, kUpdOutIO, 0x4},
        {"AO0 above its range is clamped",
         [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::AOut).Pin(0).SetValue(7.5); }, kUpdAO0, 5.0},
        {"AO1 below its range is clamped",
         [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::AOut).Pin(1).SetValue(-3); }, kUpdAO1, 0.0},
        {"AO1 within its range", [](TLabJack_U12& l) { l.SubPort(TLabJack_U12::AOut).Pin(1).SetValue(2.25); },
         kUpdAO1, 2.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new box for each case keeps one case's pins out of the next. It makes its own control,
        // whose log is therefore the last one made.
        TLabJack_U12 box;
        c.set(box);
        box.SimStart();
        clock.advanceMilliseconds(101);
        for (int transfer = 0; transfer < 2; ++transfer) {
            box.MachEsJetzt();
            clock.advanceMilliseconds(101);
            // Every transfer passes the words again.
            const auto updates = fakes.Made().back()->CallsOf(kUpdate, TCallKind::Method);
            // The log is not cleared here, so the count grows by one per transfer, and it also
            // shows that the start makes no update call. The assertion must end the test on an
            // empty list before back() is read.
            ASSERT_EQ(updates.size(), size_t(transfer + 1));
            EXPECT_EQ(updates.back().Number(c.arg), c.expected);
        }
    }
}

TEST_F(LabJackRun, TransfersComeAtMostEveryHundredMilliseconds)
{
    lj.SimStart();
    log().Calls.clear();
    // Each transfer makes exactly one update call, so counting those counts transfers, whatever
    // the sampling calls do.
    const auto transfers = [this] { return log().CallsOf(kUpdate, TCallKind::Method).size(); };
    // Moves of the clock and the transfers counted after a step.
    const struct {
        int advanceMs;
        size_t transfers;
    } steps[] = {{50, 0}, {50, 0}, {1, 1}, {0, 1}, {99, 1}, {2, 2}, {100, 2}, {1, 3}};
    // More than 100 ms must have passed. After 50 + 50 nothing is sent, 1 more gives the first
    // transfer at 101. Then 0 + 99 is too short, and 2 more reach 101 for the second. A step of
    // 100 again falls short until 1 more brings the third.
    for (const auto& s : steps) {
        clock.advanceMilliseconds(s.advanceMs);
        lj.MachEsJetzt();
        EXPECT_EQ(transfers(), s.transfers) << s.advanceMs;
    }
}

TEST_F(LabJackRun, ReadingsThatAreNoNumberWriteNothingAndRaiseNoFault)
{
    start();
    // An ordinary transfer first puts 1 to 8 and 42 on the pins, so the checks below can tell
    // values that were kept from values that were never written.
    lj.MachEsJetzt();
    clock.advanceMilliseconds(101);
    count = std::numeric_limits<double>::quiet_NaN();
    // Every sampling call now gives infinity as its second voltage and no number for the other
    // three, so both kinds reach the pins' code.
    sampleOverride = [](int i) {
        return i == 1 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    };
    lj.SubPort(TLabJack_U12::AOut).Pin(0).SetValue(std::numeric_limits<Extended>::quiet_NaN());
    // The guard is made only after the odd values are prepared, so it watches the transfer itself.
    // Its result is read before anything else is calculated.
    FloatGuard guard;
    lj.MachEsJetzt();
    EXPECT_FALSE(guard.faulted());
    TIOPort& ai = port(TLabJack_U12::AIn);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ai.Pin(i).Value, Extended(i + 1)) << i;
    EXPECT_EQ(port(TLabJack_U12::Counter).Pin(0).Value, 42.0L);
    // An output that is no number sends what went before.
    EXPECT_EQ(log().CallsOf(kUpdate, TCallKind::Method).back().Number(kUpdAO0), 0.0);
}

TEST_F(LabJackRun, AControlErrorIsCaughtAtTheHardwareStep)
{
    RecordingMessages messages;
    TBTHardware hw(std::make_unique<TLabJack_U12>());
    // The last log belongs to the box inside hw, as the fixture's box made its control earlier.
    // Fails replaces the update answer that the setup scripted.
    fakes.Made().back()->Fails(kUpdate, TCallKind::Method);
    hw.SimStart();
    clock.advanceMilliseconds(101);
    // The control raises EAutomationError inside this step; the hardware has to catch it and count
    // it as one reported fault.
    EXPECT_NO_THROW(hw.Calculate());
    EXPECT_EQ(hw.FaultsReported(), 1);
    hw.SimStop();
}

TEST_F(LabJackRun, TheLocalIdIsTakenOnlyAsAWholeNumber)
{
    RecordingMessages messages;
    // The cases share one box and build on each other: "12" is taken, the three refused texts must
    // leave that 12 in place, and " 7" shows that a leading space is accepted.
    const struct {
        const char* typed;
        int localId;
        bool refused;
    } cases[] = {{"12", 12, false}, {"1x", 12, true}, {"", 12, true}, {"2.5", 12, true}, {" 7", 7, false}};
    ScriptedPresenter presenter;
    TBTHardware hw(std::make_unique<TLabJack_U12>());
    auto& box = static_cast<TLabJack_U12&>(*hw.Interface());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // A refused case leaves the result at cancel, so it is set back to OK before each text is
        // tried.
        presenter.result = mrOk;
        int shown = 0;
        // A refused text shows the dialog again, which is cancelled.
        presenter.edit = [&](TDefault_Dlg& d) {
            // Confirming a refused text brings the dialog up once more, and the cancel set here is
            // what ends it. So a refused text is shown twice and an accepted one once.
            if (++shown > 1) {
                presenter.result = mrCancel;
                return;
            }
            TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Local ID (LJControlPanel)"));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->MaxLength, 4);
            row->Change(QString::fromUtf8(c.typed));
        };
        EXPECT_EQ(hw.EditProperties(), c.refused ? mrCancel : mrOk);
        EXPECT_EQ(shown, c.refused ? 2 : 1);
        EXPECT_EQ(box.BaseAddress, c.localId);
        EXPECT_EQ(messages.entries().size(), c.refused ? 1u : 0u);
    }
    // The dialog shows the local ID in decimal.
    box.BaseAddress = 255;
    // 255 tells the notations apart: in hexadecimal it would read FF.
    presenter.result = mrOk;
    presenter.edit = [](TDefault_Dlg& d) {
        EXPECT_EQ(d.PropScrollbox.FindRow(QStringLiteral("Local ID (LJControlPanel)"))->Pending.toString(), "255");
    };
    hw.EditProperties();
}

TEST_F(LabJackRun, StreamAndConnectionSettingsKeepTheSetUp)
{
    TIOPort& ai = port(TLabJack_U12::AIn);
    // Only AI4 is changed, which leaves AI5 as the untouched pin to compare with after reading.
    ai.Pin(4).Max = 2.5L;
    ai.Pin(4).Min = -2.5L;
    ai.Pin(4).Spare1 = 1;
    ai.Pin(4).Config[2] = 4;
    lj.BaseAddress = 0x1234;
    lj.UpdateSubPorts();
    lj.BuildPinList();
    const QByteArray record = RecordOf(lj);
    TLabJack_U12 copy;
    ReadRecord(copy, record);
    TIOPort& read = copy.SubPort(TLabJack_U12::AIn);
    EXPECT_EQ(read.Pin(4).Min, -2.5L);
    EXPECT_EQ(read.Pin(4).Spare1, 1);
    EXPECT_EQ(read.Pin(4).Config[2], 4);
    // The test never sets Scalable itself, so the difference between the two pins has to come out
    // of the settings given to AI4.
    EXPECT_TRUE(read.Pin(4).Scalable);
    EXPECT_FALSE(read.Pin(5).Scalable);
    // Writing the copy again must give the same bytes, which also covers fields not checked one by
    // one above.
    EXPECT_EQ(RecordOf(copy), record);

    IniFile ini;
    lj.SaveToIni(ini, QStringLiteral("HW1"));
    // The settings file holds the ID in hexadecimal, 0x1234 as "1234", while the dialog shows it
    // in decimal.
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device"), {}), "1234");
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name"), {}), "LabJack U12");
    copy.LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(copy.BaseAddress, 0x1234);
    // Loading must pass the ID on to the ports too, not just to the box.
    EXPECT_EQ(copy.SubPort(TLabJack_U12::AOut).BaseAddress, 0x1234);
}

TEST(LabJackU12, TheBoxHasItsPortsAndPins)
{
    // Language 1 must be set before the box is made, since the names compared below are the
    // English ones.
    ScopedLanguage english{1};
    TLabJack_U12 lj;
    // The 44 outputs fit 2 analogue outputs, 16 D outputs and 16 D directions, 4 IO outputs and 4
    // IO directions, and 2 control pins.
    EXPECT_EQ(lj.OutputCount, 44);
    // The inputs are 8 analogue channels, 4 IO lines, 16 D lines and the counter, 29 in all.
    EXPECT_EQ(lj.GetInputCount(), 8 + 4 + 16 + 1);
    EXPECT_EQ(lj.HelpContext, 18820);
    EXPECT_EQ(lj.Praefix(), "LJ");
    EXPECT_EQ(lj.SubPort(TLabJack_U12::IoDir).Name, "Direction DIO0..DIO3 (Low=Output)");
    EXPECT_EQ(lj.SubPort(TLabJack_U12::Control_).Pin(0).ShortName, "/RES");
    EXPECT_EQ(lj.SubPort(TLabJack_U12::Counter).Pin(0).Description, "Count");
    EXPECT_EQ(lj.SubPort(TLabJack_U12::AIn).Pin(7).Description, "Analogue IN7");
}

// Without a control of its class the box warns when its settings open,
// opens them all the same, and no run calls anything.
TEST(LabJackU12, WithoutAControlItWarnsAndStaysIdle)
{
    ManualClock clock;
    ScopedClock scoped{clock};
    RecordingMessages messages;
    TFakeControls fakes;  // offers no class
    ScriptedPresenter presenter;
    TBTHardware hw(std::make_unique<TLabJack_U12>());
    EXPECT_EQ(hw.EditProperties(), mrOk);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, "LabJack U12");
    EXPECT_FALSE(presenter.rows.isEmpty());
    hw.SimStart();
    // Every step is 101 ms after the one before, so a box with a control would make a transfer
    // each time. Idleness here cannot come from the pace.
    for (int i = 0; i < 3; ++i) {
        clock.advanceMilliseconds(101);
        hw.Calculate();
    }
    hw.SimStop();
    EXPECT_EQ(hw.FaultsReported(), 0);
    EXPECT_TRUE(fakes.Made().empty());
    // Still the one warning from opening the settings: starting, stepping and stopping add no
    // message.
    EXPECT_EQ(messages.entries().size(), 1u);
}

}  // namespace
