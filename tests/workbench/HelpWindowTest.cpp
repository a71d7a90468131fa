// The help window as the user meets it: F1 on a selected component, the
// help button of the component's dialog and the "?" box of a sample in the
// library strip each show the right page, in the program's language. In
// the window, links, the contents tree and the history lead from page to
// page.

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
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <QDir>

#include <functional>

namespace {

class HelpWindowTest : public LibraryWindowTest {
protected:
    void SetUp() override
    {
        LibraryWindowTest::SetUp();
        // The help of the build beside the program: its module, and copies
        // of its collections, whose search index each test program writes
        // for itself (test programs run side by side).
        ASSERT_TRUE(QFile::link(QStringLiteral(QX_HELP_MODULE), exe.file(QStringLiteral("libquendrix_help.so"))));
        const QDir built(QStringLiteral(QX_HELP_FOLDER));
        ASSERT_TRUE(QDir().mkpath(exe.file(QStringLiteral("help"))));
        const QStringList files = built.entryList({QStringLiteral("*.qch"), QStringLiteral("*.qhc")}, QDir::Files);
        ASSERT_EQ(files.size(), 6);
        for (const QString& name : files)
            ASSERT_TRUE(QFile::copy(built.filePath(name), exe.file(QStringLiteral("help/") + name))) << name.toStdString();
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
        return url.host().section(QLatin1Char('.'), -1) + url.path().section(QStringLiteral("/doc"), 1)
               + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
    }
    static QTextBrowser* page() { return helpWindow()->findChild<QTextBrowser*>(QStringLiteral("HelpPage")); }
    static QTreeView* contentsTree() { return helpWindow()->findChild<QTreeView*>(); }
    static QToolButton* toolButton(const char* name) { return helpWindow()->findChild<QToolButton*>(QLatin1String(name)); }

    // The help window with the contents page, as F1 without a selection
    // shows it, once its contents tree is filled.
    static void showContents(TForm1& form)
    {
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key_F1);
        ASSERT_TRUE(helpWindow());
        QTRY_VERIFY(contentsTree()->model()->rowCount() > 0);
    }

    // Clicks the link whose text is `text` in the page shown.
    static void clickLink(const QString& text)
    {
        QTextBrowser* browser = page();
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isAnchor() || fragment.text() != text)
                    continue;
                QTextCursor cursor(browser->document());
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                browser->setTextCursor(cursor);
                browser->ensureCursorVisible();
                const QPoint at = browser->cursorRect(cursor).center();
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        ADD_FAILURE() << "no link " << text.toStdString() << " on " << shownPage().toStdString();
    }

    // The entry of the contents tree with this title.
    static QModelIndex contentsEntry(const QString& title)
    {
        QAbstractItemModel* model = contentsTree()->model();
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.front();
    }
    // The title of the entry the contents tree shows selected; empty when
    // none or another than its current one.
    static QString selectedEntry()
    {
        QTreeView* tree = contentsTree();
        const QModelIndexList selected = tree->selectionModel()->selectedIndexes();
        if (selected.size() != 1 || selected.front() != tree->currentIndex())
            return {};
        return selected.front().data().toString();
    }
    static void clickEntry(const QString& title)
    {
        QTreeView* tree = contentsTree();
        const QModelIndex entry = contentsEntry(title);
        ASSERT_TRUE(entry.isValid()) << title.toStdString();
        tree->scrollTo(entry);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(entry).center());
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

// A link in a page opens the page (or heading) it names in the window, with
// back and forward; the index finds a page by its name.
TEST_F(HelpWindowTest, LinksInAPageOpenTheirPageInTheWindowWithItsHistory)
{
    setLanguage(1);
    auto form = startWithLibrary();
    showContents(*form);
    ASSERT_EQ(shownPage(), QStringLiteral("en/pages/index.html"));

    clickLink(QStringLiteral("AND gate"));
    EXPECT_EQ(shownPage(), QStringLiteral("en/classes/TBTAnd.html"));
    EXPECT_EQ(helpWindow()->windowTitle(), QStringLiteral("AND - Help"));
    clickLink(QStringLiteral("the board and wires"));
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/board.html"));

    const struct {
        const char* button;
        const char* page;
    } history[] = {
        {"HelpBack", "en/classes/TBTAnd.html"},
        {"HelpBack", "en/pages/index.html"},
        {"HelpForward", "en/classes/TBTAnd.html"},
    };
    for (const auto& step : history) {
        SCOPED_TRACE(step.page);
        ASSERT_TRUE(toolButton(step.button)->isEnabled());
        toolButton(step.button)->click();
        EXPECT_EQ(shownPage(), QLatin1String(step.page));
    }

    // A link to a heading of another page: the page, scrolled to the heading.
    helpWindow()->findChild<QTabWidget*>(QStringLiteral("HelpTabs"))->setCurrentIndex(1);
    auto* filter = helpWindow()->findChild<QLineEdit*>(QStringLiteral("HelpIndexFilter"));
    QTest::keyClicks(filter, QStringLiteral("light-emitting diode"));
    auto* index = filter->parentWidget()->findChild<QListView*>();
    const QModelIndexList led =
        index->model()->match(index->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("light-emitting diode"));
    ASSERT_FALSE(led.isEmpty());
    QTest::mouseClick(index->viewport(), Qt::LeftButton, {}, index->visualRect(led.front()).center());
    QTest::keyClick(index, Qt::Key_Return);
    ASSERT_EQ(shownPage(), QStringLiteral("en/classes/TBTLed.html"));
    // A window too low for the whole page.
    helpWindow()->resize(960, 300);
    clickLink(QStringLiteral("the board and wires"));
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/board.html#inverting-a-pin"));
    EXPECT_GT(page()->verticalScrollBar()->value(), 0);
    QTextCursor heading = page()->document()->find(QStringLiteral("Inverting a pin"));
    ASSERT_FALSE(heading.isNull());
    EXPECT_TRUE(page()->viewport()->rect().contains(page()->cursorRect(heading)));
    toolButton("HelpBack")->click();
    EXPECT_EQ(shownPage(), QStringLiteral("en/classes/TBTLed.html"));
    closeWithoutSaving(*form);
}

// A word typed into the index and Return open the page the word names: a
// component's type name its page, also where other pages name it too (the
// duo LED's page names the LED), whatever the case typed. A word of several
// pages none of which it names lets the user choose the page.
TEST_F(HelpWindowTest, TheIndexOpensThePageAWordNamesOrLetsTheUserChoose)
{
    const struct {
        int language;
        const char* word;
        const char* choose;  // the entry chosen when the user is asked, or none
        const char* page;
        const char* offered;  // the entries offered, or none when not asked
    } cases[] = {
        {1, "LED", nullptr, "en/classes/TBTLed.html", nullptr},
        {1, "rgb led", nullptr, "en/classes/TBTRGB_LED.html", nullptr},
        {0, "LED", nullptr, "de/classes/TBTLed.html", nullptr},
        {2, "led", nullptr, "fr/classes/TBTLed.html", nullptr},
        {1, "bicolour LED", nullptr, "en/classes/TBTDuoLED.html", nullptr},
        {1, "indicator", "Duo-LED", "en/classes/TBTDuoLED.html", "Duo-LED|LED"},
        {2, "voyant", "Led", "fr/classes/TBTLed.html", nullptr},
        // Cancelled: the page stays.
        {1, "indicator", "", "en/pages/index.html", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        setLanguage(c.language);
        auto form = startWithLibrary();
        showContents(*form);
        // The index tab clicked, the word typed where the typing goes.
        QTabBar* tabs = helpWindow()->findChild<QTabWidget*>(QStringLiteral("HelpTabs"))->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto* filter = helpWindow()->findChild<QLineEdit*>(QStringLiteral("HelpIndexFilter"));
        ASSERT_EQ(QApplication::focusWidget(), filter);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.word));

        bool asked = false;
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!chooser || chooser->objectName() != QLatin1String("HelpPageChooser"))
                return;
            asked = true;
            auto* list = chooser->findChild<QListWidget*>();
            for (int row = 0; row < list->count(); ++row)
                offered << list->item(row)->text();
            const QList<QListWidgetItem*> chosen = list->findItems(QString::fromUtf8(c.choose), Qt::MatchExactly);
            if (chosen.isEmpty())
                return chooser->reject();
            list->setCurrentItem(chosen.front());
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::keyClick(filter, Qt::Key_Return);
        EXPECT_EQ(asked, c.choose != nullptr);
        EXPECT_EQ(shownPage(), QLatin1String(c.page));
        if (c.offered) {
            EXPECT_EQ(offered.join(QLatin1Char('|')), QString::fromUtf8(c.offered));
        }
        delete helpWindow();
        closeWithoutSaving(*form);
    }
}

// A link out of the help goes to the desktop; when the desktop has no
// program for it the user is told, and the page stays.
TEST_F(HelpWindowTest, ALinkOutOfTheHelpThatTheDesktopCannotOpenIsReported)
{
    // Without a desktop (the offscreen platform) no address opens.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "a desktop would open the address";
    setLanguage(1);
    auto form = startWithLibrary();
    showContents(*form);
    // A writer's link to a web page, at the end of the page.
    QTextCursor end(page()->document());
    end.movePosition(QTextCursor::End);
    end.insertHtml(QStringLiteral("<p><a href=\"https://example.org/quendrix\">the makers</a></p>"));

    QString message;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    clickLink(QStringLiteral("the makers"));
    EXPECT_EQ(message, QStringLiteral("The address https://example.org/quendrix cannot be opened: "
                                      "the desktop has no program for it."));
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/index.html"));
    EXPECT_FALSE(toolButton("HelpBack")->isEnabled());
    closeWithoutSaving(*form);
}

// An entry of the contents tree opens its page on a click, or on Enter once
// the arrow keys lead to it; whatever shows a page (a link, the history, F1)
// selects its entry in the tree.
TEST_F(HelpWindowTest, TheContentsTreeOpensAPageOnAClickAndSelectsThePageShown)
{
    setLanguage(1);
    auto form = startWithLibrary();
    showContents(*form);
    EXPECT_EQ(selectedEntry(), QStringLiteral("Quendrix help"));

    clickEntry(QStringLiteral("Macros"));
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/macros.html"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("Macros"));
    // The arrow keys move through the tree; Enter opens the entry.
    QTest::keyClick(contentsTree(), Qt::Key_Down);
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/macros.html"));
    QTest::keyClick(contentsTree(), Qt::Key_Return);
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/front-panel.html"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("The front panel and its designer"));

    // A component's entry, in its category of the library.
    clickEntry(QStringLiteral("LED"));
    EXPECT_EQ(shownPage(), QStringLiteral("en/classes/TBTLed.html"));

    const struct {
        const char* how;
        std::function<void()> act;
        const char* page;
        const char* entry;
    } steps[] = {
        {"a link", [] { clickLink(QStringLiteral("AND")); }, "en/classes/TBTAnd.html", "AND"},
        {"a link to a heading", [] { toolButton("HelpBack")->click(); clickLink(QStringLiteral("the board and wires")); },
         "en/pages/board.html#inverting-a-pin", "The board and wires"},
        {"back", [] { toolButton("HelpBack")->click(); }, "en/classes/TBTLed.html", "LED"},
        {"forward", [] { toolButton("HelpForward")->click(); }, "en/pages/board.html#inverting-a-pin",
         "The board and wires"},
        {"the contents button", [] { toolButton("HelpHome")->click(); }, "en/pages/index.html", "Quendrix help"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.how);
        step.act();
        EXPECT_EQ(shownPage(), QLatin1String(step.page));
        EXPECT_EQ(selectedEntry(), QString::fromUtf8(step.entry));
    }

    // F1 again after the tree moved to another entry: the contents page
    // and its entry.
    clickEntry(QStringLiteral("Macros"));
    helpWindow()->hide();
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_EQ(shownPage(), QStringLiteral("en/pages/index.html"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("Quendrix help"));
    closeWithoutSaving(*form);
}

// Qt's own texts of the search (its button, the hits line, the page of a
// search without hits) speak the program's language, also after a window
// of another language.
TEST_F(HelpWindowTest, TheSearchSpeaksTheProgramsLanguage)
{
    const struct {
        int language;
        const char* button;
        const char* hits;
        const char* nothingFound;
    } cases[] = {
        {0, "Suche", "0 - 0 von 0 Treffern", "Es wurden keine mit Ihrer Suche übereinstimmenden Dokumente gefunden."},
        {2, "Recherche", "0 - 0 de 0 résultat", "Votre recherche ne correspond à aucun document."},
        {1, "Search", "0 - 0 of 0 Hits", "Your search did not match any documents."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        setLanguage(c.language);
        auto form = startWithLibrary();
        showContents(*form);
        QWidget* search = helpWindow()->findChild<QTabWidget*>(QStringLiteral("HelpTabs"))->widget(2);
        QStringList texts;
        for (const QPushButton* b : search->findChildren<QPushButton*>())
            texts << b->text();
        for (const QLabel* l : search->findChildren<QLabel*>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.button))) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.hits))) << texts.join(QLatin1Char('|')).toStdString();

        // A word no page has, searched with the search button.
        helpWindow()->findChild<QTabWidget*>(QStringLiteral("HelpTabs"))->setCurrentWidget(search);
        QLineEdit* input = search->findChild<QLineEdit*>();
        ASSERT_TRUE(input);
        QTest::keyClicks(input, QStringLiteral("zqxjwv"));
        for (QPushButton* b : search->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.button))
                b->click();
        auto* results = search->findChild<QTextBrowser*>();
        ASSERT_TRUE(results);
        const QString nothingFound = QString::fromUtf8(c.nothingFound);
        EXPECT_TRUE(QTest::qWaitFor([&] { return results->toPlainText().contains(nothingFound); }, 30000))
            << results->toPlainText().toStdString();
        closeWithoutSaving(*form);
    }
}

} // namespace
