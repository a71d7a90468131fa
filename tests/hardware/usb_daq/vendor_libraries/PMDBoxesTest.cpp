// The Universal-Library boxes on a fake cbw32 library: the analog mode and
// ranges, the stream and INI, the counter reset, the digital ports, the
// PMD-1008's direction pins, guard and shared step flag, the PMD-1608 and
// RedLab TEMP bits and temperatures, and the boxes without their library.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/vendor_libraries/PMDBoxes.h"
#include "hardware/usb_daq/vendor_libraries/UniversalLibrary.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <deque>
#include <functional>
#include <memory>

namespace {

// One key for the whole file: the library is installed under this name, and the answers given to
// it and the calls recorded from it are looked up by the same name.
const QString cbwFake = QStringLiteral("cbw32");

// The fake's calls that start with the word ("cbAIn").
QStringList cbwCalls(const QString& word)
{
    // The blank added to the word makes the whole entry name match, so a longer entry with the
    // same beginning is left out, and so is a record without arguments such as "unloaded".
    QStringList calls;
    for (const QString& call : FakeVendor::CallsOf(cbwFake))
        if (call.startsWith(word + QLatin1Char(' ')))
            calls << call;
    return calls;
}

// The entry names of the fake's calls, in order.
QStringList entryNames()
{
    QStringList names;
    // Section 0 up to the first blank is the entry name; the arguments are dropped, so a test of
    // the order does not depend on channels or values.
    for (const QString& call : FakeVendor::CallsOf(cbwFake))
        names << call.section(QLatin1Char(' '), 0, 0);
    return names;
}

// Answers each dialog shown with the next script step (OK unless it says
// otherwise); a dialog beyond the script is cancelled.
class ScriptPresenter final : public PropertyDialogPresenter {
public:
    using Step = std::function<int(TDefault_Dlg&)>;
    // The presenter is one global slot and the destructor sets it to null instead of bringing back
    // an earlier one, so only one ScriptPresenter may live at a time.
    ScriptPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~ScriptPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    // May be called from inside a running step, which is how a test scripts a dialog opened from
    // another dialog.
    void Then(Step step) { m_steps.push_back(std::move(step)); }
    int Present(TDefault_Dlg& dialog) override
    {
        ++Shown;
        Captions << dialog.Caption;
        if (m_steps.empty())
            return mrCancel;
        // The step is taken off the queue before it runs. It may queue further steps and open a
        // second dialog, which comes back into Present; were it still at the front, the inner
        // dialog would be answered by the outer step again.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(dialog);
    }
    int Shown = 0;
    QStringList Captions;

private:
    std::deque<Step> m_steps;
};

// The settings dialog as the hardware component runs it.
int configure(TULBox& box)
{
    // The dialog is owned here and the box only borrows it. The mode row of a box acts while the
    // dialog is open, so a result other than OK has to go through RestoreConfig and not merely
    // skip setKonfigData.
    std::unique_ptr<TDefault_Dlg> dialog = box.CreateDialog();
    box.Dialog = dialog.get();
    box.getKonfigData();
    const int result = box.Configure();
    if (result == mrOk)
        box.setKonfigData();
    else
        box.RestoreConfig();
    // The dialog is destroyed when this function returns, so the box must let go of its pointer
    // first.
    box.Dialog = nullptr;
    return result;
}

// The per-pin dialog of a pin, opened from the pins-and-ports editor.
void openPinDialog(int port, int pin)
{
    // The grid row is the pin number plus one, as row 0 holds no pin. ConfigureClick shows the
    // dialog before it returns, so the step that answers it must be queued before this function is
    // called.
    ThePinEdit().PortClick(port);
    ThePinEdit().GridClick(pin + 1);
    ThePinEdit().ConfigureClick();
}

// Each test gets a manual clock, a vendor folder and recorded messages of its own. The clock, the
// language and the pin editor are global, so the fixture sets them up and puts them back.
class PMDBoxesTest : public ::testing::Test {
protected:
    PMDBoxesTest()
    {
        Clock::install(&clock);
        Language = 0;
    }
    ~PMDBoxesTest() override
    {
        // The boxes of a test body are gone by now while the pin editor lives on, so it must drop
        // its port and its handlers before the next test. The clock is uninstalled here too,
        // before the member it points to is destroyed.
        ThePinEdit().Detach();
        ThePinEdit().ClearEvents();
        Clock::install(nullptr);
        Language = oldLanguage;
    }
    // Called by each test and not by the constructor, because one test needs boxes that are built
    // before the library is there.
    void install() { folder.Install(cbwFake, QStringLiteral("cbw32.so")); }
    // Every wait of the box's ports lasts one idle round of 2 ms.
    void idle(TIOInterface& box, std::function<void()> also = {})
    {
        // The handler is what moves the clock while a port waits. The extra function runs after
        // the clock has moved, and each port keeps its own copy of it.
        for (const auto& port : box.SubPorts)
            port->OnIdle = [this, also] {
                clock.advanceMilliseconds(2);
                if (also)
                    also();
            };
    }

    // Initialised before the constructor body sets the language to 0, so it holds the value the
    // destructor has to put back.
    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    VendorFolder folder;
    RecordingMessages messages;
};

// Sub-ports of the PMD-1208LS.
enum LSPort { AIn, AOut, PortA, PortB, Control, Counter };

} // namespace

// Two dialogs are nested here: the first step switches the mode, queues the answer for the pin
// dialog and opens that dialog while its own is still open. The steps that follow check the range
// code sent, the scaling at both ends and the way back to single-ended.
TEST_F(PMDBoxesTest, TheModeRowSwitchesTheAnalogInputsAtOnceAndARangeSetsCodeAndScale)
{
    install();
    TPMD1208LS box;
    idle(box);
    TIOPort& in = box.SubPort(AIn);
    ASSERT_EQ(in.PinCount(), 8);
    ScriptPresenter presenter;
    presenter.Then([&](TDefault_Dlg& dialog) {
        FakeVendor::Clear();
        DialogRow(dialog, Translate(QStringLiteral("Modus"))).Change(1);
        // At once: four scalable inputs at +/-10 V, the box told so, and the
        // pin editor shows them.
        EXPECT_EQ(FakeVendor::CallsOf(cbwFake).value(0), QStringLiteral("cbSetConfig 2 0 0 7 4"));
        // One row without a pin plus the four inputs.
        EXPECT_EQ(ThePinEdit().RowCount(), 5);
        // Four analog inputs, two analog outputs, two ports of eight bits, the reset pin and the
        // counter make 24.
        EXPECT_EQ(box.PinCount(), 4 + 2 + 16 + 1 + 1);
        // "+/- 2.50 V" on CH2 in its own dialog.
        presenter.Then([&](TDefault_Dlg& pinDialog) {
            EXPECT_EQ(pinDialog.Caption, QStringLiteral("Analog IN2"));
            TProp& range = DialogRow(pinDialog, Translate(QStringLiteral("Bereich")));
            EXPECT_EQ(range.Items.size(), 8);
            // The choice is an index into the list of eight ranges and not the code sent to the
            // library: index 4 is later read with code 2.
            range.Change(4);
            return int(mrOk);
        });
        openPinDialog(AIn, 2);
        EXPECT_TRUE(bool(ThePinEdit().OnConfigurePin));
        return int(mrOk);
    });
    EXPECT_EQ(configure(box), int(mrOk));
    EXPECT_EQ(presenter.Shown, 2);
    EXPECT_TRUE(box.Differential);
    ASSERT_EQ(in.PinCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TPin& pin = in.Pin(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(pin.Scalable);
        // Spare1 follows the mode and not the range: it is 1 on CH2 as well, although that input
        // is read with code 2, and 0 on all inputs once the box is single-ended again.
        EXPECT_EQ(pin.Spare1, 1);
        EXPECT_EQ(pin.Max, i == 2 ? 2.5L : 10.0L);
        EXPECT_EQ(pin.Min, -pin.Max);
        EXPECT_EQ(pin.RawMax, 4095);
    }

    box.SimStart();
    FakeVendor::Clear();
    // The raw range 0 to 4095 is spread over Min to Max: 4095 gives -2.5 + 4095 * 5 / 4095 = 2.5
    // V, and 0 gives Min itself, which is why the lower end can be compared exactly.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbAIn.2"), 4095);
    box.MachEsJetzt();
    EXPECT_EQ(cbwCalls(QStringLiteral("cbAIn")),
              QStringList({QStringLiteral("cbAIn 0 0 1"), QStringLiteral("cbAIn 0 1 1"), QStringLiteral("cbAIn 0 2 2"),
                           QStringLiteral("cbAIn 0 3 1")}));
    EXPECT_NEAR(double(in.Pin(2).Value), 2.5, 1e-12);
    FakeVendor::Answer(cbwFake, QStringLiteral("cbAIn.2"), 0);
    box.MachEsJetzt();
    EXPECT_EQ(in.Pin(2).Value, -2.5L);
    box.SimStop();

    // Back to single-ended: eight fixed inputs at +/-10 V.
    presenter.Then([&](TDefault_Dlg& dialog) {
        DialogRow(dialog, Translate(QStringLiteral("Modus"))).Change(0);
        return int(mrOk);
    });
    FakeVendor::Clear();
    EXPECT_EQ(configure(box), int(mrOk));
    EXPECT_FALSE(box.Differential);
    // The last argument is the number of inputs, 8 here against 4 in the differential mode.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbSetConfig")).value(0), QStringLiteral("cbSetConfig 2 0 0 7 8"));
    ASSERT_EQ(in.PinCount(), 8);
    // The switch also drops the range chosen for CH2: it is back at +/-10 V like the others.
    for (const auto& pin : in.Pins) {
        EXPECT_FALSE(pin->Scalable);
        EXPECT_EQ(pin->Spare1, 0);
        EXPECT_EQ(pin->Max, 10.0L);
        EXPECT_EQ(pin->Min, -10.0L);
    }
}

TEST_F(PMDBoxesTest, CancellingTheDialogBringsTheStoredModeBack)
{
    install();
    TPMD1008 box;
    ScriptPresenter presenter;
    presenter.Then([&](TDefault_Dlg& dialog) {
        DialogRow(dialog, Translate(QStringLiteral("Modus"))).Change(1);
        // The mode is already applied while the dialog is open, so cancelling has something to
        // undo.
        EXPECT_EQ(box.SubPort(0).PinCount(), 4);
        return int(mrCancel);
    });
    FakeVendor::Clear();
    EXPECT_EQ(configure(box), int(mrCancel));
    EXPECT_FALSE(box.Differential);
    EXPECT_EQ(box.SubPort(0).PinCount(), 8);
    // The box is told the stored mode again.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbSetConfig")).value(1), QStringLiteral("cbSetConfig 2 0 0 7 8"));
}

// The mode must be known before the port records are read, since it decides how many inputs the
// analog port has. The record is read once as a library file and once as a project, which differ
// in what happens to the pin names.
TEST_F(PMDBoxesTest, AStoredDifferentialBoxHasFourInputsBeforeItsPortsAreRead)
{
    install();
    TPMD1208FS stored;
    stored.BaseAddress = 3;
    stored.Differential = true;
    // Applied before the pins are named, so that the name and the range go to one of the four
    // differential inputs.
    stored.ApplyConfig();
    stored.SubPort(AIn).Pin(1).Description = QStringLiteral("Pressure");
    stored.SubPort(AIn).Pin(1).Config[1] = 4;
    stored.BuildPinList();
    const QByteArray record = RecordOf(stored);

    // A library file keeps the pin names of the constructor when the pin
    // count of a port is its own: the four inputs were there already.
    TPMD1208FS fromLibrary;
    FakeVendor::Clear();
    // With true the record is read as a library file: the stored name "Pressure" gives way to the
    // constructor's "Analog IN1", while the stored range index 4 is taken over.
    EXPECT_EQ(ReadRecord(fromLibrary, record, true), 0);
    // The box is configured once, for the board of the record.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbSetConfig")), QStringList(QStringLiteral("cbSetConfig 2 3 0 7 4")));
    ASSERT_EQ(fromLibrary.SubPort(AIn).PinCount(), 4);
    EXPECT_EQ(fromLibrary.SubPort(AIn).Pin(1).Description, QStringLiteral("Analog IN1"));
    EXPECT_EQ(fromLibrary.SubPort(AIn).Pin(1).Config[1], 4);
    EXPECT_EQ(fromLibrary.BaseAddress, 3);
    // The ports keep a board number of their own, so reading a record has to pass it on to them.
    EXPECT_EQ(fromLibrary.SubPort(Counter).BaseAddress, 3);

    TPMD1208FS project;
    EXPECT_EQ(ReadRecord(project, record), 0);
    EXPECT_TRUE(project.Differential);
    EXPECT_EQ(project.SubPort(AIn).Pin(1).Description, QStringLiteral("Pressure"));
    // Writing the box out again gives the same bytes, so nothing of the record is lost or changed
    // on the way.
    EXPECT_EQ(RecordOf(project), record);

    // The boxes without a mode store the interface record alone.
    TPMD1024 digital;
    digital.BaseAddress = 7;
    // Setting BaseAddress on the box alone does not promise that its ports know it; this call
    // hands the number down before the record is made.
    digital.UpdateSubPorts();
    const QByteArray digitalRecord = RecordOf(digital);
    TPMD1024 digitalBack;
    EXPECT_EQ(ReadRecord(digitalBack, digitalRecord), 0);
    EXPECT_EQ(digitalBack.SubPort(2).BaseAddress, 7);
    EXPECT_EQ(RecordOf(digitalBack), digitalRecord);
}

// The board number is written as four hexadecimal digits, so 10 becomes "000A" and must be read
// back as hexadecimal. The section is written by one type of box and read by another, which still
// takes the number from it.
TEST_F(PMDBoxesTest, TheBoardNumberIsStoredAsDevice)
{
    install();
    TPMD_Temp box;
    box.BaseAddress = 10;
    IniFile ini;
    box.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("000A"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("RedLab TEMP / TC"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("HW1"), QStringLiteral("Basisadresse")));

    TPMD1208LS read;
    read.LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(read.BaseAddress, 10);
    idle(read);
    read.SimStart();
    FakeVendor::Clear();
    read.MachEsJetzt();
    // The number has to reach the port that makes the call, not just the box.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbCIn32")), QStringList(QStringLiteral("cbCIn32 10 1")));
    read.SimStop();
    IniFile empty;
    // A missing entry sets the number to 0; it does not leave the 10 of the earlier load standing.
    read.LoadFromIni(empty, QStringLiteral("HW1"));
    EXPECT_EQ(read.BaseAddress, 0);
}

TEST_F(PMDBoxesTest, TheCounterIsClearedWhenResetFallsAndNotByALowStart)
{
    install();
    struct Case {
        const char* what;
        std::vector<Extended> levels;  // /RES in each step
        std::vector<int> clearedIn;    // the steps that clear
    };
    // Traced for the first row: steps 0 and 1 are low with no high level before them and clear
    // nothing, steps 2 and 3 are high, step 4 falls and clears, step 5 stays low and does not
    // clear again. In the second row 1.0 V after 5.0 V already counts as a fall.
    const Case cases[] = {
        {"low from the start", {0.0L, 0.0L, 5.0L, 5.0L, 0.0L, 0.0L, 2.5L}, {4}},
        {"high from the start", {5.0L, 0.0L, 5.0L, 1.0L}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new box for each case, so that the last /RES level of one case cannot make a falling
        // edge in the next.
        TPMD1024 box;
        idle(box);
        box.SimStart();
        for (size_t s = 0; s < c.levels.size(); ++s) {
            box.SubPort(3).Pin(0).SetValue(c.levels[s]);
            FakeVendor::Clear();
            box.MachEsJetzt();
            const bool cleared = std::find(c.clearedIn.begin(), c.clearedIn.end(), int(s)) != c.clearedIn.end();
            // The call loads 0 into counter 1 of board 0, and it must come exactly once in a
            // clearing step.
            EXPECT_EQ(cbwCalls(QStringLiteral("cbCLoad32")),
                      cleared ? QStringList(QStringLiteral("cbCLoad32 0 1 0")) : QStringList())
                << s;
        }
        box.SimStop();
    }
}

TEST_F(PMDBoxesTest, AnalogOutputsAreWrittenInEveryStepOverTheirRawRange)
{
    install();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TULBox>()> make;
        Extended volts;
        QString call;
    };
    // Full scale of the LS is 1023 at 5.0 V, so 2.5 V gives 511.5 and is rounded up to 512. The FS
    // takes about one count per millivolt: 2.0 V gives 2000, while 5.0 V is held at the top value
    // 4095 and -1 V at 0.
    const Case cases[] = {
        {"LS 5.0 V", [] { return std::make_unique<TPMD1208LS>(); }, 5.0L, QStringLiteral("cbAOut 0 0 101 1023")},
        {"LS 2.5 V", [] { return std::make_unique<TPMD1208LS>(); }, 2.5L, QStringLiteral("cbAOut 0 0 101 512")},
        {"FS 5.0 V", [] { return std::make_unique<TPMD1208FS>(); }, 5.0L, QStringLiteral("cbAOut 0 0 114 4095")},
        {"FS 2.0 V", [] { return std::make_unique<TPMD1208FS>(); }, 2.0L, QStringLiteral("cbAOut 0 0 114 2000")},
        {"FS -1 V", [] { return std::make_unique<TPMD1208FS>(); }, -1.0L, QStringLiteral("cbAOut 0 0 114 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TULBox> box = c.make();
        idle(*box);
        box->SubPort(AOut).Pin(0).SetValue(c.volts);
        box->SimStart();
        // The level is the same in both steps and still written in the second one; unlike the
        // digital ports, the analog outputs have no check for a change.
        for (int step = 0; step < 2; ++step) {
            FakeVendor::Clear();
            box->MachEsJetzt();
            const QStringList out = cbwCalls(QStringLiteral("cbAOut"));
            ASSERT_EQ(out.size(), 2);
            EXPECT_EQ(out[0], c.call);
        }
        box->SimStop();
    }
}

TEST_F(PMDBoxesTest, AStepRunsThePortsInTheirOrderAndSkipsWhileAPortWaits)
{
    install();
    TPMD1208LS box;
    int nested = 0;
    // Each wait calls the box's own step again. That call has to return at once; if it ran the
    // ports, they would wait in turn and call it once more, without end.
    idle(box, [&] {
        ++nested;
        box.MachEsJetzt();
    });
    box.SimStart();
    FakeVendor::Clear();
    box.MachEsJetzt();
    // Control (no call while /RES stays low), port A, port B (inputs), the
    // two analog outputs, the counter, the eight analog inputs.
    QStringList expected = {QStringLiteral("cbDIn"), QStringLiteral("cbDIn"), QStringLiteral("cbAOut"),
                            QStringLiteral("cbAOut"), QStringLiteral("cbCIn32")};
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("cbAIn");
    // The list has to match exactly, so a call made by a nested step would show up here as an
    // extra entry. There are 13 calls but only 11 waits, so not every call waits.
    EXPECT_EQ(entryNames(), expected);
    // Every wait ran the circuit once; the nested steps called nothing.
    EXPECT_EQ(nested, 11);
    box.SimStop();
}

TEST_F(PMDBoxesTest, DigitalPortsWriteOnChangeAndReadsThatWriteNothingKeepThePins)
{
    install();
    TPMD1208LS box;
    idle(box);
    ScriptPresenter presenter;
    presenter.Then([&](TDefault_Dlg& dialog) {
        DialogRow(dialog, QStringLiteral("Port A")).Change(1);
        return int(mrOk);
    });
    FakeVendor::Clear();
    ASSERT_EQ(configure(box), int(mrOk));
    // The first two configuration calls are left out; the two compared are one for each port, with
    // 1 for an output and 2 for an input.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigPort")).mid(2),
              QStringList({QStringLiteral("cbDConfigPort 0 10 1"), QStringLiteral("cbDConfigPort 0 11 2")}));
    TIOPort& a = box.SubPort(PortA);
    TIOPort& b = box.SubPort(PortB);
    TIOPort& cnt = box.SubPort(Counter);
    EXPECT_FALSE(a.IsInput);
    EXPECT_TRUE(a.Pin(0).IsOutput);
    // Bits 0 and 2 are set before the run, which makes the word 1 + 4 = 5 that the first step
    // writes.
    a.Pin(0).SetValue(5.0L);
    a.Pin(2).SetValue(5.0L);

    struct Step {
        int setA;              // -1: leave port A
        QStringList written;   // cbDOut calls
    };
    // The first step writes 5 because nothing has been written in this run, the second finds the
    // same word and stays quiet, 0x80 is written once as 128 and its repetition is not.
    const Step run[] = {
        {-1, {QStringLiteral("cbDOut 0 10 5")}},
        {-1, {}},
        {0x80, {QStringLiteral("cbDOut 0 10 128")}},
        {0x80, {}},
    };
    box.SimStart();
    for (const Step& s : run) {
        if (s.setA >= 0)
            a.SetBits16(std::uint16_t(s.setA));
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDOut")), s.written) << s.setA;
    }
    box.SimStop();
    // The first step of the next run writes the unchanged word again.
    box.SimStart();
    for (const QStringList& written : {QStringList(QStringLiteral("cbDOut 0 10 128")), QStringList()}) {
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDOut")), written);
    }
    box.SimStop();

    // Port B and the counter read; a read that writes nothing keeps them.
    box.SimStart();
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDIn.11"), 0xA5);
    // The largest count of 32 bits. It has to arrive as 4294967295 and not as the -1 that the same
    // bits give in a signed number.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbCIn32.count"), 4294967295LL);
    box.MachEsJetzt();
    EXPECT_EQ(b.GetBits16(), 0xA5);
    EXPECT_EQ(cnt.Pin(0).Value, 4294967295.0L);
    // Without an answer the fake leaves the caller's variable as it was. The port must therefore
    // not take an unset or zeroed variable for a reading.
    FakeVendor::Forget(cbwFake, QStringLiteral("cbDIn.11"));
    FakeVendor::Forget(cbwFake, QStringLiteral("cbCIn32.count"));
    box.MachEsJetzt();
    EXPECT_EQ(b.GetBits16(), 0xA5);
    EXPECT_EQ(cnt.Pin(0).Value, 4294967295.0L);
    box.SimStop();
}

TEST_F(PMDBoxesTest, PortCIsWrittenAndReadInHalves)
{
    install();
    TPMD1024 box;
    idle(box);
    ScriptPresenter presenter;
    presenter.Then([&](TDefault_Dlg& dialog) {
        // The board row ends at 99. The board chosen here, 4, is the first argument in each of the
        // calls checked below.
        EXPECT_EQ(DialogRow(dialog, Translate(QStringLiteral("Gerät")) + QStringLiteral(" (InstaCal Bd#)")).Max, 99);
        DialogRow(dialog, Translate(QStringLiteral("Gerät")) + QStringLiteral(" (InstaCal Bd#)")).Change(4);
        DialogRow(dialog, QStringLiteral("Port C")).Change(1);
        EXPECT_EQ(dialog.PropScrollbox.FindRow(Translate(QStringLiteral("Modus"))), nullptr);
        return int(mrOk);
    });
    FakeVendor::Clear();
    ASSERT_EQ(configure(box), int(mrOk));
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigPort")),
              QStringList({QStringLiteral("cbDConfigPort 4 10 2"), QStringLiteral("cbDConfigPort 4 11 2"),
                           QStringLiteral("cbDConfigPort 4 12 1"), QStringLiteral("cbDConfigPort 4 13 1")}));
    TIOPort& c = box.SubPort(2);
    struct Step {
        std::uint16_t word;
        QStringList written;
    };
    // Each half is compared on its own, the high one first. 0x3A goes out as 3 to port 13 and 10
    // to port 12; 0x5A changes only the high half, so just the 5 is written, and 0x5B only the low
    // one, so just the 11.
    const Step steps[] = {
        {0x3A, {QStringLiteral("cbDOut 4 13 3"), QStringLiteral("cbDOut 4 12 10")}},
        {0x3A, {}},
        {0x5A, {QStringLiteral("cbDOut 4 13 5")}},
        {0x5B, {QStringLiteral("cbDOut 4 12 11")}},
    };
    box.SimStart();
    for (const Step& s : steps) {
        c.SetBits16(s.word);
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDOut")), s.written) << s.word;
    }
    box.SimStop();

    // The direction is changed directly and not through the dialog, so the pin list has to be
    // rebuilt by hand.
    c.SetIsInput(true);
    box.BuildPinList();
    c.SetBits16(0x00);
    box.SimStart();
    FakeVendor::Clear();
    // Only the low four bits of each half count: 0x1C gives C for the high half and 0x36 gives 6
    // for the low half, together 0xC6. An upper bit let through would spoil the neighbouring half.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDIn.13"), 0x1C);
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDIn.12"), 0x36);
    box.MachEsJetzt();
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDIn")).mid(2),
              QStringList({QStringLiteral("cbDIn 4 13"), QStringLiteral("cbDIn 4 12")}));
    EXPECT_EQ(c.GetBits16(), 0xC6);
    // Only the low half answers: the high half keeps its bits.
    FakeVendor::Forget(cbwFake, QStringLiteral("cbDIn.13"));
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDIn.12"), 0x01);
    box.MachEsJetzt();
    EXPECT_EQ(c.GetBits16(), 0xC1);
    box.SimStop();
}

// A high DR pin makes its bit an input and a low one makes it an output. The box remembers the
// direction it last set, also from one run to the next, and calls the library only when a pin asks
// for another one.
TEST_F(PMDBoxesTest, PMD1008DirectionPinsConfigureOnlyOnAChangeAcrossRuns)
{
    install();
    TPMD1008 box;
    idle(box);
    enum { DI = 2, DO = 3, DR = 4 };
    for (int i = 0; i < 4; ++i)
        box.SubPort(DR).Pin(i).SetValue(5.0L);
    box.SubPort(DO).Pin(1).SetValue(5.0L);
    struct Step {
        int lowDR;  // the DR pin set low before the step; -1 none
        QStringList configured;
    };
    // With all DR pins high the first step has nothing to configure. DR1 going low turns bit 1
    // into an output, once, and the third step finds no further change.
    const Step steps[] = {
        {-1, {}},
        {1, {QStringLiteral("cbDConfigBit 0 1 1 1")}},
        {-1, {}},
    };
    for (int run = 0; run < 2; ++run) {
        box.SimStart();
        for (const Step& s : steps) {
            if (s.lowDR >= 0 && run == 0)
                box.SubPort(DR).Pin(s.lowDR).SetValue(0.0L);
            FakeVendor::Clear();
            box.MachEsJetzt();
            // In the second run DR1 is still low and the bit still an output, so a run start must
            // not configure it again.
            EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigBit")), run == 0 ? s.configured : QStringList());
            // DO0..DO3 in every step.
            EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitOut")),
                      QStringList({QStringLiteral("cbDBitOut 0 1 0 0"), QStringLiteral("cbDBitOut 0 1 1 1"),
                                   QStringLiteral("cbDBitOut 0 1 2 0"), QStringLiteral("cbDBitOut 0 1 3 0")}));
        }
        box.SimStop();
    }
    // DR1 back high: input again.
    box.SubPort(DR).Pin(1).SetValue(5.0L);
    box.SimStart();
    FakeVendor::Clear();
    box.MachEsJetzt();
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigBit")), QStringList(QStringLiteral("cbDConfigBit 0 1 1 2")));

    // DI0..DI3 bit by bit, all with one stamp; a bit the library leaves
    // keeps its level.
    box.SubPort(DI).Pin(3).SetValue(5.0L);
    FakeVendor::Clear();
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDBitIn.0"), 1);
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDBitIn.1"), 0);
    // The lowest bit alone decides the level: an answer of 2 reads as low although it is not zero.
    // Bit 3 gets no answer at all and keeps the 5 V set above.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDBitIn.2"), 2);
    box.MachEsJetzt();
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitIn")).size(), 4);
    const TIOPort& di = box.SubPort(DI);
    EXPECT_EQ(di.Pin(0).Value, 5.0L);
    EXPECT_EQ(di.Pin(1).Value, 0.0L);
    EXPECT_EQ(di.Pin(2).Value, 0.0L);
    EXPECT_EQ(di.Pin(3).Value, 5.0L);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(di.Pin(i).Stamp, di.Pin(0).Stamp);
    box.SimStop();
}

TEST_F(PMDBoxesTest, PMD1008ConfigurationSurvivesAFailingCallAndStepsOneAtATime)
{
    install();
    TPMD1008 first;
    TPMD1008 second;
    // A second board number lets the recorded calls show which of the two boxes made them.
    second.BaseAddress = 2;
    idle(second);
    // A call that raises ends the configuration; the pins are rebuilt all the same.
    first.SubPort(5).SetIsInput(false);
    FakeVendor::Clear();
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDConfigPort.throw"), 1);
    EXPECT_NO_THROW(first.ApplyConfig());
    // The first port call raises, so no second one follows.
    EXPECT_EQ(entryNames(), QStringList({QStringLiteral("cbSetConfig"), QStringLiteral("cbDConfigPort")}));
    // Two analog outputs, four DO pins, four DR pins, the eight pins of the port just turned to
    // output and the reset pin. The eight are counted only if the pin list was rebuilt after the
    // failure.
    EXPECT_EQ(first.OutputCount, 2 + 4 + 4 + 8 + 1);
    FakeVendor::Forget(cbwFake, QStringLiteral("cbDConfigPort.throw"));

    // While one PMD-1008 steps (and waits), no other PMD-1008 does.
    idle(first, [&] { second.MachEsJetzt(); });
    first.SimStart();
    second.SimStart();
    FakeVendor::Clear();
    first.MachEsJetzt();
    EXPECT_FALSE(FakeVendor::CallsOf(cbwFake).isEmpty());
    // The word after the entry name is the board number. Only board 0 may appear, although the
    // second box was asked to step during each wait of the first.
    for (const QString& call : FakeVendor::CallsOf(cbwFake))
        EXPECT_EQ(call.section(QLatin1Char(' '), 1, 1), QStringLiteral("0")) << qPrintable(call);
    // The flag is shared by all boxes of this type. If it stayed set after a step, none of them
    // could step again, so the second box is run on its own afterwards.
    EXPECT_FALSE(TPMD1008::Stepping);
    FakeVendor::Clear();
    second.MachEsJetzt();
    EXPECT_FALSE(cbwCalls(QStringLiteral("cbCIn32")).isEmpty());
    EXPECT_EQ(cbwCalls(QStringLiteral("cbCIn32")).value(0), QStringLiteral("cbCIn32 2 1"));
    first.SimStop();
    second.SimStop();
}

TEST_F(PMDBoxesTest, PMD1608RangesAndBitDirectionsComeFromThePinDialog)
{
    install();
    TPMD1608 box;
    idle(box);
    ScriptPresenter presenter;
    // The pin dialogs are opened from within the box's dialog, one after the other, and each
    // answer is queued just before its dialog opens. With the outer one that makes three dialogs
    // shown.
    presenter.Then([&](TDefault_Dlg&) {
        presenter.Then([&](TDefault_Dlg& pin) {
            DialogRow(pin, Translate(QStringLiteral("Bereich"))).Change(2);
            return int(mrOk);
        });
        openPinDialog(0, 5);
        presenter.Then([&](TDefault_Dlg& pin) {
            TProp& direction = DialogRow(pin, Translate(QStringLiteral("Richtung")));
            EXPECT_EQ(direction.Width, 150);
            direction.Change(1);
            return int(mrOk);
        });
        openPinDialog(3, 6);
        return int(mrOk);
    });
    FakeVendor::Clear();
    ASSERT_EQ(configure(box), int(mrOk));
    EXPECT_EQ(presenter.Shown, 3);
    EXPECT_EQ(box.SubPort(0).Pin(5).Max, 2.0L);
    EXPECT_EQ(box.SubPort(0).Pin(5).Min, -2.0L);
    // The whole list of calls is compared, so opening and closing the pin dialogs must not call
    // the library themselves. The box is configured in a single round after OK, with bit 6 as the
    // only output.
    QStringList config = {QStringLiteral("cbSetConfig 2 0 0 7 8")};
    for (int i = 0; i < 8; ++i)
        config << QStringLiteral("cbDConfigBit 0 1 %1 %2").arg(i).arg(i == 6 ? 1 : 2);
    EXPECT_EQ(FakeVendor::CallsOf(cbwFake), config);
    EXPECT_EQ(box.OutputCount, 2);

    box.SimStart();
    FakeVendor::Clear();
    // The lowest bit of 3 is set, so the pin reads as high.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbDBitIn.0"), 3);
    box.MachEsJetzt();
    // Index 2 in the range list is sent as code 14, while an input left alone keeps code 1.
    EXPECT_EQ(cbwCalls(QStringLiteral("cbAIn")).value(5), QStringLiteral("cbAIn 0 5 14"));
    EXPECT_EQ(cbwCalls(QStringLiteral("cbAIn")).value(0), QStringLiteral("cbAIn 0 0 1"));
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitIn")).size(), 7);
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitOut")), QStringList(QStringLiteral("cbDBitOut 0 1 6 0")));
    EXPECT_EQ(box.SubPort(3).Pin(0).Value, 5.0L);
    box.SimStop();
}

TEST_F(PMDBoxesTest, RedLabTempReadsOnceASecondAndKeepsReadingsThatAreNoNumbers)
{
    install();
    TPMD_Temp box;
    idle(box);
    TIOPort& t = box.SubPort(0);
    // Eight temperature inputs and two CJC pins. The library is asked for the last two as channels
    // 128 and 129, not as 8 and 9.
    ASSERT_EQ(t.PinCount(), 10);
    EXPECT_EQ(t.Pin(9).ShortName, QStringLiteral("CJC1"));
    // Fahrenheit and filtered on T3, through the pin dialog.
    ScriptPresenter presenter;
    presenter.Then([&](TDefault_Dlg&) {
        presenter.Then([&](TDefault_Dlg& pin) {
            DialogRow(pin, Translate(QStringLiteral("Einheit"))).Change(1);
            DialogRow(pin, Translate(QStringLiteral("Filter"))).Change(true);
            return int(mrOk);
        });
        openPinDialog(0, 3);
        return int(mrOk);
    });
    ASSERT_EQ(configure(box), int(mrOk));
    EXPECT_EQ(t.Pin(3).Config[1], 1);
    EXPECT_EQ(t.Pin(3).Config[2], 1024);

    // The tick count starts 1500 below its highest value, so it reads 0 again after 1501 ms, in
    // the middle of the steps below.
    const std::uint32_t start = 0xFFFFFFFFu - 1500;
    clock.setTickBase(start - std::uint32_t(clock.tickCount()));
    box.SimStart();
    struct Step {
        int atMs;  // since the start
        bool reads;
    };
    // 1000 ms after the start; the tick count wraps 1501 ms after the
    // start, and the next reading comes 1000 ms after the step that saw it.
    const Step steps[] = {{999, false}, {1000, true}, {1400, false}, {1600, false}, {2599, false}, {2600, true}};
    for (const Step& s : steps) {
        // The time passed is worked out without sign, so it stays right across the wrap: at 1600
        // ms the count is 99, and 99 minus the start is again 1600. Taking the difference each
        // time also makes up for the milliseconds that waiting ports have used.
        clock.advanceMilliseconds(s.atMs - int(std::uint32_t(clock.tickCount() - start)));
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbTIn")).size(), s.reads ? 10 : 0) << s.atMs;
    }
    FakeVendor::Clear();
    clock.advanceMilliseconds(1000);
    // The answers are in thousandths: 98600 arrives as 98.6 degrees.
    FakeVendor::Answer(cbwFake, QStringLiteral("cbTIn.3"), 98600);
    FakeVendor::Answer(cbwFake, QStringLiteral("cbTIn.129"), 21500);
    box.MachEsJetzt();
    const QStringList reads = cbwCalls(QStringLiteral("cbTIn"));
    EXPECT_EQ(reads.value(3), QStringLiteral("cbTIn 0 3 1 1024"));
    EXPECT_EQ(reads.value(8), QStringLiteral("cbTIn 0 128 0 0"));
    EXPECT_EQ(reads.value(9), QStringLiteral("cbTIn 0 129 0 0"));
    EXPECT_NEAR(double(t.Pin(3).Value), 98.6, 1e-4);
    EXPECT_NEAR(double(t.Pin(9).Value), 21.5, 1e-4);

    // Both kinds of reading must leave the 98.6 of the last good one in place. Pin 9 gets no
    // answer in the same step and has to keep its 21.5 as well.
    for (long long notANumber : {-1000000000000LL, -2000000000000LL}) {
        FakeVendor::Answer(cbwFake, QStringLiteral("cbTIn.3"), notANumber);
        FakeVendor::Forget(cbwFake, QStringLiteral("cbTIn.129"));
        clock.advanceMilliseconds(1000);
        // Looking at such a reading must not raise a floating-point fault either, so the guard is
        // set up just before the step and asked right after it.
        FloatGuard guard;
        box.MachEsJetzt();
        EXPECT_FALSE(guard.faulted());
        EXPECT_NEAR(double(t.Pin(3).Value), 98.6, 1e-4);
        EXPECT_NEAR(double(t.Pin(9).Value), 21.5, 1e-4);
    }
    box.SimStop();
}

TEST_F(PMDBoxesTest, RedLabTempWritesAnOutputBitWhenItsLevelChanges)
{
    install();
    TPMD_Temp box;
    idle(box);
    TIOPort& io = box.SubPort(1);
    io.Pin(2).IsOutput = true;
    io.Pin(5).IsOutput = true;
    io.Pin(5).SetValue(5.0L);
    FakeVendor::Clear();
    box.ApplyConfig();
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigBit")).value(2), QStringLiteral("cbDConfigBit 0 1 2 1"));
    EXPECT_EQ(cbwCalls(QStringLiteral("cbDConfigBit")).value(3), QStringLiteral("cbDConfigBit 0 1 3 2"));
    // Bit 5 stays high throughout and is still written in the first step of the second run: a run
    // start forgets the levels written before. Within a run a bit is written again only when its
    // own level changes, as bit 2 shows.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        io.Pin(2).SetValue(0.0L);
        box.SimStart();
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitOut")),
                  QStringList({QStringLiteral("cbDBitOut 0 1 2 0"), QStringLiteral("cbDBitOut 0 1 5 1")}));
        // Eight bits less the two outputs.
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitIn")).size(), 6);
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_TRUE(cbwCalls(QStringLiteral("cbDBitOut")).isEmpty());
        io.Pin(2).SetValue(5.0L);
        FakeVendor::Clear();
        box.MachEsJetzt();
        EXPECT_EQ(cbwCalls(QStringLiteral("cbDBitOut")), QStringList(QStringLiteral("cbDBitOut 0 1 2 1")));
        box.SimStop();
    }
}

TEST_F(PMDBoxesTest, WithoutTheLibraryOneWarningPerRunStartAndNoDialog)
{
    const std::function<std::unique_ptr<TULBox>()> makers[] = {
        [] { return std::make_unique<TPMD1208LS>(); }, [] { return std::make_unique<TPMD1208FS>(); },
        [] { return std::make_unique<TPMD1008>(); },   [] { return std::make_unique<TPMD1608>(); },
        [] { return std::make_unique<TPMD1024>(); },   [] { return std::make_unique<TPMD_Temp>(); },
    };
    for (const auto& make : makers) {
        // Building a box without its library gives no message. The first one comes when its dialog
        // is asked for, which ends as cancelled without being shown, and the next when the run
        // starts.
        std::unique_ptr<TULBox> box = make();
        SCOPED_TRACE(qPrintable(box->Name));
        idle(*box);
        EXPECT_TRUE(messages.entries().empty());
        ScriptPresenter presenter;
        EXPECT_EQ(configure(*box), int(mrCancel));
        EXPECT_EQ(presenter.Shown, 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        messages.clear();
        // The level set here must still be there after three steps, so a box without its library
        // leaves the pins alone.
        TIOPort& last = *box->SubPorts.back();
        last.Pin(0).SetValue(3.0L);
        box->SimStart();
        // The missing library is reported by the run start; the steps must not add a warning each.
        for (int i = 0; i < 3; ++i)
            box->MachEsJetzt();
        box->SimStop();
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, box->Name);
        EXPECT_EQ(last.Pin(0).Value, 3.0L);
        messages.clear();
    }
    EXPECT_TRUE(FakeVendor::Calls().isEmpty());

    // Installed later, the library is found at the next run start, before
    // the ports write: the box gets its port directions first.
    TPMD1024 box;
    idle(box);
    install();
    FakeVendor::Clear();
    box.SimStart();
    // The configuration call is already there after the run start and before any step, so no port
    // can write before its direction is set.
    EXPECT_EQ(entryNames().value(0), QStringLiteral("cbDConfigPort"));
    box.MachEsJetzt();
    box.SimStop();
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_FALSE(cbwCalls(QStringLiteral("cbCIn32")).isEmpty());
}

TEST_F(PMDBoxesTest, TheLibraryIsFreedAtExit)
{
    install();
    ASSERT_TRUE(LoadCbw32());
    // Clears the record of loading, so that the list below shows the unloading alone and shows it
    // once.
    FakeVendor::Clear();
    UnloadVendorLibraries();
    EXPECT_FALSE(Cbw32Library().IsLoaded());
    EXPECT_EQ(FakeVendor::CallsOf(cbwFake), QStringList(QStringLiteral("unloaded")));
}
