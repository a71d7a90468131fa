// The project without a window: loading, signals and a byte-identical save,
// damaged files that leave the open project as it was, a new project, the
// compiled-project flag and the state file names.

#include "tests/workbench/ProjectFixture.h"

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Schaltung.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/TestComponents.h"
#include "workbench/Project.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every signal of a project while it lives, counted.
struct Heard {
    explicit Heard(TProject& project)
    {
        // The slots keep the bare pointer, so events are named by string literals, which outlive
        // them.
        const auto note = [this](const char* event) { return [this, event] { events << QLatin1String(event); }; };
        const auto named = [this](const char* event) {
            return [this, event](const QString& name) { events << QLatin1String(event) + name; };
        };
        QObject::connect(&project, &TProject::aboutToReplace, &context, note("aboutToReplace"));
        QObject::connect(&project, &TProject::replaced, &context, note("replaced"));
        QObject::connect(&project, &TProject::loaded, &context, [this](const QString& name, bool library) {
            events << QStringLiteral("loaded ") + name + (library ? QStringLiteral(" library") : QString());
        });
        QObject::connect(&project, &TProject::cleared, &context, note("cleared"));
        QObject::connect(&project, &TProject::saved, &context, named("saved "));
        QObject::connect(&project, &TProject::nameChanged, &context, named("name "));
        QObject::connect(&project, &TProject::boardsChanged, &context, note("boards"));
        QObject::connect(&project, &TProject::changed, &context, note("changed"));
        QObject::connect(&project, &TProject::componentAdded, &context, [this] { ++added; });
        QObject::connect(&project, &TProject::componentRemoved, &context, [this] { ++removed; });
    }
    // Receiver of every connection: when it goes, they end, so a Heard may leave scope before its
    // project, as one does for each damaged file below.
    QObject context;
    QStringList events;
    int added = 0;
    int removed = 0;
};

class Project : public ::testing::Test {
protected:
    Project()
    {
        registerCoreClasses(BoardObjectClasses());
        registerTestComponents(BoardObjectClasses());
    }
    ~Project() override
    {
        // Loading a project sets these globals, so they are emptied for the next test in the same
        // process.
        ProjectFolder.clear();
        ProjectFileName.clear();
    }

    // A saved project: a circuit with a macro, the panel titled "Anlage".
    QString savedProject(const QString& name, int* objects = nullptr)
    {
        TestPanelWindow panel;
        // Save takes the record from the attached panel, so the title travels into the file and
        // comes back in PanelRecord after a load.
        panel.record.Titel = QStringLiteral("Anlage");
        TProject project;
        project.SetPanel(&panel);
        ProjectTest::buildCircuit(*project.RootBoard());
        AddMacro(*project.RootBoard(), 2000, 1000, [](TPlatine& inner) { ProjectTest::buildCircuit(inner); });
        const QString file = exe.file(name);
        EXPECT_TRUE(project.Save(file));
        if (objects)
            *objects = project.RootBoard()->ObjectCount();
        project.SetPanel(nullptr);
        return file;
    }

    TempExeFolder exe;
    RecordingMessages messages;
};

TEST_F(Project, LoadsWithItsSignalsAndSavesToTheSameBytes)
{
    int objects = 0;
    const QString first = savedProject(QStringLiteral("Anlage.prj"), &objects);
    TProject project;
    // Kept for comparison: Load puts a new root board in place, so the pointer is not followed
    // afterwards.
    TPlatine* before = project.RootBoard();
    // Connected before the load to hear all of it. Five components will join: source and gate on
    // the root board, the macro, and the source and gate inside it; the drawn wires do not count.
    Heard heard(project);
    ASSERT_TRUE(project.Load(first));
    EXPECT_EQ(heard.events, (QStringList{QStringLiteral("aboutToReplace"), QStringLiteral("replaced"),
                                         QStringLiteral("name ") + first, QStringLiteral("loaded ") + first}));
    // The components, the macro's too, join once the file is taken; the
    // boards did not change by an edit.
    EXPECT_EQ(heard.added, 5);
    EXPECT_NE(project.RootBoard(), before);
    EXPECT_EQ(project.RootBoard()->ObjectCount(), objects);
    EXPECT_EQ(project.PanelRecord().Titel, QStringLiteral("Anlage"));
    EXPECT_EQ(project.ProjectName(), first);
    EXPECT_EQ(ProjectFileName, first);
    EXPECT_EQ(ProjectFolder, exe.path());
    EXPECT_TRUE(project.Loaded());
    EXPECT_FALSE(project.Loading());

    heard.events.clear();
    const QString second = exe.file(QStringLiteral("Kopie.prj"));
    ASSERT_TRUE(project.Save(second));
    EXPECT_EQ(heard.events, (QStringList{QStringLiteral("name ") + second, QStringLiteral("saved ") + second}));
    // No panel is attached here, so the record written is the one the load kept. Equal bytes under
    // two file names also show that the file does not contain its own name.
    EXPECT_EQ(readTestFile(second), readTestFile(first));
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(Project, OpeningJoinsAndCutsTheWiresAFileHoldsAsAPassOverTheWholeBoard)
{
    // Wires as another program may have written them: one ends inside
    // another, and a straight wire lies in two pieces. Reading selects every
    // object; opening still cuts and joins them, and leaves nothing selected
    // and nothing for another pass to do.
    const QString file = exe.file(QStringLiteral("Fremd.prj"));
    {
        TestPanelWindow panel;
        TProject other;
        other.SetPanel(&panel);
        TPlatine& board = *other.RootBoard();
        // The test relies on AddWire keeping the pieces as given: the second wire meets the first
        // at its middle, and the last two touch end to end.
        board.AddWire({100, 100}, {300, 100});
        board.AddWire({200, 100}, {200, 300});
        board.AddWire({400, 100}, {500, 100});
        board.AddWire({500, 100}, {600, 100});
        ASSERT_TRUE(other.Save(file));
        other.SetPanel(nullptr);
    }
    TProject project;
    ASSERT_TRUE(project.Load(file));
    TPlatine& opened = *project.RootBoard();
    const BoardDriver wires(opened);
    // The first wire is cut at 200,100, where three ends now meet, each marked by a star; the
    // pieces from 400 to 500 and 500 to 600 become one. One more by the cut and one less by the
    // join leaves four.
    const std::vector<std::string> expected{"100,100-200,100*", "200,100*-200,300", "200,100*-300,100",
                                            "400,100-600,100"};
    EXPECT_EQ(wires.WireTexts(), expected);
    EXPECT_FALSE(opened.HasSelection());
    opened.NormalizeAllWires();
    EXPECT_EQ(wires.WireTexts(), expected);
}

TEST_F(Project, ADamagedFileLeavesTheOpenProjectAsItWasAndEmitsNothing)
{
    const QString good = savedProject(QStringLiteral("Gut.prj"));
    const QByteArray bytes = readTestFile(good);
    TProject project;
    ASSERT_TRUE(project.Load(good));
    // Addresses, to be compared after each failed load: equal ones show that the old objects
    // stayed, not that similar ones were built.
    TPlatine* board = project.RootBoard();
    TDesign* design = project.RootDesign();
    const TPanelWindowRecord record = project.PanelRecord();
    const int objects = board->ObjectCount();

    // The good file cut after 3 bytes, at half its length and 4 bytes before its end, so that
    // reading fails early and late; then 200 bytes that are no project, and a name without a file.
    const struct {
        const char* file;
        QByteArray content;
    } cases[] = {
        {"header.prj", bytes.left(3)},
        {"objects.prj", bytes.left(bytes.size() / 2)},
        {"record.prj", bytes.left(bytes.size() - 4)},
        {"garbage.prj", QByteArray(200, '\x7f')},
        {"missing.prj", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = exe.file(QString::fromLatin1(c.file));
        // Empty content stands for a file that is not made, which the last case needs.
        if (!c.content.isEmpty()) {
            ASSERT_TRUE(writeTestFile(file, c.content));
        }
        messages.clear();
        Heard heard(project);
        EXPECT_FALSE(project.Load(file));
        EXPECT_TRUE(heard.events.isEmpty()) << heard.events.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(heard.added + heard.removed, 0);
        EXPECT_EQ(project.RootBoard(), board);
        EXPECT_EQ(project.RootDesign(), design);
        EXPECT_EQ(project.RootBoard()->ObjectCount(), objects);
        EXPECT_EQ(project.PanelRecord(), record);
        EXPECT_EQ(project.ProjectName(), good);
        EXPECT_FALSE(project.Loading());
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_TRUE(messages.entries()[0].text.contains(QDir::toNativeSeparators(file)));
    }
}

TEST_F(Project, NewResetsEveryPartOfTheProject)
{
    // Declared before the project and so destroyed after it; the project is given its address
    // until SetPanel(nullptr).
    TestPanelWindow panel;
    TProject project;
    project.SetPanel(&panel);
    ASSERT_TRUE(project.Load(savedProject(QStringLiteral("Anlage.prj"))));
    EXPECT_EQ(panel.record.Titel, QStringLiteral("Anlage"));  // applied to the panel
    // Set after the load, because the flag changes the layout that Load expects; it gives New one
    // more thing to reset.
    project.SetCompiledProject(true);
    TPlatine* old = project.RootBoard();
    Heard heard(project);

    project.New();
    // The same replacement as in a load, but with an empty name and cleared in place of loaded.
    EXPECT_EQ(heard.events, (QStringList{QStringLiteral("aboutToReplace"), QStringLiteral("replaced"),
                                         QStringLiteral("name "), QStringLiteral("cleared")}));
    EXPECT_EQ(heard.removed, 5);  // the old components leave, the macro's too
    EXPECT_NE(project.RootBoard(), old);
    EXPECT_EQ(project.RootBoard()->ObjectCount(), 0);
    EXPECT_EQ(project.RootBoard()->RootBoard, project.RootBoard());
    // The panel must follow to the new design, or it would keep pointing at the replaced one.
    EXPECT_EQ(panel.root, project.RootDesign());
    EXPECT_EQ(project.PanelRecord(), TPanelWindowRecord::ForNewProject());
    EXPECT_EQ(panel.record, TPanelWindowRecord::ForNewProject());
    EXPECT_EQ(project.ProjectName(), QString());
    EXPECT_EQ(ProjectFileName, QString());
    EXPECT_FALSE(project.CompiledProject());
    EXPECT_FALSE(project.Loaded());
    EXPECT_EQ(project.StateFileName(), exe.file(QStringLiteral("UNSAVED_Default.set")));
    project.SetPanel(nullptr);
}

TEST_F(Project, ANewProjectLeavesThePanelWindowWhereItStands)
{
    TestPanelWindow panel;
    panel.record.Left = 300;
    panel.record.Top = 200;
    panel.record.Width = 500;
    panel.record.Height = 350;
    TProject project;
    project.SetPanel(&panel);
    project.New();
    // The four place fields survive New; the title checked next shows that the record was reset
    // all the same.
    EXPECT_EQ(QRect(panel.record.Left, panel.record.Top, panel.record.Width, panel.record.Height),
              QRect(300, 200, 500, 350));
    EXPECT_EQ(panel.record.Titel, TPanelWindowRecord::ForNewProject().Titel);
    project.SetPanel(nullptr);
}

TEST_F(Project, AFolderThatCannotBeWrittenIsReportedOnceAndTheRunsStatesAreKept)
{
    // A file where the folder would be: nothing can be written below it,
    // whoever runs the test, nor in the user's data folder.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Beispiele")), "no folder"));
    exe.blockDataHome();
    const QString locked = exe.file(QStringLiteral("Beispiele/Demo.prj"));
    TestPanelWindow panel;
    TProject project;
    project.SetPanel(&panel);
    auto constant = std::make_unique<TTestConst>();
    TTestConst& c = project.RootBoard()->Insert(std::move(constant));

    // Two runs: the state file fails once, said once; each start finds the
    // states the run before left.
    for (Extended value : {7.0L, 9.0L}) {
        c.Value = value;
        project.SaveComponentStates(locked);
        // Differs from both run values, so the load has to bring the value back. In the first
        // round 7 is saved, the file fails, 5 is set and 7 returns although no file was written;
        // the second round does the same with 9 and adds no message.
        c.Value = 5;
        project.LoadComponentStates(locked);
        EXPECT_EQ(c.Value, value);
    }
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("DEMO_Default.set"))) << messages.texts().first().toStdString();
    // Another project's states are not these.
    c.Value = 5;
    project.LoadComponentStates(exe.file(QStringLiteral("Anders.prj")));
    EXPECT_EQ(c.Value, 5);

    // The backup at each start: reported the first time only.
    messages.clear();
    const QString backup = exe.file(QStringLiteral("Beispiele/Backup.prj"));
    EXPECT_FALSE(project.SaveBackup(backup));
    EXPECT_FALSE(project.SaveBackup(backup));
    EXPECT_EQ(messages.entries().size(), 1u);
    // A project the user saves there is reported every time.
    EXPECT_FALSE(project.Save(locked));
    EXPECT_FALSE(project.Save(locked));
    // One message from the two backups and one from each of the two saves, as the list was not
    // cleared between.
    EXPECT_EQ(messages.entries().size(), 3u);
    project.SetPanel(nullptr);
}

TEST_F(Project, CompModIsWrittenAndReadOnlyWithTheCompiledFlag)
{
    TProject project;
    ProjectTest::buildCircuit(*project.RootBoard());
    const QString comp = exe.file(QStringLiteral("comp.mod"));
    project.SetCompiledProject(true);
    ASSERT_TRUE(project.Save(comp));
    project.SetCompiledProject(false);

    TProject reader;
    EXPECT_FALSE(reader.Load(comp));  // the fillers are no header
    EXPECT_EQ(messages.entries().size(), 1u);
    // The same reader again: the refused load must leave it able to read the file once the flag is
    // set.
    reader.SetCompiledProject(true);
    ASSERT_TRUE(reader.Load(comp));
    EXPECT_EQ(reader.RootBoard()->ObjectCount(), project.RootBoard()->ObjectCount());
    EXPECT_EQ(reader.StateFileName(), exe.file(QStringLiteral("COMP_Default.set")));
}

TEST_F(Project, ARelativeNameStaysTheSameFileAfterTheFolderChanged)
{
    QDir().mkpath(exe.file(QStringLiteral("sub")));
    const QString file = savedProject(QStringLiteral("sub/Anlage.prj"));
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // first ASSERT, which would leave the test on failure and skip the restoring.
    const QString before = QDir::currentPath();
    QDir::setCurrent(exe.path());
    TProject project;
    const bool loaded = project.Load(QStringLiteral("sub/Anlage.prj"));
    const QString current = QDir::currentPath();
    QDir::setCurrent(before);
    ASSERT_TRUE(loaded);
    // The load made the project's folder current; the name still names
    // the file read, and so do the state file and a save.
    EXPECT_EQ(QFileInfo(current), QFileInfo(exe.file(QStringLiteral("sub"))));
    // QFileInfo compares the files meant, not the text of the paths, so a folder reached through a
    // symbolic link still matches.
    EXPECT_EQ(QFileInfo(project.ProjectName()), QFileInfo(file));
    EXPECT_TRUE(QFileInfo(project.ProjectName()).isAbsolute());
    EXPECT_EQ(QFileInfo(project.StateFileName()).absolutePath(), QFileInfo(file).absolutePath());
}

TEST_F(Project, StateFilesAreNamedAfterTheProject)
{
    // The base name is put in capitals and loses just its last suffix, so Ofen.Steuerung.prj gives
    // OFEN.STEUERUNG; the folder keeps its spelling. An empty name leads to the program's folder.
    const struct {
        QString project, stateFile;
    } cases[] = {
        {QString(), exe.file(QStringLiteral("UNSAVED_Default.set"))},
        {QStringLiteral("/data/Anlage.prj"), QStringLiteral("/data/ANLAGE_Default.set")},
        {QStringLiteral("/data/Ofen.Steuerung.prj"), QStringLiteral("/data/OFEN.STEUERUNG_Default.set")},
        {QStringLiteral("/data/comp.mod"), QStringLiteral("/data/COMP_Default.set")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TProject::StateFileName(c.project), c.stateFile) << c.project.toStdString();
}

TEST_F(Project, ANewProjectStartsFromNoStateNotFromAnotherUnnamedProjects)
{
    // What an unnamed project of an earlier session left.
    IniFile left(TProject::StateFileName(QString()));
    // The section is that of the first source on the root board, which the loop below inserts, so
    // this 7.25 would turn up if the file were read.
    left.writeFloat(QStringLiteral("MAIN.K1"), QStringLiteral("Value"), 7.25L);
    ASSERT_TRUE(left.save());
    TestPanelWindow panel;
    TProject project;
    project.SetPanel(&panel);
    // The project at start-up, then a new one after it wrote the file.
    for (const char* when : {"at start-up", "after New"}) {
        SCOPED_TRACE(when);
        // Inserted anew in each round, because New at the end of the last one replaced the board
        // with its components.
        TTestConst& c = project.RootBoard()->Insert(std::make_unique<TTestConst>());
        c.Value = 6;
        project.LoadComponentStates(QString());
        // Neither the 7.25 of the earlier session nor, in the second round, the 8 that the first
        // one saved may come back.
        EXPECT_EQ(c.Value, 6);
        // Its own run's states come back.
        c.Value = 8;
        // From this save on the file counts as the project's own, so the load after it returns 8
        // in place of 6.
        project.SaveComponentStates(QString());
        c.Value = 6;
        project.LoadComponentStates(QString());
        EXPECT_EQ(c.Value, 8);
        // Begins another unnamed project under the same file name, whose states must again start
        // unread.
        project.New();
    }
    project.SetPanel(nullptr);
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(Project, AMacroThatComesOrGoesChangesTheBoards)
{
    TProject project;
    TPlatine& root = *project.RootBoard();
    ProjectTest::buildCircuit(root);
    TMakro& macro = AddMacro(root, 2000, 1000, [](TPlatine& inner) { ProjectTest::buildCircuit(inner); });
    Heard heard(project);
    root.SelectAll(false);
    root.SelectObject(&macro, true);
    root.DeleteSelected();
    // The macro's inner components leave with it.
    EXPECT_EQ(heard.events.count(QStringLiteral("boards")), 1);
    EXPECT_GE(heard.events.count(QStringLiteral("changed")), 1);
    heard.events.clear();
    // What remains holds no macro, so deleting it all must not report a change of the boards.
    root.SelectAll(true);
    root.DeleteSelected();
    EXPECT_EQ(heard.events.count(QStringLiteral("boards")), 0);
    EXPECT_EQ(heard.events.count(QStringLiteral("changed")), 2);
}

} // namespace
