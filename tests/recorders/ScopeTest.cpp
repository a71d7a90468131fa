// The oscilloscope: its window's scales, the component's triggering and
// sample timing on a manual clock, the element's hotkeys, dialogs, state
// keys and streams, and the window's docking.

#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Scope.h"
#include "recorders/Oscillograph.h"
#include "recorders/components/BT_Scope.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A component bound to its element as the binder binds it, on a manual
// clock, with trigger, time base and inputs chosen by each test.
class Scope : public ::testing::Test {
protected:
    // The element is bound first, then set up: SetUpElement hands the component's settings to the
    // element's window, so it needs a component that already knows its element.
    Scope()
    {
        scope.SetFPElement(&element);
        scope.SetUpElement(element);
    }
    // Dereferenced without a check, so the element must own its window from construction on. The
    // tests use the window before the first step.
    TOscillograph& window() { return *element.Window(); }
    // One step after the clock moved on by `micros`.
    void step(std::int64_t micros = 0)
    {
        // The clock moves before the step, so the step already sees the new time. With the default
        // of 0 the component runs again at an unchanged time, which the late-clock test relies on.
        clock.advanceMicroseconds(micros);
        bench.Step();
    }
    // Steps, the clock moving by one sample period of the fastest time base
    // (100 us) before each; the number of sweeps started.
    int sweepsIn(int steps)
    {
        int starts = 0;
        for (int i = 0; i < steps; ++i) {
            // A start is counted only when capture was off before the step and on after it. A
            // sweep already running at the call adds nothing, and one that ended and restarted
            // within a single step would go uncounted.
            const bool before = window().Aufnahme();
            step(100);
            starts += !before && window().Aufnahme();
        }
        return starts;
    }
    // Selects source, slope and time base together, so a test that names only the source gets a
    // rising edge at the fastest time base. The tests use index 0 for free running, 1 for the
    // manual button and 2 for triggering on input 0.
    void trigger(int index, bool positive = true, int timeBase = 0)
    {
        window().SetTriggerIndex(index);
        window().SetTriggerPositiv(positive);
        window().CB_TimeBase->setCurrentIndex(timeBase);
    }

    // Declaration order matters here. The manual clock is installed before the component is
    // constructed, and since members are destroyed in reverse, the component and its bench are
    // gone before the clock is taken out again.
    ManualClock clock;
    ScopedClock installed{clock};
    TBT_Scope scope;
    TFP_Scope element;
    ComponentBench bench{scope};
};

TEST(ScopeScales, RangesAndTimeBases)
{
    // The ranges follow a 1-2-5 series with three steps to a decade. Index 21 is seven decades
    // above 1 µV, which is 10 V, and index 33 is eleven decades above, which is 100 kV. Index -1,
    // no selection, falls back to 5 V, a value that differs from the range of the first entry.
    const struct {
        int index;
        double volts;
    } ranges[] = {{-1, 5}, {0, 1e-6}, {1, 2e-6}, {2, 5e-6}, {3, 1e-5}, {21, 10}, {22, 20}, {33, 1e5}};
    for (const auto& r : ranges)
        EXPECT_DOUBLE_EQ(TOscillograph::RangeFromIndex(r.index), r.volts) << r.index;
    // A factor multiplies the 100 us sample period of the fastest time base. Factor 20 takes a
    // sample every 2 ms, and factor 10000, the last, one every second.
    const int factors[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(TOscillograph::TimeBaseFactorFor(i), factors[i]) << i;
    // An index past either end of the list gives factor 1, the fastest time base, so the sample
    // period never becomes zero or undefined.
    EXPECT_EQ(TOscillograph::TimeBaseFactorFor(13), 1);
    EXPECT_EQ(TOscillograph::TimeBaseFactorFor(-1), 1);

    TOscillograph w;
    // The list texts and RangeFromIndex are tied only by position. Entries 0, 21 and 33 are
    // compared with the same indices as above, so a list shifted by one entry would show here.
    EXPECT_EQ(w.RangeACombo->count(), 34);
    EXPECT_EQ(w.RangeACombo->itemText(0), QStringLiteral("1 µV"));
    EXPECT_EQ(w.RangeACombo->itemText(21), QStringLiteral("10 V"));
    EXPECT_EQ(w.RangeACombo->itemText(33), QStringLiteral("100 kV"));
    EXPECT_EQ(w.CB_TimeBase->itemText(12), QStringLiteral("10 s"));
}

TEST(ScopeScales, ValuesBeyondTheDisplayLandJustOutsideIt)
{
    // 200 rows at 10 V per division: +-50 V fill the display.
    EXPECT_EQ(TOscillograph::RowOf(0, 10, 200), 100);
    // Ten divisions share 200 rows, 20 rows each, and zero volts lies on row 100. 50 V is five
    // divisions, 100 rows up, so it lands on row 0.
    EXPECT_EQ(TOscillograph::RowOf(50, 10, 200), 0);
    EXPECT_EQ(TOscillograph::RowOf(-50, 10, 200), 200);
    // 50.5 V is 101 rows above the centre and gives -1. The -51 V below would be 102 rows down,
    // row 202, but is held at 201, so far values cannot produce huge coordinates. A NaN has no row
    // and is placed just above the display.
    EXPECT_EQ(TOscillograph::RowOf(50.5, 10, 200), -1);
    EXPECT_EQ(TOscillograph::RowOf(-51, 10, 200), 201);
    EXPECT_EQ(TOscillograph::RowOf(std::nan(""), 10, 200), -1);
}

TEST_F(Scope, RisingTriggerStartsInTheStepThatCrossesAndNeverAtRest)
{
    // The input rests at 0.0001 V, the threshold of the default settings. Standing on the
    // threshold is no rising edge, so 20 steps start nothing.
    trigger(2);
    bench.SetInput(0, Extended(0.0001));
    bench.Start();
    EXPECT_EQ(sweepsIn(20), 0);
    // Going below the threshold only arms the trigger. The jump to 5 V is the crossing, and the
    // sweep begins in that very step with sample index 0.
    bench.SetInput(0, 0);
    step();
    EXPECT_FALSE(window().Aufnahme());
    bench.SetInput(0, 5);
    step();
    EXPECT_TRUE(window().Aufnahme());
    EXPECT_EQ(scope.SampleIndex(), 0);
}

TEST_F(Scope, FallingTriggerAtTheThresholdStartsRightAfterEachSweep)
{
    // Unlike the rising slope, the falling one accepts a value that merely stands at the
    // threshold, so a constant input keeps triggering.
    trigger(2, false);
    bench.SetInput(0, Extended(0.0001));
    bench.Start();
    step();  // the first value seen
    EXPECT_EQ(sweepsIn(1), 1);
    // 100 samples, then the next sweep in the following step.
    EXPECT_EQ(sweepsIn(100), 1);
    // Twice the steps give twice the starts: the trigger stays satisfied between sweeps, so none
    // is lost waiting for a new edge.
    EXPECT_EQ(sweepsIn(200), 2);
}

TEST_F(Scope, ManualTriggerGivesOneSweepPerPress)
{
    trigger(1);
    // The start button belongs to the manual source alone. It is hidden again at the end of the
    // test, when the source goes back to index 0.
    EXPECT_TRUE(window().SB_Start->isVisibleTo(&window()));
    bench.SetInput(0, 1);
    bench.Start();
    EXPECT_EQ(sweepsIn(150), 0);
    window().SB_Start->click();
    // 300 steps at the fastest time base would hold several sweeps, so a count of one shows that a
    // press is used up by the sweep it starts. The hotkey action below must behave just like the
    // click.
    EXPECT_EQ(sweepsIn(300), 1);
    element.RunAction(TFP_Scope::Trigger);
    EXPECT_EQ(sweepsIn(300), 1);
    trigger(0);
    EXPECT_FALSE(window().SB_Start->isVisibleTo(&window()));
}

TEST_F(Scope, ALateClockTakesOneSamplePerStepUntilOnTime)
{
    trigger(0);
    bench.SetInput(0, 1);
    bench.Start();
    step();
    ASSERT_TRUE(window().Aufnahme());
    // The clock jumps ten sample periods at once. This step takes only sample 1, and the nine
    // steps of the loop take samples 2 to 10 while the clock stands still.
    step(10 * 100);
    for (int i = 2; i <= 10; ++i) {
        step();
        EXPECT_EQ(scope.SampleIndex(), i);
    }
    // Ten periods have passed and ten samples are taken, so a further step at the same time must
    // not take another.
    step();
    EXPECT_EQ(scope.SampleIndex(), 10);
    // Sample times are counted from the sweep's own schedule and not from the step that happened
    // to take the last sample. 99 us is still short of the eleventh period, and one more
    // microsecond completes it.
    step(99);
    EXPECT_EQ(scope.SampleIndex(), 10);
    step(1);
    EXPECT_EQ(scope.SampleIndex(), 11);
}

TEST_F(Scope, OnlyConnectedChannelsAreSampledAndDrawn)
{
    trigger(0);
    bench.SetInput(0, 3);
    bench.Start();
    step();
    // The first step starts the sweep, and this one, a sample period later, stores the value at
    // index 0.
    step(100);
    EXPECT_TRUE(window().ShowA());
    EXPECT_FALSE(window().ShowB());
    EXPECT_FLOAT_EQ(window().Sample(0, 0), 3);
    // Nothing was stored for the unconnected channel, so its sample still reads the cleared value
    // 0.
    EXPECT_FLOAT_EQ(window().Sample(1, 0), 0);
    // Connecting B counts from the next sweep.
    bench.SetInput(1, 2);
    // These steps stay within the sweep that started before B was connected. The next two contain
    // the new start, where the set of shown channels is taken over.
    sweepsIn(99);
    EXPECT_FALSE(window().ShowB());
    EXPECT_EQ(sweepsIn(2), 1);
    EXPECT_TRUE(window().ShowB());
}

TEST_F(Scope, TheTracesStayAfterTheRunUntilTheNextStart)
{
    trigger(0);
    bench.SetInput(0, 3);
    bench.Start();
    step();
    step(100);
    ASSERT_FLOAT_EQ(window().Sample(0, 0), 3);
    bench.Stop();
    // Stopping breaks off the running sweep but leaves its samples alone. Clearing is left to the
    // next Start, so the trace can still be looked at after the run.
    EXPECT_FALSE(window().Aufnahme());
    EXPECT_FLOAT_EQ(window().Sample(0, 0), 3);
    bench.Start();
    EXPECT_FLOAT_EQ(window().Sample(0, 0), 0);
}

TEST_F(Scope, FastTimeBasesRepaintPerSweepSlowOnesOneStrip)
{
    window().resize(470, 310);
    trigger(0, true, 4);  // 20 ms: factor 20, stored only
    bench.SetInput(0, 1);
    bench.Start();
    step();
    // 2000 us is factor 20 times 100 us, one sample period of this time base. The sample is
    // stored, yet no strip is recorded.
    step(2000);
    EXPECT_TRUE(window().LastStrip().isNull());
    trigger(0, true, 5);  // 50 ms: factor 50, each sample drawn
    step();
    // Each 5000 us is one sample period at factor 50, so two samples are due and each repaints its
    // own strip.
    step(5000);
    step(5000);
    // A hundred samples share the display's width, and the added 1 rounds a sample's column up.
    // The strip may cover two such columns and three pixels more, far less than the whole display.
    const int sampleWidth = window().PB_Display->width() / 100 + 1;
    EXPECT_FALSE(window().LastStrip().isNull());
    EXPECT_LE(window().LastStrip().width(), 2 * sampleWidth + 3);
    // The extra row is needed because RowOf can return the height itself: -50 V in a 200-row
    // display gives row 200.
    EXPECT_EQ(window().LastStrip().height(), window().PB_Display->height() + 1);
}

TEST_F(Scope, HotkeysStepListsAndEndSweeps)
{
    trigger(0);
    bench.SetInput(0, 1);
    bench.Start();
    step();
    ASSERT_TRUE(window().Aufnahme());
    // "= T+" at the fastest time base stays there but ends the sweep.
    element.RunAction(TFP_Scope::TimeFaster);
    EXPECT_EQ(window().CB_TimeBase->currentIndex(), 0);
    EXPECT_FALSE(window().Aufnahme());
    element.RunAction(TFP_Scope::TimeSlower);
    EXPECT_EQ(window().CB_TimeBase->currentIndex(), 1);
    // "= TGS" goes round: after "TRG" comes "OFF".
    window().SetTriggerIndex(4);
    element.RunAction(TFP_Scope::NextSource);
    EXPECT_EQ(window().TriggerIndex(), 0);
    element.RunAction(TFP_Scope::NextSource);
    EXPECT_EQ(window().TriggerIndex(), 1);
    // Ranges: finer down to 0, coarser up to the last.
    window().RangeACombo->setCurrentIndex(0);
    element.RunAction(TFP_Scope::RangeAFiner);
    EXPECT_EQ(window().RangeACombo->currentIndex(), 0);
    element.RunAction(TFP_Scope::RangeACoarser);
    // Index 0 is 1 µV, so one step coarser is 2 µV. At the other end, one step finer than the last
    // entry, 100 kV, is 50 kV.
    EXPECT_DOUBLE_EQ(window().RangeA(), 2e-6);
    window().RangeBCombo->setCurrentIndex(33);
    element.RunAction(TFP_Scope::RangeBCoarser);
    EXPECT_EQ(window().RangeBCombo->currentIndex(), 33);
    element.RunAction(TFP_Scope::RangeBFiner);
    EXPECT_DOUBLE_EQ(window().RangeB(), 5e4);
    element.RunAction(TFP_Scope::Slope);
    EXPECT_FALSE(window().TriggerPositiv());
    // Stored hotkeys refer to actions by position in this list, so its length and the place of an
    // entry are checked.
    EXPECT_EQ(element.HotkeyActions.size(), 11);
    EXPECT_EQ(element.HotkeyActions[7], QStringLiteral("= TGS"));
}

// ---------------------------------------------------------------- stream

QByteArray expectedDefaults()
{
    // The block is written by hand, field by field and without TScopeSettings. The stream carries
    // no names, so a change in order, type or default value shows up as different bytes.
    ByteStream s;
    StreamWriter w(s);
    for (int v : {10, 10, 100, 100, 5, 5})
        w.writeInteger(v);
    w.writeBoolean(true);
    w.writeFloat(0.0001L);
    for (int v : {21, 21, 0, 0, 0, 0, 0, 120})
        w.writeInteger(v);
    w.writeFloat(0.5L);
    w.writeString(QString());
    w.writeBoolean(false);
    w.writeBoolean(true);
    w.writeBoolean(false);
    for (int v : {-1, 0, 0})
        w.writeInteger(v);
    return s.data();
}

TEST(ScopeStream, AComponentWithoutWindowWritesTheDefaults)
{
    TBT_Scope scope;
    const QByteArray bytes = ComponentBench::Write(scope);
    // Only the end is compared, because the component's own data comes before the settings block.
    EXPECT_TRUE(bytes.endsWith(expectedDefaults()));
    TBT_Scope read;
    EXPECT_EQ(ComponentBench::Read(read, bytes, 41), 0);
    EXPECT_TRUE(read.StoredSettings() == TScopeSettings());
    // Before version 40 there is no print block.
    ByteStream s(expectedDefaults(), false);
    StreamReader r(s);
    TScopeSettings old;
    // The headline is set beforehand so that reading must put it back. A version 39 reader stops
    // before the print block, and the old text would survive if Read only assigned what it finds.
    old.Print.Headline = QStringLiteral("x");
    old.Read(r, 39);
    EXPECT_TRUE(old == TScopeSettings());
}

TEST_F(Scope, TheWindowsSettingsRoundTripAndShortStreamsRaise)
{
    // The values differ from the defaults, so a field lost on the way cannot pass by falling back
    // to its default.
    window().CB_TimeBase->setCurrentIndex(7);
    window().SetTriggerIndex(3);
    window().SetTriggerPositiv(false);
    window().SetTriggervoltage(-2.5);
    window().RangeACombo->setCurrentIndex(4);
    window().RangeBCombo->setCurrentIndex(30);
    window().SetFarbStil(fsYellow);
    window().PrintSettings.Remarks = QStringList{QStringLiteral("eins"), QStringLiteral("zwei")};
    window().PrintSettings.Headline = QStringLiteral("Kopf");
    const QByteArray bytes = ComponentBench::Write(scope);

    // Read without a window: stored; moved to a window once there is one.
    TBT_Scope read;
    EXPECT_EQ(ComponentBench::Read(read, bytes, 41), 0);
    // With no window the component writes from its stored settings, and the bytes must equal those
    // written from the live window.
    EXPECT_EQ(ComponentBench::Write(read), bytes);
    TFP_Scope other;
    read.SetFPElement(&other);
    read.SetUpElement(other);
    TOscillograph& w = *other.Window();
    EXPECT_EQ(w.CB_TimeBase->currentIndex(), 7);
    EXPECT_EQ(w.TriggerIndex(), 3);
    EXPECT_FALSE(w.TriggerPositiv());
    EXPECT_DOUBLE_EQ(w.Triggervoltage(), -2.5);
    // Index 4 is one step above 10 µV, thus 20 µV. Index 30 is ten decades above 1 µV, thus 10 kV.
    EXPECT_DOUBLE_EQ(w.RangeA(), 2e-5);
    EXPECT_DOUBLE_EQ(w.RangeB(), 1e4);
    EXPECT_EQ(w.FarbStil(), fsYellow);
    EXPECT_EQ(w.PrintSettings.Remarks.size(), 2);

    // Cuts the stream after each possible byte, from nothing at all to one byte short. Each cut
    // gets a fresh component, so no half-read state carries over from the one before.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TBT_Scope broken;
        EXPECT_THROW(ComponentBench::Read(broken, bytes.left(cut), 41), StreamError) << cut;
    }
}

TEST_F(Scope, ListIndicesOutsideTheirListsLeaveNoSelection)
{
    // The bad values do not throw. Each falls back on its own: no trigger, factor 1, the 5 V of an
    // unselected range, and the blue style.
    TScopeSettings s;
    s.TriggerIndex = 9;
    s.TimeBaseIndex = 40;
    s.RangeAIndex = -3;
    s.FarbStil = 7;
    window().ApplyScopeSettings(s);
    EXPECT_EQ(window().TriggerIndex(), -1);
    EXPECT_EQ(window().TimeBaseFactor(), 1);
    EXPECT_DOUBLE_EQ(window().RangeA(), 5);
    EXPECT_EQ(window().FarbStil(), fsBlue);
    // No trigger selected runs freely.
    bench.SetInput(0, 1);
    bench.Start();
    step();
    EXPECT_TRUE(window().Aufnahme());
}

TEST_F(Scope, TheElementStreamKeepsItsSizeAndShortStreamsRaise)
{
    element.resize(400, 250);
    element.SetHint(QStringLiteral("Mess"));
    ByteStream s;
    StreamWriter w(s);
    element.WriteToStream(w);
    const QByteArray bytes = s.data();
    TFP_Scope read;
    {
        ByteStream in(bytes, false);
        StreamReader r(in);
        read.ReadFromStream(r, 41);
        // Reading must consume exactly what was written. A byte too few or too many would misplace
        // whatever follows the element in a longer stream.
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(read.size(), QSize(400, 250));
    ByteStream again;
    StreamWriter w2(again);
    read.WriteToStream(w2);
    EXPECT_EQ(again.data(), bytes);
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TFP_Scope e;
        ByteStream in(bytes.left(cut), false);
        StreamReader r(in);
        EXPECT_THROW(e.ReadFromStream(r, 41), StreamError) << cut;
    }
}

// ---------------------------------------------------------------- state, dialogs

TEST_F(Scope, StateFilesHoldTheSevenKeys)
{
    element.SetElementName(QStringLiteral("SCP1"));
    window().CB_TimeBase->setCurrentIndex(3);
    window().SetTriggerIndex(2);
    window().SetToolsVisible(false);
    window().SetTriggervoltage(1.25);
    IniFile ini;
    element.SaveState(ini, QStringLiteral("MAIN"));
    const QString section = QStringLiteral("MAIN.SCP1");
    // The comparison covers the order of the keys as well as their names. The section is the
    // caller's section and the element's name joined by a dot.
    EXPECT_EQ(ini.readSection(section),
              (QStringList{"TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex", "RangeBIndex",
                           "ToolsVisible", "Triggervoltage"}));
    TFP_Scope other;
    other.SetElementName(QStringLiteral("SCP1"));
    // The last argument selects between two modes of LoadState, and a complete section satisfies
    // both.
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MAIN"), true));
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MAIN"), false));
    EXPECT_EQ(other.Window()->CB_TimeBase->currentIndex(), 3);
    EXPECT_EQ(other.Window()->TriggerIndex(), 2);
    EXPECT_FALSE(other.Window()->ToolsVisible());
    // Hiding the tools leaves Panel2 as a strip of 27 pixels instead of removing it.
    EXPECT_EQ(other.Window()->Panel2->width(), 27);
    EXPECT_DOUBLE_EQ(other.Window()->Triggervoltage(), 1.25);
    // One missing key is enough for the load to report failure.
    ini.deleteKey(section, QStringLiteral("ToolsVisible"));
    EXPECT_FALSE(other.LoadState(ini, QStringLiteral("MAIN"), true));
}

TEST_F(Scope, TheDialogsSetTheStyleAndTheThreshold)
{
    // Rows are looked up by their visible text, so the language must be fixed before a dialog
    // opens.
    ScopedLanguage english(1);
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    // The same edit runs in both dialogs below: with Cancel the pending yellow is dropped and
    // green stays, with OK it is taken over.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Display"))->Pending = 2; };
    window().SetFarbStil(fsGreen);
    element.EditProperties();
    EXPECT_EQ(presenter.rows.mid(0, 3), (QStringList{"Colour", "Display", "Hotkeys"}));
    EXPECT_EQ(presenter.rows.size(), 3 + 10 + 2);
    EXPECT_EQ(window().FarbStil(), fsGreen);
    presenter.result = mrOk;
    element.EditProperties();
    EXPECT_EQ(window().FarbStil(), fsYellow);

    presenter.result = mrOk;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Threshold"))->Pending = "2.5"; };
    window().SchwelleBtnClick();
    EXPECT_EQ(presenter.caption, QStringLiteral("Trigger"));
    EXPECT_EQ(presenter.help, 18075);
    EXPECT_DOUBLE_EQ(window().Triggervoltage(), 2.5);
}

// The threshold is shown with eight digits: closing its dialog by Cancel,
// Escape or an untouched OK keeps every digit.
TEST_F(Scope, ClosingTheThresholdUntouchedKeepsItWhole)
{
    // Twelve decimals, where eight digits would show 0.12345679. Writing the shown text back would
    // change the value, hence the exact comparison below instead of one with a tolerance.
    constexpr double kStored = 0.123456789012;
    ScriptedPresenter presenter;
    for (const int result : {mrCancel, mrOk}) {
        window().SetTriggervoltage(kStored);
        presenter.result = result;
        window().SchwelleBtnClick();
        EXPECT_EQ(window().Triggervoltage(), kStored) << result;
    }
}

TEST_F(Scope, AThresholdThatIsNoNumberIsRefusedAndShownAgain)
{
    ScopedLanguage english(1);
    RecordingMessages messages;
    ScriptedPresenter presenter;
    int shown = 0;
    // The first showing enters text that is no number, which brings the message and a second
    // showing. That one enters -0,5 with a decimal comma, which is accepted as -0.5.
    presenter.edit = [&](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Threshold"))->Change(++shown == 1 ? "abc" : "-0,5");
    };
    window().SchwelleBtnClick();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'abc' is not a valid floating point value.")});
    EXPECT_DOUBLE_EQ(window().Triggervoltage(), -0.5);
}

TEST_F(Scope, CaptionFollowsTheNumber)
{
    ScopedLanguage english(1);
    scope.SetNumber(3);
    scope.Renumbered();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("2-Channel-Scope [3]"));
    // This language is nested over the English one. The caption is a text made earlier, so it
    // changes only when UpdateWindowCaption builds it again.
    ScopedLanguage french(2);
    scope.UpdateWindowCaption();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Oscilloscope 2 canaux [3]"));
}

// ---------------------------------------------------------------- docking and drawing

TEST(ScopeWindow, DocksFillingItsElementFloatsAndGoesWithIt)
{
    // Held by pointer so that the test can destroy the element itself and see what becomes of its
    // window.
    auto element = std::make_unique<TFP_Scope>();
    element->show();
    element->resize(330, 200);
    TOscillograph* w = element->Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), element.get());
    // One pixel on each side stays free for the element's frame, the same area that contentsRect
    // gives after docking again.
    EXPECT_EQ(w->geometry(), element->rect().adjusted(1, 1, -1, -1));
    w->Float(QPoint(50, 60));
    EXPECT_FALSE(w->Docked());
    EXPECT_TRUE(w->isWindow());
    // Closing a floated window docks it again.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->Docked());
    EXPECT_EQ(w->geometry(), element->contentsRect());
    // Floated beyond every screen, it comes back inside the primary one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w->Float(screen.bottomRight() + QPoint(500, 500));
    EXPECT_TRUE(screen.contains(w->frameGeometry().topLeft()));
    // QRect's bottomRight is the last pixel inside, so adding (1, 1) gives the outer edge. On a
    // screen 800 by 600 at the origin that is (800, 600), and a window 300 by 200 would be put at
    // (500, 400), flush with the corner.
    EXPECT_EQ(w->pos(), screen.bottomRight() + QPoint(1, 1) - QPoint(w->width(), w->height()));
    // A QPointer becomes null when its object is destroyed, so it shows whether the element took
    // its window along.
    QPointer<TOscillograph> watch(w);
    element.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Scope, DrawsTheTraceInTheStyleAndLeavesAGapAfterTheNewestSample)
{
    window().SetFarbStil(fsBlue);
    window().SetShownChannels(true, false);
    window().RangeACombo->setCurrentIndex(21);
    for (int i = 0; i <= 100; ++i)
        window().PlotSample(i, 0, false, 5);
    // Plotting index 50 again after the full pass makes it the newest sample, with 51 onwards left
    // from the pass before.
    window().PlotSample(50, 0, false, 5);
    // At this size a sample is 2 pixels wide and a division 10 rows high. 5 V at 10 V per division
    // is 5 rows above the centre row 50, hence row 45, and sample 50 lies at column 100.
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    window().DrawDisplay(p, image.rect(), true);
    p.end();
    // Half a division above the centre line.
    EXPECT_EQ(image.pixelColor(10, 45), QColor(0, 255, 255));
    // Column 10 and row 25 lie between grid lines, which leaves the plain background. Column 20 is
    // a vertical grid line, and row 33 keeps clear of the horizontal ones.
    EXPECT_EQ(image.pixelColor(10, 25), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(20, 33), QColor(128, 128, 128));  // a grid line
    EXPECT_EQ(image.pixelColor(100, 33), QColor(192, 192, 192));  // the centre line
    // Between sample 50 and 51 nothing is drawn.
    EXPECT_EQ(image.pixelColor(101, 45), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(103, 45), QColor(0, 255, 255));
}

TEST_F(Scope, PrintsWithoutBackgroundInDarkTraces)
{
    window().SetFarbStil(fsGreen);
    window().SetShownChannels(true, false);
    window().PrintSettings.Background = false;
    window().PrintSettings.BlackWhite = false;
    QImage page(600, 800, QImage::Format_RGB32);
    // A new QImage has undefined contents, and with the background switched off the plot does not
    // supply one, so the page is made white first.
    page.fill(Qt::white);
    QPainter p(&page);
    TPrintSettings settings = window().PrintSettings;
    window().PlotTo(p, page.size(), false, settings);
    p.end();
    // The trace's place depends on the page layout, so the whole page is searched: the dark green
    // must occur somewhere and the bright screen green nowhere.
    bool dark = false, light = false;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            dark |= page.pixelColor(x, y) == QColor(0, 128, 0);
            light |= page.pixelColor(x, y) == QColor(0, 255, 0);
        }
    EXPECT_TRUE(dark);
    EXPECT_FALSE(light);
}

} // namespace

namespace {

// At the element's default size every control of the tool column lies
// inside the window and inside its group: both ranges, labelled A and B,
// the time base and the trigger source.
TEST(ScopeWindow, TheDefaultSizeShowsEveryControl)
{
    TFP_Scope element;
    element.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
    EXPECT_EQ(element.size(), QSize(320, 192));
    TOscillograph& w = *element.Window();
    EXPECT_EQ(w.RangeALabel->text(), QStringLiteral("A"));
    EXPECT_EQ(w.RangeBLabel->text(), QStringLiteral("B"));
    const QWidget* controls[] = {w.ToolBtn,     w.PrintBtn,     w.P_Color,     w.SchwelleBtn, w.TriggerBtn,
                                 w.TriggerCombo, w.CB_TimeBase, w.RangeALabel, w.RangeACombo, w.RangeBLabel,
                                 w.RangeBCombo};
    for (const QWidget* c : controls) {
        EXPECT_TRUE(c->isVisibleTo(&w)) << c->toolTip().toStdString();
        // The control's geometry is relative to its group, so it is mapped to the window for the
        // first check. Both checks are needed: a control may fit the window and still be cut off
        // by its group.
        const QRect inWindow(c->mapTo(&w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w.rect().contains(inWindow)) << c->toolTip().toStdString();
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << c->toolTip().toStdString();
    }
    // The labels stand beside their lists, the lists one above the other.
    EXPECT_LT(w.RangeALabel->geometry().right(), w.RangeACombo->geometry().left());
    EXPECT_LT(w.RangeACombo->geometry().bottom(), w.RangeBCombo->geometry().top());
}

// Both instruments' capture lamp shows red on screen while a capture runs,
// grey otherwise.
TEST(InstrumentWindow, TheCaptureLampIsRedWhileCapturing)
{
    TFP_Scope scope;
    TFP_Analyser analyser;
    const std::pair<QWidget*, TInstrumentWindow*> instruments[] = {{&scope, scope.Window()},
                                                                    {&analyser, analyser.Window()}};
    for (auto [element, window] : instruments) {
        element->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(element));
        // The picture is taken of the whole element, so the lamp's centre is converted to the
        // element's coordinates.
        const QPoint centre = window->P_Color->mapTo(element, window->P_Color->rect().center());
        // The pointer is copied by an init capture because a structured binding cannot be captured
        // by the default in C++17. Each call grabs a new picture, so it shows the colour of that
        // moment.
        const auto lamp = [&, element = element] { return element->grab().toImage().pixelColor(centre); };
        EXPECT_EQ(lamp(), QColor(192, 192, 192));
        window->SetAufnahme(true);
        EXPECT_EQ(lamp(), QColor(255, 0, 0));
        window->SetAufnahme(false);
        EXPECT_EQ(lamp(), QColor(192, 192, 192));
    }
}

// A new scope (stored without a window: one past the list) runs as "OFF"
// and shows it; it keeps its stored source until another is chosen.
TEST_F(Scope, ANewScopeShowsOffAndKeepsItsStoredSource)
{
    window().ApplyScopeSettings(TScopeSettings{});
    EXPECT_EQ(window().TriggerCombo->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(window().TriggerIndex(), 0);
    // The window runs as index 0 but still reports 5 for storing, so saving an untouched new scope
    // does not alter its settings.
    EXPECT_EQ(window().ScopeSettings().TriggerIndex, 5);
    window().TriggerCombo->setCurrentIndex(2);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test emits
    // it to stand for that choice.
    emit window().TriggerCombo->activated(2);
    EXPECT_EQ(window().ScopeSettings().TriggerIndex, 2);
    window().TriggerCombo->setCurrentIndex(0);
    emit window().TriggerCombo->activated(0);
    // OFF chosen by hand is stored as 0, although it looks the same as the stored 5 did before.
    EXPECT_EQ(window().ScopeSettings().TriggerIndex, 0);
}

// Channel A takes the style's trace colour, channel B one of its own, on
// screen and on paper, in every style.
TEST_F(Scope, TheTwoChannelsAreDrawnInTwoColours)
{
    for (int style : {fsBlue, fsGreen, fsYellow}) {
        const QColor a = TOscillograph::Trace(style, 0);
        const QColor b = TOscillograph::Trace(style, 1);
        EXPECT_NE(a, b) << style;
        EXPECT_NE(b, TOscillograph::Background(style)) << style;
        EXPECT_NE(TOscillograph::PrintedTrace(style, false, 0), TOscillograph::PrintedTrace(style, false, 1));
        // Paper is white, so a white trace for channel B would vanish in print.
        EXPECT_NE(TOscillograph::PrintedTrace(style, false, 1), QColor(Qt::white));

        window().SetFarbStil(style);
        window().SetShownChannels(true, true);
        // Both channels use 10 V per division, so +5 V and -5 V lie 5 rows above and below row 50
        // in the 100-row image. The traces stay apart at rows 45 and 55, and each colour can be
        // read without the other covering it.
        window().RangeACombo->setCurrentIndex(21);
        window().RangeBCombo->setCurrentIndex(21);
        for (int i = 0; i <= 100; ++i) {
            window().PlotSample(i, 0, false, 5);
            window().PlotSample(i, 1, false, -5);
        }
        QImage image(200, 100, QImage::Format_RGB32);
        QPainter p(&image);
        window().DrawDisplay(p, image.rect(), false);
        p.end();
        // Half a division above and below the centre line.
        EXPECT_EQ(image.pixelColor(10, 45), a) << style;
        EXPECT_EQ(image.pixelColor(10, 55), b) << style;
    }
}

} // namespace
