// Compiling a project, with and without the main window: names the dialog
// proposes, the target folder (asked before overwriting, reported when it
// cannot be made), the files of the compiled folder, data files with
// clashing names, and the depth-first numbering of the hardware settings
// sections.

#include "tests/workbench/WorkbenchFixture.h"

#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/DigitalComponents.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/GrundBT.h"
#include "core/HardwareSeam.h"
#include "core/IniFile.h"
#include "core/Makro.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"
#include "workbench/CompileCommand.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ProcessSupport.h"
#include "tests/support/TestComponents.h"
#include "tests/support/RegistryScope.h"
#include "workbench/CompileDlg.h"
#include "workbench/CompileProgress.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"
#include "core/ProjectFile.h"
// Slide projector and media player
#include "frontpanel/elements/media/FP_MediPlayer.h"
#include "frontpanel/elements/media/FP_Projektor.h"
#include "frontpanel/FrontPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <csignal>

namespace {

// A hardware component whose interface writes one key per section.
class TTestHardware : public TGrundBT, public THardwareHost {
    QX_CLASS(TTestHardware)

public:
    // The prefix gives the components their names, P1, P2 and so on, which appear in section names
    // such as "1.P1".
    TTestHardware() { SetTypePrefix(QStringLiteral("P")); }
    void SaveToIni(IniFile& ini, const QString& section) override
    {
        ini.writeString(section, QStringLiteral("Port"), Port);
    }
    void LoadFromIni(const IniFile& ini, const QString& section) override
    {
        Port = ini.readString(section, QStringLiteral("Port"));
    }
    QString Port;
};

// A component that reads files at run time.
class TTestReader : public TTestAnd {
    QX_CLASS(TTestReader)

public:
    QStringList Files;
    QStringList DataFiles() const override { return Files; }
};

// The port is set before the board takes ownership. The returned reference is valid only as long
// as the board keeps the component.
TTestHardware& addHardware(TPlatine& board, const QString& port)
{
    auto h = std::make_unique<TTestHardware>();
    h->Port = port;
    return board.Insert(std::move(h));
}

// Only the last suffix is dropped: "Ofen.Steuerung.prj" gives "OFEN.STEUERUNG" for the folder,
// while the program name is put in lower case. An empty project name still yields usable names for
// both.
TEST(CompilerNames, FollowTheProjectName)
{
    EXPECT_EQ(CompilationFolderName(QString()), QStringLiteral("Compilation_"));
    EXPECT_EQ(CompilationFolderName(QStringLiteral("/home/u/Mess Plätze/Ofen.Steuerung.prj")),
              QStringLiteral("Compilation_OFEN.STEUERUNG"));
    EXPECT_EQ(CompiledProgramName(QString()), QStringLiteral("compilation"));
    EXPECT_EQ(CompiledProgramName(QStringLiteral("/home/u/Ofen.prj")), QStringLiteral("ofen"));
}

TEST(ProgressWindow, IsTheBoardsProgressSinkWhileItExists)
{
    {
        // Constructing the window makes it the sink for the free progress functions. The block
        // ends its life, so that the check after it can see the sink gone.
        TProgressWindow window;
        ASSERT_EQ(ProgressSink(), &window);
        progress::caption(QStringLiteral("Lade..."));
        progress::show();
        // A position beyond the end is held at 100.
        progress::position(140);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Lade..."));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ProgressBar->value(), 100);
        progress::close();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(ProgressSink(), nullptr);
}

// Each dialog is built after `Language` changes, because the texts are checked on a fresh dialog
// only.
TEST(CompilerDialog, SpeaksEnglishAndFrench)
{
    Language = 1;
    TCompiler english;
    EXPECT_EQ(english.CompileBtn->text(), QStringLiteral("C&ompile"));
    EXPECT_EQ(english.StartBtn->text(), QStringLiteral("Compile + &Run"));
    Language = 2;
    TCompiler french;
    EXPECT_EQ(french.CancelBtn->text(), QStringLiteral("&Fermer"));
    // `Language` is global, so ending on 0 also leaves German for the later tests, which compare
    // German status lines.
    Language = 0;
    TCompiler german;
    EXPECT_EQ(german.CompileBtn->text(), QStringLiteral("&Compilieren"));
}

TEST(HardwareSettings, SectionsAreNumberedDepthFirst)
{
    // Root: P1, macro A (P1, macro C (P1)), P2, macro B (P1).
    TPlatine root;
    addHardware(root, QStringLiteral("root 1"));
    // A macro's number is taken before those of the macros inside it: the root has 1, A has 2, C
    // within A has 3, and B, though it sits beside A, comes last with 4.
    AddMacro(root, 0, 0, [](TPlatine& a) {
        addHardware(a, QStringLiteral("A"));
        AddMacro(a, 0, 0, [](TPlatine& c) { addHardware(c, QStringLiteral("C")); });
    });
    addHardware(root, QStringLiteral("root 2"));
    AddMacro(root, 0, 0, [](TPlatine& b) { addHardware(b, QStringLiteral("B")); });

    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("HARDWARE.INI")));
    // Passed by reference and advanced by the walk. It enters as the root's number and comes back
    // as the last number used, 4, not as the next free one.
    int number = 1;
    WriteHardwareSettings(root, ini, number);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("1.P1"), QStringLiteral("1.P2"), QStringLiteral("2.P1"),
                                               QStringLiteral("3.P1"), QStringLiteral("4.P1")}));
    EXPECT_EQ(ini.readString(QStringLiteral("2.P1"), QStringLiteral("Port")), QStringLiteral("A"));
    EXPECT_EQ(ini.readString(QStringLiteral("3.P1"), QStringLiteral("Port")), QStringLiteral("C"));
    EXPECT_EQ(ini.readString(QStringLiteral("4.P1"), QStringLiteral("Port")), QStringLiteral("B"));

    // Reading walks the same way.
    ini.writeString(QStringLiteral("3.P1"), QStringLiteral("Port"), QStringLiteral("C changed"));
    // Set back to 1 because the writing left it at 4; the reading would otherwise look for the
    // root's settings under the wrong number.
    number = 1;
    ReadHardwareSettings(root, ini, number);
    // Index 1 is macro A, since "root 1" was inserted before it at index 0. Inside A, C likewise
    // follows the hardware component.
    auto* a = dynamic_cast<TMakro*>(root.Object(1));
    ASSERT_NE(a, nullptr);
    auto* c = dynamic_cast<TMakro*>(a->InnerBoard()->Object(1));
    ASSERT_NE(c, nullptr);
    // The value can only come from section "3.P1", so finding it in C shows that reading gives C
    // the same number as writing did.
    EXPECT_EQ(static_cast<TTestHardware*>(c->InnerBoard()->Object(0))->Port, QStringLiteral("C changed"));
}

// The running program and the files beside it, in the test's program folder.
void writeProgramFolder(const TempExeFolder& exe)
{
    // A failed ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_FALSE(exe.writeProgram().isEmpty());
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/SPEED.INI")), "[Speed]\r\nFast=1\r\n"));
}

// Compiling a project without a window, as the compile command does it.
class ProjectCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeProgramFolder(exe);
        projects = exe.file(QStringLiteral("Meine Projekte/"));
        QDir().mkpath(projects);
        // A global, so TearDown clears it again for the tests that follow.
        ProjectFolder = projects;
        // Only named here, not created: making the folder is part of what compiling does. The
        // closing slash matters because the tests append file names directly.
        target = projects + QStringLiteral("compilation_/");
    }
    void TearDown() override { ProjectFolder.clear(); }

    // Compiles into `target` under the proposed program name; its result.
    bool compile()
    {
        // A new compiler for each call, so `status` holds the lines of this call alone.
        TProjectCompiler compiler(project, exe.file(QStringLiteral("quendrix40")));
        const bool done = compiler.Compile(target, CompiledProgramName(project.ProjectName()));
        status = compiler.StatusLines();
        return done;
    }

    TempExeFolder exe;
    // Records the message boxes and gives the answers a test has queued, so questions can be
    // answered without a user.
    RecordingMessages messages;
    TProject project;
    // Must stay below `project`: members are initialised in the order of their declaration, and
    // this reference is taken from it.
    TPlatine& board = *project.RootBoard();
    QString projects;
    QString target;
    QStringList status;
};

TEST_F(ProjectCompile, AnUnnamedProjectCompilesIntoCompilationUnderscore)
{
    ASSERT_TRUE(compile());
    ASSERT_FALSE(status.isEmpty());
    // The folder has the first status line and the closing word the last; the tests of refused
    // folders rely on that first line being the only one.
    EXPECT_EQ(status.first(), target + QStringLiteral(" ... OK"));
    EXPECT_EQ(status.last(), QStringLiteral("Fertig."));
    EXPECT_TRUE(status.contains(QStringLiteral("compilation ... OK")));
    EXPECT_TRUE(status.contains(QStringLiteral("comp.mod ... OK")));
    EXPECT_GT(QFileInfo(target + QStringLiteral("comp.mod")).size(), 59 * 2);
    const QFileInfo program(target + QStringLiteral("compilation"));
    EXPECT_TRUE(program.isFile());
    EXPECT_TRUE(program.isExecutable());
    // The compiled program is a byte for byte copy of the running one; the circuit itself is
    // stored beside it in comp.mod.
    EXPECT_EQ(readTestFile(program.filePath()), readTestFile(exe.file(QStringLiteral("quendrix40"))));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("SPRACHE.INI")).isFile());
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("Settings/SPEED.INI")).isFile());
    // Written even though this project has no hardware.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("Settings/HARDWARE.INI")).isFile());
    EXPECT_TRUE(QDir(target + QStringLiteral("Data")).exists());
    EXPECT_TRUE(QDir(target + QStringLiteral("Data")).isEmpty());
    // The project keeps its name and its flag.
    EXPECT_EQ(project.ProjectName(), QString());
    EXPECT_FALSE(project.CompiledProject());
}

// The COM port mapping goes beside the program when the workbench has one.
TEST_F(ProjectCompile, ThePortMappingIsCopiedWhenThereIsOne)
{
    ASSERT_TRUE(compile());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("Settings/PORTS.INI")));
    const QByteArray ports = "[COM]\r\nCOM1=/dev/ttyUSB0\r\n";
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Settings/PORTS.INI")), ports));
    // A second folder, because compiling into the existing one would ask before overwriting and no
    // answer is queued.
    target = projects + QStringLiteral("with ports/");
    ASSERT_TRUE(compile());
    EXPECT_EQ(readTestFile(target + QStringLiteral("Settings/PORTS.INI")), ports);
}

TEST_F(ProjectCompile, AnExistingFolderIsOnlyUsedWhenTheUserAgrees)
{
    ASSERT_TRUE(compile());
    // Drops what the first compile may have recorded, so that the single entry counted below is
    // the question about the folder.
    messages.clear();
    messages.queueAnswer(Msg::No);
    EXPECT_FALSE(compile());
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Compiler"));
    EXPECT_EQ(messages.entries()[0].buttons, Msg::YesNo);
    // A refusal stops the compile at the folder: one line, and no closing "Fertig." as after a
    // completed one.
    EXPECT_EQ(status, QStringList{target + QStringLiteral(" ... *** NICHT ERSTELLT ***")});

    messages.queueAnswer(Msg::Yes);
    ASSERT_TRUE(compile());
    EXPECT_EQ(status.last(), QStringLiteral("Fertig."));
}

TEST_F(ProjectCompile, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    // A plain file stands where a folder is needed, so making the subfolder fails whatever rights
    // the user has.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("blocker")), "file"));
    target = exe.file(QStringLiteral("blocker/sub/"));
    EXPECT_FALSE(compile());
    EXPECT_EQ(status, QStringList{target + QStringLiteral(" ... *** NICHT ERSTELLT ***")});
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Zielverzeichnis konnte nicht angelegt werden."));
}

TEST_F(ProjectCompile, AProgramNameThatIsNoFileNameIsRefused)
{
    // An empty name names no file, "a/b" would lead into another folder, and the dots name folders
    // themselves.
    for (const QString& name : {QString(), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral(".")}) {
        // Cleared in each round, since the count below expects exactly one message per name.
        messages.clear();
        TProjectCompiler compiler(project, exe.file(QStringLiteral("quendrix40")));
        EXPECT_FALSE(compiler.Compile(target, name)) << name.toStdString();
        EXPECT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(compiler.StatusLines().isEmpty());
    }
    // The name is checked before the folder is made, so none of the four attempts leaves anything
    // on disk.
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Three components refer to two files. The first two mean the same file and give one copy; the
// third means another file whose name differs only in letter case, which counts as a clash even
// where the file system would keep both.
TEST_F(ProjectCompile, DataFilesAreCopiedOnceAndAClashingNameIsReported)
{
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Klang/Ton.wav"), "first"));
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Andere/ton.WAV"), "second"));
    auto& a = board.Insert(std::make_unique<TTestReader>());
    // Neither the backslash nor the capitals match the file on disk, "Klang/Ton.wav", and the path
    // is relative to the project folder. It must be found all the same.
    a.Files = {QStringLiteral("KLANG\\TON.WAV")};                // stored as Windows wrote it
    auto& b = board.Insert(std::make_unique<TTestReader>());
    b.Files = {projects + QStringLiteral("Klang/Ton.wav")};       // the same file again
    AddMacro(board, 0, 0, [&](TPlatine& inner) {
        auto& c = inner.Insert(std::make_unique<TTestReader>());
        c.Files = {projects + QStringLiteral("Andere/ton.WAV")};  // another file of that name
    });
    ASSERT_TRUE(compile());
    // The copy is spelled as the first reference spelled it, "TON.WAV", not as the file is on
    // disk.
    EXPECT_EQ(readTestFile(target + QStringLiteral("TON.WAV")), QByteArray("first"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("ton.WAV")));
    // Status lines show the name in lower case. Two lines for three references: one for the copy,
    // one for the clash, none for the repeated file.
    const QStringList lines = status.filter(QRegularExpression(QStringLiteral("^ton\\.wav ")));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("ton.wav ... OK"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ton.wav ... *** FEHLER ***"))) << lines[1].toStdString();
    // The line also names the folder of the rejected file, as the bare name would not tell the two
    // apart.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Andere"))) << lines[1].toStdString();
    // A clash is reported but does not stop the compile.
    EXPECT_EQ(status.last(), QStringLiteral("Fertig."));
}

// Slide projector and media player
TEST_F(ProjectCompile, AProjectorsPicturesAndAPlayersMediumAreCopied)
{
    // The design creates its elements by class name below, so the front panel classes have to be
    // registered first.
    registerFrontPanel();
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Dias/eins.bmp"), "1"));
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Dias/Zwei.JPG"), "2"));
    ASSERT_TRUE(writeTestFile(projects + QStringLiteral("Ton/klang.wav"), "3"));
    TDesign& design = *project.RootDesign();
    auto& projector = dynamic_cast<TProjektor&>(design.AddElement(QStringLiteral("TProjektor")));
    projector.SetPictures({projects + QStringLiteral("Dias/eins.bmp"), projects + QStringLiteral("Dias/Zwei.JPG")});
    auto& player = dynamic_cast<TMediPlayer&>(design.AddElement(QStringLiteral("TMediPlayer")));
    player.SetMediaFile(projects + QStringLiteral("Ton/klang.wav"));
    ASSERT_TRUE(compile());
    EXPECT_EQ(readTestFile(target + QStringLiteral("eins.bmp")), QByteArray("1"));
    // The copy keeps its letter case, "Zwei.JPG", while its status line has "zwei.jpg".
    EXPECT_EQ(readTestFile(target + QStringLiteral("Zwei.JPG")), QByteArray("2"));
    EXPECT_EQ(readTestFile(target + QStringLiteral("klang.wav")), QByteArray("3"));
    for (const char* line : {"eins.bmp ... OK", "zwei.jpg ... OK", "klang.wav ... OK"})
        EXPECT_TRUE(status.contains(QString::fromLatin1(line))) << line;
}

TEST_F(ProjectCompile, HardwareSettingsAreWrittenAnew)
{
    addHardware(board, QStringLiteral("COM1"));
    // Writing this file creates the target folder too, so the compile will ask before using it;
    // hence the queued Yes.
    ASSERT_TRUE(writeTestFile(target + QStringLiteral("Settings/HARDWARE.INI"), "[9.X1]\r\nOld=1\r\n"));
    messages.queueAnswer(Msg::Yes);
    ASSERT_TRUE(compile());
    IniFile ini(target + QStringLiteral("Settings/HARDWARE.INI"));
    // The old section "9.X1" must be gone: the file is replaced, not merged with what it held.
    EXPECT_EQ(ini.readSections(), QStringList{QStringLiteral("1.P1")});
    EXPECT_EQ(ini.readString(QStringLiteral("1.P1"), QStringLiteral("Port")), QStringLiteral("COM1"));
}

TEST_F(ProjectCompile, ACompiledProgramKeepsItsHardwareSettingsBesideIt)
{
    auto& device = addHardware(board, QStringLiteral("COM2"));
    // Unlike a compile, this writes into the Settings folder of the running program and not below
    // `target`.
    ASSERT_TRUE(TProjectCompiler::WriteCompiledHardwareSettings(project));
    const QString file = exe.file(QStringLiteral("Settings/HARDWARE.INI"));
    {
        IniFile ini(file);
        EXPECT_EQ(ini.readString(QStringLiteral("1.P1"), QStringLiteral("Port")), QStringLiteral("COM2"));
        ini.writeString(QStringLiteral("1.P1"), QStringLiteral("Port"), QStringLiteral("COM7"));
        // The change has to reach the disk, because the reading below is given only the project
        // and not this object.
        ASSERT_TRUE(ini.save());
    }
    TProjectCompiler::ReadCompiledHardwareSettings(project);
    // The value lands in the existing component: the device is updated in place, not replaced.
    EXPECT_EQ(device.Port, QStringLiteral("COM7"));
}

// The compile command of the main window: the dialog proposes the folder
// and the program name, shows the status lines and starts the program.
class Compile : public WorkbenchTest {
protected:
    void SetUp() override
    {
        // The program and its settings are in place before the main window starts.
        writeProgramFolder(exe);
        form = start();
        board = form->RootBoard();
        projects = exe.file(QStringLiteral("Meine Projekte/"));
        QDir().mkpath(projects);
        ProjectFolder = projects;
    }
    void TearDown() override
    {
        // The circuit is not saved.
        if (form->RootBoard()->ObjectCount() > 0)
            messages.queueAnswer(Msg::No);
        // Closing a window with an unsaved circuit asks a question, so the answer is queued above;
        // an empty board gets none.
        closeWindow(*form);
        form.reset();
    }

    // Runs the compile command: `act` works on the dialog, then it closes.
    void compile(const std::function<void(TCompiler&)>& act)
    {
        // Set up before the command runs, since Run shows a modal dialog and does not return until
        // that is closed.
        whenModalShows<TCompiler>([&](TCompiler& d) {
            act(d);
            status = d.StatusTexts();
            if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty())
                d.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("compiler.png")));
            // Closes the dialog after every action; without it the modal dialog would stay open
            // and the test would hang.
            d.CancelBtn->click();
        });
        form->Compile().Run();
    }
    void compileAsProposed()
    {
        compile([&](TCompiler& d) {
            // Read before the click, so that the test knows the folder which the dialog proposed
            // for this compile.
            target = d.CompilePath->text();
            d.CompileBtn->click();
        });
    }

    std::unique_ptr<TForm1> form;
    TPlatine* board = nullptr;
    QString projects;
    QString target;
    QStringList status;
};

// The proposed name "Compilation_OFEN" is lowered to "compilation_ofen", but the path before it
// keeps its case, as "Meine Projekte" and "/Daten/Neu" show. On a case-sensitive file system,
// lowering the whole path would point to another folder.
TEST_F(Compile, OnlyTheAddedFolderNameIsLowerCase)
{
    ProjectFileName = projects + QStringLiteral("Ofen.prj");
    compile([&](TCompiler& d) {
        EXPECT_EQ(d.CompilePath->text(), projects + QStringLiteral("compilation_ofen/"));
        EXPECT_EQ(d.FileEdit->text(), QStringLiteral("ofen"));
        // A chosen folder is not the target itself: the compilation folder is added below it, with
        // slashes on both sides.
        EXPECT_EQ(d.TargetFor(QStringLiteral("/Daten/Neu")), QStringLiteral("/Daten/Neu/compilation_ofen/"));
    });
}

TEST_F(Compile, ARefusedFolderIsNotedInTheDialog)
{
    // The first compile only creates the folder, so that the second one has something to ask
    // about.
    compileAsProposed();
    messages.queueAnswer(Msg::No);
    compileAsProposed();
    EXPECT_EQ(status, QStringList{target + QStringLiteral(" ... *** NICHT ERSTELLT ***")});
}

TEST_F(Compile, CompileAndStartStartsTheCompiledProgram)
{
    QString started;
    // Replaces the real start, so no process is launched; returning true reports a successful
    // start to the command.
    form->Compile().StartCompiledProgram = [&](const QString& program) {
        started = program;
        return true;
    };
    compile([&](TCompiler& d) {
        target = d.CompilePath->text();
        d.StartBtn->click();
    });
    EXPECT_EQ(started, target + QStringLiteral("compilation"));
}

TEST_F(Compile, TheCompiledProgramRunsAtOnceAndEndsWhenClosed)
{
    // The real program stands in for the running workbench.
    const QString workbench = exe.file(QStringLiteral("quendrix40"));
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(workbench);
    // The compile copies this file as the compiled program, so only a real executable here gives
    // one that can be run below.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_PROGRAM_FILE), workbench));
    place<TBTCNT4>(*board, 400, 400);
    compileAsProposed();
    ASSERT_EQ(status.last(), QStringLiteral("Fertig."));
    EXPECT_TRUE(status.contains(QStringLiteral("comp.mod ... OK")));

    // comp.mod holds the project behind its filler integers; reading it
    // needs the digital classes, registered for this reading only.
    {
        const RegistryScope registries;
        registerDigitalComponents(BoardObjectClasses());
        TProjectReader compiled;
        // Has to be set before ReadFile, because comp.mod does not begin with the project as an
        // ordinary project file does.
        compiled.Format.Compiled = true;
        TProjectContents read;
        QString error;
        ASSERT_TRUE(compiled.ReadFile(target + QStringLiteral("comp.mod"), read, &error)) << error.toStdString();
        const auto& objects = read.Board->Objects();
        // Counts by type, not by the size of the list: the test needs exactly one counter,
        // whatever else the board holds.
        const auto components = std::count_if(objects.begin(), objects.end(),
                                              [](const auto& o) { return dynamic_cast<TBTCNT4*>(o.get()) != nullptr; });
        EXPECT_EQ(components, 1);
    }
    EXPECT_EQ(form->ProjectName(), QString());  // the project keeps its name
    // For looking at it under a display: the compiled folder, kept.
    if (const QByteArray shots = qgetenv("QX_SHOTS"); !shots.isEmpty()) {
        const QString kept = QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("compiled/"));
        QDir().mkpath(kept + QStringLiteral("Settings"));
        for (const char* f : {"compilation", "comp.mod", "SPRACHE.INI", "Settings/HARDWARE.INI"})
            QFile::copy(target + QLatin1String(f), kept + QLatin1String(f));
    }

    // The compile wrote the hardware settings, for a project without
    // hardware an empty file.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("Settings/HARDWARE.INI")).isFile());

    // Ended by the session (SIGTERM) or by the terminal it was started from
    // closing (SIGHUP), the program closes as by its close button: the run's
    // stop leaves the states. A project without hardware writes no
    // hardware settings where there were none.
    for (const int signal : {SIGTERM, SIGHUP}) {
        // Adds the signal's number to a failure message, as both rounds run the same checks.
        SCOPED_TRACE(signal);
        // Both files are removed in each round. The states found afterwards must then come from
        // this run, and hardware settings found afterwards would have been written by the program.
        QFile::remove(target + QStringLiteral("COMP_Default.set"));
        QFile::remove(target + QStringLiteral("Settings/HARDWARE.INI"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run where there is no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(target);
        program.start(target + QStringLiteral("compilation"), {});
        ASSERT_TRUE(program.waitForStarted(30000));
        // Closing is possible once the program stands: it then stops the run.
        for (int i = 0; i < 3000 && program.state() == QProcess::Running && !handlesSignal(program.processId(), SIGTERM);
             ++i)
            program.waitForFinished(10);
        // The loop above waits up to 3000 times 10 ms, about 30 seconds, for the signal handler. A
        // signal sent before that would end the process by its default action, and nothing would
        // be saved.
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(30000));
        // A process ended by the signal itself would be reported as crashed; a normal exit shows
        // that the program caught it and closed on its own.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("COMP_Default.set")).isFile());
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("Settings/HARDWARE.INI")));
    }
}

} // namespace
