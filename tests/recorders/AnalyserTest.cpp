// The logic analyser: its stream block byte for byte, the clocks and
// triggers of the component, the element's dialog, hotkeys and state keys,
// the window's traces, cursor line and refusal to close, and the captions
// after a renumbering.

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Analyser.h"
#include "recorders/components/BT_Analyser.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Wires one component to its element and that element's window. The tests set inputs and advance
// time through the bench, operate the clock and trigger controls through window(), and read the
// sample index from the component or the capture flag and levels from the window. The
// constructor's body runs after all three members exist, so the two halves can be joined there.
class Analyser : public ::testing::Test {
protected:
    Analyser()
    {
        analyser.SetFPElement(&element);
        analyser.SetUpElement(element);
    }
    // Dereferences the element's window without a check, so it may be called only while the
    // element has one.
    TMyAnalyser& window() { return *element.Window(); }
    // The sample indices seen after each of `steps` steps.
    std::vector<int> indices(int steps)
    {
        // seen[i] is the index after i + 1 steps, so seen[9] belongs to the tenth step.
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            bench.Step();
            seen.push_back(analyser.SampleIndex());
        }
        return seen;
    }

    TBT_Analyser analyser;
    TFP_Analyser element;
    // Initialised from analyser, so it must stay declared after it; members are built in
    // declaration order and destroyed in reverse.
    ComponentBench bench{analyser};
};

TEST(AnalyserStream, TheBlockIsByteExact)
{
    TAnalyserSettings s;
    s.Names[1] = QStringLiteral("Takt");
    s.Names[7] = QString(40, QLatin1Char('x'));
    s.Sys = false;
    s.Time = true;
    s.SysIndex = 3;
    s.TimeIndex = 0x0102;
    // A negative and a large coordinate show both the sign and the high byte in the 16-bit fields
    // checked below.
    s.Left = -5;
    s.Top = 300;
    ByteStream stream;
    StreamWriter w(stream);
    s.Write(w);
    const QByteArray b = stream.data();
    // The single bytes below are read by index, so a short block has to end the test here.
    ASSERT_GE(b.size(), 260);
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(b.mid(1, 6), QByteArray("Data 0"));
    // A name takes 31 bytes, one for its length and up to 30 for its text. Names[1] therefore
    // starts at 31, Names[7] at 7 * 31 = 217, and the eight names end at 248.
    EXPECT_EQ(b[31], 4);
    EXPECT_EQ(b.mid(32, 4), QByteArray("Takt"));
    EXPECT_EQ(b[7 * 31], 30);  // cut to 30
    // The explicit length is needed because a zero byte would otherwise end the literal. Sys is
    // false and Time is true, which gives the first two bytes.
    EXPECT_EQ(b.mid(248, 3), QByteArray("\x00\x01\x00", 3));
    EXPECT_EQ(b.mid(251, 2), QByteArray("\x03\x00", 2));
    // Words are stored low byte first: 0x0102 becomes 02 01, and 300 = 0x012c below becomes 2c 01.
    EXPECT_EQ(b.mid(253, 2), QByteArray("\x02\x01", 2));
    EXPECT_EQ(b[255], 0);
    // -5 in 16-bit two's complement is 0xfffb, again with its low byte first.
    EXPECT_EQ(b.mid(256, 2), QByteArray("\xfb\xff", 2));
    EXPECT_EQ(b.mid(258, 2), QByteArray("\x2c\x01", 2));

    // A component without a window writes the defaults, and reads back.
    TBT_Analyser c;
    const QByteArray bytes = ComponentBench::Write(c);
    TBT_Analyser read;
    EXPECT_EQ(ComponentBench::Read(read, bytes, 41), 0);
    EXPECT_TRUE(read.StoredSettings() == TAnalyserSettings());
    EXPECT_EQ(read.StoredSettings().Width, 400);
    EXPECT_EQ(read.StoredSettings().Print.ZoomPosition, 120);
    // Each shorter prefix, from the empty one to one byte less than the whole, must throw instead
    // of leaving a half-read component unnoticed. The complete length was read successfully above.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        // A fresh component for each length, so nothing from an earlier partial read carries over.
        TBT_Analyser broken;
        EXPECT_THROW(ComponentBench::Read(broken, bytes.left(cut), 41), StreamError) << cut;
    }
}

TEST(AnalyserStream, VersionTwoGivesTheSmallWindowAndLimeTraces)
{
    TAnalyserSettings s;
    // Neither 999 nor red is expected back, so a reader that took them from the written settings
    // would show up.
    s.Width = 999;
    s.Colours[2] = clRed;
    ByteStream stream;
    StreamWriter w(stream);
    s.Write(w);
    // Version 2 data ends after 260 bytes, straight after the Top word at 258. Reading must
    // consume exactly that much, which atEnd() confirms.
    ByteStream in(stream.data().left(260), false);
    StreamReader r(in);
    TAnalyserSettings old;
    old.Read(r, 2);
    EXPECT_TRUE(in.atEnd());
    // The default width is 400, so Read has to assign the 300 itself for this version; leaving the
    // field alone is not enough.
    EXPECT_EQ(old.Width, 300);
    EXPECT_EQ(old.Height, 165);
    EXPECT_EQ(old.Colours[2], clLime);
}

TEST(AnalyserScales, DividersAndTicks)
{
    // A divider is one less than the number of steps per sample: index 0 gives 0, a sample on each
    // step, and index 3 gives 9, a sample on every tenth.
    const int dividers[] = {0, 1, 3, 9, 19, 39, 99, 199, 399, 999};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TMyAnalyser::DividerFor(i), dividers[i]);
    // -1 is the index of a combo box without a selection; it falls back to the fastest clock.
    EXPECT_EQ(TMyAnalyser::DividerFor(-1), 0);
    const int ticks[] = {1, 2, 4, 10, 20, 40, 100};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TMyAnalyser::TicksFor(i), ticks[i]);
    // The table has seven entries, so 7 is the first index past its end and falls back to one
    // tick.
    EXPECT_EQ(TMyAnalyser::TicksFor(7), 1);
}

TEST_F(Analyser, LoopWithMaxCapturesBackToBack)
{
    window().SetTriggerIndex(1);
    // The eight data inputs get a defined low level before the start.
    for (int i = 0; i < 8; ++i)
        bench.SetInputBool(i, false);
    bench.Start();
    // Each step is a sample; D0 carries the step number's low bit.
    for (int step = 0; step < 200; ++step) {
        // Sample n of the first capture comes from step n, so odd samples are high and even ones
        // low.
        bench.SetInputBool(0, step % 2);
        bench.Step();
        // Steps 0 to 99 have filled the 100 samples, so the capture has just ended, and the next
        // one begins with the following step.
        if (step == 99) {
            EXPECT_FALSE(window().Aufnahme());
            EXPECT_EQ(window().Channels[0]->Levels[1], true);
            EXPECT_EQ(window().Channels[0]->Levels[2], false);
        }
        if (step == 100) {
            EXPECT_TRUE(window().Aufnahme());
        }
    }
    // The second capture has overwritten the first: sample 0 now comes from step 100, which is
    // even, and sample 99 from step 199, which is odd.
    EXPECT_EQ(window().Channels[0]->Levels[0], false);
    EXPECT_EQ(window().Channels[0]->Levels[99], true);
}

TEST_F(Analyser, TheClocksTakeSamplesWhenDue)
{
    window().SetTriggerIndex(1);
    bench.Start();
    // "1/10": every tenth step.
    window().CB_Systemtakt->setCurrentIndex(3);
    // 21 steps cover two whole periods and one step more, so the index must change at entries 9
    // and 19 and at no other place checked.
    const std::vector<int> tenth = indices(21);
    EXPECT_EQ(tenth[8], 0);
    EXPECT_EQ(tenth[9], 1);
    EXPECT_EQ(tenth[18], 1);
    EXPECT_EQ(tenth[19], 2);
    EXPECT_EQ(tenth[20], 2);
    bench.Stop();

    // "Time" 0.1 s: a sample every second tick.
    window().RB_Time->click();
    window().CB_TimeBase->setCurrentIndex(1);
    bench.Start();
    // A step without a tick takes no sample under this clock.
    bench.Step();
    EXPECT_EQ(analyser.SampleIndex(), 0);
    bench.Tick();
    bench.Step();
    EXPECT_EQ(analyser.SampleIndex(), 0);
    bench.Tick();
    // Three steps follow the second tick, yet the index rises by one: a due sample is taken once,
    // however many steps share the tick.
    bench.Step(3);
    EXPECT_EQ(analyser.SampleIndex(), 1);
    bench.Stop();

    // "Ext": only falling |Ext edges.
    window().RB_Ext->click();
    bench.Start();
    // Input 9 is the external clock. Its rise and the time it stays high give no sample; the fall
    // gives one, although three steps follow.
    bench.SetInputBool(9, true);
    bench.Step(3);
    EXPECT_EQ(analyser.SampleIndex(), 0);
    bench.SetInputBool(9, false);
    bench.Step(3);
    EXPECT_EQ(analyser.SampleIndex(), 1);
    // Choosing another clock ends the capture.
    window().RB_System->click();
    EXPECT_FALSE(window().Aufnahme());
}

TEST_F(Analyser, ANewDividerStartsTheStepCountAfresh)
{
    window().SetTriggerIndex(1);
    window().CB_Systemtakt->setCurrentIndex(9);  // "1/1000"
    bench.Start();
    // Leaves the count half way to 1000, without a sample so far.
    bench.Step(500);
    EXPECT_EQ(analyser.SampleIndex(), 0);
    // "Ext" ends the capture half way; "Sys" with "Max" takes every step.
    window().RB_Ext->click();
    // Trigger index 1 starts a new capture by itself after the clock changes. The 500 steps
    // counted under the old divider must not delay its first sample, so the index rises from the
    // very first step.
    window().RB_System->click();
    window().CB_Systemtakt->setCurrentIndex(0);
    const std::vector<int> seen = indices(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Analyser, AChannelTriggerStartsOnItsRisingEdge)
{
    // The channels follow three other entries in the trigger list, so channel n has index n + 3
    // and channel 3 has index 6.
    window().SetTriggerIndex(3 + 3);
    bench.SetInputBool(3, true);
    bench.Start();
    bench.Step(2);
    EXPECT_TRUE(window().Aufnahme());  // low at the start, then high
    // Ends the capture by hand while the input is still high. A steady high level must not start
    // another; the input has to fall and rise again.
    window().SetAufnahme(false);
    bench.Step(3);
    EXPECT_FALSE(window().Aufnahme());
    bench.SetInputBool(3, false);
    bench.Step();
    EXPECT_FALSE(window().Aufnahme());
    bench.SetInputBool(3, true);
    bench.Step();
    EXPECT_TRUE(window().Aufnahme());
    // Manual: only after the button.
    window().SetAufnahme(false);
    window().SetTriggerIndex(0);
    bench.Step(5);
    EXPECT_FALSE(window().Aufnahme());
    // The action only leaves a request. The next step starts the capture and clears the request,
    // so one press gives one start.
    element.RunAction(TFP_Analyser::Trigger);
    bench.Step();
    EXPECT_TRUE(window().Aufnahme());
    EXPECT_FALSE(window().ManualTrigger());
}

TEST_F(Analyser, ARenamedChannelJoinsTheTriggerList)
{
    // The captions compared below are the English ones, so the language is fixed for the test's
    // duration.
    ScopedLanguage english(1);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // Row 0 is the heading "Name", so channel n sits in row n + 1. The edit runs inside
        // EditProperties, which then hands the pending text to the trigger list and the channel
        // label.
        d.PropScrollbox.Rows()[4]->Pending = QStringLiteral("Carry");  // "Channel 3" of "Name"
    };
    element.EditProperties();
    EXPECT_EQ(presenter.rows[0], QStringLiteral("Name"));
    EXPECT_EQ(presenter.rows[4], QStringLiteral("Channel 3"));
    EXPECT_EQ(window().TriggerCombo->itemText(6), QStringLiteral("Carry"));
    EXPECT_EQ(window().TriggerCombo->itemText(0), QStringLiteral("Manual"));
    EXPECT_EQ(window().ChannelLabels[3]->text(), QStringLiteral("Carry"));
}

TEST_F(Analyser, StateFilesHoldTheTwentyFourKeys)
{
    // The element's name is part of the section, here MAIN.AN1, so the second element needs the
    // same name to find the keys.
    element.SetElementName(QStringLiteral("AN1"));
    window().RB_Time->click();
    window().CB_TimeBase->setCurrentIndex(4);
    window().SetTriggerIndex(5);
    IniFile ini;
    element.SaveState(ini, QStringLiteral("MAIN"));
    EXPECT_EQ(ini.readSection(QStringLiteral("MAIN.AN1")).size(), 24);
    TFP_Analyser other;
    other.SetElementName(QStringLiteral("AN1"));
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MAIN"), true));
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MAIN"), false));
    EXPECT_TRUE(other.Window()->RB_Time->isChecked());
    // Time base index 4 stands for 20 ticks, so the list position came back along with the clock
    // choice.
    EXPECT_EQ(other.Window()->TimeTicks(), 20);
    EXPECT_EQ(other.Window()->TriggerIndex(), 5);
    // One missing key of the 24 is enough for the load to be refused.
    ini.deleteKey(QStringLiteral("MAIN.AN1"), QStringLiteral("ChColour7"));
    EXPECT_FALSE(other.LoadState(ini, QStringLiteral("MAIN"), true));
}

TEST_F(Analyser, HotkeysStepTheClockListsAndTheSource)
{
    element.RunAction(TFP_Analyser::TimeUp);
    EXPECT_EQ(window().SystemDivider(), 1);
    element.RunAction(TFP_Analyser::TimeDown);
    // The list is already back at its first entry, so this second step down must stay there and
    // not wrap.
    element.RunAction(TFP_Analyser::TimeDown);
    EXPECT_EQ(window().SystemDivider(), 0);
    element.RunAction(TFP_Analyser::Time);
    EXPECT_EQ(window().ClockMode(), 1);
    // The same hotkey now moves the time list, because the clock mode decides which list it acts
    // on: from 1 tick to 2.
    element.RunAction(TFP_Analyser::TimeUp);
    EXPECT_EQ(window().TimeTicks(), 2);
    element.RunAction(TFP_Analyser::Ext);
    EXPECT_EQ(window().ClockMode(), 2);
    // 10 is the last trigger entry, channel 7 at 7 + 3, so the next source wraps round to Manual.
    window().SetTriggerIndex(10);
    element.RunAction(TFP_Analyser::NextSource);
    EXPECT_EQ(window().TriggerIndex(), 0);
    element.RunAction(TFP_Analyser::Slope);
    EXPECT_FALSE(window().TriggerPositiv());
}

TEST(AnalyserWindow, RefusesToCloseAndShowsACursorOnlyForOtherButtons)
{
    TFP_Analyser element;
    element.resize(400, 300);
    element.show();
    TMyAnalyser& w = *element.Window();
    EXPECT_FALSE(w.close());
    // Closing a floating window is refused as well, but it sends the window back to its dock.
    w.Float(QPoint(30, 30));
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.Docked());
    // Lets the pending show and layout events run before the mouse events rely on the display's
    // position.
    QApplication::processEvents();
    QTest::mousePress(w.PB_Display, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_FALSE(w.CursorShown());
    QTest::mouseRelease(w.PB_Display, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mousePress(w.PB_Display, Qt::RightButton, {}, QPoint(50, 40));
    EXPECT_TRUE(w.CursorShown());
    EXPECT_TRUE(w.CursorOverlay->isVisible());
    // Built by hand so that the event carries the held right button; a move has no button of its
    // own, hence NoButton in the other place. sendEvent delivers it at once, so CursorX can be
    // read on return.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 40), w.PB_Display->mapToGlobal(QPointF(80, 40)),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.PB_Display, &move);
    EXPECT_EQ(w.CursorX(), 80);
    QTest::mouseRelease(w.PB_Display, Qt::RightButton, {}, QPoint(80, 40));
    EXPECT_FALSE(w.CursorShown());
    EXPECT_FALSE(w.CursorOverlay->isVisible());
}

TEST(AnalyserWindow, ClockSelectorsShowTheirWholeTextInEveryLanguage)
{
    // Language is global. The checks in the loop are EXPECTs, which continue after a failure, so
    // the value is restored in the end.
    const std::uint8_t language = Language;
    for (std::uint8_t l : {0, 1, 2}) {
        Language = l;
        // Built after Language is set, so that its captions and size hints belong to that
        // language.
        TFP_Analyser element;
        TMyAnalyser& w = *element.Window();
        // The last column a list may reach. A group of width W has columns 0 to W - 1, so W - 2
        // keeps one free for the frame.
        const int inside = w.TimebaseGroup->width() - 2;
        for (QRadioButton* rb : {w.RB_System, w.RB_Time, w.RB_Ext}) {
            EXPECT_GE(rb->width(), rb->sizeHint().width()) << rb->text().toStdString() << " " << int(l);
            for (QComboBox* list : {w.CB_Systemtakt, w.CB_TimeBase}) {
                // right() is the last column the button covers, so a list must start beyond it to
                // avoid an overlap.
                EXPECT_GT(list->x(), rb->geometry().right()) << rb->text().toStdString();
                EXPECT_GE(list->width(), list->sizeHint().width());
                EXPECT_LE(list->geometry().right(), inside);
            }
        }
    }
    Language = language;
}

TEST(AnalyserWindow, TracesAreHighAtTheTopAndFilledWhite)
{
    TKanalDisplay trace;
    trace.Levels.fill(true);
    // With 101 columns the 100 samples get one column each, 0 to 99, and column 100 must stay
    // untouched.
    QImage image(101, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    trace.DrawTrace(p, 101, 20, true, QColor(0, 255, 0));
    // The painter has to be finished before the image's pixels are read.
    p.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(99, 0), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(100, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 19), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::black));
}

TEST(AnalyserCaption, FollowsTheRenumbering)
{
    ScopedLanguage english(1);
    // The elements are freed before the board and after it.
    for (const bool elementsFirst : {true, false}) {
        // The board owns the components while the elements are held separately, so either side can
        // go first.
        auto board = std::make_unique<TPlatine>();
        auto first = std::make_unique<TFP_Analyser>();
        auto second = std::make_unique<TFP_Analyser>();
        auto& a = board->Insert(std::make_unique<TBT_Analyser>());
        auto& b = board->Insert(std::make_unique<TBT_Analyser>());
        a.SetFPElement(first.get());
        a.SetUpElement(*first);
        b.SetFPElement(second.get());
        b.SetUpElement(*second);
        EXPECT_EQ(second->Window()->windowTitle(), QStringLiteral("Logic analyser [2]"));
        // The selection is reduced to the first component, so the deletion spares b. From then on
        // the reference a dangles and must not be used.
        board->SelectAll(false);
        board->SelectObject(&a, true);
        board->DeleteSelected();
        EXPECT_EQ(second->Window()->windowTitle(), QStringLiteral("Logic analyser [1]"));
        if (elementsFirst) {
            first.reset();
            second.reset();
            // A dying element has to clear the component's pointer to it, or the board would later
            // free a component that refers to a destroyed window.
            EXPECT_EQ(b.FPElement(), nullptr);
            EXPECT_EQ(b.Window(), nullptr);
        }
        // In the second pass both elements are still alive here and are destroyed at the end of
        // the loop body, so they must cope with their components being gone.
        board.reset();
    }
}

} // namespace
