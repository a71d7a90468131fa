// The hardware connections command of the main window: the menu item and
// the tool button edit the project's connections, the front panel's run-mode
// tool bar does it during a run without ending the run, and a compiled
// program takes its connections from Settings/HARDWARE.INI at every start.

#include "workbench/HardwareCommand.h"

#include "core/Globals.h"
#include "core/ClassRegistry.h"
#include "core/GrundBT.h"
#include "core/HardwareSeam.h"
#include "core/FrontPanelSeam.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PanelWindow.h"
#include "core/ProjectFile.h"
#include "core/RunContext.h"
#include "core/Schaltung.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialInterface.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/workbench/ProjectFixture.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/Commands.h"
#include "workbench/RunLoop.h"
#include "tests/workbench/WindowControl.h"
#include "tests/support/RegistryScope.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the run's components share: alive while the run keeps it.
struct TSharedLine {
    TSharedLine() { ++Alive; }
    ~TSharedLine() { --Alive; }
    static inline int Alive = 0;
};

// A hardware component with one connection key that takes a resource of
// the run and counts its starts and stops.
class TLineHardware : public TGrundBT, public THardwareHost {
    QX_CLASS(TLineHardware)
public:
    TLineHardware()
    {
        SetTypePrefix(QStringLiteral("LN"));
        SetInputCount(1);
    }
    void PrepareRun(TRunContext& run) override
    {
        Line = run.Shared<TSharedLine>(QStringLiteral("line"), [] { return std::make_unique<TSharedLine>(); });
    }
    void SimStart() override { ++Starts; }
    void SimStop() override { ++Stops; }
    void SaveToIni(IniFile& ini, const QString& section) override
    {
        ini.writeString(section, QStringLiteral("Name"), QStringLiteral("Leitung"));
        ini.writeInteger(section, QStringLiteral("COM"), Com);
    }
    void LoadFromIni(const IniFile& ini, const QString& section) override
    {
        Com = ini.readInteger(section, QStringLiteral("COM"), Com);
    }
    int Com = 1;
    int Starts = 0, Stops = 0;
    TSharedLine* Line = nullptr;
};

// The dialog's part: sets every COM key of the file to `com`; answers `ok`.
std::function<bool(const QString&)> setComTo(int com, bool ok, QStringList* sections = nullptr)
{
    return [=](const QString& fileName) {
        IniFile ini(fileName);
        if (sections)
            *sections = ini.readSections();
        for (const QString& s : ini.readSections())
            ini.writeInteger(s, QStringLiteral("COM"), com);
        return ini.save() && ok;
    };
}

using HardwareCommand = ProjectTest;

} // namespace

TEST_F(HardwareCommand, TheMenuItemAndTheToolButtonEditTheProjectsConnections)
{
    auto& line = root().Insert(std::make_unique<TLineHardware>());
    EXPECT_FALSE(windowControl<QAction>(*form, "Hardware2")->isEnabled());
    bool answer = true;
    QStringList sections;
    AddHardwareCommand(*form, [&](const QString& file) { return setComTo(5, answer, &sections)(file); });
    emit windowControl<QMenu>(*form, "Konfiguration1")->aboutToShow();
    EXPECT_TRUE(windowControl<QAction>(*form, "Hardware2")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "tb_ConfigHW")->isEnabled());

    windowControl<QAction>(*form, "Hardware2")->trigger();
    EXPECT_EQ(sections, QStringList{QStringLiteral("1.LN1")});
    EXPECT_EQ(line.Com, 5);
    // Cancel: the interface keeps what it has.
    answer = false;
    line.Com = 2;
    windowControl<QAction>(*form, "tb_ConfigHW")->trigger();
    EXPECT_EQ(line.Com, 2);
}

TEST_F(HardwareCommand, OpenedDuringARunOnlyAChangedConnectionSetsUpAgainAndTheRunGoesOn)
{
    // As the program does at start-up: the board reads the connections
    // through the framework's reader.
    InstallHardwareCreators();
    buildCircuit(root());
    auto& line = root().Insert(std::make_unique<TLineHardware>());
    auto& other = root().Insert(std::make_unique<TLineHardware>());
    int stopsSeen = -1;
    int com = 3;
    AddHardwareCommand(*form, [&](const QString& file) {
        stopsSeen = line.Stops + other.Stops;
        if (!setComTo(com, true)(file))
            return false;
        // The other component's connection as it was.
        IniFile ini(file);
        ini.writeInteger(QStringLiteral("1.LN2"), QStringLiteral("COM"), other.Com);
        return ini.save();
    });
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    TRunContext* const context = root().RunContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(line.Line, nullptr);
    EXPECT_EQ(TSharedLine::Alive, 1);
    form->RunLoop().FastBatch();
    const auto steps = form->RunLoop().StepsDone();

    form->ConfigureHardwareWhileRunning();
    // Nothing stopped while the dialog was open; the changed connection
    // set up again after it, the unchanged one left alone.
    EXPECT_EQ(stopsSeen, 0);
    EXPECT_EQ(line.Com, 3);
    EXPECT_EQ(line.Stops, 1);
    EXPECT_EQ(line.Starts, 2);
    EXPECT_EQ(other.Stops, 0);
    EXPECT_EQ(other.Starts, 1);
    // OK with the connections as they are: nothing is set up again.
    form->ConfigureHardwareWhileRunning();
    EXPECT_EQ(line.Stops + other.Stops, 1);
    EXPECT_EQ(line.Starts + other.Starts, 3);
    // The run goes on with its context and what it shares.
    EXPECT_TRUE(SimulationRunning);
    EXPECT_EQ(root().RunContext(), context);
    EXPECT_EQ(TSharedLine::Alive, 1);
    EXPECT_EQ(context->Find<TSharedLine>(QStringLiteral("line")), line.Line);
    form->RunLoop().FastBatch();
    EXPECT_GT(form->RunLoop().StepsDone(), steps);

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
    EXPECT_EQ(TSharedLine::Alive, 0);
    EXPECT_EQ(line.Stops, 2);

    // After the run the front panel's button only opens the dialog: the
    // components of the last run stay stopped.
    line.Com = 1;
    form->ConfigureHardwareWhileRunning();
    EXPECT_EQ(line.Com, 3);
    EXPECT_EQ(line.Starts, 2);
    EXPECT_EQ(line.Stops, 2);
}

// ------------------------------------------------------------ compiled program

namespace {

// A serial device on a digital output line.
class TCompiledSerial : public TSerialInterface {
    QX_CLASS(TCompiledSerial)
public:
    TCompiledSerial()
    {
        Name = QStringLiteral("Relais");
        AddSubPort(std::make_unique<TSerialDOutPort>());
        BuildPinList();
    }
};

} // namespace

TEST_F(HardwareCommand, ACompiledProgramOpensTheComNumberItsHardwareIniNamesAtEveryStart)
{
    // The classes of the compiled project, for this test only.
    const RegistryScope registries;
    BoardObjectClasses().Register<TBTHardware>();
    HardwareInterfaceClasses().Register<TCompiledSerial>();
    // The project names COM 2; the settings beside the program name COM 7,
    // later COM 4. Only the ports named in the settings exist.
    {
        TPlatine board;
        auto made = std::make_unique<TCompiledSerial>();
        made->SetCom(2);
        board.Insert(std::make_unique<TBTHardware>(std::move(made)));
        TDesignStandIn design;
        const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
        ASSERT_TRUE(SaveProjectFile(exe.file(QStringLiteral("comp.mod")), {board, design, record}, {.Compiled = true}));
    }
    const QString settings = exe.file(QStringLiteral("Settings/HARDWARE.INI"));
    const auto nameCom = [&](int com) {
        IniFile ini(settings);
        ini.writeString(QStringLiteral("1.HW1"), QStringLiteral("Name"), QStringLiteral("Relais"));
        ini.writeInteger(QStringLiteral("1.HW1"), QStringLiteral("COM"), com);
        return ini.save();
    };
    ASSERT_TRUE(nameCom(7));
    PtyPeer seven, four;
    PtySerialDevices devices;
    devices.Map(7, seven.SlavePath());
    devices.Map(4, four.SlavePath());
    ScopedSerialDevices use{devices};
    TSerialPortTable table;
    InstallSerialPorts(&table);

    messages.queueAnswer(Msg::No);
    ASSERT_TRUE(closeWindow(*form));
    form.reset();
    form = start(QStringLiteral("messplatz"));
    ASSERT_TRUE(RunTimeMode);
    ASSERT_TRUE(SimulationRunning);
    auto* host = dynamic_cast<TBTHardware*>(root().Object(0));
    ASSERT_NE(host, nullptr);
    auto* serial = dynamic_cast<TCompiledSerial*>(host->Interface());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->COM, 7);
    EXPECT_TRUE(serial->GetComm()->IsOpen());

    // Another number for the next start.
    form->StopByKey();
    ASSERT_FALSE(SimulationRunning);
    ASSERT_TRUE(nameCom(4));
    form->StartSimulation();
    ASSERT_TRUE(SimulationRunning);
    EXPECT_EQ(serial->COM, 4);
    EXPECT_TRUE(serial->GetComm()->IsOpen());
    EXPECT_FALSE(table.At(7) && table.At(7)->IsOpen());
    form->StopByKey();

    // Closing writes the settings anew from the interfaces.
    ASSERT_TRUE(closeWindow(*form));
    form.reset();
    EXPECT_EQ(IniFile(settings).readInteger(QStringLiteral("1.HW1"), QStringLiteral("COM"), 0), 4);
    InstallSerialPorts(nullptr);
}
