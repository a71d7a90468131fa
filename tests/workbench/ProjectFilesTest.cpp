// Project files: the stream's header and parts, comp.mod, reading damaged
// files, the save question, the history, macro files and the command line.

#include "tests/workbench/ProjectFixture.h"

#include "core/FrontPanelSeam.h"
#include "core/IniFile.h"
#include "core/Makro.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "tests/support/TestComponents.h"
#include "core/ProjectFile.h"
#include "core/SystemErrors.h"
#include "workbench/MacroPages.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QDir>
#include <QTabBar>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QScreen>
#include <QTest>

#include <cerrno>
#include <functional>

#include <set>

namespace {

using ProjectFiles = ProjectTest;

// Save, load and save again: the second file must match the first byte for byte, so anything lost
// or reordered while reading shows up as a difference without comparing objects one by one.
TEST_F(ProjectFiles, ASavedProjectReadsBackAndSavesToTheSameBytes)
{
    buildCircuit(root());
    const QString first = exe.file(QStringLiteral("first.prj"));
    ASSERT_TRUE(form->SaveProject(first));
    const QByteArray bytes = readTestFile(first);
    ASSERT_GT(bytes.size(), 5);
    // The file opens with five bytes: the three letters, then 41, then 0. The size check above
    // must come first, since the indexing below needs them.
    EXPECT_EQ(bytes.left(3), QByteArray("QXP"));
    EXPECT_EQ(std::uint8_t(bytes[3]), 41);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quendrix 4.0 - [") + first + QLatin1Char(']'));

    messages.queueAnswer(Msg::No);  // the save question
    ASSERT_TRUE(form->LoadProject(first));
    // The expected count comes from building the same circuit on a board of its own, so it does
    // not depend on what the form did while saving and loading.
    EXPECT_EQ(root().ObjectCount(), [&] {
        TPlatine reference;
        buildCircuit(reference);
        return reference.ObjectCount();
    }());
    EXPECT_FALSE(root().HasSelection());
    EXPECT_EQ(ProjectFileName, first);
    // Loading or saving has also made the project's folder the current directory, which relative
    // file names then resolve against.
    EXPECT_EQ(QDir::current().absolutePath(), QFileInfo(first).absolutePath());

    const QString second = exe.file(QStringLiteral("second.prj"));
    ASSERT_TRUE(form->SaveProject(second));
    EXPECT_EQ(readTestFile(second), bytes);
    EXPECT_TRUE(messages.entries().size() == 1);  // only the question
}

// Reads the file twice: by hand, value by value, to check the fillers and the header behind them,
// then through TProjectReader to check that board and window record come back.
TEST_F(ProjectFiles, CompModStartsWith59TaggedFillersAndReadsBack)
{
    buildCircuit(root());
    TDesignStandIn design;
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    record.Titel = QStringLiteral("Anlage");
    const QString comp = exe.file(QStringLiteral("comp.mod"));
    ASSERT_TRUE(SaveProjectFile(comp, {root(), design, record}, {.Compiled = true}));

    ByteStream stream(readTestFile(comp), true);
    StreamReader reader(stream);
    for (int i = 0; i < kCompiledFillerCount; ++i) {
        // The type tag is looked at before the value is read. Fillers run from 0 to 29999, so one
        // such as 100 fits the 8-bit form while 20000 needs the 16-bit one; both are accepted.
        ASSERT_TRUE(reader.nextValue() == ValueType::Int8 || reader.nextValue() == ValueType::Int16) << i;
        const int filler = reader.readInteger();
        EXPECT_GE(filler, 0);
        EXPECT_LT(filler, 30000);
    }
    // Right behind the last filler stand the same five header bytes a project file begins with.
    // They carry no type tag, hence the raw read.
    char header[5];
    reader.readRaw(header, 5);
    EXPECT_EQ(QByteArray(header, 5), ProjectHeaderBytes());

    TProjectReader compiled;
    // The reader does not detect the fillers by itself. It has to be told before ReadFile, as the
    // failing read with a default reader further down shows.
    compiled.Format.Compiled = true;
    TProjectContents read;
    QString error;
    ASSERT_TRUE(compiled.ReadFile(comp, read, &error)) << error.toStdString();
    EXPECT_EQ(read.Board->ObjectCount(), root().ObjectCount());
    EXPECT_EQ(read.Window, record);
    // The same file read as a project file is damaged: the fillers are no header.
    EXPECT_FALSE(TProjectReader().ReadFile(comp, read, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("comp.mod"))) << error.toStdString();
}

// Each damaged copy is loaded over an open, intact project. The load has to fail as a whole:
// board, project name and history stay as they were, and a later save still writes the good file.
TEST_F(ProjectFiles, ADamagedFileLeavesThePreviousProjectAsItWas)
{
    buildCircuit(root());
    const QString good = exe.file(QStringLiteral("good.prj"));
    ASSERT_TRUE(form->SaveProject(good));
    const QByteArray bytes = readTestFile(good);
    const QString broken = exe.file(QStringLiteral("broken.prj"));
    QByteArray unknownClass = bytes;
    // Both names are eight letters long, so the file keeps its size and the unknown class is the
    // only thing wrong with it.
    unknownClass.replace(QByteArray("TTestAnd"), QByteArray("TNoSuchX"));

    // The cuts fall after the three letters, one byte past the five-byte header, in the middle,
    // and one byte before the end. The last shows that even a nearly complete file is refused.
    for (const QByteArray& damaged : {bytes.left(3), bytes.left(6), bytes.left(bytes.size() / 2),
                                      bytes.left(bytes.size() - 1), unknownClass}) {
        SCOPED_TRACE(damaged.size());
        ASSERT_TRUE(writeTestFile(broken, damaged));
        // The address is kept as well as the count: the board must be the very same object
        // afterwards, not an equal one built anew.
        TPlatine* before = &root();
        const int objects = before->ObjectCount();
        messages.clear();
        // No gives up the open circuit, yet it must survive, because the load that was to replace
        // it fails. The question is entry 0 and the error entry 1.
        messages.queueAnswer(Msg::No);
        EXPECT_FALSE(form->LoadProject(broken));
        ASSERT_EQ(messages.entries().size(), 2u);
        EXPECT_EQ(messages.entries()[1].icon, Msg::Icon::Error);
        EXPECT_TRUE(messages.entries()[1].text.contains(QStringLiteral("broken.prj")));
        EXPECT_EQ(&root(), before);
        EXPECT_EQ(root().ObjectCount(), objects);
        EXPECT_EQ(form->ProjectName(), good);
        EXPECT_FALSE(form->Settings().History().Names().contains(broken));
    }
    // Save still writes the whole circuit to the good file.
    form->Speichern1Click();
    EXPECT_EQ(readTestFile(good), bytes);
    // A file that is not there is reported the same way.
    messages.clear();
    messages.queueAnswer(Msg::No);
    EXPECT_FALSE(form->LoadProject(exe.file(QStringLiteral("missing.prj"))));
    EXPECT_EQ(messages.entries().back().icon, Msg::Icon::Error);
}

// A save that fails part way, as on a nearly full disk, leaves every file
// as it was, says why in an error box and keeps the project's name in the
// title: Ctrl+S onto the project, "Speichern unter" onto another project
// and onto a new name.
TEST_F(ProjectFiles, ASaveOntoAFullDiskKeepsTheOldFileAndSaysWhy)
{
    buildCircuit(root());
    const QString project = exe.file(QStringLiteral("voll.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    const QString other = exe.file(QStringLiteral("anders.prj"));
    ASSERT_TRUE(form->SaveProject(other));
    // Both files now exist, and the form is on the second. Saving as the first one again makes it
    // the open project, which the title and name checks below rely on.
    fileAnswers = {project};
    windowControl<QAction>(*form, "Speichernals1")->trigger();
    ASSERT_EQ(form->ProjectName(), project);
    const QByteArray before = readTestFile(project);
    const QString title = form->windowTitle();
    // More to save than the disk takes.
    buildCircuit(root(), 3000, 1000);
    const QString fresh = exe.file(QStringLiteral("neu.prj"));

    // `bytes` is what the file must hold after the failed save. Empty means that no file may
    // exist. The contents are read while this table is built, before any of the saves runs.
    const struct {
        const char* name;
        std::function<void()> save;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {"Ctrl+S", [&] { QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier); }, project, before},
        {"save as another project",
         [&] {
             fileAnswers = {other};
             windowControl<QAction>(*form, "Speichernals1")->trigger();
         },
         other, readTestFile(other)},
        {"save as a new name",
         [&] {
             fileAnswers = {fresh};
             windowControl<QAction>(*form, "Speichernals1")->trigger();
         },
         fresh, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        {
            // The limit holds just for this block, so the save alone meets it and the checks
            // afterwards run without it.
            const FileSizeLimit nearlyFull(16);
            c.save();
        }
        EXPECT_TRUE(fileAnswers.isEmpty());
        EXPECT_EQ(readTestFile(c.file), c.bytes);
        EXPECT_EQ(QFileInfo::exists(c.file), !c.bytes.isEmpty());
        // A failed "save as" must not take over the new name: the title and the project name still
        // belong to the project that was open.
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_EQ(form->ProjectName(), project);
        ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
        const QString text = messages.entries()[0].text;
        EXPECT_TRUE(text.contains(QFileInfo(c.file).fileName())) << text.toStdString();
        // The full disk is imitated by a limit on file size, so the system's reason is EFBIG, and
        // its text has to reach the user along with the file name.
        EXPECT_TRUE(text.contains(SystemErrorText(EFBIG))) << text.toStdString();
    }
    // With room on the disk the same save writes the whole circuit.
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_GT(readTestFile(project).size(), before.size());
}

// Each step presses New with another outcome of the save question. The board may be emptied only
// after a save that worked; the object count tells whether it was.
TEST_F(ProjectFiles, TheSaveQuestionKeepsTheCircuitUnlessItWasSavedOrDropped)
{
    buildCircuit(root());
    const int objects = root().ObjectCount();

    // Yes, then the save dialog is cancelled: as Cancel.
    messages.queueAnswer(Msg::Yes);
    // No file name is queued in fileAnswers, so the save dialog returns as if cancelled.
    form->DateiNeuBtnClick();
    EXPECT_EQ(root().ObjectCount(), objects);
    // Yes, then the save fails: as Cancel, and the failure is reported.
    messages.clear();
    messages.queueAnswer(Msg::Yes);
    // A plain file stands where the path needs a folder, so blocker/x.prj cannot be created and
    // the save fails.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("blocker")), "not a folder"));
    fileAnswers << exe.file(QStringLiteral("blocker/x.prj"));
    form->DateiNeuBtnClick();
    EXPECT_EQ(root().ObjectCount(), objects);
    ASSERT_EQ(messages.entries().size(), 2u);
    EXPECT_EQ(messages.entries()[1].icon, Msg::Icon::Error);
    // Cancel keeps it.
    messages.queueAnswer(Msg::Cancel);
    form->DateiNeuBtnClick();
    EXPECT_EQ(root().ObjectCount(), objects);
    // Yes with a name saves, then clears.
    const QString saved = exe.file(QStringLiteral("saved.prj"));
    messages.queueAnswer(Msg::Yes);
    // The name is given without an ending; the file expected on disk is saved.prj, so the save
    // adds it.
    fileAnswers << exe.file(QStringLiteral("saved"));
    form->DateiNeuBtnClick();
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_EQ(root().ObjectCount(), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quendrix 4.0"));
    // The title no longer names a project, but the folder of the last save is still remembered.
    EXPECT_EQ(ProjectFolder, exe.path());
    // An empty board asks nothing.
    messages.clear();
    form->DateiNeuBtnClick();
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(ProjectFiles, TheHistoryKeepsTheLastFourProjectsAndNoMacroFiles)
{
    buildCircuit(root());
    QStringList names;
    for (int i = 1; i <= 5; ++i) {
        names << exe.file(QStringLiteral("P%1.prj").arg(i));
        ASSERT_TRUE(form->SaveProject(names.back()));
    }
    // Newest first: after saving P1 to P5 the list reads P5, P4, P3, P2, and P1 has dropped out.
    const QStringList lastFour{names[4], names[3], names[2], names[1]};
    EXPECT_EQ(form->Settings().History().Names(), lastFour);
    // A listed file keeps its place, whatever its letter case.
    ASSERT_TRUE(form->SaveProject(names[2].toLower()));
    EXPECT_EQ(form->Settings().History().Names(), lastFour);
    // Macro files never enter it.
    auto pin = std::make_unique<TBTPin>();
    pin->X = 3000;
    pin->Y = 3000;
    pin->LayoutPins();
    root().Insert(std::move(pin));
    fileAnswers << exe.file(QStringLiteral("part.mak"));
    form->MakroSpeichern1Click();
    EXPECT_TRUE(QFileInfo(exe.file(QStringLiteral("part.mak"))).isFile());
    EXPECT_EQ(form->Settings().History().Names(), lastFour);
    // The history items open their project.
    messages.queueAnswer(Msg::No);
    // The fourth item is P2, names[1]. Opening it leaves the order alone, which is why D1 below is
    // still P5.
    windowControl<QAction>(*form, "History4")->trigger();
    EXPECT_EQ(form->ProjectName(), names[1]);
    // Written to the settings at once.
    EXPECT_EQ(IniFile(settingsFile()).readString(QStringLiteral("History"), QStringLiteral("D1")), names[4]);
}

TEST_F(ProjectFiles, TitleAndHistoryShowTheFileAsItIsSpelt)
{
    buildCircuit(root());
    const QString file = exe.file(QStringLiteral("Beispiele/JK Flip-Flop.prj"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // Checks every place that shows the name: title, project name, history list, menu item and
    // settings file. It runs after the save and again after the load under another spelling.
    const auto shownAsSpelt = [&] {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Quendrix 4.0 - [") + file + QLatin1Char(']'));
        EXPECT_EQ(form->ProjectName(), file);
        EXPECT_EQ(form->Settings().History().Names().value(0), file);
        EXPECT_EQ(windowControl<QAction>(*form, "History1")->text(), QStringLiteral("&1 ") + file);
        EXPECT_EQ(IniFile(settingsFile()).readString(QStringLiteral("History"), QStringLiteral("D1")), file);
    };
    ASSERT_TRUE(form->SaveProject(file));
    shownAsSpelt();
    // Named in other letters (an old history, another system): the file
    // on disk is opened and shown as it is spelt there.
    messages.queueAnswer(Msg::No);
    form->DateiNeuBtnClick();
    ASSERT_TRUE(form->LoadProject(exe.file(QStringLiteral("beispiele/jk flip-flop.prj"))));
    shownAsSpelt();
    // The list has four entries although this test uses a single project, so its length would not
    // give away a duplicate. The count of the name does.
    EXPECT_EQ(form->Settings().History().Names().size(), 4);
    EXPECT_EQ(form->Settings().History().Names().count(file), 1);
}

TEST_F(ProjectFiles, SaveAsMacroNeedsMacroPins)
{
    buildCircuit(root());
    form->MakroSpeichern1Click();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Als Makro speichern (") + form->Pages().TabBar()->tabText(0) + ')');
    EXPECT_TRUE(messages.entries()[0].text.startsWith(QStringLiteral("Diese Schaltung hat keine Pins")));
    // The refusal comes before any file dialog: no file name was asked for.
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectFiles, TheCommandLineOpensItsProject)
{
    buildCircuit(root());
    const QString file = exe.file(QStringLiteral("my project.prj"));
    ASSERT_TRUE(form->SaveProject(file));
    // Counted now, because root() belongs to the form that is about to be closed and replaced.
    const int objects = root().ObjectCount();
    messages.queueAnswer(Msg::No);
    closeWindow(*form);
    // The path is split at its spaces, as a shell does with an unquoted name: "my project.prj"
    // arrives as two arguments, "...my" and "project.prj", and the program has to join them again.
    form = startWith(file.split(QLatin1Char(' ')));
    EXPECT_EQ(form->ProjectName(), file);
    EXPECT_EQ(root().ObjectCount(), objects);
    // At most the save question from closing the first window; opening the project must add no
    // message.
    EXPECT_TRUE(messages.entries().size() <= 1u);
}

} // namespace

namespace {

// Places windows past the right and the bottom edge, and one on the screen as a control, then
// loads a project. The board is empty, so the load asks no save question and none is answered
// here.
TEST_F(ProjectFiles, WindowsBeyondTheScreenComeBackInACascadeAfterALoad)
{
    TestPanelWindow panel;
    form->SetFrontPanel(&panel);
    const QString file = exe.file(QStringLiteral("place.prj"));
    ASSERT_TRUE(form->SaveProject(file));
    QWidget right;
    QWidget below;
    QWidget onScreen;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    right.setGeometry(screen.width() + 10, 100, 200, 100);
    below.setGeometry(100, screen.height() + 10, 200, 100);
    onScreen.setGeometry(300, 200, 200, 100);
    panel.window.setGeometry(screen.width() + 40, screen.height() + 40, 300, 200);
    ASSERT_TRUE(form->LoadProject(file));
    const QList<QPoint> moved = {right.pos(), below.pos()};
    // Compared as a set, since either window may be moved first. With x equal to y, checked next,
    // the two places are (50, 50) and (70, 70), a step of 20.
    EXPECT_EQ(std::set<int>({moved[0].x(), moved[1].x()}), std::set<int>({50, 70}));
    for (const QPoint& p : moved)
        EXPECT_EQ(p.x(), p.y());
    EXPECT_EQ(onScreen.pos(), QPoint(300, 200));
    // The panel window is not in the cascade: shown again, and framed, it
    // comes back whole onto the screen, frame included, in its corner.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return panel.window.frameGeometry().bottomRight() == QPoint(screen.width() - 1, screen.height() - 1); },
        2000))
        << panel.window.frameGeometry().x() << "," << panel.window.frameGeometry().y();
    // Makes sure the window really has a frame; without one, the corner check above would say
    // nothing about the frame being on the screen.
    EXPECT_NE(panel.window.frameGeometry(), panel.window.geometry());
    // The panel is a local of this test and the form outlives it, so the form must let go of the
    // pointer before the panel is destroyed.
    form->SetFrontPanel(nullptr);
}

} // namespace
