// Clock and calendar outputs, the sound and program start components with
// recording services, and the stop component ending a run from inside
// nested macros.

#include "components/misc/SystemComponents.h"
#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"
#include "tests/workbench/StepMessages.h"
#include "tests/workbench/WorkbenchFixture.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>

namespace {

// Sunday, 7 January 2024, 13:05:07.250.
const QDateTime kSunday(QDate(2024, 1, 7), QTime(13, 5, 7, 250));

// Snapshot of a clock component after one step: a to d are the numeric outputs 0 to 3, text is
// output 4. For the date they run weekday (1 is Sunday), day, month, year; for the time
// milliseconds, seconds, minutes, hours.
struct ClockOutputs {
    Extended a, b, c, d;
    QString text;
};

// A run started with "|E" high, then three falling edges.
void threeFallingEdges(ComponentBench& bench)
{
    // The level is set before Start, so the run begins high and the first low step already counts
    // as an edge. The input is also left high at the end, which lets a caller start another run
    // and produce a fresh edge straight away.
    bench.SetInputBool(0, true);
    bench.Start();
    for (int edge = 0; edge < 3; ++edge) {
        bench.Step();
        bench.SetInputBool(0, false);
        bench.Step();
        bench.SetInputBool(0, true);
    }
    // Reports are posted rather than shown from inside the step, so they have to be delivered here
    // before a test can count them.
    showPostedMessages();
}

// Steps once and then reads the outputs, so the values belong to the clock time of this step.
// Advancing the clock has no effect on what a test sees until the next step.
ClockOutputs clockStep(ComponentBench& bench)
{
    bench.Step();
    return {bench.Output(0), bench.Output(1), bench.Output(2), bench.Output(3), bench.OutputText(4)};
}

TEST(SystemClock, TimeAndDateOfASunday)
{
    // The expected texts are in the German form, so the desktop locale is pinned; otherwise they
    // would depend on the machine that runs the test.
    const ScopedDesktopLocale german(QLocale(QLocale::German, QLocale::Germany));
    ManualClock clock(kSunday);
    ScopedClock scoped(clock);
    TBTSysDate date;
    TBTSysTime time;
    ComponentBench dates(date);
    ComponentBench times(time);
    dates.Start();
    times.Start();

    const ClockOutputs d = clockStep(dates);
    EXPECT_EQ(d.a, 1.0L);  // Sunday
    EXPECT_EQ(d.b, 7.0L);
    EXPECT_EQ(d.c, 1.0L);
    EXPECT_EQ(d.d, 2024.0L);
    EXPECT_EQ(d.text, S("07.01.2024"));
    const ClockOutputs t = clockStep(times);
    EXPECT_EQ(t.a, 250.0L);
    EXPECT_EQ(t.b, 7.0L);
    EXPECT_EQ(t.c, 5.0L);
    EXPECT_EQ(t.d, 13.0L);
    EXPECT_EQ(t.text, S("13:05:07"));

    // Within the second the text stays, the next second shows.
    clock.advanceMilliseconds(700);
    // 250 ms plus 700 ms gives 950 ms, still inside second 7. The further 50 ms reach exactly
    // 08.000, so the text has to change on the boundary itself.
    EXPECT_EQ(clockStep(times).text, S("13:05:07"));
    EXPECT_EQ(times.Output(0), 950.0L);
    clock.advanceMilliseconds(50);
    EXPECT_EQ(clockStep(times).text, S("13:05:08"));
    // Saturday, six days on, just before midnight; then the next day.
    clock.advanceMilliseconds(((6 * 24 + 10) * 3600 + 54 * 60 + 51) * 1000LL);
    // The clock stood at Sunday 13:05:08. Six days lead to Saturday the 13th, and 10 h 54 min 51 s
    // more lead to 23:59:59.
    EXPECT_EQ(clockStep(dates).text, S("13.01.2024"));
    EXPECT_EQ(dates.Output(0), 7.0L);
    EXPECT_EQ(clockStep(times).text, S("23:59:59"));
    clock.advanceMilliseconds(1000);
    EXPECT_EQ(clockStep(dates).text, S("14.01.2024"));
    // The weekday wraps from 7 on Saturday to 1 on Sunday, while the day of the month counts on
    // from 13 to 14.
    EXPECT_EQ(dates.Output(0), 1.0L);
    EXPECT_EQ(clockStep(times).text, S("00:00:00"));
    EXPECT_EQ(times.Output(3), 0.0L);
}

// Runs both clock components under several desktop locales at one fixed instant. Day and month
// differ (7 and 1), so a swapped order shows: the United States gives 1/7/2024, the United Kingdom
// 07/01/2024.
TEST(SystemClock, TextsFollowTheDesktopsRegionalFormats)
{
    ManualClock clock(kSunday);
    ScopedClock scoped(clock);
    ScopedLanguage german(0);  // the program's language does not matter
    const struct {
        QLocale desktop;
        const char* time;
        const char* date;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1:05:07 PM", "1/7/2024"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "13:05:07", "07/01/2024"},
        {QLocale(QLocale::French, QLocale::France), "13:05:07", "07/01/2024"},
        {QLocale(QLocale::German, QLocale::Germany), "13:05:07", "07.01.2024"},
        {QLocale::c(), "13:05:07", "07.01.2024"},  // no regional formats: the fixed ones
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.desktop.name()));
        const ScopedDesktopLocale desktop(c.desktop);
        TBTSysTime time;
        TBTSysDate date;
        ComponentBench times(time);
        ComponentBench dates(date);
        times.Start();
        dates.Start();
        EXPECT_EQ(clockStep(times).text, S(c.time));
        EXPECT_EQ(clockStep(dates).text, S(c.date));
        // The hint carries the current text as its last line, set off by a carriage return. It is
        // read after the step, so it has to match the output text just checked.
        EXPECT_TRUE(time.GetHint().endsWith(S("\r") + S(c.time)));
        EXPECT_TRUE(date.GetHint().endsWith(S("\r") + S(c.date)));
    }
}

// Loads both components from data whose pin counts were altered, to show that a stored count of
// four outputs survives loading and is not raised to five.
TEST(SystemClock, ProjectsWithFourOutputsKeepFour)
{
    ManualClock clock(kSunday);
    ScopedClock scoped(clock);
    TBTSysTime time;
    TBTSysDate date;
    // The casts give both pointers the common base type; without them the braced list has no
    // single element type to deduce.
    for (TIOBauteil* c : {static_cast<TIOBauteil*>(&time), static_cast<TIOBauteil*>(&date)}) {
        ASSERT_EQ(ComponentBench::Read(*c, withPinCounts(*c, 0, 4), 41), 0);
        EXPECT_EQ(c->OutputCount(), 4);
        ComponentBench bench(*c);
        bench.Start();
        bench.Step();
        // The fourth output keeps its meaning in the short layout: the hour (13) for the time, the
        // year (2024) for the date. What the four-output form lacks is the text.
        EXPECT_EQ(bench.Output(3), c == &time ? 13.0L : 2024.0L);
        // Five as now; any other count is damage.
        ASSERT_EQ(ComponentBench::Read(*c, withPinCounts(*c, 0, 5), 41), 0);
        EXPECT_EQ(c->OutputCount(), 5);
        // A wrong pin count has to be refused with an exception, whether it is too large (9
        // outputs, and 2 inputs on a component that has none) or too small (3 outputs).
        EXPECT_THROW(ComponentBench::Read(*c, withPinCounts(*c, 2, 9), 41), StreamError);
        EXPECT_THROW(ComponentBench::Read(*c, withPinCounts(*c, 0, 3), 41), StreamError);
    }
}

// Paints four components onto a recording device and checks where their label text lands relative
// to the component's centre.
TEST(SystemComponents, LabelsStartAtTheirOffsetLeftOfTheCentre)
{
    TBTEXE exe;
    TBTStop stop;
    TBTSysTime time;
    TBTSysDate date;
    // One expected label: height is the size handed to BoardFont, left and above are the distances
    // from the component's centre to the label's left edge and top. STOP, for example, starts 40
    // to the left of the centre and 34 above it.
    struct Case {
        LabelledMiscComponent* component;
        const char* label;
        int height;
        int left;
        int above;
    };
    const Case cases[] = {
        {&exe, "X", 40, 10, 34},
        {&stop, "STOP", 35, 40, 34},
        {&time, "T", 80, 22, 38},
        {&date, "D", 80, 22, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingDevice dev;
        {
            // The inner block ends the painter before the recorded operations are read and before
            // the device goes away.
            QPainter p(&dev);
            c.component->Paint(p);
        }
        // The label, not a pin name of the same text.
        const QFont font = BoardFont(c.height);
        const auto texts = dev.texts();
        // Text alone is ambiguous because a pin may be named like the label, so the font's pixel
        // size has to match as well.
        const auto text = std::find_if(texts.begin(), texts.end(), [&](const DrawOp& op) {
            return op.text == S(c.label) && op.font.pixelSize() == font.pixelSize();
        });
        ASSERT_NE(text, texts.end());
        // The recorded point is in the painter's coordinates at the time of drawing. Mapping it
        // through the recorded transform gives the device position that can be compared with the
        // centre.
        const QPointF at = text->transform.map(text->points[0]);
        EXPECT_EQ(qRound(at.x()), c.component->CentreX() - c.left);
        // The baseline lies one ascent below the label's top.
        EXPECT_NEAR(at.y(), c.component->CentreY() - c.above + QFontMetricsF(text->font).ascent(), 1.0);
    }
}

// ---------------------------------------------------------------- sound

TEST(Sound, PlaysOnAFallingEdgeOnly)
{
    RecordingSound sound;
    TBTSound snd;
    snd.SetFileName(S("/tmp/ding.wav"));
    ComponentBench bench(snd);
    bench.Disconnect(0);  // reads high: never an edge
    bench.Start();
    bench.Step(3);
    EXPECT_TRUE(sound.Played.isEmpty());
    bench.SetInputBool(0, false);
    // Two steps with the input low, yet one playback is expected: the change from high to low
    // counts, not the low level.
    bench.Step(2);
    EXPECT_EQ(sound.Played, QStringList{S("/tmp/ding.wav")});
    bench.SetInputBool(0, true);
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_EQ(sound.Played.size(), 2);
    // A run that starts low does not play.
    bench.Start();
    // The input is still low from the last edge. Playing here would mean that the level from the
    // previous run, or an assumed high one, had been compared with it.
    bench.Step();
    EXPECT_EQ(sound.Played.size(), 2);
}

// Lets the sound service refuse the file over two runs of three edges each. Attempts and reports
// are counted separately: after the second run there are 6 attempts but 2 messages.
TEST(Sound, AFileThatCannotBePlayedIsReportedOncePerRun)
{
    RecordingSound sound;
    sound.Refusal = S("the file holds no sound");
    RecordingMessages messages;
    TBTSound snd;
    snd.SetFileName(S("/tmp/leer.wav"));
    ComponentBench bench(snd);
    for (int run = 1; run <= 2; ++run) {
        threeFallingEdges(bench);
        EXPECT_EQ(sound.Played.size(), 3 * run);  // each edge tries again
        // The recorder collects across runs, so the count equals the run number: one report after
        // the first run, two after the second. A report per edge would give 3 and 6.
        ASSERT_EQ(int(messages.entries().size()), run);
    }
    const auto& shown = messages.entries()[0];
    EXPECT_EQ(shown.icon, Msg::Icon::Warning);
    EXPECT_TRUE(shown.text.contains(S("/tmp/leer.wav"))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(S("the file holds no sound"))) << shown.text.toStdString();

    // A file that plays says nothing.
    messages.clear();
    // With the refusal text empty the service accepts the file. The new run is needed as well,
    // since within the old one the report had already been made and silence would prove nothing.
    sound.Refusal.clear();
    bench.Start();
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    showPostedMessages();
    EXPECT_TRUE(messages.entries().empty());
}

// An empty name and one of blanks are treated alike, in three languages. The service would answer
// "no such file", but the report has to say that none was chosen.
TEST(Sound, WithoutAFileTheReportSaysThatNoneIsChosen)
{
    const struct {
        int language;
        const char* said;
    } cases[] = {
        {0, "keine Datei gewählt"},
        {1, "no file is chosen"},
        {2, "aucun fichier n'est choisi"},
    };
    for (const auto& c : cases) {
        for (const QString& name : {QString(), S("  ")}) {
            ScopedLanguage language(c.language);
            RecordingSound sound;
            sound.Refusal = S("no such file");
            RecordingMessages messages;
            TBTSound snd;
            snd.SetFileName(name);
            ComponentBench bench(snd);
            threeFallingEdges(bench);
            ASSERT_EQ(messages.entries().size(), 1u);
            const QString text = messages.entries()[0].text;
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
            // A quotation mark would mean that the empty or blank name had been put in quotes as
            // if it were a file.
            EXPECT_FALSE(text.contains(u'"')) << text.toStdString();
        }
    }
}

// An audio output without a device that leaves floating-point fault flags
// behind, as library code may.
class FlagLeavingSound final : public SoundService {
public:
    // The object registers itself as the sound service for its lifetime and removes itself on
    // destruction. Copying is deleted because a destroyed copy would unregister the service while
    // the original is still in use.
    FlagLeavingSound() { InstallSound(this); }
    ~FlagLeavingSound() override { InstallSound(nullptr); }
    FlagLeavingSound(const FlagLeavingSound&) = delete;
    FlagLeavingSound& operator=(const FlagLeavingSound&) = delete;

    // Raises the invalid-operation flag, which stays set until something clears it, and returns a
    // reason, which the caller takes as failure.
    QString PlayFile(const QString&) override
    {
        std::feraiseexcept(FE_INVALID);
        return S("no audio output");
    }
};

// Runs the sound component in the real run loop with a service that leaves a floating-point flag
// set. The flag must not be taken for a fault of the simulation, and the message must come outside
// the step.
TEST(Sound, AFileThatCannotBePlayedLetsTheRunGoOn)
{
    registerEngineClasses();
    TPlatine board;
    board.RootBoard = &board;
    auto& source = place<TTestConst>(board, 200, 200);
    auto& snd = place<TBTSound>(board, 500, 300);
    snd.SetFileName(S("/tmp/leer.wav"));
    connect(board, source.Output(0), snd.Input(0));
    TServiceList services;
    TRunController run([&] { return &board; }, services);
    FlagLeavingSound sound;
    // Needs the loop to tell whether a message arrives while a step is in progress, so it is
    // created after the controller and destroyed before it.
    FlagLeavingMessages messages(run.Loop());

    ASSERT_TRUE(run.Start(true));
    // The levels 5, 0, 5, 0 make two falling edges, so a second report would show if the
    // once-per-run rule failed.
    for (const Extended level : {5.0L, 0.0L, 5.0L, 0.0L}) {
        source.SetOutputValue(0, level);
        run.Loop().FastBatch();
        // Delivers what the batch posted. This happens between batches, which is why the message
        // can appear without interrupting a step.
        QCoreApplication::processEvents();
    }
    // Said once, after the step, and the run still steps.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(S("no audio output"))) << messages.Texts[0].toStdString();
    EXPECT_EQ(messages.InsideStep, 0);
    EXPECT_FALSE(run.Loop().Faulted());
    // Four full batches are the minimum; a batch cut short by the report would miss it. The count
    // may be higher because the loop's timer is active while events are processed.
    EXPECT_GE(run.Loop().StepsDone(), 4u * TRunLoop::kStepsPerBatch);
    EXPECT_TRUE(run.Loop().FastTimerActive());
    run.Stop();
}

TEST(Sound, StreamHintAndDialog)
{
    TempExeFolder exe;
    TBTSound snd;
    snd.SetFileName(S("C:\\Klang\\gong.wav"));
    const QByteArray data = ComponentBench::Write(snd);
    TBTSound back;
    EXPECT_EQ(ComponentBench::Read(back, data, 41), 0);
    EXPECT_EQ(back.FileName(), ResolveDataFile(S("C:\\Klang\\gong.wav")));
    // The hint ends with the bare file name, so the folder is cut off even though the stored path
    // uses backslashes.
    EXPECT_TRUE(back.GetHint().endsWith(S("\rgong.wav")));
    EXPECT_EQ(back.DataFiles(), QStringList{back.FileName()});
    // Names are kept to 255 characters.
    snd.SetFileName(QString(300, QLatin1Char('a')));
    EXPECT_EQ(snd.FileName().size(), 255);

    ScriptedPresenter presenter;
    // The script takes the place of the user: it runs when the dialog would be shown and writes to
    // Pending. The component takes the value over when the dialog ends with mrOk.
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(S("Datei [*.wav]"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Filter, S("Wave (*.wav)|*.wav"));
        row->Pending = S("/x/neu.wav");
    };
    EXPECT_EQ(snd.EditProperties(), mrOk);
    EXPECT_EQ(snd.FileName(), S("/x/neu.wav"));
    EXPECT_EQ(presenter.rows,
              (QStringList{S("Datei [*.wav]"), S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
}

// ---------------------------------------------------------------- program start

class ProgramStart : public ::testing::Test {
protected:
    // Creates two files in the temporary folder: a shell script with the owner's execute bit and
    // an empty text file without it. That bit separates what is started as a process from what is
    // handed to the desktop, so both paths can be tested.
    ProgramStart()
    {
        program = folder.filePath(S("tool.sh"));
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        document = folder.filePath(S("brief.txt"));
        QFile d(document);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
    }

    // Steps the component through a falling edge.
    void fall(TBTEXE& exe)
    {
        // A new bench for each call, started high, so the second step is a falling edge whatever
        // an earlier call left behind.
        ComponentBench bench(exe);
        bench.SetInputBool(0, true);
        bench.Start();
        bench.Step();
        bench.SetInputBool(0, false);
        bench.Step();
        showPostedMessages();
    }

    QTemporaryDir folder;
    QString program;
    QString document;
    RecordingProcesses processes;
    RecordingMessages messages;
};

TEST_F(ProgramStart, AFallingEdgeStartsTheProgramWithSplitParameters)
{
    TBTEXE exe;
    exe.File = program;
    exe.Parameters = S("\"a b\" c");
    ComponentBench bench(exe);
    bench.Disconnect(0);
    bench.Start();
    bench.Step(3);
    EXPECT_TRUE(processes.Started.empty());
    bench.SetInputBool(0, false);
    bench.Step(2);
    ASSERT_EQ(processes.Started.size(), 1u);
    EXPECT_EQ(processes.Started[0].Program, program);
    // Quotes group words and are dropped: "a b" c becomes two arguments, a b and c.
    EXPECT_EQ(processes.Started[0].Arguments, (QStringList{S("a b"), S("c")}));
    EXPECT_TRUE(processes.Opened.isEmpty());
}

TEST_F(ProgramStart, ActionsAndModes)
{
    // Printing runs the lp command, which a machine may not have. In that case the path is empty
    // and the PRINT case expects nothing to be started.
    const QString lp = QStandardPaths::findExecutable(S("lp"));
    // One combination of file, action and window mode with its expected result. The verbs are
    // matched regardless of case, an empty one acts like open, and EXPLORE opens the folder that
    // holds the file, or the folder itself if one is given.
    struct Case {
        QString file;
        const char* action;
        int mode;
        QStringList opened;
        QStringList started;  // program, then arguments
    };
    const Case cases[] = {
        {document, "", 0, {document}, {}},
        {document, "open", 1, {document}, {}},
        {document, "EXPLORE", 0, {folder.path()}, {}},
        {folder.path(), "EXPLORE", 0, {folder.path()}, {}},
        {program, "OPEN", 2, {}, {program}},
        {document, "PRINT", 0, {}, lp.isEmpty() ? QStringList{} : QStringList{lp, document}},
        {document, "EDIT", 0, {}, {}},  // a verb nobody serves
        {program, "", 3, {}, {}},       // no such window mode
        {QString(), "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        processes.Started.clear();
        processes.Opened.clear();
        TBTEXE exe;
        exe.File = c.file;
        exe.Action = S(c.action);
        exe.Mode = c.mode;
        fall(exe);
        EXPECT_EQ(processes.Opened, c.opened) << c.action << c.mode;
        QStringList started;
        // Flattens program and arguments into one list, so a single comparison covers the number
        // of starts, the program and its arguments.
        for (const auto& s : processes.Started)
            started << s.Program << s.Arguments;
        EXPECT_EQ(started, c.started) << c.action << c.mode;
    }
}

TEST_F(ProgramStart, ANameWithoutFolderIsLookedUpOnPath)
{
    TempExeFolder exe;
    const QByteArray savedPath = qgetenv("PATH");
    // The test folder goes in front of the old PATH, so its tool.sh is found before another of the
    // same name.
    qputenv("PATH", QFile::encodeName(folder.path()) + ":" + savedPath);

    TBTEXE byName;
    byName.File = S("tool.sh");
    byName.Parameters = S("-v");
    fall(byName);
    // A project stores the bare name; reading it makes a path in the Data
    // folder, where there is no such file.
    TBTEXE read;
    EXPECT_EQ(ComponentBench::Read(read, ComponentBench::Write(byName), 41), 0);
    EXPECT_EQ(read.File, ExeFolder + S("Data/tool.sh"));
    // The resolved path in the Data folder does not exist, so the start has to fall back to the
    // bare name and look it up on PATH. That yields the same program as before the round trip.
    fall(read);
    // Restored ahead of the ASSERT below, which leaves the function on failure and would otherwise
    // leave the changed PATH to later tests.
    qputenv("PATH", savedPath);
    ASSERT_EQ(processes.Started.size(), 2u);
    for (const auto& started : processes.Started) {
        EXPECT_EQ(started.Program, program);
        EXPECT_EQ(started.Arguments, QStringList{S("-v")});
    }
    EXPECT_TRUE(processes.Opened.isEmpty());
    EXPECT_TRUE(messages.entries().empty());
}

// Covers names that are not found, a program that fails to start, and files the desktop accepts or
// refuses. Three edges per run show that attempts repeat while the report does not.
TEST_F(ProgramStart, WhatCannotBeStartedIsReportedOncePerRun)
{
    struct Case {
        QString file;
        bool succeed;  // the desktop's answer
        int reports;
        int opened;  // handed to the desktop on each of three edges
    };
    const Case cases[] = {
        {S("no-such-program-anywhere"), true, 1, 0},
        {folder.filePath(S("missing.txt")), true, 1, 0},
        {program, false, 1, 0},  // found, but it does not start
        {document, false, 1, 3},
        {S("https://example.org/"), true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.file));
        messages.clear();
        processes.Opened.clear();
        processes.Succeed = c.succeed;
        TBTEXE exe;
        exe.File = c.file;
        ComponentBench bench(exe);
        threeFallingEdges(bench);
        // Builds a list of c.opened copies of the name. The refused document is expected three
        // times, the missing files not at all, because they are reported without asking the
        // desktop.
        EXPECT_EQ(processes.Opened, QStringList(c.opened, c.file));
        ASSERT_EQ(int(messages.entries().size()), c.reports);
        if (c.reports == 0)
            continue;
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
        EXPECT_TRUE(messages.entries()[0].text.contains(c.file)) << messages.entries()[0].text.toStdString();
        EXPECT_TRUE(messages.entries()[0].text.startsWith(exe.GetName()));
        // A new run reports again.
        bench.Start();
        // threeFallingEdges left the input high, so this step sees high and the next one sees the
        // edge.
        bench.Step();
        bench.SetInputBool(0, false);
        bench.Step();
        showPostedMessages();
        EXPECT_EQ(messages.entries().size(), 2u);
    }
    processes.Succeed = true;
}

TEST_F(ProgramStart, StreamOfEveryVersion)
{
    TempExeFolder exe;
    TBTEXE now;
    now.File = program;
    now.Parameters = S("-x");
    now.Mode = 1;
    now.Action = S("PRINT");
    TBTEXE fresh;
    // Reading the data and writing it again must give the same bytes, which also covers fields
    // that are not compared one by one.
    EXPECT_EQ(ComponentBench::RoundTrip(now, fresh, 41), ComponentBench::Write(now));
    EXPECT_EQ(fresh.Action, S("PRINT"));

    // Before version 5: one text, the program in quotes, then the parameters.
    const auto oldStream = [](int version, const QStringList& texts, int mode = -1) {
        TBTEXE old;
        // The old version number is set before the common part is written. The version's own texts
        // and, if given, the mode are then appended by hand in their old order.
        old.DataVersion = version;
        QByteArray data = withPinCounts(old, 1, 0);
        ByteStream s;
        StreamWriter w(s);
        for (const QString& t : texts)
            w.writeString(t);
        if (mode >= 0)
            w.writeInteger(mode);
        return data + s.data();
    };
    TBTEXE v4;
    EXPECT_EQ(ComponentBench::Read(v4, oldStream(4, {S("\"C:\\Prog\\x.exe\" -v")}), 41), 0);
    // The quoted part becomes the file and the rest the parameters. Version 4 stored no window
    // mode, so 2 is filled in, and DataVersion is raised to 6 after loading.
    EXPECT_EQ(v4.File, ResolveDataFile(S("C:\\Prog\\x.exe")));
    EXPECT_EQ(v4.Parameters, S("-v"));
    EXPECT_EQ(v4.Mode, 2);
    EXPECT_EQ(v4.DataVersion, 6);
    TBTEXE bare;
    EXPECT_EQ(ComponentBench::Read(bare, oldStream(3, {S("notepad.exe")}), 41), 0);
    // Without quotes or parameters the whole text is the file name and the parameters stay empty.
    EXPECT_EQ(bare.File, ResolveDataFile(S("notepad.exe")));
    EXPECT_EQ(bare.Parameters, S(""));
    // Version 5: no action.
    TBTEXE v5;
    EXPECT_EQ(ComponentBench::Read(v5, oldStream(5, {program, S("-q")}, 0), 41), 0);
    EXPECT_EQ(v5.File, program);
    EXPECT_EQ(v5.Parameters, S("-q"));
    EXPECT_EQ(v5.Action, S(""));
    EXPECT_TRUE(v5.GetHint().endsWith(S("\rtool.sh")));
}

// The dialog's row numbers differ from the stored modes: mode 2 is shown as row 0, and choosing
// row 2 stores mode 1. Swapping either direction of the mapping would change projects when their
// dialog is confirmed.
TEST_F(ProgramStart, DialogMapsTheWindowModes)
{
    TBTEXE exe;
    exe.Mode = 2;
    ScriptedPresenter presenter;
    // Starts at a value no row has, so a script that never ran cannot pass for row 0.
    int shown = -1;
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* window = d.PropScrollbox.FindRow(S("Fenster"));
        ASSERT_NE(window, nullptr);
        shown = window->Pending.toInt();
        window->Pending = 2;  // minimised
        d.PropScrollbox.FindRow(S("Aktion"))->Pending = S("EXPLORE");
        d.PropScrollbox.FindRow(S("Parameter"))->Pending = S("-v");
    };
    EXPECT_EQ(exe.EditProperties(), mrOk);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(exe.Mode, 1);
    EXPECT_EQ(exe.Action, S("EXPLORE"));
    EXPECT_EQ(exe.Parameters, S("-v"));
    EXPECT_EQ(presenter.rows, (QStringList{S("Datei [*.*]"), S("Parameter"), S("Fenster"), S("Aktion"),
                                           S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
    presenter.result = mrCancel;
    EXPECT_EQ(exe.EditProperties(), mrCancel);
    EXPECT_EQ(exe.Mode, 1);
}

// ---------------------------------------------------------------- stop

TEST(Stop, TwoMacroLevelsDeepEndsTheRunAfterItsStep)
{
    registerEngineClasses();
    TPlatine board;
    board.RootBoard = &board;
    TTestConst* source = nullptr;
    TBTStop* stop = nullptr;
    // The callbacks fill each macro's inner board. The pointers to the source and the stop
    // component are carried out so the test can drive the input from outside the nesting.
    AddMacro(board, 400, 400, [&](TPlatine& outer) {
        AddMacro(outer, 400, 400, [&](TPlatine& inner) {
            source = &place<TTestConst>(inner, 200, 200);
            stop = &place<TBTStop>(inner, 500, 300);
            connect(inner, source->Output(0), stop->Input(0));
        });
    });
    TServiceList services;
    TRunController run([&] { return &board; }, services);
    TestPanelWindow panel;
    SetFrontPanelWindow(&panel);
    int escapes = 0;
    // Stands in for the window's reaction to Escape: it counts the call and stops the run, which
    // is how the component's request reaches the controller.
    panel.OnEscape = [&] {
        ++escapes;
        run.Stop();
    };

    ASSERT_TRUE(run.Start(true));
    run.Loop().FastBatch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SimulationRunning);
    // Taken after the high batch, so the difference below counts just the steps made once the
    // input has gone low.
    const std::uint32_t before = run.Loop().StepsDone();
    source->SetOutputValue(0, 0.0L);
    run.Loop().FastBatch();
    // The step in which the input fell was the last one.
    EXPECT_EQ(run.Loop().StepsDone(), before + 1);
    // The batch has ended, but the run is still formally active: the request to stop waits in the
    // event queue until processEvents delivers it and OnEscape calls Stop.
    EXPECT_TRUE(SimulationRunning);
    EXPECT_EQ(escapes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes, 1);
    EXPECT_FALSE(SimulationRunning);

    // The next run steps again, and without a front panel window the
    // component does nothing.
    SetFrontPanelWindow(nullptr);
    // Starting again shows that the early end of the last batch does not carry over. The window
    // pointer is already cleared, so the falling edge below has no one to notify and both timer
    // and run stay active.
    ASSERT_TRUE(run.Start(true));
    source->SetOutputValue(0, 5.0L);
    run.Loop().FastBatch();
    source->SetOutputValue(0, 0.0L);
    run.Loop().FastBatch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(run.Loop().FastTimerActive());
    EXPECT_TRUE(SimulationRunning);
    run.Stop();
}

} // namespace
