// The help window as the user meets it: F1 on a selected component, the
// help button of the component's dialog and the "?" box of a sample in the
// library strip each show the right page, in the program's language.

#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/ui/DefaultDlg.h"
#include "tests/workbench/LibraryFixture.h"
#include "tests/workbench/WindowControl.h"
#include "workbench/Bibo.h"
#include "workbench/LibraryPanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

class HelpWindowTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        // The help of the build beside the program: its module and collections.
        ASSERT_TRUE(QFile::link(QStringLiteral(QX_HELP_MODULE), exe.file(QStringLiteral("libquendrix_help.so"))));
        ASSERT_TRUE(QFile::link(QStringLiteral(QX_HELP_FOLDER), exe.file(QStringLiteral("help"))));
    }
    void TearDown() override { delete helpWindow(); }

    static QWidget* helpWindow()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("HelpWindow"))
                return w;
        return nullptr;
    }
    // The page the help window shows, as "<language>/<page>"; empty when
    // no help window is shown.
    static QString shownPage()
    {
        QWidget* window = helpWindow();
        if (!window || !window->isVisible())
            return {};
        const QUrl url = window->findChild<QTextBrowser*>(QStringLiteral("HelpPage"))->source();
        return url.host().section(QLatin1Char('.'), -1) + url.path().section(QStringLiteral("/doc"), 1);
    }
};

TEST_F(HelpWindowTest, F1TheDialogsHelpAndTheStripsHelpBoxShowTheComponentsPage)
{
    const struct {
        int language;
        const char* folder;
        const char* title;
    } cases[] = {{0, "de", "AND - Hilfe"}, {1, "en", "AND - Help"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        setLanguage(c.language);
        auto form = startWithLibrary();
        ASSERT_EQ(Language, c.language);
        // The property window, installed as the program installs it.
        auto propertyWindow = std::make_unique<TDefault_DlgForm>(form.get());
        TDefault_Dlg::SetPresenter(propertyWindow.get());
        const auto uninstall = qScopeGuard([] { TDefault_Dlg::SetPresenter(nullptr); });
        const QString prefix = QString::fromLatin1(c.folder);

        // An AND gate from the strip, placed and left selected.
        form->Library().ShowCategoryNumber(int(LibraryCategory::Gates));
        TBibo& strip = form->Library().Strip();
        ASSERT_EQ(strip.Sample(1).ClassName(), QStringLiteral("TBTAnd"));
        TPlatine& board = *form->CurrentBoard();
        strip.MouseDown(Qt::LeftButton, QPoint(TBibo::ToDevice(strip.StripWidth() / 2), TBibo::ToDevice(strip.Boundaries()[1] - 60)));
        const QPoint target = board.Anchor() + QPoint(200, 150);
        board.MouseMove({}, target);
        board.MouseUp(Qt::LeftButton, {}, target);
        ASSERT_NE(dynamic_cast<TIOBauteil*>(board.SelectedObject()), nullptr);

        // F1 on the selected component.
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F1);
        EXPECT_EQ(shownPage(), prefix + QStringLiteral("/classes/TBTAnd.html"));
        EXPECT_EQ(helpWindow()->windowTitle(), QString::fromUtf8(c.title));
        helpWindow()->hide();

        // The help button of its dialog, opened from its menu, while the
        // dialog is open.
        QString fromDialog;
        bool dialogWasOpen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TDefault_DlgForm*>(QApplication::activeModalWidget());
            dialogWasOpen = dialog != nullptr;
            if (!dialog)
                return;
            dialog->HelpBtn->click();
            fromDialog = shownPage();
            dialog->reject();
        });
        form->BoardPopupRequest();
        windowControl<QAction>(*form, "Eigenschaften")->trigger();
        EXPECT_TRUE(dialogWasOpen);
        EXPECT_EQ(fromDialog, prefix + QStringLiteral("/classes/TBTAnd.html"));
        delete helpWindow();

        // The "?" box of another sample of the strip.
        const QString other = strip.Sample(2).ClassName();
        strip.MouseDown(Qt::LeftButton, QPoint(TBibo::ToDevice(20), TBibo::ToDevice(strip.Boundaries()[2] - 20)));
        EXPECT_EQ(shownPage(), prefix + QStringLiteral("/classes/") + other + QStringLiteral(".html"));

        // F1 without a selection: the contents.
        board.SelectAll(false);
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F1);
        EXPECT_EQ(shownPage(), prefix + QStringLiteral("/pages/index.html"));
        delete helpWindow();
        closeWithoutSaving(*form);
    }
}

} // namespace
