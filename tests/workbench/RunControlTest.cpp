// Run control: the loop's batches, slow ticks, rate and faults on a manual
// clock, the run controller's start and stop order on a board of its own,
// and the main window's start and stop sequences.

#include "tests/workbench/ProjectFixture.h"

#include "core/BauteilPin.h"
#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PostedMessage.h"
#include "core/RunContext.h"
#include "core/Schaltung.h"
#include "core/editor/BoardEditor.h"
#include "core/ui/HintBox.h"
#include "core/ui/PlatineView.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/FloatFaultCases.h"
#include "tests/support/TestComponents.h"
#include "workbench/CompileProgress.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"
#include "tests/workbench/WindowControl.h"
#include "workbench/MacroPages.h"
#include "workbench/Project.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cfenv>
#include <stdexcept>

namespace {

TEST(StepRate, TextOfTheStatusLabel)
{
    const struct {
        std::uint32_t rate;
        const char* text;
    } cases[] = {{0, "0 Hz"}, {999, "999 Hz"}, {9999, "9999 Hz"}, {10000, "10.0 kHz"},
                 {25000, "25.0 kHz"}, {123456, "123.5 kHz"}};
    for (const auto& c : cases)
        EXPECT_EQ(StepRateText(c.rate), QLatin1String(c.text)) << c.rate;
}

class RunLoopTest : public ::testing::Test {
protected:
    RunLoopTest()
    {
        loop.Step = [this] {
            ++counter;
            if (failAt && counter == failAt)
                throw FloatFault(FE_DIVBYZERO);
        };
        loop.StepCounter = &counter;
        loop.OnRate = [this](std::uint32_t r) { rates.push_back(r); };
        loop.OnFault = [this](const QString& m) { faults << m; };
    }
    ~RunLoopTest() override { MeasuredStepRate = 0; }

    ManualClock clock;
    ScopedClock scoped{clock};
    TRunLoop loop;
    std::uint32_t counter = 0;
    std::uint32_t failAt = 0;
    std::vector<std::uint32_t> rates;
    QStringList faults;
};

TEST_F(RunLoopTest, FastModeStepsInBatchesOf17UntilStopped)
{
    loop.Start(true);
    EXPECT_TRUE(loop.FastTimerActive());
    EXPECT_FALSE(loop.SlowTimerActive());
    EXPECT_TRUE(loop.DisplayTimerActive());
    loop.FastBatch();
    loop.FastBatch();
    EXPECT_EQ(counter, 34u);
    // To slow mode: the batches end, the 1 ms timer takes over.
    loop.SetFast(false);
    EXPECT_FALSE(loop.FastTimerActive());
    EXPECT_TRUE(loop.SlowTimerActive());
    loop.FastBatch();
    EXPECT_EQ(counter, 34u);
    loop.SetFast(true);
    loop.Stop();
    loop.FastBatch();
    EXPECT_EQ(counter, 34u);
    EXPECT_FALSE(loop.FastTimerActive() || loop.SlowTimerActive() || loop.DisplayTimerActive());
}

TEST_F(RunLoopTest, SlowModeRunsOneStepPerMillisecond)
{
    loop.Start(false);
    clock.advanceMilliseconds(1);
    loop.SlowTick();
    EXPECT_EQ(counter, 1u);
    // A late timer catches up what it owes ...
    clock.advanceMilliseconds(9);
    loop.SlowTick();
    EXPECT_EQ(counter, 10u);
    // ... a few at a time; a long stall is not owed for ever.
    clock.advanceMilliseconds(1000);
    loop.SlowTick();
    EXPECT_EQ(counter, 10u + TRunLoop::kMaxSlowCatchUp);
    clock.advanceMilliseconds(1);
    loop.SlowTick();
    EXPECT_EQ(counter, 11u + TRunLoop::kMaxSlowCatchUp);
    // A second of ticks on time gives 1000 steps.
    counter = 0;
    for (int i = 0; i < 1000; ++i) {
        clock.advanceMilliseconds(1);
        loop.SlowTick();
    }
    EXPECT_EQ(counter, 1000u);
}

TEST_F(RunLoopTest, EveryTwentiethDisplayTickMeasuresTheRate)
{
    int work = 0;
    loop.DisplayWork = [&] { ++work; };
    loop.Start(true);
    for (int i = 0; i < 30; ++i)
        loop.FastBatch();
    for (int i = 0; i < 19; ++i)
        loop.DisplayTick();
    EXPECT_TRUE(rates.empty());
    loop.DisplayTick();
    EXPECT_EQ(rates, std::vector<std::uint32_t>{510});
    EXPECT_EQ(MeasuredStepRate, 510);
    EXPECT_EQ(counter, 0u);
    EXPECT_EQ(work, 20);
}

TEST_F(RunLoopTest, AFaultEndsSteppingAndIsReportedOnce)
{
    failAt = 5;
    loop.Start(true);
    loop.FastBatch();
    EXPECT_EQ(counter, 5u);
    EXPECT_TRUE(loop.Faulted());
    EXPECT_FALSE(loop.FastTimerActive());
    loop.FastBatch();
    loop.SetFast(false);
    clock.advanceMilliseconds(5);
    loop.SlowTick();
    EXPECT_EQ(counter, 5u);
    // Reported from the event loop, not from inside the step.
    EXPECT_TRUE(faults.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_EQ(faults[0], FloatFault(FE_DIVBYZERO).message());
    EXPECT_TRUE(loop.DisplayTimerActive());  // the run stays started
    // A new run steps again.
    loop.Stop();
    failAt = 0;
    loop.Start(true);
    loop.FastBatch();
    EXPECT_EQ(counter, 22u);
}

TEST_F(RunLoopTest, AStepThatLetsTheEventLoopTurnNestsNoStep)
{
    // A driver that waits inside a step lets the event loop turn; the
    // timers that fire meanwhile (and direct calls of their handlers) run
    // no step of their own.
    int display = 0;
    int displayInWait = 0;
    loop.DisplayWork = [&] { ++display; };
    std::vector<bool> seenInStep;
    loop.Step = [&] {
        ++counter;
        seenInStep.push_back(loop.InStep());
        if (counter == 1) {
            loop.FastBatch();
            loop.SlowTick();
            // On a slow machine the real 50 ms display timer may fire here
            // too; that is a display tick during the wait as well.
            QCoreApplication::processEvents();
            const int before = display;
            loop.DisplayTick();
            displayInWait += display - before;
        }
    };
    for (const bool fast : {true, false}) {
        counter = 0;
        seenInStep.clear();
        loop.Start(fast);
        clock.advanceMilliseconds(1);
        if (fast)
            loop.FastBatch();
        else
            loop.SlowTick();
        EXPECT_EQ(counter, fast ? std::uint32_t(TRunLoop::kStepsPerBatch) : 1u) << fast;
        EXPECT_EQ(seenInStep, std::vector<bool>(counter, true)) << fast;
        EXPECT_FALSE(loop.InStep());
        // The timer keeps stepping after the step that waited.
        EXPECT_EQ(fast ? loop.FastTimerActive() : loop.SlowTimerActive(), true) << fast;
        loop.Stop();
    }
    EXPECT_EQ(displayInWait, 2);  // the display tick still runs during the wait
}

// A component that logs its start and stop and counts its steps; its start
// may fail as a missing device's does.
class TLogged : public TGrundBT {
    QX_CLASS(TLogged)

public:
    TLogged()
    {
        SetInputCount(0);
        SetOutputCount(1);
    }
    void SimStart() override
    {
        // What a device says as it opens: a box at once (a missing driver)
        // and one from the event loop (a port that cannot be opened).
        if (!StartBox.isEmpty())
            showMessage(StartBox, Msg::Icon::Warning);
        if (!PostedBox.isEmpty())
            showMessageLater(PostedBox, Msg::Icon::Warning);
        if (FailStart)
            throw std::runtime_error("no device");
        *Log << QStringLiteral("component start");
    }
    void SimStop() override { *Log << QStringLiteral("component stop"); }
    void PrepareRun(TRunContext& run) override { m_idle = run.IdleStep(); }
    void Calculate() override
    {
        ++Steps;
        if (Raise)
            Raise();
        // A device that waits runs the board's steps meanwhile.
        if (WaitSteps > 0 && !m_waiting && m_idle) {
            m_waiting = true;
            for (int i = 0; i < WaitSteps; ++i)
                m_idle();
            m_waiting = false;
        }
    }
    QStringList* Log = nullptr;
    bool FailStart = false;
    QString StartBox, PostedBox;
    int Steps = 0;
    // Steps of the board run inside each step, as a waiting device's.
    int WaitSteps = 0;
    // Arithmetic of the step that may raise a floating-point fault.
    void (*Raise)() = nullptr;

private:
    std::function<void()> m_idle;
    bool m_waiting = false;
};

class TRunLogService final : public TWorkbenchService {
public:
    explicit TRunLogService(QStringList& log) : m_log(log) {}
    void RunStarting() override { m_log << QStringLiteral("service run starting"); }
    void RunStopped() override { m_log << QStringLiteral("service run stopped"); }

private:
    QStringList& m_log;
};

// A run controller over a board of its own, no main window: every hook
// logs what it sees of the run.
class RunControllerTest : public ::testing::Test {
protected:
    RunControllerTest()
    {
        board.RootBoard = &board;
        component = &place<TLogged>(board, 400, 400);
        component->Log = &log;
        services.Add(std::make_unique<TRunLogService>(log));
        const auto seen = [this](const char* hook) {
            return [this, hook] {
                log << QLatin1String(hook) + (SimulationRunning ? QStringLiteral(" running") : QString()) +
                           (board.Running() ? QStringLiteral(" marked") : QString());
            };
        };
        run.Preparing = seen("preparing");
        run.PrepareFailed = [this](const QString& error) { log << QStringLiteral("failed: ") + error; };
        run.Starting = seen("starting");
        run.Started = seen("started");
        run.Stopping = seen("stopping");
        run.Stopped = seen("stopped");
    }
    ~RunControllerTest() override
    {
        SimulationRunning = false;
        MeasuredStepRate = 0;
    }

    RecordingMessages messages;
    QStringList log;
    TPlatine board;
    TLogged* component = nullptr;
    TServiceList services;
    TRunController run{[this] { return &board; }, services};
};

TEST_F(RunControllerTest, StartAndStopKeepTheirOrder)
{
    MeasuredStepRate = 99;
    ASSERT_TRUE(run.Start(true));
    EXPECT_EQ(log, (QStringList{"preparing", "component start", "starting", "started running marked",
                                "service run starting"}));
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(MeasuredStepRate, 0);
    EXPECT_TRUE(run.Loop().FastTimerActive());
    run.Loop().FastBatch();
    EXPECT_EQ(component->Steps, TRunLoop::kStepsPerBatch);

    // A start during the run changes the speed only.
    log.clear();
    EXPECT_FALSE(run.Start(false));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(run.Loop().SlowTimerActive());

    run.Stop();
    EXPECT_EQ(log, (QStringList{"stopping", "component stop", "service run stopped", "stopped"}));
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(board.Running());
    EXPECT_FALSE(run.Loop().FastTimerActive() || run.Loop().SlowTimerActive() || run.Loop().DisplayTimerActive());
    // A stop without a run tells nobody.
    log.clear();
    run.Stop();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(RunControllerTest, TheRateCountsTheStepsAWaitingDeviceRuns)
{
    component->WaitSteps = 4;
    ASSERT_TRUE(run.Start(true));
    run.Loop().FastBatch();
    // 17 steps of the loop, each with 4 more inside it.
    EXPECT_EQ(component->Steps, 5 * TRunLoop::kStepsPerBatch);
    std::vector<std::uint32_t> rates;
    run.Loop().OnRate = [&rates](std::uint32_t r) { rates.push_back(r); };
    for (int i = 0; i < TRunLoop::kTicksPerRate; ++i)
        run.Loop().DisplayTick();
    EXPECT_EQ(rates, std::vector<std::uint32_t>{5 * TRunLoop::kStepsPerBatch});
    EXPECT_EQ(MeasuredStepRate, 5 * TRunLoop::kStepsPerBatch);
    // The next second counts from 0.
    run.Loop().FastBatch();
    for (int i = 0; i < TRunLoop::kTicksPerRate; ++i)
        run.Loop().DisplayTick();
    EXPECT_EQ(rates.back(), 5u * TRunLoop::kStepsPerBatch);
    run.Stop();
}

TEST_F(RunControllerTest, AFloatingPointFaultEndsSteppingWithItsMessage)
{
    // Real arithmetic of either unit in a component's step: the step that
    // raised it is the last one, the run stays started, and the fault's
    // message is reported once.
    QStringList faults;
    run.Loop().OnFault = [&faults](const QString& m) { faults << m; };
    for (const auto& c : float_fault_cases::kCases) {
        faults.clear();
        component->Steps = 0;
        component->Raise = c.raise;
        ASSERT_TRUE(run.Start(true)) << c.name;
        run.Loop().FastBatch();
        run.Loop().FastBatch();
        EXPECT_EQ(component->Steps, 1) << c.name;
        EXPECT_TRUE(run.Loop().Faulted()) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(faults, QStringList{FloatFault(c.flag).message()}) << c.name;
        EXPECT_TRUE(run.Running()) << c.name;
        run.Stop();
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(RunControllerTest, ABoardThatCannotBePreparedStartsNoRun)
{
    component->FailStart = true;
    EXPECT_FALSE(run.Start(true));
    EXPECT_EQ(log, (QStringList{"preparing", "failed: no device", "component stop"}));
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(board.Running());
    EXPECT_FALSE(run.Loop().DisplayTimerActive());
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("no device")));
    // Once the device is there, the next start runs.
    component->FailStart = false;
    log.clear();
    EXPECT_TRUE(run.Start(true));
    run.Stop();
}

namespace {

// Boxes as the user meets them: each turns the event loop while it is open,
// as a modal box does. The log names each box, whether the run goes on as
// it comes and whether another box is still open under it.
class LoggedBoxes final : public MessageService {
public:
    explicit LoggedBoxes(QStringList& log) : m_log(log), m_previous(&MessageService::instance())
    {
        MessageService::install(this);
    }
    ~LoggedBoxes() override { MessageService::install(m_previous); }
    LoggedBoxes(const LoggedBoxes&) = delete;
    LoggedBoxes& operator=(const LoggedBoxes&) = delete;

    int show(const QString&, const QString& text, Msg::Icon, Msg::Buttons) override
    {
        m_log << QStringLiteral("box ") + text.section(u'\n', 0, 0) +
                     (SimulationRunning ? QStringLiteral(" running") : QString()) +
                     (m_open > 0 ? QStringLiteral(" over another") : QString());
        ++m_open;
        QCoreApplication::processEvents();
        --m_open;
        return Msg::Ok;
    }

private:
    QStringList& m_log;
    MessageService* m_previous;
    int m_open = 0;
};

} // namespace

// The boxes a device shows as it opens come after the start, one after
// another while the run goes on; a refused start shows them before its
// reason.
TEST_F(RunControllerTest, BoxesOfTheStartComeOneAfterAnotherOnceItIsDone)
{
    struct Case {
        const char* name;
        bool refused;
        QStringList byTheStart, afterIt;
    };
    const Case cases[] = {
        {"started",
         false,
         {"preparing", "component start", "starting", "started running marked", "service run starting"},
         {"box no driver running", "box no port running"}},
        {"refused",
         true,
         {"preparing", "failed: no device", "component stop", "box no driver",
          "box Die Simulation kann nicht gestartet werden:", "box no port"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedBoxes boxes(log);
        log.clear();
        component->StartBox = QStringLiteral("no driver");
        component->PostedBox = QStringLiteral("no port");
        component->FailStart = c.refused;
        EXPECT_EQ(run.Start(true), !c.refused);
        EXPECT_EQ(log, c.byTheStart);
        log.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(log, c.afterIt);
        run.Stop();
    }
    component->StartBox.clear();
    component->PostedBox.clear();
    component->FailStart = false;
}

// A component whose step divides by zero.
class TFaulty : public TGrundBT {
    QX_CLASS(TFaulty)

public:
    TFaulty()
    {
        SetInputCount(0);
        SetOutputCount(1);
    }
    void Calculate() override { throw FloatFault(FE_DIVBYZERO); }
};

using RunControl = ProjectTest;

TEST_F(RunControl, StartAndStopByKeys)
{
    buildCircuit(root());
    const QString project = exe.file(QStringLiteral("run.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    EXPECT_TRUE(root().Running());
    EXPECT_TRUE(form->RunLoop().FastTimerActive());
    // The backup is written, the project keeps its name.
    EXPECT_TRUE(QFileInfo(exe.file(QStringLiteral("Backup.prj"))).isFile());
    EXPECT_EQ(form->ProjectName(), project);
    EXPECT_FALSE(windowControl<QMenu>(*form, "Datei1")->menuAction()->isEnabled());
    EXPECT_TRUE(windowControl<QComboBox>(*form, "cbSpeed")->isEnabled());
    // F9 during a run does nothing.
    ASSERT_TRUE(QFile::remove(exe.file(QStringLiteral("Backup.prj"))));
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_FALSE(QFileInfo(exe.file(QStringLiteral("Backup.prj"))).isFile());
    for (int i = 0; i < 10; ++i)
        form->RunLoop().FastBatch();
    EXPECT_GE(form->RunLoop().StepsDone(), 170u);
    // A second of display ticks shows the rate.
    for (int i = 0; i < TRunLoop::kTicksPerRate; ++i)
        form->RunLoop().DisplayTick();
    EXPECT_GE(MeasuredStepRate, 170);
    EXPECT_EQ(windowControl<QLabel>(*form, "Status")->text(), StepRateText(std::uint32_t(MeasuredStepRate)));

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_FALSE(root().Running());
    EXPECT_EQ(windowControl<QLabel>(*form, "Status")->text(), QStringLiteral("---"));
    EXPECT_TRUE(windowControl<QMenu>(*form, "Datei1")->menuAction()->isEnabled());
    // The state file beside the project holds the components' sections.
    const IniFile states(exe.file(QStringLiteral("RUN_Default.set")));
    EXPECT_EQ(states.readFloat(QStringLiteral("MAIN.K1"), QStringLiteral("Value"), 0), 3.5L);
    EXPECT_TRUE(messages.entries().empty());
}

// A component that refuses the start (its device is not there): no run
// starts, the fault is told, and the progress window of the preparation
// closes; the next start, once the device is there, runs and closes it too.
TEST_F(RunControl, EveryStartClosesTheProgressWindowARefusedOneToo)
{
    TProgressWindow progressWindow;  // as the program makes it at start-up
    buildCircuit(root());
    QStringList log;
    TLogged& device = place<TLogged>(root(), 3000, 3000);
    device.Log = &log;
    device.FailStart = true;
    startAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_FALSE(progressWindow.isVisible());
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("no device")));
    device.FailStart = false;
    startAsUser(*form);
    EXPECT_TRUE(SimulationRunning);
    EXPECT_FALSE(progressWindow.isVisible());
    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
}

TEST_F(RunControl, StatesOfAnUnnamedProjectGoToUnsaved)
{
    EXPECT_EQ(TProject::StateFileName(QString()), exe.file(QStringLiteral("UNSAVED_Default.set")));
    EXPECT_EQ(TProject::StateFileName(QStringLiteral("/data/Anlage.prj")), QStringLiteral("/data/ANLAGE_Default.set"));
    buildCircuit(root());
    auto* k = dynamic_cast<TTestConst*>(root().Object(0));
    ASSERT_NE(k, nullptr);
    startAsUser(*form);
    k->Value = 7.25L;
    stopAsUser(*form);
    const IniFile stored(exe.file(QStringLiteral("UNSAVED_Default.set")));
    EXPECT_EQ(stored.readFloat(QStringLiteral("MAIN.K1"), QStringLiteral("Value"), 0), 7.25L);
    k->Value = 0;
    startAsUser(*form);
    EXPECT_EQ(k->Value, 7.25L);
    stopAsUser(*form);
}

TEST_F(RunControl, FiftyQuickStopStartCyclesByKeys)
{
    buildCircuit(root());
    for (int i = 0; i < 50; ++i) {
        QTest::keyClick(form.get(), Qt::Key_F9);
        ASSERT_TRUE(SimulationRunning) << i;
        QCoreApplication::processEvents();
        QTest::keyClick(form.get(), Qt::Key_Escape);
        ASSERT_FALSE(SimulationRunning) << i;
    }
    EXPECT_FALSE(form->RunLoop().FastTimerActive());
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(RunControl, SpeedChangesDuringARun)
{
    buildCircuit(root());
    startAsUser(*form);
    windowControl<QComboBox>(*form, "cbSpeed")->setCurrentIndex(1);
    EXPECT_FALSE(form->Settings().FastMode());
    EXPECT_FALSE(form->RunLoop().FastTimerActive());
    EXPECT_TRUE(form->RunLoop().SlowTimerActive());
    windowControl<QComboBox>(*form, "cbSpeed")->setCurrentIndex(0);
    EXPECT_TRUE(form->RunLoop().FastTimerActive());
    stopAsUser(*form);
    // Without a run the speed box starts nothing.
    windowControl<QComboBox>(*form, "cbSpeed")->setCurrentIndex(1);
    windowControl<QComboBox>(*form, "cbSpeed")->setCurrentIndex(0);
    EXPECT_FALSE(form->RunLoop().FastTimerActive() || form->RunLoop().SlowTimerActive());
}

TEST_F(RunControl, AFaultInAStepIsReportedOnceAndTheRunCanBeStopped)
{
    buildCircuit(root());
    auto faulty = std::make_unique<TFaulty>();
    faulty->X = 3000;
    faulty->Y = 3000;
    faulty->LayoutPins();
    root().Insert(std::move(faulty));
    startAsUser(*form);
    for (int i = 0; i < 5; ++i) {
        form->RunLoop().FastBatch();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
    EXPECT_TRUE(messages.entries()[0].text.contains(FloatFault(FE_DIVBYZERO).message()));
    EXPECT_TRUE(SimulationRunning);
    stopAsUser(*form);
    EXPECT_FALSE(SimulationRunning);
}

TEST_F(RunControl, TheMouseZoomsTheBoardAsInZoomMode)
{
    buildCircuit(root());
    startAsUser(*form);
    QWidget& view = form->Pages().View();
    const TBoardEditor& editor = root().Editor();
    const double before = editor.Viewport().Zoom;
    const QSize client = editor.ClientSize();
    // A left drag over half the visible width and height doubles the zoom.
    const QPoint from = editor.Viewport().Scroll + QPoint(20, 20);
    const QPoint to = from + QPoint(client.width() / 2, client.height() / 2);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    EXPECT_EQ(editor.Viewport().Zoom, before);
    QTest::mouseMove(&view, to);
    EXPECT_TRUE(editor.RubberBandActive());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    EXPECT_FALSE(editor.RubberBandActive());
    EXPECT_NEAR(editor.Viewport().Zoom, 2 * before, 0.05 * before);
    // A right press zooms out, a left click zooms in at its point.
    const double zoomed = editor.Viewport().Zoom;
    const QPoint at = editor.Viewport().Scroll + QPoint(client.width() / 2, client.height() / 2);
    QTest::mouseClick(&view, Qt::RightButton, {}, at);
    EXPECT_NEAR(editor.Viewport().Zoom, zoomed / 1.4, 1e-9);
    QTest::mouseClick(&view, Qt::LeftButton, {}, editor.Viewport().Scroll + QPoint(50, 50));
    EXPECT_NEAR(editor.Viewport().Zoom, zoomed, 1e-9);
    // A band begun during the run ends with it.
    QTest::mousePress(&view, Qt::LeftButton, {}, editor.Viewport().Scroll + QPoint(20, 20));
    stopAsUser(*form);
    EXPECT_FALSE(editor.RubberBandActive());
}

TEST_F(RunControl, ThePinUnderTheMouseShowsItsValue)
{
    buildCircuit(root());
    TTestAnd* gate = nullptr;
    for (const auto& o : root().Objects())
        if (!gate)
            gate = dynamic_cast<TTestAnd*>(o.get());
    ASSERT_NE(gate, nullptr);
    startAsUser(*form);
    form->RunLoop().FastBatch();
    gate->Input(0).SetName(QStringLiteral("A"));
    // The mouse over the pin's connection point finds it.
    const QPoint pixel = root().BoardToScreen(QPoint(gate->Input(0).X, gate->Input(0).Y));
    QTest::mouseMove(&form->Pages().View(), pixel);
    EXPECT_EQ(form->PinUnderCursor(), &gate->Input(0));
    form->DisplayTick();
    EXPECT_TRUE(form->HintBox()->isVisible());
    EXPECT_EQ(TForm1::PinValueText(gate->Input(0)), QStringLiteral("A = 3,5"));
    form->SetPinUnderCursor(nullptr);
    form->DisplayTick();
    EXPECT_FALSE(form->HintBox()->isVisible());
    stopAsUser(*form);
}

} // namespace
