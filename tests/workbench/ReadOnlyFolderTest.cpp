// The files the program writes on its own (settings, backup, state files)
// beside a program or project whose folder cannot be written, as when root
// installed the program and a user runs it: they go to the user's copies
// without a message, what was written beside the program before is still
// read, and what the user's copies hold comes back.

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"
#include "tests/workbench/ProjectFixture.h"
#include "workbench/MainSettings.h"
#include "workbench/Project.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ReadOnlyFolders : public ::testing::Test {
protected:
    ReadOnlyFolders()
    {
        registerCoreClasses(BoardObjectClasses());
        registerTestComponents(BoardObjectClasses());
        constant = &project.RootBoard()->Insert(std::make_unique<TTestConst>());
    }

    // The files below the user's data home with the file name given.
    QStringList userCopies(const QString& fileName) const
    {
        QStringList found;
        QDirIterator it(exe.dataHome(), {fileName}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    TempExeFolder exe;
    RecordingMessages messages;
    TProject project;
    TTestConst* constant = nullptr;
};

TEST_F(ReadOnlyFolders, FilesTheProgramWritesGoToTheUsersCopies)
{
    const QString demo = exe.file(QStringLiteral("Beispiele/Demo.prj"));
    ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("Beispiele"))));
    // The value a component keeps in its state file.
    const auto saveStates = [this](const QString& projectFile) {
        return [this, projectFile](int value) {
            constant->Value = value;
            project.SaveComponentStates(projectFile);
        };
    };
    const auto loadStates = [this](const QString& projectFile) {
        return [this, projectFile] {
            constant->Value = 0;
            project.LoadComponentStates(projectFile);
            return int(constant->Value);
        };
    };
    const struct {
        QString file;  // beside the program or the project
        std::function<void(int)> write;
        std::function<int()> read;
    } cases[] = {
        {QStringLiteral("Settings/QXCONF.INI"),
         [](int value) {
             // An option at the close, the recent projects at once.
             TMainSettings settings;
             settings.Open();
             TMainOptions options = settings.Options();
             options.FPGrid = value;
             settings.History().Add(QStringLiteral("/p/%1.prj").arg(value));
             EXPECT_TRUE(settings.SaveHistory());
             EXPECT_TRUE(settings.Close(&options));
         },
         [] {
             TMainSettings settings;
             settings.Open();
             settings.ReadOptions(QRect());
             EXPECT_EQ(settings.History().Name(0), QStringLiteral("/p/%1.prj").arg(settings.Options().FPGrid));
             return settings.Options().FPGrid;
         }},
        {QStringLiteral("UNSAVED_Default.set"), saveStates(QString()), loadStates(QString())},
        {QStringLiteral("Beispiele/DEMO_Default.set"), saveStates(demo), loadStates(demo)},
        {QStringLiteral("Backup.prj"),
         [this](int value) {
             constant->Value = value;
             EXPECT_TRUE(project.SaveBackup(exe.file(QStringLiteral("Backup.prj"))));
         },
         [this] {
             // The backup last written: where the project's name says.
             TProject backup;
             if (backup.Load(project.ProjectName()))
                 for (const auto& o : backup.RootBoard()->Objects())
                     if (const auto* c = dynamic_cast<const TTestConst*>(o.get()))
                         return int(c->Value);
             return -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString beside = exe.file(c.file);
        c.write(7);  // while the folder could be written
        const QByteArray before = readTestFile(beside);
        ASSERT_FALSE(before.isEmpty());
        {
            const ReadOnlyFolder locked(exe.path());
            EXPECT_EQ(c.read(), 7);  // written beside the program before
            c.write(9);
            EXPECT_EQ(readTestFile(beside), before);
            EXPECT_EQ(userCopies(QFileInfo(beside).fileName()).size(), 1);
            EXPECT_EQ(c.read(), 9);
        }
        // The user's copy stays the file, also where the folder can be written again.
        EXPECT_EQ(c.read(), 9);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
        messages.clear();
    }
}

TEST_F(ReadOnlyFolders, ADataFolderOthersMayWriteIntoGetsNothingAndIsNamedOnce)
{
    // Another user could plant links there that lead the writes elsewhere.
    ASSERT_TRUE(QFile::setPermissions(exe.dataHome(), QFile::Permissions(0x7777)));
    {
        const ReadOnlyFolder locked(exe.path());
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(project.SaveBackup(exe.file(QStringLiteral("Backup.prj"))));
            project.SaveComponentStates(QString());
            project.SaveComponentStates(exe.file(QStringLiteral("Anlage.prj")));
        }
    }
    EXPECT_TRUE(userCopies(QStringLiteral("*")).isEmpty()) << userCopies(QStringLiteral("*")).join(QLatin1Char(' ')).toStdString();
    // The backup and both state files are stopped by the one folder: it is
    // named once, with why.
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Ordner \"%1\": auch andere Benutzer dürfen darin schreiben")
                                      .arg(exe.dataHome().chopped(1))))
        << texts[0].toStdString();
    QFile::setPermissions(exe.dataHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A main window the test starts itself, once the folders are prepared.
class ReadOnlyProgramFolder : public ProjectTest {
protected:
    void SetUp() override {}
};

// A program whose folder the user cannot write, with a data folder others
// can steer: the recent projects cannot be kept at start, which a box says
// in the user's language once the window shows. The backup at the run's
// start, the state file at its stop and the settings at the close are
// refused by the same folder: nothing more is said, and nothing is written.
TEST_F(ReadOnlyProgramFolder, APlaceOthersCanSteerIsShownOnceAtStart)
{
    ASSERT_TRUE(QFile::setPermissions(exe.dataHome(), QFile::Permissions(0x7777)));
    const QString said = QStringLiteral("Ordner \"%1\": auch andere Benutzer dürfen darin schreiben")
                             .arg(exe.dataHome().chopped(1));
    const auto errors = [this] {
        QStringList texts;
        for (const auto& entry : messages.entries())
            if (entry.icon == Msg::Icon::Error)
                texts << entry.text;
        return texts;
    };
    {
        const ReadOnlyFolder locked(exe.path());
        form = startWith();
        ASSERT_EQ(errors().size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(errors()[0].contains(said)) << errors()[0].toStdString();
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("QXCONF.INI"))) << errors()[0].toStdString();
        buildCircuit(root());
        QTest::keyClick(form.get(), Qt::Key_F9);
        ASSERT_TRUE(SimulationRunning);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        ASSERT_FALSE(SimulationRunning);
        messages.queueAnswer(Msg::No);  // the changes of the project are not saved
        EXPECT_TRUE(closeWindow(*form));
        form.reset();
    }
    EXPECT_EQ(errors().size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
    QStringList written;
    QDirIterator it(exe.dataHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
    QFile::setPermissions(exe.dataHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
