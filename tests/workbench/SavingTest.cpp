// What a save must not replace unasked: a file of the typed name with the
// dialog's ending, a file another user changed since it was read, a file
// another user's link leads to, another user's file in a sticky folder.

#include "tests/workbench/ProjectFixture.h"

#include "core/Globals.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/ui/MessageBoxService.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestComponents.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Saving = ProjectTest;

// Another program's save: a new file renamed over the old one.
bool replaceOnDisk(const QString& file, const QByteArray& bytes)
{
    const QString fresh = file + QStringLiteral(".other");
    return writeTestFile(fresh, bytes) && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()) == 0;
}

QString nameOf(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

// Clicks the button of a role in the message box shown next, after noting
// its text.
void answerBox(QMessageBox::ButtonRole role, QString* text)
{
    whenModalShows<QMessageBox>([role, text](QMessageBox& box) {
        *text = box.text();
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == role) {
                b->click();
                return;
            }
        box.reject();
    });
}

// "Speichern unter…" and "Als Makro speichern" in their real dialogs: a
// name typed without the ending asks before the file with the ending is
// replaced, as the whole name would; "No" keeps it, "Yes" replaces it.
TEST_F(Saving, ANameTypedWithoutItsEndingAsksBeforeTheFileIsReplaced)
{
    form->SetAskFileName({});
    buildCircuit(root());
    auto pin = std::make_unique<TBTPin>();
    pin->X = 3000;
    pin->Y = 3000;
    pin->LayoutPins();
    root().Insert(std::move(pin));
    const struct {
        const char* command;
        const char* file;
    } cases[] = {{"Speichernals1", "Counter.prj"}, {"MakroSpeichern1", "Counter.mak"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString file = exe.file(QString::fromLatin1(c.file));
        ASSERT_TRUE(writeTestFile(file, "alt"));
        for (const bool replace : {false, true}) {
            QString question;
            whenModalShows<QFileDialog>([&](QFileDialog& d) {
                d.setDirectory(exe.path());
                auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(edit);
                edit->setText(QStringLiteral("Counter"));
                whenModalShows<QMessageBox>([&](QMessageBox& box) {
                    question = box.text();
                    box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                });
                QTest::keyClick(edit, Qt::Key_Return);
                if (d.isVisible())
                    d.reject();
            });
            windowControl<QAction>(*form, c.command)->trigger();
            EXPECT_TRUE(question.contains(QString::fromLatin1(c.file))) << question.toStdString();
            EXPECT_EQ(readTestFile(file) == QByteArray("alt"), !replace);
        }
    }
}

// Ctrl+S over a project another user saved since it was read here asks,
// in a box of its own: "Abbrechen" keeps their work, "Ersetzen" replaces
// it, "Anderer Name…" saves under the name the save dialog gets. A file
// as it was read or written asks nothing.
TEST_F(Saving, CtrlSOverAProjectChangedOnDiskAsksFirst)
{
    buildCircuit(root());
    const QString project = exe.file(QStringLiteral("Gruppe.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    const QByteArray ours = readTestFile(project);
    messages.clear();
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();

    MessageBoxService boxes;
    MessageService::install(&boxes);
    const auto restore = qScopeGuard([&] { MessageService::install(&messages); });
    const QString other = exe.file(QStringLiteral("Meins.prj"));
    const QByteArray theirs("the other user's project");
    const struct {
        const char* name;
        QMessageBox::ButtonRole button;
        QByteArray kept;     // in the project's file afterwards
        QString savedAs;     // the project's name afterwards
    } cases[] = {
        {"cancel", QMessageBox::RejectRole, theirs, project},
        {"replace", QMessageBox::YesRole, ours, project},
        {"another name", QMessageBox::NoRole, theirs, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(project);
        ASSERT_TRUE(form->SaveProject(project));
        ASSERT_TRUE(replaceOnDisk(project, theirs));
        fileAnswers = {other};
        QString question;
        answerBox(c.button, &question);
        // The main window has the keys again after the box before.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(project))) << question.toStdString();
        EXPECT_EQ(readTestFile(project), c.kept);
        EXPECT_EQ(form->ProjectName(), c.savedAs);
        EXPECT_EQ(QFileInfo::exists(other), c.savedAs == other);
    }
    EXPECT_EQ(readTestFile(other), ours);
}

// A link another user put in the project's place leads to a private file
// of the user's: neither Ctrl+S nor the state file at Stop writes through
// it, and the refusal names the link and its owner.
TEST_F(Saving, NeitherCtrlSNorStopWritesThroughAnotherUsersLink)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << "a link of another user needs root to be made";
    Language = 0;
    root().Insert(std::make_unique<TTestConst>());
    const QString project = exe.file(QStringLiteral("Counter.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    const QString secret = exe.file(QStringLiteral("private/notes.txt"));
    ASSERT_TRUE(writeTestFile(secret, "private"));
    const auto plant = [&secret](const QString& at) {
        QFile::remove(at);
        return ::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(at).constData()) == 0 &&
               ::lchown(QFile::encodeName(at).constData(), OtherUser::kNobody, OtherUser::kNobody) == 0;
    };
    const QString owner = QStringLiteral("\"%1\"").arg(nameOf(OtherUser::kNobody));

    ASSERT_TRUE(plant(project));
    messages.clear();
    messages.queueAnswer(Msg::No);  // no other name
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readTestFile(secret), QByteArray("private"));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].buttons, Msg::YesNo);
    QString text = messages.texts().constFirst();
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(project))) << text.toStdString();
    EXPECT_TRUE(text.contains(owner)) << text.toStdString();

    const QString states = exe.file(QStringLiteral("COUNTER_Default.set"));
    ASSERT_TRUE(plant(states));
    messages.clear();
    startAsUser(*form);
    stopAsUser(*form);
    EXPECT_EQ(readTestFile(secret), QByteArray("private"));
    EXPECT_TRUE(QFileInfo(states).isSymLink());
    text = messages.texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(states))) << text.toStdString();
    EXPECT_TRUE(text.contains(owner)) << text.toStdString();
}

// The refusal at Stop is a whole sentence in every language: it ends with
// its full stop, after the link and its owner.
TEST_F(Saving, TheRefusalAtStopEndsWithAFullStopInEveryLanguage)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << "a link of another user needs root to be made";
    root().Insert(std::make_unique<TTestConst>());
    const QString secret = exe.file(QStringLiteral("private/notes.txt"));
    ASSERT_TRUE(writeTestFile(secret, "private"));
    const QString owner = QStringLiteral("\"%1\"").arg(nameOf(OtherUser::kNobody));
    const auto restore = qScopeGuard([was = Language] { Language = was; });
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        Language = language;
        // A project of its own: a state file is refused once per project.
        const QString name = QStringLiteral("Counter%1").arg(language);
        ASSERT_TRUE(form->SaveProject(exe.file(name + QStringLiteral(".prj"))));
        const QString states = exe.file(name.toUpper() + QStringLiteral("_Default.set"));
        QFile::remove(states);
        ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(states).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(states).constData(), OtherUser::kNobody, OtherUser::kNobody), 0);
        messages.clear();
        startAsUser(*form);
        stopAsUser(*form);
        EXPECT_EQ(readTestFile(secret), QByteArray("private"));
        ASSERT_EQ(messages.entries().size(), 1u);
        const QString text = messages.texts().constFirst();
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(states))) << text.toStdString();
        EXPECT_TRUE(text.contains(owner)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char('.'))) << text.toStdString();
        EXPECT_FALSE(text.endsWith(QStringLiteral(".."))) << text.toStdString();
    }
}

// In a sticky shared folder the user may write another user's project but
// not replace it: Ctrl+S says why, naming the owner and the folder, in
// place of a bare "Vorgang nicht erlaubt", and offers another name.
TEST_F(Saving, InAStickyFolderAnotherUsersProjectIsSavedUnderAnotherName)
{
    if (!OtherUser::Possible())
        GTEST_SKIP() << OtherUser::kWhyNot;
    Language = 0;
    buildCircuit(root());
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString project = shared.filePath(QStringLiteral("Counter.prj"));
    ASSERT_TRUE(form->SaveProject(project));
    const QByteArray theirs = readTestFile(project);
    // The project belongs to a colleague, who lets the user write it.
    const uid_t colleague = OtherUser::kNobody - 1;
    ASSERT_EQ(::chown(QFile::encodeName(project).constData(), colleague, colleague), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0666), 0);
    buildCircuit(root(), 3000, 1000);
    const QString mine = shared.filePath(QStringLiteral("Mein Counter.prj"));
    fileAnswers = {mine};
    {
        const ActAsUser user(OtherUser::kNobody);
        ASSERT_TRUE(user.ok());
        messages.clear();
        messages.queueAnswer(Msg::Yes);  // another name
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(readTestFile(project), theirs);
    ASSERT_FALSE(messages.entries().empty());
    const QString text = messages.texts().constFirst();
    EXPECT_EQ(messages.entries()[0].buttons, Msg::YesNo);
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(nameOf(colleague)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(shared.path()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fehler 1)"))) << text.toStdString();
    EXPECT_TRUE(fileAnswers.isEmpty());
    EXPECT_GT(readTestFile(mine).size(), theirs.size());
    EXPECT_EQ(form->ProjectName(), mine);
}

} // namespace
