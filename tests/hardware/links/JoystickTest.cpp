// The joystick on devices played through pipes: the device layer's records
// and choices, and the interface's axes, buttons and polling.

#include "hardware/framework/links/Joystick.h"
#include "hardware/framework/links/JoystickDevice.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "tests/hardware/support/JoystickPipe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks joystick input without real hardware, by letting pipes stand in for the devices. The
// device tests drive the reader and the list of choices directly; the interface tests go through a
// fixture that starts a TJoystick, moves a manual clock and compares input pins with what was
// played in. Records written to a pipe show up only after a poll, so a test queues its moves
// first, then polls or steps, then looks. Pipes and device indexes count from 0, while the
// joystick number in choices and BaseAddress counts from 1, with 0 for none.
TEST(JoystickDeviceTest, AxesMapLinearlyOntoTheRawRange)
{
    struct Case {
        int Value;
        int Raw;
    };
    // The 65534 steps from -32767 to 32767 are stretched over 65535 and rounded: 0 gives 32767 *
    // 65535 / 65534 = 32767.5, so 32768, while -1 gives 32766. Raw 32767 is therefore skipped in
    // the middle. -32768 lies one below the symmetric range and must land on 0 as well, not wrap
    // around.
    for (const Case c : {Case{-32768, 0}, {-32767, 0}, {0, 32768}, {-1, 32766}, {32767, 65535}, {16384, 49152}})
        EXPECT_EQ(JoystickRawAxis(c.Value), c.Raw) << c.Value;
}

TEST(JoystickDeviceTest, TheFirstStateComesFromTheInitialRecordsThenChangesFollow)
{
    PipeJoysticks pipes(2);
    ScopedJoysticks scoped(pipes);
    pipes.At(1).State.Axes = {100, -200, 300};
    pipes.At(1).State.Buttons = 0b0101;

    JoystickReader reader;
    ASSERT_TRUE(reader.Open(1));
    EXPECT_EQ(reader.State().Axes, (std::array<std::int16_t, 3>{100, -200, 300}));
    EXPECT_EQ(reader.State().Buttons, 0b0101u);

    // Buttons 0 and 2 are down at first (0b0101); letting go of 0 and pressing 3 leaves 2 and 3,
    // which is 0b1100. A single poll has to take in all the queued records, not just the first.
    pipes.Move(1, 1, -32767);
    pipes.Press(1, 0, false);
    pipes.Press(1, 3, true);
    pipes.Move(1, 7, 5);  // an axis beyond Z changes nothing
    EXPECT_EQ(reader.State().Axes[1], -200) << "records wait until the next poll";
    ASSERT_TRUE(reader.Poll());
    EXPECT_EQ(reader.State().Axes, (std::array<std::int16_t, 3>{100, -32767, 300}));
    EXPECT_EQ(reader.State().Buttons, 0b1100u);
    EXPECT_TRUE(reader.Poll()) << "nothing queued is no error";

    reader.Close();
    EXPECT_EQ(pipes.OpenCount(), 0);
}

TEST(JoystickDeviceTest, ChoicesListTheReadableJoysticksWithTheirNumbers)
{
    const auto saved = Language;
    Language = 1;
    PipeJoysticks pipes(3);
    ScopedJoysticks scoped(pipes);
    pipes.At(1).Broken = true;

    const std::vector<JoystickChoice> choices = JoystickChoices();
    // Restored ahead of the assertion below, since a failing ASSERT leaves the test at once and
    // would carry the changed language into later tests.
    Language = saved;
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].Text, QStringLiteral("None"));
    EXPECT_EQ(choices[0].Number, 0);
    EXPECT_EQ(choices[1].Text, QStringLiteral("Joystick #1"));
    EXPECT_EQ(choices[1].Number, 1);
    EXPECT_EQ(choices[2].Text, QStringLiteral("Joystick #3"));
    EXPECT_EQ(choices[2].Number, 3);
    // These are indexes from 0, so 0 and 2 belong to the choices numbered 1 and 3. The broken
    // device in between leaves a gap; the ones after it are not renumbered.
    EXPECT_EQ(ReadableJoysticks(), (std::vector<int>{0, 2}));
    EXPECT_EQ(pipes.OpenCount(), 0) << "the look closes what it opened";
}

TEST(JoystickDeviceTest, TheSystemLayerFindsNoJoystickWhereThereIsNone)
{
    // The build machines have no input devices: only "Kein", and opening a
    // missing device reports it.
    JoystickDevices system;
    // On a machine with a joystick attached these two checks do not apply; the path below is only
    // put together from the index and holds anywhere.
    if (system.Count() == 0) {
        EXPECT_EQ(system.Open(0), -ENOENT);
        EXPECT_EQ(JoystickChoices().size(), 1u);
    }
    EXPECT_EQ(system.DevicePath(2), QStringLiteral("/dev/input/js2"));
}

// ------------------------------------------------------------ the interface

// Inputs of the interface: X, Y, Z, then B0..B3.
enum { kX, kY, kZ, kB0 };

// Order of the members matters: pipes come before the scope that installs them, and the clock
// before its scope, because members are built in that order and destroyed in reverse. The stick is
// last, so it goes first, while devices and clock still exist.
class JoystickRun : public ::testing::Test {
protected:
    JoystickRun() : pipes(2), joysticks(pipes), scopedClock(clock) {}
    ~JoystickRun() override
    {
        // A test may end in mid-run, also through a failed ASSERT; stopping here closes the
        // descriptors while the pipes are still alive.
        if (stick.Active)
            stick.SimStop();
    }
    // Takes the number counted from 1, so start(2) plays pipes.At(1). The number has to be in
    // place before SimStart, which opens the device.
    void start(int number)
    {
        stick.BaseAddress = std::uint16_t(number);
        stick.UpdateSubPorts();
        stick.SimStart();
    }
    // One step after ms milliseconds.
    void step(int ms = kJoystickPollMs)
    {
        // Time moves before the call, so that with the default step the poll interval has passed
        // and every step reads the device.
        clock.advanceMilliseconds(ms);
        stick.MachEsJetzt();
    }
    double in(int j) const { return double(stick.GetInputValue(j)); }

    PipeJoysticks pipes;
    ScopedJoysticks joysticks;
    ManualClock clock;
    ScopedClock scopedClock;
    TJoystick stick;
};

TEST_F(JoystickRun, ThePinsAndTheirRanges)
{
    ASSERT_EQ(stick.GetInputCount(), 7);
    EXPECT_EQ(stick.OutputCount, 0);
    const char* names[] = {"X", "Y", "Z", "B0", "B1", "B2", "B3"};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(stick.GetInputPinName(j), QString::fromLatin1(names[j]));
        const TPin& pin = stick.Pin(j);
        EXPECT_EQ(double(pin.Min), j < 3 ? -100.0 : 0.0) << j;
        EXPECT_EQ(double(pin.Max), j < 3 ? 100.0 : 5.0) << j;
        EXPECT_EQ(pin.Scalable, j < 3) << j;
        if (j < 3) {
            EXPECT_EQ(pin.RawMax, 65535) << j;
        }
    }
}

// The tolerance of 0.01 is needed because no raw value is the exact middle of 0..65535: raw 32768
// gives 32768 * 200 / 65535 - 100, about 0.0015, and raw 32766 about -0.0046. Only Y is turned
// round, so 16384 gives 50 on X but -50 on Y.
TEST_F(JoystickRun, AxesGiveValuesWithYPositiveWhenPushedAway)
{
    struct Case {
        std::int16_t X, Y, Z;
        double ExpectX, ExpectY, ExpectZ;
    };
    const Case cases[] = {
        {0, -32767, 0, 0.0, 100.0, 0.0},        // fully forward
        {0, 32767, 0, 0.0, -100.0, 0.0},        // fully back
        {-32767, 0, 32767, -100.0, 0.0, 100.0},  // left, middle, Z at its top
        {-1, -1, -1, 0.0, 0.0, 0.0},            // the middle, raw 32766
        {16384, 16384, -16384, 50.0, -50.0, -50.0},
    };
    start(2);
    for (const Case& c : cases) {
        pipes.Move(1, 0, c.X);
        pipes.Move(1, 1, c.Y);
        pipes.Move(1, 2, c.Z);
        step();
        EXPECT_NEAR(in(kX), c.ExpectX, 0.01) << c.X;
        EXPECT_NEAR(in(kY), c.ExpectY, 0.01) << c.Y;
        EXPECT_NEAR(in(kZ), c.ExpectZ, 0.01) << c.Z;
    }
}

TEST_F(JoystickRun, TheFirstStateAndTheButtons)
{
    pipes.At(0).State.Axes = {0, -32767, 0};
    pipes.At(0).State.Buttons = 0b0010;
    start(1);
    step();
    EXPECT_NEAR(in(kY), 100.0, 1e-9) << "the initial records give the first state";
    EXPECT_EQ(in(kB0 + 1), 5.0);
    pipes.Press(0, 1, false);
    pipes.Press(0, 3, true);
    pipes.Press(0, 4, true);  // a fifth button has no pin
    step();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(in(kB0 + k), k == 3 ? 5.0 : 0.0) << k;
}

TEST_F(JoystickRun, AFastRunReadsTheDeviceAtMostEvery25ms)
{
    start(1);
    step();
    int changes = 0;
    std::uint32_t lastRead = clock.tickCount();
    double seen = in(kX);
    for (int i = 1; i <= 200; ++i) {
        pipes.Move(0, 0, std::int16_t(i * 100));  // moves in every step
        const int before = pipes.Reads;
        step(3);
        if (pipes.Reads != before) {
            EXPECT_GE(clock.tickCount() - lastRead, kJoystickPollMs) << i;
            lastRead = clock.tickCount();
        }
        if (in(kX) != seen) {
            ++changes;
            seen = in(kX);
            EXPECT_NEAR(in(kX), JoystickRawAxis(i * 100) * 200.0 / 65535 - 100, 1e-9) << "the newest position";
        }
    }
    // Steps of 3 ms first reach the 25 ms limit at 27 ms. The 200 steps last 600 ms, and 600 / 27
    // leaves 22 whole intervals.
    EXPECT_EQ(changes, 600 / 27) << "one read each ninth step of 3 ms";
}

TEST_F(JoystickRun, WithoutADeviceTheOutputsStayAtZero)
{
    struct Case {
        const char* What;
        int Number;
        bool Broken;
    };
    const Case cases[] = {{"number 0", 0, false}, {"beyond the system's joysticks", 3, false},
                          {"unreadable", 1, true}};
    for (const Case& c : cases) {
        TJoystick other;
        pipes.At(0).Broken = c.Broken;
        // Everything on the first device is at its limit, so a pin fed from it by mistake could
        // not pass for 0.
        pipes.At(0).State.Axes = {32767, 32767, 32767};
        pipes.At(0).State.Buttons = 0xF;
        other.BaseAddress = std::uint16_t(c.Number);
        other.UpdateSubPorts();
        other.SimStart();
        for (int i = 0; i < 5; ++i) {
            pipes.Move(0, 0, -32767);
            clock.advanceMilliseconds(30);
            other.MachEsJetzt();
        }
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(double(other.GetInputValue(j)), 0.0) << c.What << " pin " << j;
        other.SimStop();
        EXPECT_EQ(pipes.OpenCount(), 0) << c.What;
    }
}

TEST_F(JoystickRun, TheRunClosesTheDeviceAndTheNextRunSeesItAnew)
{
    start(1);
    EXPECT_EQ(pipes.OpenCount(), 2) << "each port reads its own descriptor";
    stick.SimStop();
    EXPECT_EQ(pipes.OpenCount(), 0);
    // Moved while nothing is open; the next run learns of it through the initial records of its
    // fresh descriptor.
    pipes.Move(0, 0, 32767);
    start(1);
    step();
    EXPECT_NEAR(in(kX), 100.0, 1e-9);
}

TEST_F(JoystickRun, TheSettingsRowAndTheConnectionFile)
{
    const auto saved = Language;
    Language = 0;
    pipes.At(0).Broken = true;
    stick.BaseAddress = 2;
    TDefault_Dlg dialog;
    stick.Dialog = &dialog;
    stick.getKonfigData();
    TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Joystick"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Kind, PropKind::Combo);
    EXPECT_EQ(row->Width, 130);
    EXPECT_EQ(row->Items, (QStringList{QStringLiteral("Kein"), QStringLiteral("Joystick #2")}));
    // Pending is the row in the list, not the joystick number: with the first joystick unreadable,
    // number 2 stands in row 1.
    EXPECT_EQ(row->Pending.toInt(), 1);
    row->Change(0);
    dialog.Finish(mrOk);
    stick.setKonfigData();
    EXPECT_EQ(stick.BaseAddress, 0);
    EXPECT_EQ(stick.Axes->BaseAddress, 0);

    // The list is made once per interface: a joystick mended since does
    // not show.
    pipes.At(0).Broken = false;
    stick.getKonfigData();
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Joystick"))->Items.size(), 2);
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Joystick"))->Pending.toInt(), 0);
    dialog.Finish(mrCancel);
    stick.RestoreConfig();
    // The dialog is local and ends before the fixture's stick, which must not keep a pointer to
    // it.
    stick.Dialog = nullptr;
    Language = saved;

    IniFile ini;
    stick.BaseAddress = 2;
    stick.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Joystick#")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), stick.Name);
    TJoystick loaded;
    loaded.LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(loaded.BaseAddress, 2);
    EXPECT_EQ(loaded.Buttons->BaseAddress, 2);
    // A section that is not there resets the number to 0; the 2 loaded just before does not
    // survive.
    loaded.LoadFromIni(ini, QStringLiteral("missing"));
    EXPECT_EQ(loaded.BaseAddress, 0);
}

}  // namespace
