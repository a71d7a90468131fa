// The Y(t) recorder component with its element: edges, the sample timer,
// playback, automatic saving and the import file.

#include "core/Clock.h"
#include "core/Globals.h"
#include "recorders/FP_Graf.h"
#include "recorders/components/BT_Graf.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Input indexes of the component under test. PLY is there only while playback is allowed: the
// component then has seven inputs instead of six.
enum Pin { REC = 0, STP = 1, E1 = 2, E2 = 3, PLY = 6 };

// Members are built in the order they are declared and the later ones refer to the earlier: scope
// needs clock, and bench needs component. Keep that order when adding a member.
class YtRecorder : public ::testing::Test {
protected:
    // Both edge inputs start high, so a test makes its first falling edge itself through fall().
    // The two channels get different values, 1.5 and -2, so that a mix-up of channels shows in the
    // sample checks.
    YtRecorder() : scope(clock), bench(component)
    {
        component.SetFPElement(&element);
        component.SetUpElement(element);
        bench.SetInputBool(REC, true);
        bench.SetInputBool(STP, true);
        bench.SetInput(E1, 1.5);
        bench.SetInput(E2, -2);
    }
    // The body runs before any member is destroyed, so the component lets go of the element while
    // both still exist.
    ~YtRecorder() override { component.SetFPElement(nullptr); }

    void timebase(int index)
    {
        element.Model().TimebaseIndex = index;
    }
    // A falling edge on an edge input within one step after a high one.
    void fall(std::initializer_list<int> pins)
    {
        for (int p : pins)
            bench.SetInputBool(p, true);
        // This step lets the component see the high level; without it a pin that was already low
        // would give no edge.
        bench.Step();
        // All pins drop before the one step that follows, so {REC, STP} reaches the component as
        // two edges in the same step.
        for (int p : pins)
            bench.SetInputBool(p, false);
        bench.Step();
        // The pins go back to high without a step of their own; the component sees that level at
        // the next step.
        for (int p : pins)
            bench.SetInputBool(p, true);
    }
    QStringList dataFiles() const
    {
        // Hidden files are listed too, because a name such as ".._x ..." begins with a dot. A Data
        // folder that does not exist gives an empty list.
        return QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
    }

    TempExeFolder folder;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5))};
    ScopedClock scope;
    TFPGraf element;
    TBTGraf component;
    ComponentBench bench;
};

} // namespace

TEST_F(YtRecorder, FallingRecStartsAndStpStops)
{
    timebase(6);  // 100 ms
    bench.Start();
    fall({REC});
    EXPECT_TRUE(component.Active());
    EXPECT_EQ(element.ButtonBar->StatusLabel->text(), QStringLiteral("REC"));
    EXPECT_EQ(component.SampleTimer().interval(), 100);
    EXPECT_EQ(component.SampleTimer().timerType(), Qt::PreciseTimer);
    component.TimerTick();
    component.TimerTick();
    // The clock has not moved, yet each tick took one sample. Sample 1 is therefore stamped 1 x
    // 100 ms = 0.1 s.
    EXPECT_EQ(element.SampleCount(0), 2u);
    EXPECT_EQ(element.SampleTime(1, 1), 0.1);
    EXPECT_EQ(element.SampleValue(1, 1), -2.0);

    // "|REC" during a recording does nothing.
    fall({REC});
    // A restart would have emptied the recording, so a count still at 2 shows that the edge was
    // ignored.
    EXPECT_EQ(element.SampleCount(0), 2u);
    fall({STP});
    EXPECT_FALSE(component.Active());
    EXPECT_FALSE(component.SampleTimer().isActive());
    EXPECT_EQ(element.ButtonBar->StatusLabel->text(), QStringLiteral("STOP"));
    EXPECT_TRUE(dataFiles().isEmpty());  // no prefix, no file
}

TEST_F(YtRecorder, RecAndStpInOneStepSaveAndRestart)
{
    element.FilePrefixText = QStringLiteral("Lauf");
    element.Overwrite = true;
    bench.Start();
    fall({REC});
    component.TimerTick();
    // The stop is handled before the start: the one sample goes into the file, then a new, empty
    // recording runs. In the other order REC would be ignored and STP would leave the component
    // idle.
    fall({REC, STP});
    EXPECT_TRUE(component.Active());
    EXPECT_EQ(element.SampleCount(0), 0u);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("Lauf.GRF")});
}

TEST_F(YtRecorder, LongTimebaseTakesASampleOnEveryFifthMinuteTick)
{
    timebase(16);  // 5 min
    bench.Start();
    fall({REC});
    EXPECT_EQ(component.SampleTimer().interval(), 60000);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 11; ++i) {
        component.TimerTick();
        counts.push_back(element.SampleCount(0));
    }
    // The timer runs at one minute, so a 5 min period ends on ticks 5 and 10. Sample 1 then lies
    // at 1 x 300 s.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(element.SampleTime(0, 1), 300.0);
}

// The system's 1 ms timer fires late, here every 2 ms: each tick takes the
// samples the time since the start holds, so that 80 ms into the recording
// the chart shows 80 ms, not 40.
TEST_F(YtRecorder, LateTicksTakeTheSamplesTheyMissed)
{
    timebase(0);  // 1 ms
    bench.Start();
    fall({REC});
    for (int i = 0; i < 40; ++i) {
        clock.advanceMilliseconds(2);
        component.TimerTick();
    }
    // 40 ticks of 2 ms make 80 ms, which is 80 samples of 1 ms; the last has index 79 and time
    // 0.079 s.
    ASSERT_EQ(element.SampleCount(0), 80u);
    EXPECT_NEAR(element.SampleTime(0, 79), 0.079, 1e-12);
    EXPECT_EQ(element.SampleValue(1, 79), -2.0);
    // A tick with less than a period since the last takes its one sample.
    clock.advanceMicroseconds(300);
    component.TimerTick();
    EXPECT_EQ(element.SampleCount(0), 81u);
    // A stall of a second at 100 ms: ten samples at once.
    timebase(6);
    // The stop comes first because REC is ignored while recording. The restart empties the
    // samples, so the 10 below come from the stall alone: 1000 ms / 100 ms.
    fall({STP});
    fall({REC});
    clock.advanceSeconds(1.0);
    component.TimerTick();
    EXPECT_EQ(element.SampleCount(0), 10u);
    EXPECT_NEAR(element.SampleTime(0, 9), 0.9, 1e-12);
}

TEST_F(YtRecorder, OneMillisecondFollowsTheDisplayEveryHundredSamples)
{
    timebase(0);
    bench.Start();
    fall({REC});
    EXPECT_EQ(component.SampleTimer().interval(), 1);
    EXPECT_EQ(component.SamplesPerRefresh(), 100);
    std::vector<double> ends;
    for (int i = 1; i <= 201; ++i) {
        component.TimerTick();
        // Sample i lies at (i - 1) ms. The view moves with samples 1, 101 and 201, to 0, 0.1 and
        // 0.2 s, while 100 and 200 leave it where it was.
        if (i == 1 || i == 100 || i == 101 || i == 200 || i == 201)
            ends.push_back(element.Model().View.XHigh);
    }
    // The first sample shows at once, then every hundredth.
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_NEAR(ends[0], 0.0, 1e-12);
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_NEAR(ends[2], 0.1, 1e-12);
    EXPECT_EQ(ends[3], ends[2]);
    EXPECT_NEAR(ends[4], 0.2, 1e-12);
}

TEST_F(YtRecorder, RunStopSavesAndKeepsTheSamplesUntilTheNextStart)
{
    element.FilePrefixText = QStringLiteral("../x");
    bench.Start();
    fall({REC});
    component.TimerTick();
    clock.advanceSeconds(2);
    bench.Stop();
    EXPECT_FALSE(component.Active());
    EXPECT_FALSE(element.Model().Running());
    // The samples stay after the run, to be looked at, printed or saved.
    EXPECT_EQ(element.SampleCount(0), 1u);
    // The prefix cannot leave the Data folder.
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral(".._x 12.12.2026 18_03_07.GRF")});
    bench.Start();
    // It is the next start of the run that clears the samples, even before any REC edge.
    EXPECT_EQ(element.SampleCount(0), 0u);
    bench.Stop();

    // An import file loaded at the start keeps its samples over the stop.
    QDir(folder.path()).rename(QStringLiteral("Data/.._x 12.12.2026 18_03_07.GRF"), QStringLiteral("Data/in.GRF"));
    // Without a prefix the coming stop writes no file. The import name is given without a folder
    // and is found in Data; its single sample is the one saved above.
    element.FilePrefixText.clear();
    element.ImportFileName = QStringLiteral("in.GRF");
    bench.Start();
    EXPECT_TRUE(element.ImportLoaded());
    EXPECT_EQ(element.SampleCount(0), 1u);
    bench.Stop();
    EXPECT_EQ(element.SampleCount(0), 1u);
}

TEST_F(YtRecorder, FailedSaveLeavesTheComponentIdleAndSaysSoOnce)
{
    RecordingMessages messages;
    MemoryFileSystem files;
    element.FilePrefixText = QStringLiteral("p");
    element.Overwrite = true;
    // The path has to equal the name the save builds: with Overwrite set that is the bare prefix
    // and .GRF, without a date.
    files.Failing << folder.file(QStringLiteral("Data/p.GRF"));
    bench.Start();
    fall({REC});
    component.TimerTick();
    fall({STP});
    EXPECT_FALSE(component.Active());
    EXPECT_FALSE(component.Playback());
    // Messages are posted, not shown at once, so they must be delivered before they are counted.
    // The count runs on over the test: 1 here, 2 after the second failed save.
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 1u);
    // The next start and stop work (and report again).
    fall({REC});
    EXPECT_TRUE(component.Active());
    bench.Stop();
    EXPECT_FALSE(component.Active());
    showPostedMessages();
    EXPECT_EQ(messages.entries().size(), 2u);
}

TEST_F(YtRecorder, RecordButtonDuringARecordingSavesItFirst)
{
    element.FilePrefixText = QStringLiteral("r");
    element.Overwrite = true;
    bench.Start();
    element.Command(1);
    component.TimerTick();
    component.TimerTick();
    // Unlike a REC edge, the button restarts a running recording, after saving it.
    element.Command(1);
    EXPECT_TRUE(component.Active());
    EXPECT_EQ(element.SampleCount(0), 0u);
    // The saved file holds the two samples, not an empty recording.
    TFPGraf check;
    ASSERT_TRUE(check.LoadGraph(folder.file(QStringLiteral("Data/r.GRF"))));
    EXPECT_EQ(check.SampleCount(0), 2u);
}

TEST_F(YtRecorder, PlaybackDrivesTheOutputsAndEndsAfterTheData)
{
    // Allowing playback changes the pins, adding |PLY and the outputs, so it comes before any of
    // them is used.
    component.SetAllowPlayback(true);
    EXPECT_EQ(component.InputCount(), 7);
    EXPECT_EQ(component.OutputCount(), 6);
    EXPECT_EQ(component.Output(5).Name(), QStringLiteral("O1"));
    bench.SetInputBool(PLY, true);
    bench.Start();
    fall({REC});
    for (int i = 0; i < 3; ++i) {
        bench.SetInput(E1, i);
        component.TimerTick();
    }
    EXPECT_EQ(bench.Output(5), 2.0L);  // recording passes the input through
    fall({STP});
    element.Model().AutoZoom();
    fall({PLY});
    EXPECT_TRUE(component.Playback());
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(1));  // "PLY"
    EXPECT_FALSE(bench.OutputHigh(0));
    std::vector<double> played;
    // The limit of ten ends the loop should the playback never stop.
    while (component.Active() && played.size() < 10) {
        component.TimerTick();
        played.push_back(double(bench.Output(5)));
    }
    // Three ticks play the samples 0, 1 and 2. The fourth finds no more data and ends the
    // playback, and the output keeps its last value, hence the second 2.
    EXPECT_EQ(played, (std::vector<double>{0, 1, 2, 2}));
    EXPECT_EQ(element.SampleCount(0), 3u);  // a playback keeps its samples
}

TEST_F(YtRecorder, UnconnectedInputRecordsNothing)
{
    bench.Disconnect(E2);
    bench.Start();
    fall({REC});
    component.TimerTick();
    // Each channel counts its own samples, so an open E2 does not hold back E1.
    EXPECT_EQ(element.SampleCount(0), 1u);
    EXPECT_EQ(element.SampleCount(1), 0u);
}

TEST(YtRecorderComponent, AutoSaveNames)
{
    const QDateTime now(QDate(2026, 12, 12), QTime(18, 3, 5));
    struct Case {
        const char* prefix;
        bool overwrite;
        const char* name;
    };
    // In a prefix a colon becomes a dot and both kinds of slash become an underscore, so "C:\t"
    // gives "C._t". Overwrite leaves out date and time, so each save goes to the same name.
    for (const Case c : {Case{"prefix", false, "prefix 12.12.2026 18_03_05.GRF"}, Case{"a:b", true, "a.b.GRF"},
                         Case{"../x", true, ".._x.GRF"}, Case{"C:\\t", true, "C._t.GRF"}})
        EXPECT_EQ(TBTGraf::AutoSaveName(QString::fromLatin1(c.prefix), c.overwrite, now), QString::fromLatin1(c.name));
    // The date in the desktop's short format, its separators made harmless.
    const QDateTime later(QDate(2026, 12, 17), QTime(18, 3, 5));
    // Day 17 cannot be a month, so the two names also show that the order of day and month follows
    // the desktop.
    const struct {
        QLocale desktop;
        const char* name;
    } desktops[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "p 12_17_2026 18_03_05.GRF"},
                    {QLocale(QLocale::French, QLocale::France), "p 17_12_2026 18_03_05.GRF"}};
    for (const auto& d : desktops) {
        const ScopedDesktopLocale desktop(d.desktop);
        EXPECT_EQ(TBTGraf::AutoSaveName(QStringLiteral("p"), false, later), QString::fromLatin1(d.name));
    }
}

TEST(YtRecorderComponent, StreamPinsAndDialog)
{
    TBTGraf source;
    source.SetAllowPlayback(true);
    TBTGraf copy;
    const QByteArray bytes = ComponentBench::Write(source);
    EXPECT_EQ(ComponentBench::RoundTrip(source, copy, 41), bytes);
    EXPECT_TRUE(copy.AllowPlayback());
    // The pins follow the flag that was read: copy began without playback and now has its seventh
    // input.
    EXPECT_EQ(copy.Input(6).Name(), QStringLiteral("|PLY"));

    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Wiedergabe"))->Pending = false; };
    EXPECT_EQ(copy.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows, (QStringList{"Optionen", "Name", "Wiedergabe"}));
    EXPECT_EQ(presenter.help, 18065);
    // Accepting the dialog with the row cleared takes the playback pins away again: seven inputs
    // become six, six outputs none.
    EXPECT_FALSE(copy.AllowPlayback());
    EXPECT_EQ(copy.InputCount(), 6);
    EXPECT_EQ(copy.OutputCount(), 0);
    EXPECT_EQ(copy.GetTypeName(), QStringLiteral("Y(t)-Schreiber"));
}
