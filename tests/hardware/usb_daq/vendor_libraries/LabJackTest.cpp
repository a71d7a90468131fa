// The LabJack U3 and UE9 on a fake LabJackUD library: the requests a run
// start and a step queue, the lines timers and counters take, the per-pin
// dialogs, the address, the stream (and records as stored projects hold
// them) and a missing library.

#include "VendorTestSupport.h"

#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/vendor_libraries/LabJack.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

// The key of the fake's log and script differs from the file name the library is installed under,
// so Install takes both.
const QString fake = QStringLiteral("labjackud");
const QString linuxName = QStringLiteral("liblabjackud.so");

// One queued request as the fake logs it (handle 7, floats in thousandths).
QString req(int ioType, int channel, double value = 0.0, int x1 = 0)
{
    // The value is logged as a whole number of thousandths, so 1.5 stands as 1500. For example
    // req(15, 3, 0, 30) gives "AddRequest 7 15 3 0 30 0".
    return QStringLiteral("AddRequest 7 %1 %2 %3 %4 0")
        .arg(ioType)
        .arg(channel)
        .arg(std::llround(value * 1000))
        .arg(x1);
}

// The calls of the fake that start with the word.
QStringList callsOf(const QString& word)
{
    QStringList calls;
    // The space after the word keeps out calls whose name merely begins with it. The order of the
    // log is kept, so callers can compare sequences.
    for (const QString& call : FakeVendor::CallsOf(fake))
        if (call.startsWith(word + QLatin1Char(' ')))
            calls << call;
    return calls;
}

// A presenter that lets the test change the rows, then answers OK.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    // Registers itself as the one presenter of all dialogs, so it must be alive while the dialog
    // under test is shown. An empty function is allowed and leaves the rows as they are.
    explicit ScriptedPresenter(std::function<void(TDefault_Dlg&)> edit) : m_edit(std::move(edit))
    {
        TDefault_Dlg::SetPresenter(this);
    }
    // Takes the pointer back, since the presenter is a local of the test and would otherwise be
    // left dangling.
    ~ScriptedPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& dialog) override
    {
        ++shown;
        if (m_edit)
            m_edit(dialog);
        return mrOk;
    }
    // Counts the dialogs shown, so a test can tell a dialog that never opened from one whose rows
    // were left alone.
    int shown = 0;

private:
    std::function<void(TDefault_Dlg&)> m_edit;
};

TProp& row(TDefault_Dlg& dialog, const QString& caption)
{
    TProp* found = dialog.PropScrollbox.FindRow(caption);
    // An ASSERT cannot be used in a function that returns a reference, so a missing caption throws
    // and the test fails with the caption as its message.
    if (!found)
        throw std::runtime_error(caption.toStdString());
    return *found;
}

// Puts a manual clock and language 0 in place for each test and takes both back afterwards. No
// library is installed here: a test that wants one calls folder.Install itself, and the test of
// the missing library leaves it out.
class LabJackTest : public ::testing::Test {
protected:
    LabJackTest()
    {
        Clock::install(&clock);
        Language = 0;
    }
    ~LabJackTest() override
    {
        // The pin editor is shared and outlives the test, while the devices whose ports it was
        // given are locals that are already destroyed here.
        ThePinEdit().Detach();
        Clock::install(nullptr);
        Language = oldLanguage;
    }
    // The interface waits one idle round of a millisecond.
    void idle(TIOInterface& device)
    {
        // Nothing else moves the manual clock during a wait, so the idle call does it. It captures
        // the fixture's clock, so the device must not outlive the fixture.
        device.OnIdle = [this] { clock.advanceMilliseconds(1); };
    }
    // Opens the per-pin dialog of the pin as the pins-and-ports dialog does.
    void editPin(TLabJack& device, int port, int pin, std::function<void(TDefault_Dlg&)> edit)
    {
        // The steps build on each other: the device prepares its settings, the editor gets its
        // ports, then a port and a pin are chosen.
        device.getKonfigData();
        ThePinEdit().SetPortliste(device.SubPorts);
        ThePinEdit().PortClick(port);
        // The grid counts its pin rows from 1, so pin 0 is row 1.
        ThePinEdit().GridClick(pin + 1);
        // Made just before the click that opens the dialog, because it edits the rows and answers
        // OK from inside that click.
        ScriptedPresenter presenter(std::move(edit));
        ThePinEdit().ConfigureClick();
        EXPECT_EQ(presenter.shown, 1);
        // The event is set again after the dialog is freed.
        EXPECT_TRUE(bool(ThePinEdit().OnConfigurePin));
    }

    // Initialised before the constructor body sets Language to 0, so it holds the value to bring
    // back.
    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    VendorFolder folder;
    RecordingMessages messages;
};

// U3 sub-ports in list order.
enum U3Port { T, B, D, C, F, E };

} // namespace

TEST_F(LabJackTest, U3TimersAndCountersTakeTheLinesFromThePinOffset)
{
    folder.Install(fake, linuxName);
    struct Case {
        const char* what;
        int clockBase;
        bool counter1;
        std::set<int> reserved;  // FIO/EIO lines 0..15
        bool counter0Kept;
    };
    const Case cases[] = {
        {"two timers and counter 0", 2, false, {4, 5, 6}, true},
        {"and counter 1", 2, true, {4, 5, 6, 7}, true},
        {"a divisor clock drops counter 0", 3, false, {4, 5}, false},
        {"a divisor clock, counter 1 on counter 0's line", 3, true, {4, 5, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLabJack_U3 u3;
        idle(u3);
        u3.PinOffset = 4;
        u3.TimerCount = 2;
        u3.ClockBase = c.clockBase;
        u3.Counter0Enabled = true;
        u3.Counter1Enabled = c.counter1;
        // A value other than 0 on every line shows later that the reserved ones are really set to
        // 0.
        for (U3Port p : {F, E})
            for (auto& pin : u3.SubPort(p).Pins)
                pin->SetValue(3.0L);
        FakeVendor::Clear();
        u3.SimStart();
        // The start changes the setting itself: a dropped counter 0 stays switched off in the
        // device.
        EXPECT_EQ(u3.Counter0Enabled, c.counter0Kept);

        // The lists are compared whole, so the order counts: first the offset, then the enabled
        // counters, the two timers and the clock settings. The clock base is sent plus 10, so 2
        // goes out as 12 and 3 as 13.
        QStringList start = {req(1000, 1003, 4)};
        if (c.counter0Kept)
            start << req(2008, 0, 1.0);
        if (c.counter1)
            start << req(2008, 1, 1.0);
        start << req(2004, 0, 10) << req(2004, 1, 10) << req(1000, 1002, 1) << req(1000, 1001, c.clockBase + 10)
              << req(1000, 1000, 2) << req(2002, 1, 1.0);
        EXPECT_EQ(callsOf(QStringLiteral("AddRequest")), start);
        const QStringList all = FakeVendor::CallsOf(fake);
        // The call at index 0 opens the device. value() gives an empty string if the log is too
        // short, so the test fails there and does not read past the end.
        EXPECT_EQ(all.value(1), QStringLiteral("ePut 7 2017 0 0 0"));
        // Every free FIO and EIO line is made digital; the reserved lines are left.
        QStringList enables;
        // The four CIO lines are numbers 16 to 19 and come before the free FIO and EIO lines.
        for (int n = 0; n < 4; ++n)
            enables << QStringLiteral("ePut 7 2013 %1 0 0").arg(16 + n);
        for (int j = 0; j < 16; ++j)
            if (!c.reserved.count(j))
                enables << QStringLiteral("ePut 7 2013 %1 0 0").arg(j);
        // The first ePut was checked above, so the comparison starts behind it.
        EXPECT_EQ(callsOf(QStringLiteral("ePut")).mid(1), enables);

        FakeVendor::Clear();
        // All 16 lines answer 1, the reserved ones too. If a step read a reserved line by mistake,
        // its pin would show 5 and not 0.
        for (int j = 0; j < 16; ++j)
            FakeVendor::Answer(fake, QStringLiteral("GetResult.30.%1").arg(j), 1000);
        u3.MachEsJetzt();
        const QStringList requests = callsOf(QStringLiteral("AddRequest"));
        for (int j = 0; j < 16; ++j) {
            const TPin& pin = u3.SubPort(j < 8 ? F : E).Pin(j % 8);
            const bool reserved = c.reserved.count(j) != 0;
            EXPECT_EQ(pin.Config[LJPin::Reserved], reserved ? 1 : 0) << j;
            EXPECT_EQ(pin.Value, reserved ? 0.0L : 5.0L) << j;
            EXPECT_EQ(requests.contains(req(30, j)), !reserved) << j;
        }
        EXPECT_EQ(requests.contains(req(50, 0)), c.counter0Kept);
        // All requests of a step are queued first and then sent with a single GoOne.
        EXPECT_EQ(callsOf(QStringLiteral("GoOne")).size(), 1);
        u3.SimStop();
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(LabJackTest, U3RequestsOfAnalogInputsAndTheBuzzer)
{
    folder.Install(fake, linuxName);
    TLabJack_U3 u3;
    idle(u3);
    TPin& analog = u3.SubPort(F).Pin(3);
    // An analog line needs both settings, the mode in Config and the Digital field at 0. The pin
    // dialog leaves the same pair behind.
    analog.Config[LJPin::Mode] = LJPin::AnalogIn;
    analog.*LJPin::Digital = 0;
    u3.SimStart();

    struct Negative {
        int index;
        QString request;
    };
    // Index 0 queues the plain request 10. The others queue request 15 with the negative channel
    // in x1: for the lower entries it is the index less one, so 1 gives 0 and 12 gives 11, while
    // 17 gives 30 and 18 gives 32.
    const Negative negatives[] = {
        {0, req(10, 3)},         {17, req(15, 3, 0, 30)}, {18, req(15, 3, 0, 32)},
        {1, req(15, 3, 0, 0)},   {12, req(15, 3, 0, 11)},
    };
    for (const Negative& n : negatives) {
        SCOPED_TRACE(n.index);
        // Changed while the run is on: each step builds its request from the present setting.
        analog.Config[LJPin::NegativeChannel] = n.index;
        FakeVendor::Clear();
        u3.MachEsJetzt();
        EXPECT_TRUE(callsOf(QStringLiteral("AddRequest")).contains(n.request))
            << qPrintable(callsOf(QStringLiteral("AddRequest")).join(", "));
    }
    // The reading as the library gives it; a failed or non-finite one keeps the pin.
    FakeVendor::Answer(fake, QStringLiteral("GetResult.15.3"), 1234);
    u3.MachEsJetzt();
    EXPECT_NEAR(double(analog.Value), 1.234, 1e-9);
    FakeVendor::Answer(fake, QStringLiteral("GetResult.15.3"), -1000000000000LL);
    // Watches for a floating-point fault while the unusable reading is turned down.
    FloatGuard guard;
    u3.MachEsJetzt();
    EXPECT_FALSE(guard.faulted());
    EXPECT_NEAR(double(analog.Value), 1.234, 1e-9);
    FakeVendor::Answer(fake, QStringLiteral("GetResult.15.3"), 2000);
    // Without a request and channel in the key this is the return code of the call. Being an
    // error, it must keep the valid 2.0 scripted above away from the pin.
    FakeVendor::Answer(fake, QStringLiteral("GetResult"), 1001);
    u3.MachEsJetzt();
    EXPECT_NEAR(double(analog.Value), 1.234, 1e-9);
    FakeVendor::Forget(fake, QStringLiteral("GetResult"));

    struct Buzz {
        Extended value;
        QString request;  // empty: nothing queued
    };
    // The order of the rows matters, since a request is queued just when the value changed: the
    // second 3.0 brings none. 5.0 uses channel 0 and the rest channel 1 with ten times the rounded
    // value, so 7.0 sends 70. A value of 0.0 sends 50.
    const Buzz buzzes[] = {
        {5.0L, req(300, 0, 0)}, {3.0L, req(300, 1, 30)}, {3.0L, {}}, {0.0L, req(300, 1, 50)}, {7.0L, req(300, 1, 70)},
        // Halves round to even.
        {2.5L, req(300, 1, 20)}, {4.5L, req(300, 1, 40)}, {5.5L, req(300, 1, 60)},
    };
    for (const Buzz& b : buzzes) {
        SCOPED_TRACE(double(b.value));
        u3.SubPort(B).Pin(0).SetValue(b.value);
        FakeVendor::Clear();
        u3.MachEsJetzt();
        QStringList buzzer;
        for (const QString& call : callsOf(QStringLiteral("AddRequest")))
            if (call.startsWith(QStringLiteral("AddRequest 7 300 ")))
                buzzer << call;
        EXPECT_EQ(buzzer, b.request.isEmpty() ? QStringList() : QStringList(b.request));
    }
    u3.SimStop();
    // The start put the timer count on this same channel; the stop sets it back to 0 as its last
    // ePut.
    EXPECT_EQ(callsOf(QStringLiteral("ePut")).back(), QStringLiteral("ePut 7 1000 1000 0 0"));
}

TEST_F(LabJackTest, AnAddressWithADotConnectsByEthernet)
{
    folder.Install(fake, linuxName);
    struct Case {
        const char* address;
        int connection;
    };
    // The dot alone decides, so a host name such as "lab.local" goes by Ethernet too, while plain
    // numbers, even "0", use connection 1.
    const Case cases[] = {{"192.168.1.20", 2}, {"3", 1}, {"0", 1}, {"lab.local", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        TLabJack_U3 u3;
        TLabJack_UE9 ue9;
        for (auto [device, type] : {std::pair<TLabJack*, int>{&u3, 3}, {&ue9, 9}}) {
            device->Address = QString::fromLatin1(c.address);
            FakeVendor::Clear();
            device->SimStart();
            QString expected = QStringLiteral("OpenLabJack %1 %2 0").arg(type).arg(c.connection);
            // The log shows the address as character codes, so "3" is expected as 51 after the
            // type, the connection and a 0.
            for (const char* ch = c.address; *ch; ++ch)
                expected += QStringLiteral(" %1").arg(int(*ch));
            EXPECT_EQ(FakeVendor::CallsOf(fake).value(0), expected);
            device->SimStop();
        }
    }
}

TEST_F(LabJackTest, UE9DataOfVersionOneTakeTheAddressFromTheBaseAddress)
{
    TLabJack_UE9 old;
    // Version 1 marks a record without an address of its own.
    old.DataVersion = 1;
    old.BaseAddress = 12;
    ByteStream s;
    StreamWriter w(s);
    // The qualified call skips the overrides of the derived classes, so the record holds the base
    // part and nothing behind it.
    old.TIOInterface::writeToStream(w);

    TLabJack_UE9 read;
    EXPECT_EQ(ReadRecord(read, s.data()), 0);
    EXPECT_EQ(read.Address, QStringLiteral("12"));

    TLabJack_UE9_Timer_Counter now;
    now.Address = QStringLiteral("10.0.0.2");
    now.TimerCount = 3;
    // Mode 5 lies beyond the three timers in use. It is set to show that the record holds all
    // modes and not just the first TimerCount.
    now.TimerMode[5] = 7;
    now.Counter1Enabled = true;
    const QByteArray record = RecordOf(now);
    TLabJack_UE9_Timer_Counter back;
    EXPECT_EQ(ReadRecord(back, record), 0);
    EXPECT_EQ(back.Address, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(back.TimerCount, 3);
    EXPECT_EQ(back.TimerMode[5], 7);
    EXPECT_TRUE(back.Counter1Enabled);
    EXPECT_EQ(RecordOf(back), record);

    TLabJack_U3 u3;
    u3.PinOffset = 9;
    u3.TimerMode[1] = 4;
    u3.Counter0Enabled = true;
    const QByteArray u3Record = RecordOf(u3);
    TLabJack_U3 u3Back;
    EXPECT_EQ(ReadRecord(u3Back, u3Record), 0);
    // Comparing the bytes written again covers every stored setting without naming each one.
    EXPECT_EQ(RecordOf(u3Back), u3Record);

    IniFile ini;
    now.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("ADDRESS")), QStringLiteral("10.0.0.2"));
    IniFile empty;
    back.LoadFromIni(empty, QStringLiteral("HW1"));
    EXPECT_EQ(back.Address, QStringLiteral("0"));
}

TEST_F(LabJackTest, UE9InputRangesComeFromThePinDialog)
{
    folder.Install(fake, linuxName);
    TLabJack_UE9 ue9;
    idle(ue9);
    const QString polarity = Translate(QStringLiteral("Polarität"));
    const QString range = Translate(QStringLiteral("Bereich"));
    struct Case {
        int pin;
        int polarityIndex, rangeIndex;
        bool rangeEnabled;
        Extended min, max;
        int request;
    };
    // Polarity 1 fixes the pin at -5 to 5 and disables the range row, so the range index 2 chosen
    // before it has no effect. Otherwise the maximum is 5 halved once per index: 2.5 for 1 and
    // 0.625 for 3. The request is 103 plus twice the index, giving 105 and 109.
    const Case cases[] = {
        {0, 1, 2, false, -5.0L, 5.0L, 3},
        {1, 0, 3, true, 0.0L, 0.625L, 109},
        {2, 0, 1, true, 0.0L, 2.5L, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        editPin(ue9, 0, c.pin, [&](TDefault_Dlg& dialog) {
            // The range is changed first because a bipolar polarity disables its row.
            row(dialog, range).Change(c.rangeIndex);
            row(dialog, polarity).Change(c.polarityIndex);
            EXPECT_EQ(row(dialog, range).Enabled, c.rangeEnabled);
        });
        const TPin& pin = ue9.SubPort(0).Pin(c.pin);
        EXPECT_EQ(pin.Min, c.min);
        EXPECT_EQ(pin.Max, c.max);
    }
    FakeVendor::Clear();
    ue9.SimStart();
    const QStringList ranges = callsOf(QStringLiteral("eGet"));
    // One call for each of the 14 analog inputs in pin order, so the list can be indexed by pin.
    // The assertion keeps that indexing within bounds.
    ASSERT_EQ(ranges.size(), 14);
    for (const Case& c : cases)
        EXPECT_EQ(ranges[c.pin], QStringLiteral("eGet 7 2000 %1 %2 0").arg(c.pin).arg(c.request * 1000));
    // Pin 3 was never opened in the dialog and shows the request for the range it starts with.
    EXPECT_EQ(ranges[3], QStringLiteral("eGet 7 2000 3 103000 0"));
    ue9.SimStop();
}

TEST_F(LabJackTest, U3PinDialogsSetModeDirectionAndDisable)
{
    folder.Install(fake, linuxName);
    TLabJack_U3 u3;
    idle(u3);
    const QString off = Translate(QStringLiteral("Kanal deaktivieren"));
    // A flexible line made an analog input against "V ref".
    editPin(u3, F, 2, [&](TDefault_Dlg& dialog) {
        // The negative channel applies to analog inputs alone, so its row stays disabled until the
        // mode becomes one.
        EXPECT_FALSE(row(dialog, QStringLiteral("Neg. Channel")).Enabled);
        row(dialog, QStringLiteral("Flexible mode")).Change(2);
        EXPECT_TRUE(row(dialog, QStringLiteral("Neg. Channel")).Enabled);
        row(dialog, QStringLiteral("Neg. Channel")).Change(17);
        // Disabling the channel locks the mode row. The setting is taken back at once, so the line
        // is still in use for the steps below.
        row(dialog, off).Change(true);
        EXPECT_FALSE(row(dialog, QStringLiteral("Flexible mode")).Enabled);
        row(dialog, off).Change(false);
    });
    const TPin& flexible = u3.SubPort(F).Pin(2);
    EXPECT_EQ(flexible.Config[LJPin::Mode], LJPin::AnalogIn);
    EXPECT_EQ(flexible.Config[LJPin::NegativeChannel], 17);
    EXPECT_EQ(flexible.*LJPin::Digital, 0);
    // A CIO line made an output, a DAC disabled.
    editPin(u3, C, 1, [&](TDefault_Dlg& dialog) { row(dialog, Translate(QStringLiteral("Richtung"))).Change(1); });
    EXPECT_TRUE(u3.SubPort(C).Pin(1).IsOutput);
    editPin(u3, D, 0, [&](TDefault_Dlg& dialog) { row(dialog, off).Change(true); });
    EXPECT_EQ(u3.SubPort(D).Pin(0).Config[LJPin::Disabled], 1);

    // Set before the start: the start itself brings the CIO output high, while the DAC value goes
    // out with the first step.
    u3.SubPort(C).Pin(1).SetValue(5.0L);
    u3.SubPort(D).Pin(0).SetValue(2.0L);
    u3.SubPort(D).Pin(1).SetValue(1.5L);
    u3.SimStart();
    // Keeps the requests of the start out of the list, so only those of the step are compared.
    FakeVendor::Clear();
    u3.MachEsJetzt();
    const QStringList requests = callsOf(QStringLiteral("AddRequest"));
    // Entry 17, chosen in the dialog, arrives as 30 in x1.
    EXPECT_TRUE(requests.contains(req(15, 2, 0, 30)));
    EXPECT_FALSE(requests.contains(req(40, 17, 1.0)));  // already high at the start
    EXPECT_FALSE(requests.contains(req(20, 0, 2.0)));
    EXPECT_TRUE(requests.contains(req(20, 1, 1.5)));
    // The disabled DAC queues nothing, and its pin falls back to 0 although 2.0 was set.
    EXPECT_EQ(u3.SubPort(D).Pin(0).Value, 0.0L);
    u3.SubPort(C).Pin(1).SetValue(0.0L);
    FakeVendor::Clear();
    u3.MachEsJetzt();
    EXPECT_TRUE(callsOf(QStringLiteral("AddRequest")).contains(req(40, 17, 0.0)));
    // DAC 1 kept its 1.5 V, so the second step does not send it again.
    EXPECT_FALSE(callsOf(QStringLiteral("AddRequest")).contains(req(20, 1, 1.5)));
    u3.SimStop();
}

TEST_F(LabJackTest, TimersAndCountersOfTheUE9)
{
    folder.Install(fake, linuxName);
    TLabJack_UE9_Timer_Counter ue9;
    idle(ue9);
    ue9.TimerCount = 2;
    ue9.TimerMode[0] = 0;
    ue9.TimerMode[1] = 6;
    ue9.Counter0Enabled = true;
    TIOPort& timers = ue9.SubPort(0);
    ASSERT_EQ(timers.PinCount(), 16);
    // For channel 0 the port has the count at pin 0, the reset at pin 2, the timer reading at pin
    // 4 and the timer value at pin 10.
    EXPECT_EQ(timers.Pin(2).ShortName, QStringLiteral("|RST0"));
    EXPECT_EQ(timers.Pin(10).ShortName, QStringLiteral("T0V"));
    timers.Pin(10).SetValue(128.0L);
    // The reset pin has to be high first, because the reset further down is set off by its fall.
    timers.Pin(2).SetValue(5.0L);
    ue9.SimStart();
    // Lines 0, 1 timers, line 2 counter 0.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(ue9.SubPort(3).Pin(j).Config[LJPin::Reserved], j < 3 ? 1 : 0) << j;
    FakeVendor::Clear();
    // This is 2^32 - 1 in thousandths, the largest 32-bit reading; it must arrive unsigned and
    // without loss.
    FakeVendor::Answer(fake, QStringLiteral("GetResult.60.0"), 4294967295000LL);
    FakeVendor::Answer(fake, QStringLiteral("GetResult.50.0"), 17000);
    ue9.MachEsJetzt();
    QStringList timerRequests;
    for (const QString& call : callsOf(QStringLiteral("AddRequest")))
        for (int io : {50, 60, 2006, 2012})
            if (call.startsWith(QStringLiteral("AddRequest 7 %1 ").arg(io)))
                timerRequests << call;
    EXPECT_EQ(timerRequests, QStringList({req(50, 0), req(2006, 0, 128.0), req(60, 0), req(60, 1)}));
    EXPECT_EQ(timers.Pin(4).Value, 4294967295.0L);
    EXPECT_EQ(timers.Pin(0).Value, 17.0L);
    // Counter 1 is not enabled, so nothing is requested for it and its pin stays at 0.
    EXPECT_EQ(timers.Pin(1).Value, 0.0L);
    // The reset pin falls: one reset.
    timers.Pin(2).SetValue(0.0L);
    FakeVendor::Clear();
    ue9.MachEsJetzt();
    EXPECT_TRUE(callsOf(QStringLiteral("AddRequest")).contains(req(2012, 0, 1.0)));
    FakeVendor::Clear();
    ue9.MachEsJetzt();
    // The pin is still low, but with no new fall there is no second reset.
    EXPECT_FALSE(callsOf(QStringLiteral("AddRequest")).contains(req(2012, 0, 1.0)));
    // Digital outputs of ports E, C, M go out in every step.
    EXPECT_TRUE(callsOf(QStringLiteral("AddRequest")).contains(req(40, 8, 0.0)));
    ue9.SimStop();
}

TEST_F(LabJackTest, WithoutTheLibraryTheSettingsAndTheRunStartWarn)
{
    TLabJack_U3 u3;
    TLabJack_UE9 ue9;
    // Creating a device without the library is silent; the warnings come when it is used.
    EXPECT_TRUE(messages.entries().empty());
    for (TLabJack* device : std::initializer_list<TLabJack*>{&u3, &ue9}) {
        SCOPED_TRACE(qPrintable(device->Name));
        messages.clear();
        ScriptedPresenter presenter(nullptr);
        TDefault_Dlg dialog;
        device->Dialog = &dialog;
        device->getKonfigData();
        EXPECT_EQ(device->Configure(), int(mrCancel));
        // The dialog is a local of this loop pass, so the device must not keep a pointer to it.
        device->Dialog = nullptr;
        EXPECT_EQ(presenter.shown, 0);
        device->SubPort(2).Pin(0).SetValue(3.0L);
        device->SimStart();
        device->MachEsJetzt();
        device->SimStop();
        // One warning comes from Configure and one from the run start; the step and the stop add
        // none. The size is asserted before entry 0 is read.
        ASSERT_EQ(messages.entries().size(), 2u);
        EXPECT_EQ(messages.entries()[0].caption, device->Name);
        // A step without the library leaves the pin value as the user set it.
        EXPECT_EQ(device->SubPort(2).Pin(0).Value, 3.0L);
    }
    EXPECT_TRUE(FakeVendor::Calls().isEmpty());
}

// Records as they stand in stored projects: every pin setting reads into
// its named place and the record is written back byte for byte.
TEST_F(LabJackTest, StoredRecordsKeepThePinSettings)
{
    const QByteArray u3Record = readTestFile(testDataFile(QStringLiteral("hardware/labjack/u3.bin")));
    // An unreadable file would give no bytes, so the test ends here and does not go on to compare
    // an empty record.
    ASSERT_FALSE(u3Record.isEmpty());
    TLabJack_U3 u3;
    EXPECT_EQ(ReadRecord(u3, u3Record), 0);
    EXPECT_EQ(u3.Address, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(u3.PinOffset, 4);
    EXPECT_EQ(u3.ClockDivisor, 7);
    EXPECT_EQ(u3.TimerMode, std::vector<int>({0, 6}));
    EXPECT_TRUE(u3.Counter1Enabled);
    const TPin& analog = u3.SubPort(F).Pin(2);
    EXPECT_EQ(analog.Config[LJPin::Kind], LJPin::FlexibleLine);
    EXPECT_EQ(analog.Config[LJPin::Mode], LJPin::AnalogIn);
    EXPECT_EQ(analog.Config[LJPin::NegativeChannel], 17);
    EXPECT_EQ(analog.*LJPin::Digital, 0);
    EXPECT_EQ(u3.SubPort(F).Pin(6).Config[LJPin::Mode], LJPin::DigitalOut);
    // The offset is 4, so this is the first line given to a timer. The reservation is stored with
    // the pin and is there without a run start.
    EXPECT_EQ(u3.SubPort(F).Pin(4).Config[LJPin::Reserved], 1);
    EXPECT_EQ(u3.SubPort(E).Pin(5).Config[LJPin::Disabled], 1);
    EXPECT_EQ(u3.SubPort(C).Pin(1).Config[LJPin::Kind], LJPin::DigitalLine);
    EXPECT_TRUE(u3.SubPort(C).Pin(1).IsOutput);
    EXPECT_EQ(u3.SubPort(D).Pin(0).Config[LJPin::Kind], LJPin::DacLine);
    EXPECT_EQ(u3.SubPort(D).Pin(0).Config[LJPin::Mode], LJPin::DacOut);
    EXPECT_EQ(u3.SubPort(D).Pin(0).Config[LJPin::Disabled], 1);
    EXPECT_EQ(u3.SubPort(B).Pin(0).Config[LJPin::Mode], LJPin::BuzzerOut);
    EXPECT_EQ(u3.SubPort(T).Pin(0).Config[LJPin::Mode], LJPin::TimerCounterPin);
    // Writing the record again must lose nothing, including bytes that none of the checks above
    // looks at.
    EXPECT_EQ(RecordOf(u3), u3Record);

    const QByteArray ue9Record = readTestFile(testDataFile(QStringLiteral("hardware/labjack/ue9-timer-counter.bin")));
    ASSERT_FALSE(ue9Record.isEmpty());
    TLabJack_UE9_Timer_Counter ue9;
    EXPECT_EQ(ReadRecord(ue9, ue9Record), 0);
    EXPECT_EQ(ue9.Address, QStringLiteral("3"));
    EXPECT_EQ(ue9.TimerCount, 3);
    EXPECT_EQ(ue9.TimerMode[5], 7);
    EXPECT_TRUE(ue9.Counter0Enabled);
    // The timers and counters take port 0 in this device, so the analog inputs are port 1; in the
    // plain UE9 they are port 0.
    const TIOPort& ain = ue9.SubPort(1);
    EXPECT_EQ(ain.Pin(0).*LJPin::Bipolar, 1);
    EXPECT_EQ(ain.Pin(0).Min, -5.0L);
    EXPECT_EQ(ain.Pin(1).Config[LJPin::Range], 3);
    // Range index 3 halves 5 three times, which gives 0.625, the same pair as in the pin dialog.
    EXPECT_EQ(ain.Pin(1).Max, 0.625L);
    EXPECT_EQ(ain.Pin(2).Config[LJPin::Disabled], 1);
    EXPECT_EQ(ain.Pin(3).*LJPin::Digital, 0);
    EXPECT_EQ(ue9.SubPort(3).Pin(3).*LJPin::Digital, 1);
    EXPECT_TRUE(ue9.SubPort(3).Pin(3).IsOutput);
    EXPECT_EQ(ue9.SubPort(3).Pin(1).Config[LJPin::Reserved], 1);
    EXPECT_EQ(ue9.SubPort(6).Pin(1).Config[LJPin::Disabled], 1);
    EXPECT_EQ(RecordOf(ue9), ue9Record);
}
