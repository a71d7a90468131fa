// The front panel window: keys in both modes, pages (activation, delete,
// swap, the page check), settings files and the panel's part of the state
// file, closing, full screen and the project record.

#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/HotkeyReceivers.h"
#include "core/IniFile.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/HintBox.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shared ground for the panel tests: one design in one panel, with no dialog waiting for a user.
// Members go in reverse order, so the panel is destroyed before the design it was given, and the
// guard puts the global colour and cascade back after both are gone.
class FrontplatteTest : public ::testing::Test {
protected:
    // The suite registers the test classes once, since add() has the design create elements by
    // class name and an unregistered name could not be made.
    static void SetUpTestSuite()
    {
        registerFrontPanel();
        PanelElementClasses().Register<TTestElement>();
        PanelElementClasses().Register<TValueElement>();
    }
    FrontplatteTest()
    {
        Language = 0;
        // The settings tests meet this name again: demo.prj is written as "DEMO" in the Project
        // key. The file itself is not created here.
        ProjectFileName = dir.path() + QStringLiteral("/demo.prj");
        panel.SetRootDesign(&design);
        // Takes the place of the file dialog: it notes the direction and the proposed name, such
        // as "save " and a path, and returns what the test put in answer. A test can so tell from
        // asked whether a key led to a question.
        panel.AskSettingsFile = [this](bool save, const QString& proposed) {
            asked << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + proposed;
            return answer;
        };
    }
    // These globals outlive the fixture. The destructor also runs when a failed ASSERT has left a
    // test early, so the next test does not start with them set. Its body runs before the members
    // are destroyed.
    ~FrontplatteTest() override
    {
        ProjectFileName.clear();
        SetListLoading = false;
    }

    // Creates an element through the design by its class name, as stored elements need it, and
    // gives it a name and a page counted from 0. The page need not exist yet, which the page check
    // test relies on. The cast throws if the name makes another class.
    template <typename E = TValueElement>
    E& add(const QString& name, int page = 0)
    {
        auto& e = dynamic_cast<E&>(design.AddElement(E::StaticClassName()));
        e.SetElementName(name);
        e.SetFrontplattenNR(page);
        return e;
    }
    // A new panel has one page, so one more makes two; the added page is also the one shown. A
    // failed ASSERT in here ends this helper but not the calling test.
    void twoPages()
    {
        panel.AddPage(false);
        ASSERT_EQ(panel.PageCount(), 2);
    }
    QString file(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    PanelGlobalsGuard globals;
    RecordingMessages messages;
    QTemporaryDir dir;
    TPanelDesign design;
    TFrontplatte panel;
    QStringList asked;
    QString answer;
};

TEST_F(FrontplatteTest, FunctionKeysActOnlyWhileTheirButtonIsShown)
{
    // Each row sets mode and buttons and tells which of the two keys has an effect. The first row
    // has both, the others neither.
    struct Case {
        const char* what;
        bool run;
        bool saveBtn;
        bool hintBtn;
        bool asks;         // F2 asks for a settings file
        bool hintToggles;  // F8 switches the hints
    } cases[] = {
        {"run, buttons on", true, true, true, true, true},
        {"run, buttons off", true, false, false, false, false},
        {"edit mode", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the question from the first row would still be listed and the later rows
        // would look as if F2 had asked.
        asked.clear();
        panel.Options().SaveBtn = c.saveBtn;
        panel.Options().HintBtn = c.hintBtn;
        panel.Options().ShowHint = true;
        panel.SetRunMode(c.run);
        panel.KeyDown(Qt::Key_F2, Qt::NoModifier);
        EXPECT_EQ(!asked.isEmpty(), c.asks);
        panel.KeyDown(Qt::Key_F8, Qt::NoModifier);
        // When F8 works, this first press turns the hints from on to off. When it does not, they
        // stay on. The second press below brings them back on in the first case and changes
        // nothing in the second, so both end with hints shown.
        EXPECT_EQ(panel.ShowHints(), !c.hintToggles);
        panel.KeyDown(Qt::Key_F8, Qt::NoModifier);
        EXPECT_TRUE(panel.ShowHints());
    }
}

TEST_F(FrontplatteTest, EscapeAndF9ActInBothModes)
{
    // Two direct calls, one for each mode, and one key click through the window make 3 escapes. F9
    // is pressed just in the loop, which gives 2 starts. The loop ends in run mode, so the click
    // arrives there.
    int escapes = 0, starts = 0;
    panel.OnEscape = [&] { ++escapes; };
    panel.OnStartKey = [&] { ++starts; };
    for (bool run : {false, true}) {
        panel.SetRunMode(run);
        panel.KeyDown(Qt::Key_Escape, Qt::NoModifier);
        panel.KeyDown(Qt::Key_F9, Qt::NoModifier);
    }
    // Through the window's own key events too.
    panel.show();
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(escapes, 3);
    EXPECT_EQ(starts, 2);
}

TEST_F(FrontplatteTest, RunModeKeysReachElementHotkeysThenTheReceivers)
{
    // The element's constructor has added its one hotkey, so index 0 exists. Element and receiver
    // get the same key to show that the element does not swallow it: one press must count at both.
    TValueElement& e = add(QStringLiteral("SW1"));
    e.Hotkeys[0]->Key = 'A';
    THotkey receiver;
    receiver.Key = 'A';
    int received = 0;
    receiver.OnHotkeyDown = [&](THotkey&) { ++received; };
    // The receiver is a local variable, so it has to be taken off the list before the test
    // returns. No ASSERT stands between here and the removal, as an early return would leave a
    // pointer to a dead object registered.
    AddHotkeyReceiver(receiver);
    panel.show();
    // Edit mode: no hotkey fires.
    QTest::keyClick(&panel, Qt::Key_A);
    EXPECT_EQ(e.Downs, 0);
    EXPECT_EQ(received, 0);
    panel.SetRunMode(true);
    QTest::keyPress(&panel, Qt::Key_A);
    QTest::keyRelease(&panel, Qt::Key_A);
    EXPECT_EQ(e.Downs, 1);
    EXPECT_EQ(e.Ups, 1);
    EXPECT_EQ(received, 1);
    // The send-hotkey component's way in.
    panel.KeyDown(Qt::Key_A, Qt::NoModifier);
    // KeyDown alone stands for a press without a release, so just the press counters rise from 1
    // to 2.
    EXPECT_EQ(e.Downs, 2);
    EXPECT_EQ(received, 2);
    RemoveHotkeyReceiver(receiver);
}

TEST_F(FrontplatteTest, EditModeArrowsMoveTheSelectionByTheGridOrOnePixelWithCtrl)
{
    // From (64, 64), Right adds one grid step, 64 + 16 = 80, and Down with Ctrl adds a single
    // pixel, 64 + 1 = 65. The last check makes sure the one pixel step leaves the global grid size
    // alone.
    TTestElement& e = add<TTestElement>(QStringLiteral("SW1"));
    panel.resize(700, 400);
    panel.show();
    e.SetElementBounds({64, 64, 40, 40});
    design.SelectElement(0);
    GridSize = 16;
    panel.KeyDown(Qt::Key_Right, Qt::NoModifier);
    panel.KeyDown(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(e.ElementBounds().topLeft(), QPoint(80, 65));
    EXPECT_EQ(GridSize, 16);
}

TEST_F(FrontplatteTest, APageRequestBeyondThePagesKeepsThePageShown)
{
    twoPages();
    TValueElement& second = add(QStringLiteral("SW2"), 1);
    panel.ActivatePage(0);
    // With two pages the valid numbers are 0 and 1, so 3 must be ignored and not cut down to the
    // last page.
    panel.ActivatePage(3);
    EXPECT_EQ(panel.ShownPage(), 0);
    panel.ActivatePage(1);
    EXPECT_EQ(panel.ShownPage(), 1);
    EXPECT_EQ(design.AktiveFrontplatte(), 1);
    // The panel is not on screen here, so isVisible() would be false for its children in any case.
    // isHidden() tells whether the element itself was hidden.
    EXPECT_FALSE(second.isHidden());
}

TEST_F(FrontplatteTest, OnlyAnEmptyPageIsDeleted)
{
    twoPages();
    panel.AddPage(false);
    // The second page holds an element, so deleting it must give one message and change nothing.
    // Once that element is on the first page, the second page is empty and can go.
    TValueElement& onSecond = add(QStringLiteral("SW1"), 1);
    TValueElement& onThird = add(QStringLiteral("SW2"), 2);
    panel.ActivatePage(1);
    panel.Lschen1Click();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Es können nur leere Frontplatten gelöscht werden!"));
    EXPECT_EQ(panel.PageCount(), 3);
    EXPECT_EQ(onSecond.FrontplattenNR(), 1);

    panel.ActivatePage(0);
    onSecond.SetFrontplattenNR(0);
    panel.ActivatePage(1);
    panel.Lschen1Click();
    EXPECT_EQ(panel.PageCount(), 2);
    // The element on the page behind the deleted one moves up with it, from number 2 to 1. Without
    // that it would point to a page that is gone.
    EXPECT_EQ(onThird.FrontplattenNR(), 1);
    EXPECT_EQ(panel.ShownPage(), 1);
}

TEST_F(FrontplatteTest, MovingPageTwoLeftSwapsItsElementsAndTabNames)
{
    // The move exchanges pages 1 and 0: A goes from 0 to 1, B from 1 to 0, and the tab texts go
    // along, including one renamed by hand. The shown page follows the moved one, so it ends as 0.
    twoPages();
    TValueElement& a = add(QStringLiteral("A"), 0);
    TValueElement& b = add(QStringLiteral("B"), 1);
    panel.TabControl1->setTabText(1, QStringLiteral("Messen"));
    panel.ActivatePage(1);
    panel.MovePage(-1);
    EXPECT_EQ(a.FrontplattenNR(), 1);
    EXPECT_EQ(b.FrontplattenNR(), 0);
    EXPECT_EQ(panel.TabControl1->tabText(0), QStringLiteral("Messen"));
    EXPECT_EQ(panel.TabControl1->tabText(1), QStringLiteral("Frontplatte 1"));
    EXPECT_EQ(panel.ShownPage(), 0);
}

TEST_F(FrontplatteTest, ThePageCheckAddsPagesForElementsAndShowsTheLast)
{
    // An element with page number 2 needs three pages, so the check adds two to the one present.
    // Tab names count from 1, which makes index 2 "Frontplatte 3".
    add(QStringLiteral("SW1"), 2);
    panel.CheckPages();
    EXPECT_EQ(panel.PageCount(), 3);
    EXPECT_EQ(panel.TabControl1->tabText(2), QStringLiteral("Frontplatte 3"));
    EXPECT_EQ(panel.ShownPage(), 2);
    // The window is not shown, so the question is whether the tabs would be visible if it were.
    EXPECT_TRUE(panel.TabControl1->isVisibleTo(&panel));
}

TEST_F(FrontplatteTest, TheRecordCarriesPagesOptionsAndTitle)
{
    twoPages();
    panel.Options().HintBtn = true;
    TPanelWindowRecord r = panel.ProjectRecord();
    EXPECT_EQ(r.Pages, (QStringList{QStringLiteral("Frontplatte 1"), QStringLiteral("Frontplatte 2")}));
    // Adding the second page has already shown it, so the record holds 1 without a call to
    // ActivatePage.
    EXPECT_EQ(r.SelectedPage, 1);
    r.Titel = QStringLiteral("Anlage");
    // The record has three pages and the panel two, so applying it must both add a page and rename
    // those present.
    r.Pages = {QStringLiteral("Start"), QStringLiteral("Messen"), QStringLiteral("Ende")};
    r.SelectedPage = 2;
    panel.ApplyProjectRecord(r);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Anlage"));
    // The title also becomes the name of the design. The settings tests depend on it, because
    // their sections carry the title between "MainModul." and the element name.
    EXPECT_EQ(design.ElementName(), QStringLiteral("Anlage"));
    EXPECT_EQ(panel.PageCount(), 3);
    EXPECT_EQ(panel.ShownPage(), 2);
    EXPECT_EQ(panel.ProjectRecord().Pages, r.Pages);
}

TEST_F(FrontplatteTest, ClosingStopsARunEndsACompiledProgramAndElseHides)
{
    // One window is closed in three states. In a run, close() is refused and OnEscape is called;
    // in edit mode it is accepted; with RunTimeMode set it is accepted and OnRunTimeClose is
    // called. The single end at the bottom shows that the first two closes did not call it.
    int escapes = 0, ends = 0;
    panel.OnEscape = [&] { ++escapes; };
    panel.OnRunTimeClose = [&] { ++ends; };
    panel.show();
    panel.SetRunMode(true);
    EXPECT_FALSE(panel.close());
    EXPECT_EQ(escapes, 1);
    // The test's OnEscape just counts, so the run has to be ended by hand before the next close.
    panel.SetRunMode(false);
    EXPECT_TRUE(panel.close());
    RunTimeMode = true;
    panel.show();
    EXPECT_TRUE(panel.close());
    // RunTimeMode is a global the fixture does not restore, so it is cleared here.
    RunTimeMode = false;
    EXPECT_EQ(ends, 1);
}

TEST_F(FrontplatteTest, RunStartsAndStopsKeepTheWindowAndItsPlace)
{
    // A window mapped anew is placed by the window manager from its client
    // area, and crept by its title bar at each run start: the shown window
    // stays the same native window, with the same buttons, in both modes.
    panel.move(185, 80);
    panel.show();
    const WId id = panel.winId();
    // The place is read after show(), because the window manager may put the window elsewhere than
    // move() asked for.
    const QPoint place = panel.pos();
    for (int cycle = 0; cycle < 10; ++cycle) {
        panel.SetRunMode(true);
        // Qt hides a window and may create it anew when its flags change, so an unchanged id shows
        // that the mode switch did not go that way.
        EXPECT_EQ(panel.winId(), id);
        EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        panel.SetRunMode(false);
        EXPECT_EQ(panel.winId(), id);
    }
    EXPECT_EQ(panel.pos(), place);
    EXPECT_TRUE(panel.isVisible());
}

// A window manager cannot keep a window of one fixed size maximised: it
// puts it back at its normal place with the screen's size, its tool bar
// off the screen. A maximised panel stays maximised and sizeable by its
// state through the run and after it; a normal one is held at its size.
TEST_F(FrontplatteTest, AMaximisedPanelStaysMaximisedThroughARun)
{
    panel.setGeometry(100, 100, 500, 300);
    panel.show();
    panel.SetRunMode(true);
    // Equal minimum and maximum sizes are how Qt holds a window at one size. The run must do this
    // to the normal window, and must not do it to the maximised one below.
    EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
    panel.SetRunMode(false);
    panel.showMaximized();
    // The second cycle starts from what the first run left behind, so a state not put back
    // properly at the run's end would show up there.
    for (int cycle = 0; cycle < 2; ++cycle) {
        panel.SetRunMode(true);
        EXPECT_TRUE(panel.isMaximized());
        EXPECT_NE(panel.minimumSize(), panel.maximumSize());
        panel.SetRunMode(false);
        EXPECT_TRUE(panel.isMaximized());
    }
}

TEST_F(FrontplatteTest, FullScreenRunModeIsBorderlessAndEditModeRestoresTheBounds)
{
    panel.setGeometry(100, 100, 700, 400);
    // Full screen run mode changes the window's geometry, so the size for edit mode must come from
    // elsewhere. The test sets these bounds itself, and 700 x 400 has to be back once the run is
    // over.
    panel.NormalBounds = panel.geometry();
    panel.show();
    panel.FullScreen = true;
    panel.SetRunMode(true);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowState().testFlag(Qt::WindowMaximized));
    panel.SetRunMode(false);
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(panel.geometry().size(), QSize(700, 400));
    EXPECT_TRUE(panel.StatusBar->isVisibleTo(&panel));
}

// ---------------------------------------------------------------- settings files

TEST_F(FrontplatteTest, ASettingsFileWithoutProjectIsRefused)
{
    TValueElement& e = add(QStringLiteral("SW1"));
    IniFile ini(file(QStringLiteral("bad.EST")));
    // The section name fits the element, so the 7 would be found if the file were read. What the
    // file lacks is the Project key, and the element must keep its 0.
    ini.writeInteger(QStringLiteral("MainModul.Frontplatte.SW1"), QStringLiteral("Value"), 7);
    ASSERT_TRUE(ini.save());
    EXPECT_FALSE(panel.LoadSettingsFile(file(QStringLiteral("bad.EST"))));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Diese Datei enthält keine gültigen Einstellungen!"));
    EXPECT_EQ(e.Value, 0);
}

TEST_F(FrontplatteTest, AProjectNamedErrorLoadsItsOwnSettings)
{
    // The project name is written in capitals, so error.prj gives the text "ERROR". A check that
    // took this word as the sign of a missing key would refuse a good file.
    ProjectFileName = file(QStringLiteral("error.prj"));
    TValueElement& e = add(QStringLiteral("SW1"));
    e.Value = 5;
    ASSERT_TRUE(panel.SaveSettingsFile(file(QStringLiteral("error.EST"))));
    EXPECT_EQ(IniFile(file(QStringLiteral("error.EST"))).readString(QStringLiteral("Quendrix"), QStringLiteral("Project")),
              QStringLiteral("ERROR"));
    e.Value = 0;
    EXPECT_TRUE(panel.LoadSettingsFile(file(QStringLiteral("error.EST"))));
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_EQ(e.Value, 5);
}

TEST_F(FrontplatteTest, ASettingsFileOfAnotherTitleWarnsAndStillLoads)
{
    TValueElement& e = add(QStringLiteral("SW1"));
    e.Value = 9;
    ASSERT_TRUE(panel.SaveSettingsFile(file(QStringLiteral("a.EST"))));
    TPanelWindowRecord r = panel.ProjectRecord();
    // The file was saved under the title "Frontplatte". The new title makes it a foreign file,
    // which asks first: No ends the load with false, Yes goes on.
    r.Titel = QStringLiteral("Front panel");
    panel.ApplyProjectRecord(r);
    e.Value = 0;
    messages.queueAnswer(Msg::No);
    EXPECT_FALSE(panel.LoadSettingsFile(file(QStringLiteral("a.EST"))));
    EXPECT_EQ(e.Value, 0);
    messages.queueAnswer(Msg::Yes);
    EXPECT_TRUE(panel.LoadSettingsFile(file(QStringLiteral("a.EST"))));
    // The first load leaves one message, its warning. The second leaves two, the warning and then
    // the hint, so entries 1 and 2 belong to the second load.
    ASSERT_EQ(messages.entries().size(), 3u);
    EXPECT_EQ(messages.entries()[1].caption, QStringLiteral("Warnung"));
    EXPECT_EQ(messages.entries()[2].caption, QStringLiteral("Hinweis"));
    // The element of the new title finds no section: it keeps its value.
    EXPECT_EQ(e.Value, 0);
}

TEST_F(FrontplatteTest, SavingOverASettingsFileErasesItsOldSections)
{
    add(QStringLiteral("SW1"));
    IniFile old(file(QStringLiteral("s.EST")));
    old.writeString(QStringLiteral("Fremd"), QStringLiteral("X"), QStringLiteral("1"));
    ASSERT_TRUE(old.save());
    ASSERT_TRUE(panel.SaveSettingsFile(file(QStringLiteral("s.EST"))));
    // A new object is made after the save, so the check reads what is on disk and not what the
    // older object still holds. The section list is compared whole, so a leftover "Fremd" would
    // fail it.
    const IniFile saved(file(QStringLiteral("s.EST")));
    EXPECT_EQ(saved.readSections(), (QStringList{QStringLiteral("Quendrix"), QStringLiteral("MainModul.Frontplatte.SW1")}));
    EXPECT_EQ(saved.readString(QStringLiteral("Quendrix"), QStringLiteral("Project")), QStringLiteral("DEMO"));
}

// F2 over a settings file another user saved since it was loaded asks
// before replacing it: "Abbrechen" keeps their settings, "Ersetzen" writes
// the panel's, "Anderer Name…" asks for the name again.
TEST_F(FrontplatteTest, F2OverASettingsFileChangedOnDiskAsksFirst)
{
    add(QStringLiteral("SW1"));
    const QString settings = file(QStringLiteral("s.EST"));
    const QString other = file(QStringLiteral("t.EST"));
    panel.Options().SaveBtn = true;
    panel.SetRunMode(true);
    const struct {
        const char* name;
        int answer;
        bool replaced;  // the panel's settings in the file afterwards
    } cases[] = {{"cancel", Msg::Cancel, false}, {"replace", Msg::Yes, true}, {"another name", Msg::No, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving and then loading lets the panel know the file as it is now. The exchange below
        // then makes the file on disk differ from the one loaded.
        ASSERT_TRUE(panel.SaveSettingsFile(settings));
        ASSERT_TRUE(panel.LoadSettingsFile(settings));
        // Another user's save: a new file in its place.
        ASSERT_TRUE(writeTestFile(settings + QStringLiteral(".neu"), "[Quendrix]\r\nProject=ANDERS\r\n"));
        ASSERT_TRUE(QFile::remove(settings) && QFile::rename(settings + QStringLiteral(".neu"), settings));
        QFile::remove(other);
        // Messages and questions from the preparation or an earlier case must not count, as the
        // checks below expect exact numbers.
        messages.clear();
        asked.clear();
        messages.queueAnswer(c.answer);
        answer = settings;
        // The second dialog, for another name, gets the other file.
        panel.AskSettingsFile = [this, other](bool save, const QString& proposed) {
            asked << (save ? QStringLiteral("save ") : QStringLiteral("open ")) + proposed;
            // The call has already added itself to asked, so a size of 1 means the first question.
            // That one gets the changed file, and a further one gets t.EST.
            return asked.size() == 1 ? answer : other;
        };
        panel.KeyDown(Qt::Key_F2, Qt::NoModifier);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].buttons, Msg::OtherNameReplaceCancel);
        EXPECT_TRUE(messages.texts().constFirst().contains(settings)) << messages.texts().constFirst().toStdString();
        EXPECT_EQ(IniFile(settings).readString(QStringLiteral("Quendrix"), QStringLiteral("Project")),
                  c.replaced ? QStringLiteral("DEMO") : QStringLiteral("ANDERS"));
        // With No, F2 asks for a name, gets s.EST, warns, asks again and gets t.EST: two
        // questions, one message, and t.EST is written while s.EST keeps "ANDERS". t.EST does not
        // exist before, so it brings no second warning.
        EXPECT_EQ(asked.size(), c.answer == Msg::No ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(other), c.answer == Msg::No);
    }
}

TEST_F(FrontplatteTest, ASetListLoadKeepsTheWindowsPlace)
{
    TValueElement& e = add(QStringLiteral("SW1"));
    panel.setGeometry(50, 60, 500, 300);
    e.Value = 3;
    ASSERT_TRUE(panel.SaveSettingsFile(file(QStringLiteral("p.EST"))));
    panel.setGeometry(70, 80, 450, 250);
    e.Value = 0;
    // During a set list load the values come from the file, 0 to 3, but the window stays where it
    // was moved to.
    SetListLoading = true;
    EXPECT_TRUE(panel.LoadSettingsFile(file(QStringLiteral("p.EST"))));
    EXPECT_EQ(panel.geometry(), QRect(70, 80, 450, 250));
    EXPECT_EQ(e.Value, 3);
    SetListLoading = false;
    // The same file loaded normally puts the window back. This proves that the file holds the
    // bounds, without which the check above would show nothing.
    EXPECT_TRUE(panel.LoadSettingsFile(file(QStringLiteral("p.EST"))));
    EXPECT_EQ(panel.geometry(), QRect(50, 60, 500, 300));
}

TEST_F(FrontplatteTest, TheStateFileHoldsTheWindowKeysAndElementSections)
{
    TValueElement& e = add(QStringLiteral("SW1"));
    e.Value = 4;
    IniFile state(file(QStringLiteral("DEMO_Default.set")));
    // The state goes into the object in memory and is read back from the same object, so no file
    // is written here by the test. The default of -1 below keeps a missing key apart from a stored
    // value.
    panel.SaveDefaultSettings(state);
    EXPECT_FALSE(state.valueExists(QStringLiteral("Quendrix"), QStringLiteral("Project")));
    EXPECT_TRUE(state.valueExists(QStringLiteral("Quendrix"), QStringLiteral("AutoSave")));
    EXPECT_EQ(state.readInteger(QStringLiteral("MainModul.Frontplatte.SW1"), QStringLiteral("Value"), -1), 4);
    e.Value = 0;
    panel.LoadDefaultSettings(state);
    EXPECT_EQ(e.Value, 4);
}

} // namespace

namespace {

// For looking at the window under a display (QX_SHOTS=folder): edit and run
// mode with two pages, the tool bar and a labelled element, full screen and
// back, and the panel printed to a PDF file.
TEST_F(FrontplatteTest, PicturesForLookingAtIt)
{
    const QString shots = qEnvironmentVariable("QX_SHOTS");
    // The test writes pictures for the eye, so it is skipped unless a folder is named. Of the
    // results, just the PDF is checked.
    if (shots.isEmpty())
        GTEST_SKIP() << "QX_SHOTS names no folder";
    twoPages();
    auto& first = add<TTestElement>(QStringLiteral("L1"), 0);
    first.Label = QStringLiteral("Temperatur");
    first.SetElementBounds({40, 40, 160, 60});
    auto& second = add<TTestElement>(QStringLiteral("L2"), 1);
    second.Label = QStringLiteral("Druck");
    second.SetElementBounds({80, 120, 160, 60});
    panel.Options().HintBtn = panel.Options().HelpBtn = panel.Options().HWBtn = true;
    panel.setGeometry(40, 40, 520, 320);
    panel.NormalBounds = panel.geometry();
    panel.ActivatePage(0);
    design.SelectElement(0);
    panel.show();
    QTest::qWait(50);
    const auto grab = [&](const char* name) {
        // The wait lets the event loop handle layout and painting after a change, before the
        // window is grabbed.
        QTest::qWait(50);
        panel.grab().save(shots + QLatin1Char('/') + QLatin1String(name));
    };
    grab("panel-edit.png");
    panel.SetRunMode(true);
    grab("panel-run.png");
    panel.ActivatePage(1);
    grab("panel-run-page2.png");
    panel.FullScreen = true;
    // The panel is already running. The mode is set again after FullScreen was switched on, for
    // the picture of a full screen run.
    panel.SetRunMode(true);
    grab("panel-fullscreen.png");
    panel.SetRunMode(false);
    grab("panel-back.png");
    panel.ActivatePage(0);
    panel.Options().Print.Headline = QStringLiteral("Anlage");
    panel.Options().Print.Remarks = {QStringLiteral("erste Zeile"), QStringLiteral("zweite Zeile")};
    EXPECT_TRUE(panel.PrintToPdf(shots + QStringLiteral("/panel.pdf")));
}

} // namespace

namespace {

// The panel printed to a PDF file renders as the panel: the element's dark
// frame lies inside the page, the rest of the page is white.
TEST_F(FrontplatteTest, APanelPrintedToPdfRendersAsThePanel)
{
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    auto& e = add<TTestElement>(QStringLiteral("L1"));
    e.Label = QStringLiteral("Temperatur");
    e.SetElementBounds({0, 0, 300, 200});
    TFrameSettings black = e.FrameSettings();
    // The element gets its own black background. If it followed the panel colour, there would be
    // no sure contrast to the white page.
    black.HintergrundFarbe = clBlack;
    black.BackgroundFollowsPanel = false;
    e.ApplyFrameSettings(black);
    panel.resize(300, 260);
    panel.SetRunMode(true);
    ASSERT_TRUE(panel.PrintToPdf(file(QStringLiteral("panel.pdf"))));
    QProcess render;
    // Renders at 30 dots per inch, which keeps the pixel loop short. With -singlefile the picture
    // is named page.png, without a page number.
    render.start(renderer, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                            QStringLiteral("-singlefile"), file(QStringLiteral("panel.pdf")), file(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page(file(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_Grayscale8);
    QRect dark;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                dark |= QRect(x, y, 1, 1);
    ASSERT_FALSE(dark.isEmpty());
    // The picture keeps the panel's shape (300 x 200 less the tool panel's
    // strip at most) and lies on the page with white around it.
    const double aspect = double(dark.width()) / dark.height();
    // The element has 300 / 200 = 1.5. The wide limits leave room for a cut strip and for rounding
    // at the low resolution: 300 x 180, for instance, would give about 1.67.
    EXPECT_GT(aspect, 1.0);
    EXPECT_LT(aspect, 2.0);
    // The page is taken in by one pixel on each side, so a picture that touches the edge fails.
    EXPECT_TRUE(page.rect().adjusted(1, 1, -1, -1).contains(dark));
}

} // namespace

// ---------------------------------------------------------------- with a project

namespace {

// A decoration of the test: a labelled element stored as a text label.
class TTestLabel final : public TPanelElement {
public:
    QString ClassName() const override { return QStringLiteral("TBeschriftung"); }
};

// Ground for tests in which the project holds the design and hands it to the panel. The project is
// declared after the panel, so it is destroyed first, while the panel still exists. Files go to a
// temporary program folder.
class PanelProjectTest : public ::testing::Test {
protected:
    // Registers what it needs itself, so that this suite also runs alone. TTestLabel takes its
    // name from an override and not from the class macro, so name and factory are given by hand.
    static void SetUpTestSuite()
    {
        registerFrontPanel();
        PanelElementClasses().Register<TValueElement>();
        PanelElementClasses().Register(QStringLiteral("TBeschriftung"),
                                       [] { return std::unique_ptr<TFP_Element>(new TTestLabel); });
    }
    PanelProjectTest()
    {
        Language = 0;
        project.SetPanel(&panel);
    }
    // Parts the two before either is destroyed, so the project holds no pointer to the panel while
    // both are taken down.
    ~PanelProjectTest() override { project.SetPanel(nullptr); }

    // Looks the design up at each call, because New and Load can put another one in place. A
    // reference kept across them could point to a design that is gone.
    TPanelDesign& root() { return dynamic_cast<TPanelDesign&>(*project.RootDesign()); }
    void decorate(int count)
    {
        for (int i = 0; i < count; ++i)
            root().AddElement(QStringLiteral("TBeschriftung"));
    }
    QString file(const QString& name) const { return exe.file(name); }

    PanelGlobalsGuard globals;
    TempExeFolder exe;
    RecordingMessages messages;
    TFrontplatte panel;
    TProject project;
};

TEST_F(PanelProjectTest, ALoadedProjectShowsOnlyItsOwnDecorations)
{
    decorate(1);
    ASSERT_TRUE(project.Save(file(QStringLiteral("one.prj"))));
    // The second project is built after New, so it must hold its own two decorations and not
    // three.
    project.New();
    decorate(2);
    panel.AddPage(false);
    ASSERT_TRUE(project.Save(file(QStringLiteral("two.prj"))));
    ASSERT_TRUE(project.Load(file(QStringLiteral("one.prj"))));
    // If a load added to what was there, the count would be 2 + 1 = 3. One element and one page
    // show that the old content was replaced. Loading the second project afterwards checks the way
    // back up to two.
    EXPECT_EQ(root().ElementCount(), 1);
    EXPECT_EQ(panel.RootDesign(), project.RootDesign());
    EXPECT_EQ(panel.PageCount(), 1);
    ASSERT_TRUE(project.Load(file(QStringLiteral("two.prj"))));
    EXPECT_EQ(root().ElementCount(), 2);
    EXPECT_EQ(panel.PageCount(), 2);
}

TEST_F(PanelProjectTest, ALoadThatFailsInThePanelPartLeavesProjectAndPanelAsTheyWere)
{
    decorate(1);
    TPanelWindowRecord r = panel.ProjectRecord();
    r.Titel = QStringLiteral("Anlage");
    panel.ApplyProjectRecord(r);
    ASSERT_TRUE(project.Save(file(QStringLiteral("whole.prj"))));
    QFile whole(file(QStringLiteral("whole.prj")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    QFile cut(file(QStringLiteral("cut.prj")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Cutting at the end leaves the earlier parts of the file readable, so the load fails late,
    // when much has already been read.
    cut.write(bytes.left(bytes.size() - 20));  // inside the window's print block
    cut.close();

    project.New();
    decorate(3);
    panel.AddPage(false);
    // Kept for comparing addresses: after the failed load the project must have the very same
    // design, not an equal one built again.
    TDesign* before = project.RootDesign();
    EXPECT_FALSE(project.Load(file(QStringLiteral("cut.prj"))));
    EXPECT_EQ(project.RootDesign(), before);
    EXPECT_EQ(root().ElementCount(), 3);
    EXPECT_EQ(panel.PageCount(), 2);
    // The cut file carries the title "Anlage". The title after New is still there, so nothing of
    // the window record was applied before the failure.
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Frontplatte"));
    EXPECT_EQ(messages.entries().size(), 1u);
}

TEST_F(PanelProjectTest, ElementValuesGoToTheStateFileOnlyWithAutoSave)
{
    auto& sw = dynamic_cast<TValueElement&>(root().AddElement(TValueElement::StaticClassName()));
    sw.SetElementName(QStringLiteral("SW1"));
    sw.Value = 6;
    const QString demo = file(QStringLiteral("demo.prj"));
    const QString stateFile = file(QStringLiteral("DEMO_Default.set"));
    ASSERT_EQ(TProject::StateFileName(demo), stateFile);

    panel.Options().AutoSave = true;
    // With AutoSave on, the value must reach the file in the project's folder. The project is not
    // saved, and its name serves to find demo.prj's state file, DEMO_Default.set.
    project.SaveComponentStates(demo);
    {
        const IniFile state(stateFile);
        EXPECT_EQ(state.readInteger(QStringLiteral("MainModul.Frontplatte.SW1"), QStringLiteral("Value"), -1), 6);
    }
    sw.Value = 0;
    IniFile state(stateFile);
    panel.LoadDefaultSettings(state);
    EXPECT_EQ(sw.Value, 6);

    // The section from the first save would otherwise still be in the file and hide whether the
    // second save wrote it. The check accepts a missing file as well as one without the section.
    QFile::remove(stateFile);
    panel.Options().AutoSave = false;
    project.SaveComponentStates(demo);
    EXPECT_FALSE(IniFile(stateFile).sectionExists(QStringLiteral("MainModul.Frontplatte.SW1")));
}

} // namespace

namespace {

// Records the files handed to the desktop instead of opening them.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler's slot by its name, which is why the class needs Q_OBJECT and this file
    // includes its moc output. The handler is global, so the destructor has to remove it before
    // the object is gone.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << QFileInfo(url.toLocalFile()).fileName(); }
};

TEST_F(FrontplatteTest, HelpOpensTheProgramsHelpInEditModeAndThePanelsDocumentInRunMode)
{
    TempExeFolder exe;
    // The folder must exist first, since opening a file for writing does not create one. The files
    // stay empty, as it matters just that they are there.
    QDir(exe.path()).mkpath(QStringLiteral("help"));
    for (const char* name : {"help/index.html", "help/5000.html", "anleitung.pdf"}) {
        QFile f(exe.file(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    OpenedFiles files;
    HelpRequests help;
    panel.KeyDown(Qt::Key_F1, Qt::NoModifier);
    panel.HelpBtn->trigger();
    panel.Options().HelpBtn = true;
    // The stored path leads to another folder. The document of the same name beside the program is
    // opened instead, and the option then holds that path, as the last check shows.
    panel.Options().HelpFile = QStringLiteral("C:/Programme/anleitung.pdf");
    panel.SetRunMode(true);
    panel.KeyDown(Qt::Key_F1, Qt::NoModifier);
    // In edit mode F1 asks for index.html and the help button for 5000.html. The F1 in run mode
    // adds nothing here and goes to the desktop instead.
    EXPECT_EQ(help.opened, (QStringList{QStringLiteral("index.html"), QStringLiteral("5000.html")}));
    EXPECT_EQ(files.opened, QStringList{QStringLiteral("anleitung.pdf")});
    EXPECT_EQ(panel.Options().HelpFile, exe.file(QStringLiteral("anleitung.pdf")));
}

} // namespace

#include "FrontplatteTest.moc"

// ---------------------------------------------------------------- hints, transparency, dialogs

namespace {

// sendEvent delivers at once, so the handler has finished when this returns and the test can check
// without waiting.
void sendTo(QWidget& w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(&w, &event);
}

// Sends the move straight to the design with no button held, so the test does not depend on where
// the real mouse pointer is.
void hoverOver(TPanelDesign& design, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, design.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&design, &move);
}

// Sends the tool tip event that Qt would send after the mouse has rested for a while, which spares
// the delay.
void restOn(QWidget& w)
{
    const QPoint at = w.rect().center();
    QHelpEvent tip(QEvent::ToolTip, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &tip);
}

} // namespace

TEST_F(FrontplatteTest, TheHintBoxNamesWhatTheMouseRestsOnAndGoesWithIt)
{
    TValueElement& e = add(QStringLiteral("S1"));
    e.setGeometry(40, 40, 60, 30);
    e.SetHint(QStringLiteral("Pumpe"));
    panel.resize(400, 300);
    panel.show();
    // Gives the text just while the box is visible. A hidden box may still hold its last text,
    // which must not count as shown.
    const auto shown = [this] { return panel.HintBox->isVisible() ? panel.HintBox->Text() : QString(); };

    // The designer: the element under the mouse, nothing beside it.
    ASSERT_FALSE(panel.IsRunMode());
    hoverOver(design, e.geometry().center());
    // The designer adds the element's name to its hint, "Pumpe S1", while the run shows "Pumpe"
    // alone. The point (300, 200) below lies outside the element's 60 x 30 at (40, 40).
    EXPECT_EQ(shown(), QStringLiteral("Pumpe S1"));
    hoverOver(design, {300, 200});
    EXPECT_EQ(shown(), QString());
    // A hint of the designer goes when the run starts, ...
    hoverOver(design, e.geometry().center());
    panel.SetRunMode(true);
    EXPECT_EQ(shown(), QString());
    // ... a hint of the run when it stops.
    restOn(e);
    EXPECT_EQ(shown(), QStringLiteral("Pumpe"));
    panel.SetRunMode(false);
    EXPECT_EQ(shown(), QString());

    // The mouse leaves the control the hint names, or the window, or clicks.
    panel.SetRunMode(true);
    // Three ways for a hint to end, each tried on a hint shown anew: the mouse leaves the element,
    // it leaves the window, or it clicks. The click includes the release, so no button stays down
    // for the next way.
    const std::function<void()> ends[] = {
        [&] { sendTo(e, QEvent::Leave); },
        [&] { sendTo(panel, QEvent::Leave); },
        [&] {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), panel.mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&e, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), panel.mapToGlobal(QPointF(5, 5)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&e, &release);
        },
    };
    for (const auto& end : ends) {
        restOn(e);
        ASSERT_EQ(shown(), QStringLiteral("Pumpe"));
        end();
        EXPECT_EQ(shown(), QString());
    }
    // With hints switched off nothing shows.
    panel.Options().ShowHint = false;
    restOn(e);
    EXPECT_EQ(shown(), QString());
    panel.SetRunMode(false);
    hoverOver(design, e.geometry().center());
    EXPECT_EQ(shown(), QString());
}

TEST_F(FrontplatteTest, ActivationAndResizingRefreshWhatTransparentElementsShow)
{
    // The red element spans (10, 10) to (110, 70) and the transparent one lies wholly above it.
    // Pixel (5, 5) of the snapshot is (35, 35) of the design, so it must show the lower element's
    // colour.
    auto& below = add<TTestElement>(QStringLiteral("B"));
    below.setGeometry(10, 10, 100, 60);
    below.FrameFollowsPanel = false;
    below.BackgroundFollowsPanel = false;
    below.HintergrundFarbe = clRed;
    auto& glass = add<TTestElement>(QStringLiteral("G"));
    glass.setGeometry(30, 30, 20, 10);
    glass.SetBisteTransparent(true);
    panel.resize(400, 300);
    panel.show();
    QWidget other;
    other.show();
    // Another window becomes active first, so that activating the panel later is a real change.
    // The refresh after it sets a known start, a red snapshot.
    QApplication::setActiveWindow(&other);
    design.RefreshTransparency();
    ASSERT_EQ(glass.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::red));

    // Changing the member does not touch the stored snapshot, so blue can just appear if the
    // activation takes a new one.
    below.HintergrundFarbe = clBlue;
    QApplication::setActiveWindow(&panel);
    EXPECT_EQ(glass.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::blue));

    // A resize has the design grab anew at the next mouse move.
    ASSERT_FALSE(design.RefreshOnMove);
    // The panel is shown, so the resize is delivered at once and sets the flag. The picture is
    // taken at the next move, even one over no element, which then clears the flag.
    panel.resize(500, 320);
    EXPECT_TRUE(design.RefreshOnMove);
    below.HintergrundFarbe = clLime;
    hoverOver(design, {300, 200});
    EXPECT_FALSE(design.RefreshOnMove);
    EXPECT_EQ(glass.TransparentSnapshot().toImage().pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(FrontplatteTest, AnElementsDialogIsOwnedByThePanelAndGivesItBackTheActivation)
{
    QWidget mainWindow;
    mainWindow.show();
    TDefault_DlgForm form(&mainWindow);
    TDefault_Dlg::SetPresenter(&form);
    TPanelDlg frameDialog(&mainWindow);
    // Declared after the form, so it runs before the form is destroyed and the presenter is not
    // left pointing to a dead dialog.
    const auto unset = qScopeGuard([] { TDefault_Dlg::SetPresenter(nullptr); });
    auto& meter = dynamic_cast<TMeter&>(design.AddElement(QStringLiteral("TMeter")));
    panel.resize(400, 300);
    panel.show();
    QApplication::setActiveWindow(&panel);

    // The first dialog is opened by an element through the presenter, the second directly. Both
    // belong to the main window beforehand and must return to it.
    struct Opened {
        QDialog* dialog;
        std::function<void()> open;
    } dialogs[] = {
        {&form, [&] { meter.EditProperties(); }},
        {&frameDialog, [&] { frameDialog.exec(); }},
    };
    for (const Opened& d : dialogs) {
        QWidget* ownerWhileOpen = nullptr;
        // Opening blocks in the dialog's own event loop, so the timer set beforehand fires inside
        // it, notes the parent and closes the dialog. If no dialog opened, the owner would stay
        // null and the check below would fail.
        QTimer::singleShot(0, d.dialog, [&] {
            ownerWhileOpen = d.dialog->parentWidget();
            d.dialog->reject();
        });
        d.open();
        EXPECT_EQ(ownerWhileOpen, &panel);
        EXPECT_EQ(d.dialog->parentWidget(), &mainWindow);
        // Handles events still waiting after the dialog has closed, so that the activation can
        // settle before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &panel);
    }
}
