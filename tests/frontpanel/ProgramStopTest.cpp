// The stop component through the whole program: the program block with the
// real front panel window runs a project whose stop component sits two
// macro levels deep. In the editor the run ends and its state file is
// written; a compiled program ends.

#include "components/digital/BT_Inverter.h"
#include "components/misc/SystemComponents.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ProjectFile.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestSupport.h"
#include "workbench/LibraryCategories.h"
#include "workbench/Main.h"
#include "workbench/Program.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void registerProgramClasses()
{
    static const bool once = [] {
        registerEngineClasses();
        registerFrontPanel();
        return true;
    }();
    (void)once;
}

// An inverter fed back on itself toggles every step, so the stop sees a
// falling input within the first steps of a run.
void buildStoppingProject(const QString& file, bool compiled)
{
    registerProgramClasses();
    TPlatine root;
    root.RootBoard = &root;
    AddMacro(root, 400, 400, [](TPlatine& outer) {
        AddMacro(outer, 400, 400, [](TPlatine& inner) {
            auto& inverter = place<TBTInverter>(inner, 200, 200);
            connect(inner, inverter.Output(0), inverter.Input(0));
            auto& stop = place<TBTStop>(inner, 500, 300);
            connect(inner, inverter.Output(0), stop.Input(0));
        });
    });
    TDesignStandIn design;
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    record.Titel = QStringLiteral("Anlage");
    // The window's keys make the state file even where no component has a
    // state to keep.
    record.AutoSave = true;
    QString error;
    ASSERT_TRUE(SaveProjectFile(file, {root, design, record}, {.Compiled = compiled}, &error)) << error.toStdString();
}

TForm1* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(w))
            return form;
    return nullptr;
}

class ProgramStop : public ::testing::Test {
protected:
    ProgramStop()
    {
        // An installed program has its library files; here they hold no samples.
        for (int c = 0; c < kCategoryCount; ++c)
            writeTestFile(exe.file(QStringLiteral("QXE_BIBO/") + CategoryFile(c)), {});
    }
    ~ProgramStop() override
    {
        Language = 0;
        RunTimeMode = false;
        SimulationRunning = false;
        ProjectFolder.clear();
        ProjectFileName.clear();
    }

    // Runs the program block as app/main.cpp does, with `poll` called every
    // few milliseconds while its loop runs; a program still running after
    // 20 s is ended with the code -1.
    int runProgram(const QString& programName, const QStringList& args, const std::function<void()>& poll)
    {
        TWorkbenchSetup setup;
        setup.ProgramFile = exe.file(programName);
        setup.Arguments = args;
        setup.RegisterClasses = registerProgramClasses;
        setup.SplashPauseMs = 0;
        AddWorkbenchServices(setup.Services);
        TProgramWindows windows;
        windows.CreateFrontPanel = [](TMainWindowHost&) -> std::unique_ptr<TFrontPanelWindow> {
            return std::make_unique<TFrontplatte>();
        };
        QTimer ticker;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (clock.elapsed() > 20000) {
                ticker.stop();
                if (TForm1* form = mainWindow())
                    form->close();
                QCoreApplication::exit(-1);
                return;
            }
            poll();
        });
        ticker.start(5);
        return RunProgram(*qApp, std::move(setup), std::move(windows));
    }

    TempExeFolder exe;
    RecordingMessages messages;
};

TEST_F(ProgramStop, InTheEditorTheRunEndsAndTheStateFileIsWritten)
{
    const QString project = exe.file(QStringLiteral("anlage.prj"));
    buildStoppingProject(project, false);
    const QString stateFile = exe.file(QStringLiteral("ANLAGE_Default.set"));

    // Closing the workbench asks whether to save the circuit.
    messages.queueAnswer(Msg::No);
    bool started = false, ended = false, stillShown = false;
    const int rc = runProgram(QStringLiteral("quendrix40"), {project}, [&] {
        TForm1* form = mainWindow();
        if (!form || !form->isVisible())
            return;
        if (!started) {
            started = true;
            form->StartSimulation();
            return;
        }
        if (!ended && !SimulationRunning) {
            ended = true;
            // The workbench stays; only the run ended.
            stillShown = form->isVisible();
            form->close();
        }
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(stillShown);
    EXPECT_TRUE(QFileInfo::exists(stateFile));
    EXPECT_EQ(messages.entries().size(), 1u);
}

TEST_F(ProgramStop, ACompiledProgramEnds)
{
    buildStoppingProject(exe.file(QStringLiteral("comp.mod")), true);
    bool sawRun = false;
    const int rc = runProgram(QStringLiteral("anlage"), {}, [&] { sawRun = sawRun || SimulationRunning; });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(sawRun);
    EXPECT_FALSE(SimulationRunning);
    // The first run of a compiled program keeps the project's window
    // options, automatic saving among them, so its states are written.
    const QString stateFile = exe.file(QStringLiteral("COMP_Default.set"));
    ASSERT_TRUE(QFileInfo::exists(stateFile));
    EXPECT_TRUE(IniFile(stateFile).readBool(QStringLiteral("Quendrix"), QStringLiteral("AutoSave"), false));
    EXPECT_TRUE(messages.entries().empty());
}

} // namespace
