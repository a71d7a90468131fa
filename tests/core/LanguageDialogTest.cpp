/*
 * Tests the language dialog and the number it stores in SPRACHE.INI. ChooseLanguage does not
 * return until the dialog is left, so each test that calls it first queues a callback through
 * whenDialogShows, which then works the dialog from inside that call. The tests compare three
 * things afterwards: the row the dialog opened with, the value ChooseLanguage returned and what
 * the file holds.
 */
#include "core/ui/LanguageDlg.h"

#include "core/Translation.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the language dialog as soon as ChooseLanguage shows it;
// gives up after a number of turns of the event loop so that a dialog that
// never comes cannot leave a timer behind for later tests.
void whenDialogShows(std::function<void(TDlgSprache&)> act, int turns = 50)
{
    // The zero timer fires once an event loop runs, which here is the one inside ChooseLanguage. A
    // turn without the dialog queues the next with one less: 50 gives at most 51 looks, then `act`
    // is dropped uncalled. The lambda is mutable so that `act` can be moved on.
    QTimer::singleShot(0, qApp, [act = std::move(act), turns]() mutable {
        if (auto* dialog = qobject_cast<TDlgSprache*>(QApplication::activeModalWidget()))
            act(*dialog);
        else if (turns > 0)
            whenDialogShows(std::move(act), turns - 1);
    });
}

// A failed ASSERT leaves only this helper, not the calling test, which runs on with the failure
// recorded.
void writeLanguageFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, so a comparison with expected text fails.
QByteArray readLanguageFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(LanguageDialog, LooksAsTheSystemHasAlwaysShownIt)
{
    TDlgSprache dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sprache"));
    EXPECT_EQ(dialog.size(), QSize(224, 84));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // fixed border
    EXPECT_FALSE(dialog.SpracheCombo->isEditable());
    // The row is the number stored under "Sprache", so the order matters: choosing row 1 writes
    // Sprache=1.
    ASSERT_EQ(dialog.SpracheCombo->count(), 3);
    EXPECT_EQ(dialog.SpracheCombo->itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(dialog.SpracheCombo->itemText(1), QStringLiteral("English"));
    EXPECT_EQ(dialog.SpracheCombo->itemText(2), QStringLiteral("Francaise"));
    EXPECT_EQ(dialog.OkButton->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dialog.CancelButton->text(), QStringLiteral("&Abbrechen"));
    EXPECT_TRUE(dialog.OkButton->isDefault());
    // Everything lies inside the client area.
    for (const QWidget* w : {static_cast<QWidget*>(dialog.SpracheCombo), static_cast<QWidget*>(dialog.OkButton),
                             static_cast<QWidget*>(dialog.CancelButton)})
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_FALSE(dialog.OkButton->geometry().intersects(dialog.CancelButton->geometry()));
}

TEST(LanguageDialog, OkStoresTheChosenLanguage)
{
    TempExeFolder dir;
    // No row has the index -1, so the check of `shown` below fails if the callback never ran.
    int shown = -1;
    whenDialogShows([&](TDlgSprache& dialog) {
        shown = dialog.SpracheCombo->currentIndex();
        dialog.SpracheCombo->setCurrentIndex(1);
        dialog.OkButton->click();
    });
    EXPECT_EQ(ChooseLanguage(), 1);
    EXPECT_EQ(shown, 0);  // no SPRACHE.INI: German
    EXPECT_EQ(ReadLanguage(), 1);
    EXPECT_TRUE(readLanguageFile(dir.file(QStringLiteral("SPRACHE.INI"))).contains("Sprache=1"));
}

TEST(LanguageDialog, CancelAndCloseChangeNothing)
{
    TempExeFolder dir;
    const QString path = dir.file(QStringLiteral("SPRACHE.INI"));
    const std::function<void(TDlgSprache&)> leave[] = {
        [](TDlgSprache& dialog) { dialog.CancelButton->click(); },
        [](TDlgSprache& dialog) { dialog.close(); },
    };
    for (const auto& how : leave) {
        writeLanguageFile(path, "[Sprache]\r\nSprache=2\r\n");
        int shown = -1;
        whenDialogShows([&](TDlgSprache& dialog) {
            shown = dialog.SpracheCombo->currentIndex();
            // Picks a row other than the stored 2, so that a choice kept by mistake would show in
            // the result or the file.
            dialog.SpracheCombo->setCurrentIndex(1);
            how(dialog);
        });
        EXPECT_EQ(ChooseLanguage(), 2);
        EXPECT_EQ(shown, 2);
        // Compares every byte, so even a rewrite with the same value but other line ends would be
        // noticed.
        EXPECT_EQ(readLanguageFile(path), QByteArray("[Sprache]\r\nSprache=2\r\n"));
    }
}

TEST(LanguageDialog, AStoredValueThatIsNoLanguageShowsAndReturnsGerman)
{
    TempExeFolder dir;
    const QString path = dir.file(QStringLiteral("SPRACHE.INI"));
    // The rows run from 0 to 2, so 7 matches none; Cancel must return 0 yet leave the 7 in the
    // file.
    writeLanguageFile(path, "[Sprache]\r\nSprache=7\r\n");
    int shown = -1;
    whenDialogShows([&](TDlgSprache& dialog) {
        shown = dialog.SpracheCombo->currentIndex();
        dialog.CancelButton->click();
    });
    EXPECT_EQ(ChooseLanguage(), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(readLanguageFile(path), QByteArray("[Sprache]\r\nSprache=7\r\n"));

    // OK then replaces it.
    whenDialogShows([](TDlgSprache& dialog) { dialog.OkButton->click(); });
    EXPECT_EQ(ChooseLanguage(), 0);
    EXPECT_EQ(ReadLanguage(), 0);
}

TEST(LanguageDialog, AFileThatCannotBeWrittenIsReported)
{
    TempExeFolder dir;
    RecordingMessages messages;
    // A folder in the file's place, and no user's data folder to write to.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("SPRACHE.INI")));
    dir.blockDataHome();
    whenDialogShows([](TDlgSprache& dialog) {
        dialog.SpracheCombo->setCurrentIndex(2);
        dialog.OkButton->click();
    });
    // The choice is returned even though it could not be stored; the failure shows only in the one
    // error message.
    EXPECT_EQ(ChooseLanguage(), 2);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
}
