// The clock components with their elements: the stopwatch over the
// performance counter, the alarm clock and the timers over the wall clock,
// all driven by a ManualClock.

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/clocks/FP_StopUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/components/BT_Uhren.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// This is the default start of a Rig. With day 1 a Monday, day 2 is a Tuesday and day 8 the next
// Monday, and the weekday cases below count on that.
const QDateTime kMonday(QDate(2024, 1, 1), QTime(0, 0));  // 1 January 2024 is a Monday

// A component bound to its element, on a bench, with a manual clock.
template <class Component, class Element>
struct Rig {
    // The constructor binds the pair and already starts the bench, so a test that sets an alarm or
    // a schedule afterwards may call Start() again to begin a run with it.
    explicit Rig(QDateTime start = kMonday, std::int64_t frequency = ManualClock::kFrequency)
        : clock(start, frequency), scoped(clock)
    {
        c.SetFPElement(&e);
        c.SetUpElement(e);
        bench.Start();
    }
    // The body runs before any member is destroyed, so the component lets go of the element while
    // both still exist.
    ~Rig() { c.SetFPElement(nullptr); }
    // A falling edge on input i (high for a step, then low).
    void fall(int i)
    {
        // The high step is needed first: after an earlier fall the input is still low, and without
        // a rise the next low would be no edge. The input is left low.
        bench.SetInputBool(i, true);
        bench.Step();
        bench.SetInputBool(i, false);
        bench.Step();
    }
    // The clock set to `when`, then 20 ticks: one check.
    void checkAt(const QDateTime& when)
    {
        // The distance is taken from the clock's present time, so callers give moments in
        // ascending order. The advance moves the counter read by the stopwatch as well as the wall
        // clock.
        clock.advanceMilliseconds(clock.now().msecsTo(when));
        bench.Tick(20);
    }

    // The order of these members matters. The manual clock is in place before the element and the
    // component are built, and the bench comes last because it refers to the component.
    // Destruction runs the other way, so the clock outlasts everything that may read it.
    ManualClock clock;
    ScopedClock scoped;
    Element e;
    Component c;
    ComponentBench bench{c};
};

using Stopwatch = Rig<TBTStopUhr, TStopUhr>;
using Alarm = Rig<TBTSchaltUhr, TSchaltUhr>;

// ---------------------------------------------------------------- stopwatch

TEST(Stopwatch, AddsUpTheRunsBetweenStartAndStop)
{
    Stopwatch s;
    // Input 0 starts, input 1 stops and input 2 resets, each on its falling edge.
    s.fall(0);
    s.clock.advanceMilliseconds(1500);
    s.fall(1);
    s.clock.advanceMilliseconds(700);  // stopped: not counted
    s.fall(0);
    s.clock.advanceMilliseconds(2000);
    s.fall(1);
    // 1500 ms + 2000 ms = 3500 ms. The text gives hours, minutes, seconds and milliseconds, while
    // output 0 gives the same time in seconds, 3.5.
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:03:500"));
    EXPECT_EQ(s.bench.Output(0), 3.5L);
    EXPECT_EQ(s.bench.OutputText(1), QStringLiteral("00:00:03:500"));
}

TEST(Stopwatch, ShowsTenthsWhileRunningAndMillisecondsWhenStopped)
{
    Stopwatch s;
    s.fall(0);
    s.clock.advanceMilliseconds(1234);
    s.bench.Step();
    // During the run the last two digits are held at zero, so 1234 ms reads as 01:200. Only the
    // text is coarser; the output still carries 1.234.
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:01:200"));
    // 1.234 has no exact binary form and the output is narrowed to double here, hence the
    // tolerance.
    EXPECT_NEAR(double(s.bench.Output(0)), 1.234, 1e-9);
    s.fall(1);
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:01:234"));
    EXPECT_EQ(s.bench.OutputText(1), QStringLiteral("00:00:01:234"));
}

TEST(Stopwatch, StartWhileRunningAndStopWhileStoppedChangeNothing)
{
    Stopwatch s;
    s.c.Start();
    s.clock.advanceMilliseconds(1000);
    // If a second start began a new run, the first 1000 ms would be lost and the text below would
    // read one second instead of two.
    s.c.Start();
    s.clock.advanceMilliseconds(1000);
    s.c.Stop();
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:02:000"));
    s.clock.advanceMilliseconds(1000);
    // A stop that added the time since the last start again would give three seconds here.
    s.c.Stop();
    s.bench.Step();
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:02:000"));
    EXPECT_EQ(s.bench.Output(0), 2.0L);
}

TEST(Stopwatch, RunAndStopInOneStepEndStoppedAndOpenInputsDoNothing)
{
    Stopwatch s;
    s.bench.Step(3);  // open inputs read high: no edge
    EXPECT_FALSE(s.e.Running());
    // Both inputs rise in one step and fall in the next, so start and stop arrive together. The
    // stop has to win; otherwise the watch would be left running.
    s.bench.SetInputBool(0, true);
    s.bench.SetInputBool(1, true);
    s.bench.Step();
    s.bench.SetInputBool(0, false);
    s.bench.SetInputBool(1, false);
    s.bench.Step();
    EXPECT_FALSE(s.e.Running());
}

TEST(Stopwatch, ResetReturnsToZeroStopped)
{
    Stopwatch s;
    s.fall(0);
    s.clock.advanceMilliseconds(800);
    // The reset also ends the run. If it only cleared the 800 ms, the watch would go on counting
    // from zero.
    s.fall(2);
    EXPECT_FALSE(s.e.Running());
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:00:000"));
    EXPECT_EQ(s.bench.Output(0), 0.0L);
}

TEST(Stopwatch, StopsItselfAtNinetyNineHours)
{
    Stopwatch s;
    s.c.Start();
    // 99 h are 356,400,000 ms. One millisecond less must still run; the 7 ms added below lead to
    // 356,400,006 ms.
    s.clock.advanceMilliseconds(99LL * 3600000 - 1);
    s.bench.Step();
    EXPECT_TRUE(s.e.Running());
    s.clock.advanceMilliseconds(7);
    s.bench.Step();
    EXPECT_FALSE(s.e.Running());
    // The limit is noticed in a step, and the time reached by then is kept rather than cut back to
    // 99 hours, so the 6 ms beyond it stay in the text and the output.
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("99:00:00:006"));
    EXPECT_EQ(s.bench.Output(0), 356400.006L);
}

TEST(Stopwatch, MenuAndHotkeysAskTheComponent)
{
    Stopwatch s;
    const QList<QAction*> actions = s.e.ContextMenu()->actions();
    // An assertion that ends the test, because the lines below index into the list. Entry 0 starts
    // and entry 1 stops, and both take effect without a bench step.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[0]->trigger();
    EXPECT_TRUE(s.e.Running());
    s.clock.advanceMilliseconds(300);
    actions[1]->trigger();
    EXPECT_FALSE(s.e.Running());
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:00:300"));

    s.e.Hotkeys[0]->Key = 'R';
    // Action is an index into HotkeyActions, whose entry 0 is the blank choice: 1 is run, 2 is
    // stop and 3 is reset.
    s.e.Hotkeys[0]->Action = 3;  // "= RST"
    s.e.HandleKeyDown('R', 0);
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("00:00:00:000"));
    EXPECT_EQ(s.e.HotkeyActions, (QStringList{" ---", "= RUN", "= STP", "= RST"}));
    EXPECT_EQ(s.e.Hotkeys.size(), 10u);
}

TEST(Stopwatch, EventsOutliveNoComponent)
{
    // A Rig would keep component and element alive together. Here they are built by hand so that
    // the component can go first, without being unbound from the element beforehand.
    ManualClock clock;
    ScopedClock scoped(clock);
    TStopUhr e;
    {
        TBTStopUhr c;
        c.SetFPElement(&e);
        c.SetUpElement(e);
    }
    e.ContextMenu()->actions()[0]->trigger();  // the component is gone: nothing happens
    EXPECT_FALSE(e.Running());
}

TEST(Stopwatch, StateKeepsMillisecondsAcrossCounterFrequencies)
{
    // The state is carried over in this file object, because the first rig ends with its block,
    // before the second one puts its own clock in place.
    IniFile ini;
    {
        Stopwatch s;
        s.fall(0);
        s.clock.advanceMilliseconds(3500);
        s.bench.Step();
        s.bench.SaveState();
        ini.loadBytes(s.bench.Ini().toBytes());
    }
    // The time is stored twice: as milliseconds, and as counter units split into a low and a high
    // word. At 1 MHz, 3.5 s are 3,500,000 units, which fit the low word. The default of -1 for
    // TimeH shows that the zero was really written.
    EXPECT_EQ(ini.readString("MAIN.Stp0", "TimeMs"), QStringLiteral("3500"));
    EXPECT_EQ(ini.readInteger("MAIN.Stp0", "TimeL", 0), 3500000);
    EXPECT_EQ(ini.readInteger("MAIN.Stp0", "TimeH", -1), 0);
    EXPECT_TRUE(ini.readBool("MAIN.Stp0", "Running", false));

    // Read on a machine whose counter runs at 3 MHz.
    Stopwatch other(kMonday, 3'000'000);
    other.bench.Ini().loadBytes(ini.toBytes());
    other.bench.LoadState();
    EXPECT_TRUE(other.e.Running());
    // The milliseconds take precedence over the units: 3,500,000 units at 3 MHz would give only
    // 1.166 s. The watch is loaded as running, but the clock has not moved since, so the output is
    // exactly the stored time.
    EXPECT_EQ(other.bench.Output(0), 3.5L);
    other.c.Stop();
    EXPECT_EQ(other.e.TimeText(), QStringLiteral("00:00:03:500"));

    // A file without the millisecond key, or with one a NUL byte spoils,
    // still reads the counter units.
    QByteArray spoiled = ini.toBytes();
    // The length is given because the constructor would otherwise end at the first NUL. Both
    // strings are 11 bytes long, so the rest of the file keeps its place.
    spoiled.replace("TimeMs=3500", QByteArray("TimeMs=35\0\0", 11));
    // The empty array stands for the second case, in which the key is deleted from the file loaded
    // in the first.
    for (const QByteArray& file : {spoiled, QByteArray()}) {
        if (file.isEmpty())
            other.bench.Ini().deleteKey("MAIN.Stp0", "TimeMs");
        else
            other.bench.Ini().loadBytes(file);
        // A running watch would show tenths only; loaded as stopped, it shows the milliseconds
        // that the check needs.
        other.bench.Ini().writeBool("MAIN.Stp0", "Running", false);
        other.bench.LoadState();
        // 3,500,000 units / 3,000,000 per second = 1.1666... s, and the text cuts this to 166 ms
        // instead of rounding it to 167.
        EXPECT_EQ(other.e.TimeText(), QStringLiteral("00:00:01:166")) << file.isEmpty();
    }
}

TEST(Stopwatch, HighWordAndNegativeLowWordOfTheCounterUnits)
{
    Stopwatch s;
    // 2^32 + 0xF0000000 units at 1 MHz: 8321.499136 s.
    s.bench.Ini().writeInteger("MAIN.Stp0", "TimeH", 1);
    // The low word is stored as a signed number, here -268435456, and must be read back as
    // unsigned. Added with its sign it would give 4,026,531,840 units, or 01:07:06:531. With no
    // TimeMs in the file the units decide.
    s.bench.Ini().writeInteger("MAIN.Stp0", "TimeL", std::int32_t(0xF0000000u));
    s.bench.LoadState();
    EXPECT_EQ(s.e.TimeText(), QStringLiteral("02:18:41:499"));
    s.bench.SaveState();
    // Saving has to split the sum into the same two words, the low one negative again.
    EXPECT_EQ(s.bench.Ini().readInteger("MAIN.Stp0", "TimeL", 0), std::int32_t(0xF0000000u));
    EXPECT_EQ(s.bench.Ini().readInteger("MAIN.Stp0", "TimeH", 0), 1);
}

// ---------------------------------------------------------------- alarm

QDateTime at(int day, int h, int m, int s)
{
    // The month is fixed, so the day number alone settles the weekday relative to kMonday.
    return QDateTime(QDate(2024, 1, day), QTime(h, m, s));
}

TEST(AlarmClock, FiresOncePassedAndStaysSet)
{
    struct Check {
        QDateTime when;
        bool high;
    };
    // Weekdays count from 1 for Sunday, so 2 is Monday, and 0 means every day. The checks of a
    // case run in order on one rig: each begins with the output the one before left, and once the
    // alarm has fired the later checks expect it to stay high. In "just before midnight" no check
    // falls on the alarm second itself, so the alarm has to be found as passed between 23:59:58
    // and 00:00:00 of the next day.
    struct Case {
        const char* what;
        int weekday;
        QTime alarm;
        QDateTime start;
        std::vector<Check> checks;
    } cases[] = {
        {"daily, started before",
         0,
         QTime(8, 0),
         at(1, 7, 59, 50),
         {{at(1, 7, 59, 59), false}, {at(1, 8, 0, 0), true}, {at(1, 8, 0, 1), true}, {at(1, 9, 0, 0), true}}},
        {"daily, started after",
         0,
         QTime(8, 0),
         at(1, 8, 0, 30),
         {{at(1, 8, 0, 31), false}, {at(2, 7, 59, 59), false}, {at(2, 8, 0, 0), true}}},
        {"just before midnight", 0, QTime(23, 59, 59), at(1, 23, 59, 57),
         {{at(1, 23, 59, 58), false}, {at(2, 0, 0, 0), true}}},
        {"at midnight", 0, QTime(0, 0), at(1, 23, 59, 58), {{at(1, 23, 59, 59), false}, {at(2, 0, 0, 0), true}}},
        {"Monday alarm from Tuesday",
         2,
         QTime(8, 0),
         at(2, 7, 0, 0),
         {{at(2, 7, 0, 1), false},
          {at(2, 8, 0, 0), false},
          {at(7, 23, 59, 59), false},
          {at(8, 0, 0, 0), false},
          {at(8, 7, 59, 59), false},
          {at(8, 8, 0, 0), true}}},
        {"Monday alarm on Monday", 2, QTime(8, 0), at(1, 7, 59, 58), {{at(1, 7, 59, 59), false}, {at(1, 8, 0, 1), true}}},
    };
    for (const Case& c : cases) {
        Alarm a(c.start);
        a.e.AlarmDay = c.weekday;
        // The element takes the alarm as seconds since midnight: 08:00 is 28,800.
        a.e.SetAlarmSecond(c.alarm.msecsSinceStartOfDay() / 1000);
        // The constructor started the bench before the alarm was set; this start begins the run
        // with the case's own alarm and start time.
        a.bench.Start();
        for (const Check& check : c.checks) {
            a.checkAt(check.when);
            EXPECT_EQ(a.bench.OutputHigh(0), check.high) << c.what << " at " << check.when.toString().toStdString();
        }
    }
}

TEST(AlarmClock, ResetWithinTheAlarmSecondDoesNotFireAgain)
{
    Alarm a(at(1, 7, 59, 59));
    a.e.SetAlarmSecond(8 * 3600);
    a.checkAt(at(1, 8, 0, 0));
    ASSERT_TRUE(a.bench.OutputHigh(0));
    // The reset comes at 08:00:00.400. The next check covers the rest of that second and must not
    // count 08:00:00 as newly passed.
    a.clock.advanceMilliseconds(400);
    a.fall(0);
    EXPECT_FALSE(a.bench.OutputHigh(0));
    a.checkAt(at(1, 8, 0, 1));
    EXPECT_FALSE(a.bench.OutputHigh(0));
}

TEST(AlarmClock, ResetHotkeyClearsAndTriggeredSurvivesARestart)
{
    Alarm a(at(1, 7, 59, 59));
    a.e.SetAlarmSecond(8 * 3600);
    a.checkAt(at(1, 8, 0, 0));
    ASSERT_TRUE(a.bench.OutputHigh(0));
    a.bench.SaveState();
    EXPECT_TRUE(a.bench.Ini().readBool("MAIN.Ti0", "Triggered", false));
    a.bench.Stop();
    a.bench.Start();
    // A restart alone clears the output; it is LoadState that brings the triggered alarm back from
    // the file.
    EXPECT_FALSE(a.bench.OutputHigh(0));
    a.bench.LoadState();
    EXPECT_TRUE(a.bench.OutputHigh(0));
    EXPECT_TRUE(a.c.Triggered());

    a.e.Hotkeys[4]->Key = 'X';
    // This element's list has the reset at index 1, whereas the stopwatch has it at 3. The key
    // takes effect at once, with no step or tick in between.
    a.e.Hotkeys[4]->Action = 1;  // "= RST"
    a.e.HandleKeyDown('X', 0);
    EXPECT_FALSE(a.bench.OutputHigh(0));
    EXPECT_FALSE(a.c.Triggered());
}

TEST(AlarmClock, HintEndsInTheAlarm)
{
    // The hint uses the weekday text of the current language, so the language is fixed before
    // "Mo." is expected.
    ScopedLanguage german(0);
    Alarm a;
    a.e.SetAlarmSecond(8 * 3600);
    // A daily alarm shows the time alone after the last line break; a weekday is put in front only
    // when one is set.
    EXPECT_TRUE(a.c.GetHint().endsWith(QStringLiteral("\r08:00:00")));
    a.e.AlarmDay = 2;
    EXPECT_TRUE(a.c.GetHint().endsWith(QStringLiteral("\rMo. 08:00:00"))) << a.c.GetHint().toStdString();
}

TEST(AlarmClock, WeekdayTextsByLanguage)
{
    struct Case {
        int language, weekday;
        const char* text;
    } cases[] = {{0, 1, "So"}, {0, 5, "Do"}, {1, 5, "Th"}, {2, 5, "Ju"}, {2, 2, "Lu"}, {0, 0, ""}, {0, 8, ""}};
    for (const Case& c : cases) {
        ScopedLanguage language(std::uint8_t(c.language));
        EXPECT_EQ(uhren::AlarmWeekdayText(c.weekday), QString::fromUtf8(c.text)) << c.language << c.weekday;
    }
}

// ---------------------------------------------------------------- timers

TEST(Timers, TheComponentPutsOutTheStateOnceASecond)
{
    Rig<TBTWochenSchaltuhr, TWochenSchaltuhr> t(at(1, 16, 59, 58));
    // The fields are hour, minute, second, weekday and the state to switch to; the day timers
    // below leave the weekday at 0.
    TSchaltZeit on{8, 0, 0, 2, true};
    TSchaltZeit off{17, 0, 0, 2, false};
    t.e.Schedule.Times = {on, off};
    t.bench.Start();
    // At the start the state comes from the entry passed last: 08:00 lies behind and 17:00 ahead,
    // so the output is high before any tick.
    EXPECT_TRUE(t.bench.OutputHigh(0));
    t.checkAt(at(1, 17, 0, 0));
    // At 17:00:00 sharp the output still holds. The off entry shows at the check one second later.
    EXPECT_TRUE(t.bench.OutputHigh(0));
    t.clock.advanceMilliseconds(1000);
    t.bench.Tick(19);
    EXPECT_TRUE(t.bench.OutputHigh(0));  // not before the 20th tick
    t.bench.Tick(1);
    EXPECT_FALSE(t.bench.OutputHigh(0));
}

TEST(Timers, AClockSetBackAnHourResynchronises)
{
    Rig<TBTTagesSchaltuhr, TTagesSchaltuhr> t(at(1, 9, 30, 0));
    TSchaltZeit on{8, 0, 0, 0, true};
    TSchaltZeit off{9, 0, 0, 0, false};
    t.e.Schedule.Times = {on, off};
    t.bench.Start();
    EXPECT_FALSE(t.bench.OutputHigh(0));
    // Only the wall clock jumps. 08:30 lies between the two entries, so the state must be worked
    // out again from the schedule; a timer that merely waited for the next entry would stay off
    // until the following morning.
    t.clock.shiftWallClock(-3600 * 1000);  // 08:30
    t.bench.Tick(20);
    EXPECT_TRUE(t.bench.OutputHigh(0));
    t.checkAt(at(1, 9, 0, 1));
    EXPECT_FALSE(t.bench.OutputHigh(0));
}

TEST(Timers, ADayTimerWithOnlyAnOnEntryIsOn)
{
    Rig<TBTTagesSchaltuhr, TTagesSchaltuhr> t(at(1, 10, 0, 0));
    t.e.Schedule.Times = {TSchaltZeit{22, 0, 0, 0, true}};
    t.bench.Start();
    // At 10:00 the last entry passed is the one of 22:00 the day before. As no entry switches off,
    // the output stays high over the next evening and past midnight as well.
    EXPECT_TRUE(t.bench.OutputHigh(0));
    t.checkAt(at(1, 22, 0, 1));
    t.checkAt(at(2, 10, 0, 0));
    EXPECT_TRUE(t.bench.OutputHigh(0));
}

TEST(Clocks, TypeNamesPrefixesAndPins)
{
    // GetTypeName() depends on the language, so English is set before the names are compared.
    ScopedLanguage english(1);
    TBTStopUhr stop;
    TBTSchaltUhr alarm;
    TBTWochenSchaltuhr week;
    TBTTagesSchaltuhr day;
    // The table points at the four components above, which therefore have to outlive it. The two
    // timers have no inputs at all: their output follows from the schedule and the clock.
    struct Case {
        TIOBauteil* c;
        const char *name, *prefix, *element;
        QStringList inputs, outputs;
        int help;
    } cases[] = {
        {&stop, "Stop watch", "Stp", "TStopUhr", {"|RUN", "|STP", "|RST"}, {"T", "$T"}, 18200},
        {&alarm, "Alarm clock", "Ti", "TSchaltUhr", {"|RST"}, {"Q"}, 18205},
        {&week, "Week timer", "WTi", "TWochenSchaltuhr", {}, {"Q"}, 18215},
        {&day, "Day timer", "DTi", "TTagesSchaltuhr", {}, {"Q"}, 18210},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.c->GetTypeName(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.c->TypePrefix(), QString::fromUtf8(c.prefix));
        EXPECT_EQ(c.c->FPElementClass(), QString::fromUtf8(c.element));
        EXPECT_EQ(c.c->HelpContext, c.help);
        QStringList inputs, outputs;
        for (const TBauteilPin& p : c.c->Inputs())
            inputs << p.Name();
        for (const TBauteilPin& p : c.c->Outputs())
            outputs << p.Name();
        EXPECT_EQ(inputs, c.inputs) << c.name;
        EXPECT_EQ(outputs, c.outputs) << c.name;
    }
    // The alarm and the timers make their checks on clock ticks, while the stopwatch brings its
    // time up to date in the steps.
    EXPECT_TRUE(alarm.WantsClockTick && week.WantsClockTick && day.WantsClockTick);
    EXPECT_FALSE(stop.WantsClockTick);
}

} // namespace
