// Help in the element dialogs that are windows of their own: the title
// bar's help button and F1 open the dialog's help page (none in a compiled
// program), and the frame dialog's help button shows the program's help
// picture.

#include "core/Globals.h"
#include "core/ui/WindowSupport.h"
#include "frontpanel/dialogs/FP_SchalterDlg.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "frontpanel/dialogs/ProjektorDlg.h"
#include "frontpanel/dialogs/WochenUhrDlg.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {


TEST(DialogHelp, TitleBarHelpAndF1OpenTheDialogsHelpPage)
{
    TempExeFolder exe;
    HelpRequests help;
    const struct {
        const char* page;
        std::function<std::unique_ptr<QDialog>()> make;
    } dialogs[] = {
        {"17900.html", [] { return std::make_unique<TSchalterDlg>(); }},
        {"18085.html", [] { return std::make_unique<TProjektor_Dlg>(); }},
        {"18260.html",
         [] {
             // Only this dialog gets its help number from the test; the two above bring their own.
             // The 18260 must match the page name of the same entry.
             auto d = std::make_unique<TWochenUhr_Dlg>(true);
             d->HelpContext = 18260;
             return d;
         }},
    };
    for (const auto& d : dialogs)
        ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("help/") + QString::fromLatin1(d.page)), "<html></html>"));

    // The recorder outlives each pass, so its lists are emptied first; otherwise the previous
    // dialog's page would still be counted.
    for (const auto& d : dialogs) {
        help.opened.clear();
        help.asked.clear();
        std::unique_ptr<QDialog> dialog = d.make();
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << d.page;
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Qt sends this event when the title bar's question mark is pressed, so sending it
        // directly stands in for the click.
        QEvent whatsThis(QEvent::EnterWhatsThisMode);
        QApplication::sendEvent(dialog.get(), &whatsThis);
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        // One entry comes from the event and one from F1, so the first dialog must give 17900.html
        // twice.
        EXPECT_EQ(help.opened, QStringList(2, QString::fromLatin1(d.page))) << d.page;
    }

    // A compiled program shows no help.
    RunTimeMode = true;
    // RunTimeMode is global. The guard resets it on every way out of the test, so that tests run
    // later in the same process do not inherit it.
    const auto compiled = qScopeGuard([] { RunTimeMode = false; });
    for (const auto& d : dialogs) {
        help.opened.clear();
        help.asked.clear();
        std::unique_ptr<QDialog> dialog = d.make();
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << d.page;
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        EXPECT_TRUE(help.asked.isEmpty()) << d.page;
    }
}

TEST(DialogHelp, TheFrameDialogsHelpButtonShowsTheHelpPicture)
{
    TPanelDlg dialog;
    // QIcon and QPixmap offer no comparison by content, but QImage compares pixels, so both icons
    // are drawn at 16 x 16 and converted.
    const QImage shown = dialog.HelpBtn->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(shown, HelpIcon().pixmap(16, 16).toImage());
}

} // namespace

