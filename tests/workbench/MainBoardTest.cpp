// The main window's commands on the board shown: delete only while the
// main window is active, help for the one selected component, the popup's
// enabler, grid, mouse modes, the wheel, clean-up, the maintenance create
// command and copy, cut, paste and duplicate; each command's rule in the command table,
// the aliases of one command, commands no part of this build serves, and a
// command a test adds that follows menus and shortcuts without any change
// to the main window.

#include "tests/workbench/WorkbenchFixture.h"

#include "core/BT_Jump.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/ui/HintBox.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/BoardClipboard.h"
#include "workbench/Bibo.h"
#include "workbench/Program.h"
#include "core/GrundBT.h"
#include "core/HardwareSeam.h"
#include "core/ProjectFile.h"
#include "tests/support/TestComponents.h"
#include "workbench/MacroPages.h"
#include "tests/workbench/WindowControl.h"
#include "tests/support/RegistryScope.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <functional>

namespace {

// The wheel turned over a point of the window, delivered as the window
// system delivers it: to the widget under the point, then up its parents.
void turnWheel(QWidget& window, QPoint at, int delta)
{
    const QPoint global = window.mapToGlobal(at);
    QWidget* under = QApplication::widgetAt(global);
    ASSERT_NE(under, nullptr) << "nothing under " << at.x() << ", " << at.y();
    QWheelEvent wheel(QPointF(under->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
}

// A gate that counts how often it is painted, wherever it lies.
class TCountedAnd : public TTestAnd {
    QX_CLASS(TCountedAnd)

public:
    void Paint(QPainter& painter) override
    {
        ++paints;
        TTestAnd::Paint(painter);
    }
    static inline int paints = 0;
};

class MainBoard : public MainWindowBoardTest {
protected:
    TTestAnd& addGate(int x, int y)
    {
        auto gate = std::make_unique<TTestAnd>();
        gate->X = x;
        gate->Y = y;
        gate->LayoutPins();
        return board->Insert(std::move(gate));
    }
    bool onBoard(const TBauteil& o) const { return board->IndexOf(&o) >= 0; }
    // The components on the board (their pin stubs not counted), in board order.
    std::vector<TIOBauteil*> gates() const
    {
        std::vector<TIOBauteil*> found;
        for (int i = 0; i < board->ObjectCount(); ++i)
            if (auto* c = dynamic_cast<TIOBauteil*>(board->Object(i)))
                found.push_back(c);
        return found;
    }
};

TEST_F(MainBoard, TheRootBoardIsShownInTheBoardArea)
{
    EXPECT_EQ(form->CurrentBoard(), board);
    EXPECT_EQ(form->OpenBoards(), std::vector<TPlatine*>{board});
    EXPECT_EQ(form->Pages().View().Board(), board);
    EXPECT_EQ(board->RootBoard, board);
    EXPECT_EQ(board->Palette, form->Palette());
    EXPECT_EQ(board->Mode(), TBoardMode::Select);
    EXPECT_FALSE(board->ShowGrid);
}

TEST_F(MainBoard, DeleteOnlyWhileTheMainWindowIsActive)
{
    TTestAnd& gate = addGate(400, 400);
    board->SelectObject(&gate, true);

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(form->isActiveWindow());
    QTest::keyClick(form.get(), Qt::Key_Delete);
    form->Lschen1Click();
    EXPECT_TRUE(onBoard(gate));

    // Typing in a field of the main window deletes nothing on the board.
    QApplication::setActiveWindow(form.get());
    auto* edit = new QLineEdit(form->centralWidget());
    edit->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(onBoard(gate));
    delete edit;

    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_FALSE(onBoard(gate));
}

TEST_F(MainBoard, TheHintBoxGoesWhenAnotherWindowTakesOverTheMouseLeavesOrItsObjectGoes)
{
    TTestAnd& gate = addGate(400, 400);
    TTestAnd& other = addGate(1200, 400);
    form->show();
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a dialog or another window is activated",
         [] {
             QWidget dialog;
             dialog.show();
             QApplication::setActiveWindow(&dialog);
         }},
        {"the part it names is deleted",
         [&] {
             board->SelectObject(&gate, true);
             form->Lschen1Click();
             EXPECT_FALSE(onBoard(gate));
         }},
        {"the mouse leaves the board",
         [&] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(&form->Pages().View(), &leave);
         }},
        {"the part it names is cut",
         [&] {
             board->SelectObject(&other, true);
             form->UpdateTools();
             form->Ausschneiden1Click();
             EXPECT_FALSE(onBoard(other));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(form->isActiveWindow());
        form->ShowHintAt(QStringLiteral("AND1"), QPoint(300, 300));
        ASSERT_TRUE(form->HintBox()->isVisible());
        c.act();
        EXPECT_FALSE(form->HintBox()->isVisible());
    }
}

TEST_F(MainBoard, HelpForTheOneSelectedComponent)
{
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("help/index.html")), "<html></html>"));
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("help/18235.html")), "<html></html>"));
    HelpPages help;
    TTestAnd& a = addGate(400, 400);
    TTestAnd& b = addGate(800, 400);
    board->SelectObject(&a, true);
    QTest::keyClick(form.get(), Qt::Key_F1);  // one component: its page
    form->Hilfe2Click();
    board->SelectObject(&b, true);
    QTest::keyClick(form.get(), Qt::Key_F1);  // two: the contents
    windowControl<QAction>(*form, "Index")->trigger();
    EXPECT_EQ(help.opened, (QStringList{"18235.html", "18235.html", "index.html", "index.html"}));
}

// Without the help pages each press says once which page is missing.
TEST_F(MainBoard, HelpThatIsNotInstalledSaysSoOncePerPress)
{
    HelpPages help;
    TTestAnd& a = addGate(400, 400);
    board->SelectObject(&a, true);
    const struct {
        const char* name;
        std::function<void()> press;
        const char* page;
    } presses[] = {
        {"F1", [this] { QTest::keyClick(form.get(), Qt::Key_F1); }, "help/18235.html"},
        {"component help", [this] { form->Hilfe2Click(); }, "help/18235.html"},
        {"Hilfethemen",
         [this] {
             board->SelectAll(false);
             windowControl<QAction>(*form, "Index")->trigger();
         },
         "help/index.html"},
    };
    for (const auto& p : presses) {
        messages.clear();
        p.press();
        ASSERT_EQ(messages.entries().size(), 1u) << p.name;
        EXPECT_TRUE(messages.entries()[0].text.contains(exe.file(QLatin1String(p.page)))) << p.name;
    }
    EXPECT_TRUE(help.opened.isEmpty());
}

TEST_F(MainBoard, PopupFollowsTheSelection)
{
    struct Case {
        int language;
        const char* help;
    };
    TTestAnd& gate = addGate(400, 400);
    for (const Case& c : {Case{0, "Hilfe zu ´AND´"}, Case{1, "Help for ´AND´"}, Case{2, "Aide pour ´AND´"}}) {
        Language = std::uint8_t(c.language);
        board->SelectAll(false);
        form->BoardPopupRequest();
        EXPECT_FALSE(windowControl<QAction>(*form, "Hilfe2")->isVisible());
        EXPECT_FALSE(windowControl<QAction>(*form, "Lschen2")->isEnabled());
        EXPECT_FALSE(windowControl<QAction>(*form, "Tauschen")->isEnabled());
        windowControl<QMenu>(*form, "BauteilMenu")->hide();

        board->SelectObject(&gate, true);
        form->BoardPopupRequest();
        EXPECT_TRUE(windowControl<QMenu>(*form, "BauteilMenu")->isVisible());
        EXPECT_TRUE(windowControl<QAction>(*form, "Hilfe2")->isVisible());
        EXPECT_EQ(windowControl<QAction>(*form, "Hilfe2")->text(), QString::fromUtf8(c.help));
        EXPECT_FALSE(windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1")->isVisible());  // no hardware component
        EXPECT_TRUE(windowControl<QAction>(*form, "Lschen2")->isEnabled());
        EXPECT_TRUE(windowControl<QAction>(*form, "Tauschen")->isEnabled());
        EXPECT_FALSE(windowControl<QAction>(*form, "Bearbeiten2")->isEnabled());  // no macro
        windowControl<QMenu>(*form, "BauteilMenu")->hide();
    }
    windowControl<QAction>(*form, "Lschen2")->trigger();
    EXPECT_FALSE(onBoard(gate));
}

// The context-menu key and Shift+F10 on the board open the popup that a
// right click on the selection opens, and nothing else pops up; also after
// the menu bar was used from the keys.
TEST_F(MainBoard, TheContextMenuKeyOpensTheSelectionsPopup)
{
    TTestAnd& gate = addGate(400, 400);
    TPlatineView& view = form->Pages().View();
    QMenu* popup = windowControl<QMenu>(*form, "BauteilMenu");
    const struct {
        const char* name;
        std::function<void(QWidget*)> press;
    } keys[] = {
        // The window system turns the key into a context menu event from
        // the keyboard for the control with the focus.
        {"context-menu key",
         [](QWidget* to) {
             const QPoint at = to->rect().center();
             QContextMenuEvent e(QContextMenuEvent::Keyboard, at, to->mapToGlobal(at));
             QApplication::sendEvent(to, &e);
         }},
        {"Shift+F10", [](QWidget* to) { QTest::keyClick(to, Qt::Key_F10, Qt::ShiftModifier); }},
        // The menu bar used from the keys first: Alt+D opens the file menu,
        // Escape closes it and leaves the menu bar holding the keys.
        {"Shift+F10 after Alt+D, Escape",
         [](QWidget* to) {
             QTest::keyClick(to, Qt::Key_D, Qt::AltModifier);
             QWidget* menu = QApplication::activePopupWidget();
             ASSERT_NE(menu, nullptr);
             QTest::keyClick(menu, Qt::Key_Escape);
             ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
             QWidget* keys = QApplication::focusWidget();
             ASSERT_NE(keys, nullptr);
             QTest::keyClick(keys, Qt::Key_F10, Qt::ShiftModifier);
         }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        board->SelectAll(false);
        // A click on the gate selects it and gives the board the keys.
        const TRect body = gate.Body();
        const QPoint pixel = board->BoardToScreen(QPoint((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2)) -
                             board->Scroll();
        QTest::mouseClick(&view, Qt::LeftButton, {}, pixel);
        ASSERT_TRUE(gate.GetSelected());
        ASSERT_EQ(QApplication::focusWidget(), &view);
        k.press(&view);
        EXPECT_EQ(QApplication::activePopupWidget(), popup);
        EXPECT_TRUE(windowControl<QAction>(*form, "Hilfe2")->isVisible());
        EXPECT_TRUE(windowControl<QAction>(*form, "Lschen2")->isEnabled());
        // The keys are on the board again.
        EXPECT_EQ(QApplication::focusWidget(), &view);
        popup->hide();
        if (QWidget* other = QApplication::activePopupWidget())
            other->close();
    }
}

TEST_F(MainBoard, EnablersFollowTheBoard)
{
    emit windowControl<QMenu>(*form, "Bearbeiten1")->aboutToShow();
    EXPECT_FALSE(windowControl<QAction>(*form, "Lschen1")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "Allesauswhlen1")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "ToolButton9")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "tb_ZoomObjects")->isEnabled());

    addGate(400, 400);
    emit windowControl<QMenu>(*form, "Bearbeiten1")->aboutToShow();
    EXPECT_FALSE(windowControl<QAction>(*form, "Lschen1")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "Allesauswhlen1")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "tb_ZoomObjects")->isEnabled());

    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(board->HasSelection());
    form->UpdateTools();
    EXPECT_TRUE(windowControl<QAction>(*form, "ToolButton9")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "tb_ZoomMarked")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "ToolButton7")->isEnabled());
}

// The commands on the selection follow it whatever changes it, by the time
// the program waits for the user again (no menu opened); the tool-tips'
// check mark follows the option however its command runs.
TEST_F(MainBoard, CommandStatesFollowTheSelectionAndTheOption)
{
    registerTestComponents(BoardObjectClasses());
    TTestAnd& gate = addGate(1000, 1000);
    addGate(3000, 1000);
    TPlatineView& view = form->Pages().View();
    // Mouse events as the window system delivers them to the board's widget.
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        const QPoint pixel = board->BoardToScreen(at) - board->Scroll();
        QMouseEvent e(type, QPointF(pixel), QPointF(view.mapToGlobal(pixel)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    const auto click = [&](QPoint at) {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    };
    const TRect body = gate.Body();
    const QPoint onGate((body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2);
    const QPoint empty(body.Left, body.Top + 1500);
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"Ctrl+A", [&] { QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier); }},
        {"a click on the empty board", [&] { click(empty); }},
        {"Edit, Select all",
         [&] {
             emit windowControl<QMenu>(*form, "Bearbeiten1")->aboutToShow();
             windowControl<QAction>(*form, "Allesauswhlen1")->trigger();
         }},
        {"Delete", [&] { QTest::keyClick(form.get(), Qt::Key_Delete); }},
        {"a new gate", [&] { addGate(1000, 1000); }},
        {"a click on the gate", [&] { click(onGate); }},
        {"Ctrl+D and the click that places the copy",
         [&] {
             QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
             mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, empty);
             click(empty);
         }},
        {"Ctrl+A again", [&] { QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier); }},
    };
    for (const Step& step : steps) {
        step.act();
        QCoreApplication::processEvents();
        ASSERT_EQ(board->Mode(), TBoardMode::Select) << step.what;
        for (const char* button : {"ToolButton6", "ToolButton7", "ToolButton9"})  // cut, copy, delete
            EXPECT_EQ(windowControl<QAction>(*form, button)->isEnabled(), board->HasSelection())
                << button << " after " << step.what;
    }

    QAction* hints = windowControl<QAction>(*form, "Hinweistexte");
    for (int i = 0; i < 4; ++i) {
        const bool before = form->Settings().Options().Hint;
        if (i < 2) {
            emit windowControl<QMenu>(*form, "Option")->aboutToShow();
            hints->trigger();
        } else {
            // The command run by its name: the menu item is not toggled.
            EXPECT_TRUE(form->Commands().Trigger(QStringLiteral("toolTips")));
        }
        EXPECT_NE(form->Settings().Options().Hint, before) << "toggle " << i;
        EXPECT_EQ(hints->isChecked(), form->Settings().Options().Hint) << "toggle " << i;
    }
}

TEST_F(MainBoard, GridIsOneFlagOfTheRootBoardAndKeptInTheSettings)
{
    windowControl<QAction>(*form, "SB_Raster")->trigger();
    EXPECT_TRUE(board->ShowGrid);
    emit windowControl<QMenu>(*form, "Option")->aboutToShow();
    EXPECT_TRUE(windowControl<QAction>(*form, "Raster")->isChecked());
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(board->ShowGrid);
    EXPECT_FALSE(windowControl<QAction>(*form, "SB_Raster")->isChecked());
    windowControl<QAction>(*form, "Raster")->trigger();
    EXPECT_TRUE(windowControl<QAction>(*form, "SB_Raster")->isChecked());
    closeWindow(*form);
    EXPECT_EQ(IniFile(settingsFile()).readString(QStringLiteral("OPTIONS"), QStringLiteral("RASTER")),
              QStringLiteral("1"));
    form = start();
    EXPECT_TRUE(form->RootBoard()->ShowGrid);
    EXPECT_TRUE(windowControl<QAction>(*form, "SB_Raster")->isChecked());
    board = form->RootBoard();
}

TEST_F(MainBoard, MouseModeButtonsAndTheBoardsMode)
{
    windowControl<QToolButton>(*form, "ZoomBtn")->click();
    EXPECT_EQ(board->Mode(), TBoardMode::Zoom);
    EXPECT_EQ(board->Editor().PreviousMode, TBoardMode::Zoom);
    windowControl<QToolButton>(*form, "LineBtn")->click();
    EXPECT_EQ(board->Mode(), TBoardMode::Wire);
    // The board leaves wire mode by itself (right click without a wire):
    // the buttons follow.
    board->SetMode(TBoardMode::Select);
    form->BoardModeChanged();
    EXPECT_TRUE(windowControl<QToolButton>(*form, "StandardBtn")->isChecked());
    windowControl<QAction>(*form, "ToolButton15")->trigger();
    EXPECT_EQ(board->Mode(), TBoardMode::Text);
}

TEST_F(MainBoard, EscapeAndAStartingRunLetGoOfWhatTheMouseHolds)
{
    // A wire being drawn and a pasted copy hang at the mouse, which the
    // board holds; Escape and F9 let go of them as a right click does.
    registerTestComponents(BoardObjectClasses());
    form->setGeometry(20, 20, 760, 540);
    form->show();
    QApplication::setActiveWindow(form.get());
    TPlatineView& view = form->Pages().View();
    const QPoint start = view.VisibleArea().center();
    TTestAnd& gate = addGate(400, 400);
    const auto wires = [&] {
        int n = 0;
        for (const auto& o : board->Objects())
            if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub())
                ++n;
        return n;
    };
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key);
    };
    struct Held {
        const char* name;
        std::function<void()> take;
        TBoardMode after;
        int wiresAfter, gatesAfter;
    };
    const Held held[] = {
        {"wire",
         [&] {
             windowControl<QToolButton>(*form, "LineBtn")->click();
             QTest::mouseClick(&view, Qt::LeftButton, {}, start);
             QTest::mouseMove(&view, start + QPoint(80, 0));
             QTest::mouseClick(&view, Qt::LeftButton, {}, start + QPoint(80, 0));  // one segment
         },
         TBoardMode::Wire, 1, 1},
        {"pasted copy",
         [&] {
             windowControl<QToolButton>(*form, "StandardBtn")->click();
             board->SelectAll(false);
             board->SelectObject(&gate, true);
             form->UpdateTools();
             windowControl<QAction>(*form, "Kopieren1")->trigger();
             windowControl<QAction>(*form, "Einfgen1")->trigger();
             QTest::mouseMove(&view, start + QPoint(0, 60));
         },
         TBoardMode::Select, 0, 1},
    };
    for (const Held& h : held)
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F9}) {
            SCOPED_TRACE(std::string(h.name) + (key == Qt::Key_Escape ? " Escape" : " F9"));
            for (const auto& o : board->Objects())
                if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub())
                    board->SelectObject(s, true);
            board->SelectObject(&gate, false);
            board->DeleteSelected();
            h.take();
            ASSERT_EQ(QWidget::mouseGrabber(), &view);  // the board holds the mouse
            press(key);
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            if (key == Qt::Key_F9) {
                EXPECT_TRUE(SimulationRunning);
                press(Qt::Key_Escape);
                ASSERT_FALSE(SimulationRunning);
                EXPECT_EQ(QWidget::mouseGrabber(), nullptr);  // nothing comes back after the run
            }
            EXPECT_EQ(board->Mode(), h.after);
            EXPECT_EQ(wires(), h.wiresAfter);  // what was drawn stays
            EXPECT_EQ(gates().size(), std::size_t(h.gatesAfter));  // the copy is put away
        }
    // In wire mode the next click starts a new wire, a right click ends it.
    windowControl<QToolButton>(*form, "LineBtn")->click();
    QTest::mouseClick(&view, Qt::LeftButton, {}, start + QPoint(0, 80));
    EXPECT_EQ(QWidget::mouseGrabber(), &view);
    QTest::mouseClick(&view, Qt::RightButton, {}, start + QPoint(0, 80));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(MainBoard, TheWheelZoomsAtTheCursorOverTheBoardItsScrollBarsAndPageTabs)
{
    // On the screen (the offscreen screen is 800 x 600), the view in the
    // middle of the board.
    form->setGeometry(20, 20, 760, 540);
    form->show();
    QWidget& w = *form;
    TPlatineView& view = form->Pages().View();
    QScrollBar& vertical = *windowControl<QAbstractScrollArea>(*form, "PlatineScrollbox")->verticalScrollBar();
    QScrollBar& horizontal = *windowControl<QAbstractScrollArea>(*form, "PlatineScrollbox")->horizontalScrollBar();
    ASSERT_TRUE(vertical.isVisible() && horizontal.isVisible());
    vertical.setValue(vertical.maximum() / 2);
    horizontal.setValue(horizontal.maximum() / 2);
    // A point of the board off the middle of the view.
    const QPoint onBoard = view.mapTo(&w, view.VisibleArea().center() + QPoint(-120, 80));
    struct Place {
        const char* name;
        QPoint at;  // main-window pixels
    };
    for (const Place& p : {Place{"board", onBoard}, Place{"vertical bar", vertical.mapTo(&w, vertical.rect().center())},
                           Place{"horizontal bar", horizontal.mapTo(&w, horizontal.rect().center())},
                           Place{"page tabs", form->Pages().TabBar()->mapTo(&w, form->Pages().TabBar()->rect().center())}}) {
        SCOPED_TRACE(p.name);
        const double zoom = board->Zoom();
        const QPoint middle = board->ScreenToBoard(view.VisibleArea().center());
        turnWheel(w, p.at, 120);  // away from the user: in
        EXPECT_NEAR(board->Zoom(), zoom * 1.1, 1e-9);
        turnWheel(w, p.at, -120);
        EXPECT_NEAR(board->Zoom(), zoom, 1e-9);
        // Off the board itself the middle of the view stays.
        if (p.at != onBoard) {
            EXPECT_LE((board->ScreenToBoard(view.VisibleArea().center()) - middle).manhattanLength(), 10);
        }
    }

    // The board point under the cursor stays under it: it comes to the
    // middle of the view, and the cursor follows it there.
    const QPoint point = board->ScreenToBoard(view.mapFrom(&w, onBoard));
    turnWheel(w, onBoard, 120);
    const QPoint under = board->ScreenToBoard(view.mapFromGlobal(QCursor::pos()));
    EXPECT_LE((under - point).manhattanLength(), 10) << under.x() << ", " << under.y();
    EXPECT_LE((view.mapFromGlobal(QCursor::pos()) - view.VisibleArea().center()).manhattanLength(), 4);

    // A finer wheel zooms once its turns add up to a notch.
    double zoom = board->Zoom();
    turnWheel(w, onBoard, -60);
    EXPECT_EQ(board->Zoom(), zoom);
    turnWheel(w, onBoard, -60);
    EXPECT_NEAR(board->Zoom(), zoom / 1.1, 1e-9);

    // Zoom mode zooms too; a wire, a placement or a text label being made
    // keeps the zoom.
    windowControl<QToolButton>(*form, "ZoomBtn")->click();
    zoom = board->Zoom();
    turnWheel(w, onBoard, 120);
    EXPECT_NEAR(board->Zoom(), zoom * 1.1, 1e-9);
    registerTestComponents(BoardObjectClasses());
    board->SelectObject(&addGate(1000, 1000), true);
    form->UpdateTools();
    windowControl<QAction>(*form, "Kopieren1")->trigger();
    struct Mode {
        const char* name;
        std::function<void()> start;
        TBoardMode mode;
    };
    for (const Mode& m : {Mode{"wire", [&] { windowControl<QToolButton>(*form, "LineBtn")->click(); }, TBoardMode::Wire},
                          Mode{"text", [&] { windowControl<QAction>(*form, "ToolButton15")->trigger(); }, TBoardMode::Text},
                          Mode{"placing", [&] { windowControl<QAction>(*form, "Einfgen1")->trigger(); }, TBoardMode::Placing}}) {
        SCOPED_TRACE(m.name);
        windowControl<QToolButton>(*form, "StandardBtn")->click();
        form->UpdateTools();
        m.start();
        ASSERT_EQ(board->Mode(), m.mode);
        zoom = board->Zoom();
        turnWheel(w, onBoard, 120);
        turnWheel(w, onBoard, -240);
        EXPECT_EQ(board->Zoom(), zoom);
    }
}

TEST_F(MainBoard, CleanUpSelectsWiresToALooseEnd)
{
    TTestAnd& gate = addGate(400, 400);
    board->AddWire(QPoint(2000, 400), QPoint(2400, 400));  // free at both ends
    board->AddWire(QPoint(2400, 400), QPoint(2400, 800));
    board->SelectObject(&gate, true);
    form->Aufrumen1Click();
    EXPECT_FALSE(gate.GetSelected());
    int selectedWires = 0;
    for (const auto& o : board->Objects())
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub() && s->GetSelected())
            ++selectedWires;
    EXPECT_EQ(selectedWires, 2);
}

TEST_F(MainBoard, CreateCommandPlacesTheChosenClass)
{
    windowControl<QComboBox>(*form, "CreateCombo")->setCurrentText(QStringLiteral("TText"));
    form->Button1Click();
    ASSERT_GE(board->ObjectCount(), 1);
    EXPECT_NE(dynamic_cast<TText*>(board->Object(board->ObjectCount() - 1)), nullptr);
    EXPECT_EQ(board->Mode(), TBoardMode::Placing);
    EXPECT_TRUE(board->Dragging());
    EXPECT_TRUE(messages.entries().empty());

    // A stored class whose subsystem this build lacks says so.
    board->MouseUp(Qt::RightButton, Qt::NoModifier, QPoint(10, 10));  // drop the placed label
    windowControl<QComboBox>(*form, "CreateCombo")->setCurrentText(QStringLiteral("TBTRaendel"));
    form->Button1Click();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("\"TBTRaendel\" ist in dieser Version nicht verfügbar."));
    windowControl<QComboBox>(*form, "CreateCombo")->setCurrentText(QStringLiteral("TK8055"));
    form->Button1Click();
    ASSERT_EQ(messages.entries().size(), 2u);
    EXPECT_TRUE(messages.entries()[1].text.contains(QStringLiteral("TK8055")));
}

TEST_F(MainBoard, CopyCutPasteAndDuplicatePassThroughTheCopyStream)
{
    registerTestComponents(BoardObjectClasses());
    TTestAnd& gate = addGate(1000, 1000);
    board->SelectObject(&gate, true);
    form->UpdateTools();  // the board's tool event, as a selecting click sends it
    windowControl<QAction>(*form, "Kopieren1")->trigger();
    form->UpdateTools();
    EXPECT_TRUE(windowControl<QAction>(*form, "ToolButton8")->isEnabled());

    // The pasted copy hangs at the mouse, selected, with a number of its own.
    windowControl<QAction>(*form, "Einfgen1")->trigger();
    ASSERT_EQ(gates().size(), 2u);
    TIOBauteil* pasted = gates()[1];
    EXPECT_TRUE(pasted->GetSelected());
    EXPECT_NE(pasted->Number(), gate.Number());
    EXPECT_FALSE(gate.GetSelected());

    // Cut: the copy goes, and can come back.
    board->SetMode(TBoardMode::Select);
    windowControl<QAction>(*form, "Ausschneiden1")->trigger();
    EXPECT_EQ(gates().size(), 1u);
    EXPECT_TRUE(onBoard(gate));
    windowControl<QAction>(*form, "Einfgen1")->trigger();
    EXPECT_EQ(gates().size(), 2u);

    // Duplicate copies the selection and pastes it at once.
    board->SetMode(TBoardMode::Select);
    board->SelectAll(false);
    board->SelectObject(&gate, true);
    form->UpdateTools();
    windowControl<QAction>(*form, "Duplizieren1")->trigger();
    EXPECT_EQ(gates().size(), 3u);
}

TEST_F(MainBoard, TheClipboardCarriesTheBoardFormatAndAPictureBothWays)
{
    registerTestComponents(BoardObjectClasses());
    TTestAnd& gate = addGate(1000, 1000);
    auto label = std::make_unique<TText>();
    label->X = 1000;
    label->Y = 1400;
    label->SetText(QStringLiteral("<Größe> & \"Ü\""));
    board->Insert(std::move(label));
    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    form->UpdateTools();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QLatin1String(kBoardMimeType)), board->CopiedBytes());
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), board->SelectionAsSvg());
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    // A picture other programs read, of the selection's size: 0.2 mm per
    // board unit, one SVG unit per board unit.
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    const TRect u = board->GetObjectsRect(true);
    QSvgRenderer picture(svg);
    EXPECT_TRUE(picture.isValid()) << svg.toStdString();
    EXPECT_EQ(picture.viewBoxF(), QRectF(0, 0, u.Width(), u.Height()));
    QXmlStreamReader xml(svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.attributes().value(QLatin1String("width")).toString(), QStringLiteral("%1mm").arg(u.Width() * 0.2));
    EXPECT_EQ(xml.attributes().value(QLatin1String("height")).toString(), QStringLiteral("%1mm").arg(u.Height() * 0.2));
    QString texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts += xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("<Größe> & \"Ü\""))) << texts.toStdString();
    board->SelectAll(false);
    board->SelectObject(&gate, true);
    form->UpdateTools();

    // Another instance's copy of two gates on the clipboard is what Ctrl+V
    // pastes; it becomes the copy stream.
    TPlatine other;
    ByteStream otherCopy;
    other.CopyStream = &otherCopy;
    for (int y : {100, 400}) {
        auto g = std::make_unique<TTestAnd>();
        g->Y = y;
        g->LayoutPins();
        other.SelectObject(&other.Insert(std::move(g)), true);
    }
    CopyBoardSelection(other);
    board->SelectAll(false);
    windowControl<QAction>(*form, "Einfgen1")->trigger();
    EXPECT_EQ(gates().size(), 3u);
    EXPECT_EQ(board->CopiedBytes(), otherCopy.data());
    EXPECT_TRUE(CanPasteBoard(*board));
}

// Ctrl+C and Ctrl+X paint nothing: the picture is painted when another
// program first asks for it, once, and shows the selection as it looked
// when it was copied, whatever the board became since.
TEST_F(MainBoard, TheCopysPictureIsPaintedOnlyWhenAskedForAndOnce)
{
    const RegistryScope scope;
    registerTestComponents(BoardObjectClasses());
    BoardObjectClasses().Register<TCountedAnd>();
    const auto counted = [this](int x, int y) -> TCountedAnd& {
        auto gate = std::make_unique<TCountedAnd>();
        gate->X = x;
        gate->Y = y;
        gate->LayoutPins();
        return board->Insert(std::move(gate));
    };
    TCountedAnd& first = counted(1000, 1000);
    TCountedAnd& second = counted(1600, 1000);
    board->AddDrawnWire(QPoint(first.Output(0).X, first.Output(0).Y),
                        QPoint(second.Input(0).X, second.Input(0).Y));
    // Each gate alone, numbered and with a pin whose wire is not copied:
    // the second copied, then deleted; the first cut.
    for (const auto& [key, gate] : {std::pair<Qt::Key, TCountedAnd*>{Qt::Key_C, &second}, {Qt::Key_X, &first}}) {
        const std::string command = key == Qt::Key_C ? "Ctrl+C" : "Ctrl+X";
        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
        board->SelectAll(false);
        board->SelectObject(gate, true);
        form->UpdateTools();
        const QByteArray looked = board->SelectionAsSvg();
        TCountedAnd::paints = 0;
        QTest::keyClick(form.get(), key, Qt::ControlModifier);
        EXPECT_EQ(TCountedAnd::paints, 0) << command;
        if (key == Qt::Key_C)
            board->DeleteSelected();
        ASSERT_LT(board->IndexOf(gate), 0) << command;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->formats().contains(QStringLiteral("image/svg+xml"))) << command;
        EXPECT_TRUE(data->formats().contains(QLatin1String(kBoardMimeType))) << command;
        EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), looked) << command;
        EXPECT_EQ(TCountedAnd::paints, 1) << command;
        EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), looked) << command;
        EXPECT_EQ(TCountedAnd::paints, 1) << command;
    }
}

TEST_F(MainBoard, HeldCtrlVPastesOnce)
{
    registerTestComponents(BoardObjectClasses());
    TTestAnd& gate = addGate(1000, 1000);
    board->SelectObject(&gate, true);
    form->UpdateTools();  // the board's tool event, as a selecting click sends it
    windowControl<QAction>(*form, "Kopieren1")->trigger();
    QTest::simulateEvent(form.get(), true, Qt::Key_V, Qt::ControlModifier, QString(), false);
    for (int i = 0; i < 5; ++i) {  // auto-repeat while the keys are held
        QTest::simulateEvent(form.get(), false, Qt::Key_V, Qt::ControlModifier, QString(), true);
        QTest::simulateEvent(form.get(), true, Qt::Key_V, Qt::ControlModifier, QString(), true);
    }
    QTest::simulateEvent(form.get(), false, Qt::Key_V, Qt::ControlModifier, QString(), false);
    EXPECT_EQ(gates().size(), 2u);
}

TEST_F(MainBoard, APastedCopyShowsItsWiredPinsConnectedWhileItHangsAtTheMouse)
{
    registerTestComponents(BoardObjectClasses());
    TTestAnd& a = addGate(1000, 1000);
    TTestAnd& b = addGate(1600, 1200);
    const QPoint from(a.Output(0).X, a.Output(0).Y);
    const QPoint to(b.Input(0).X, b.Input(0).Y);
    const QPoint bend(to.x(), from.y());
    board->Insert(std::make_unique<TSegment>(from, bend));
    board->Insert(std::make_unique<TSegment>(bend, to));
    board->NormalizeAllWires();
    ASSERT_TRUE(a.Output(0).Connected);
    ASSERT_TRUE(b.Input(0).Connected);
    ASSERT_FALSE(b.Input(1).Connected);

    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    form->UpdateTools();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    form->setGeometry(20, 20, 760, 540);
    form->show();
    QApplication::setActiveWindow(form.get());
    TPlatineView& view = form->Pages().View();
    const QPoint start = view.VisibleArea().center();
    QTest::mouseMove(&view, start);
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(board->Mode(), TBoardMode::Placing);
    const std::vector<TIOBauteil*> all = gates();
    ASSERT_EQ(all.size(), 4u);
    // The copy hanging at the mouse looks as what was copied, also while it
    // moves and once put down: a pin its wire meets is drawn connected, the
    // others not.
    const auto looksAsCopied = [&](const char* when) {
        for (size_t k = 0; k < 2; ++k) {
            const TIOBauteil& original = *all[k];
            const TIOBauteil& pasted = *all[k + 2];
            for (int i = 0; i < original.InputCount(); ++i)
                EXPECT_EQ(pasted.Input(i).Connected, original.Input(i).Connected) << when << " " << k << " input " << i;
            for (int i = 0; i < original.OutputCount(); ++i)
                EXPECT_EQ(pasted.Output(i).Connected, original.Output(i).Connected) << when << " " << k << " output " << i;
        }
    };
    looksAsCopied("pasted");
    QTest::mouseMove(&view, start + QPoint(40, 30));
    QTest::mouseMove(&view, start + QPoint(160, 120));
    looksAsCopied("moved");
    QTest::mouseClick(&view, Qt::LeftButton, {}, start + QPoint(160, 120));
    EXPECT_NE(board->Mode(), TBoardMode::Placing);
    looksAsCopied("put down");
}

TEST_F(MainBoard, ConfigurationListShowsTheBoardShownWithoutBlocking)
{
    // A component with a dialog is listed.
    board->Insert(std::make_unique<TBTJump>());
    ASSERT_TRUE(form->Commands().Serves(windowControl<QAction>(*form, "Anwendung1")));
    windowControl<QAction>(*form, "Anwendung1")->trigger();
    TObjektliste* list = form->ObjektListe();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(list->VTree->topLevelItemCount(), 1);

    // A new project frees the boards and the list that pointed into them.
    form->NewProject();
    EXPECT_EQ(form->ObjektListe(), nullptr);
}

// ---------------------------------------------------------------- the command table's entries

TEST_F(MainBoard, EachCommandFollowsItsRule)
{
    enum State { Empty, Objects, Selection, Copied };
    struct Case {
        const char* id;
        std::vector<bool> enabledIn;  // Empty, Objects, Selection, Copied
    };
    const std::vector<bool> always{true, true, true, true};
    const std::vector<bool> bySelection{false, false, true, false};
    const std::vector<bool> byObjects{false, true, true, true};
    const Case cases[] = {
        {"delete", bySelection},        {"cut", bySelection},         {"copy", bySelection},
        {"duplicate", bySelection},     {"toFront", bySelection},     {"toBack", bySelection},
        {"zoomMarked", bySelection},    {"properties", bySelection},  {"mirror", bySelection},
        {"paste", {false, false, false, true}},
        {"selectAll", byObjects},       {"cleanUp", byObjects},       {"zoomObjects", byObjects},
        {"print", byObjects},           {"editMacro", {false, false, false, false}},
        {"save", always},               {"saveAs", always},           {"closeMacroPage", {false, false, false, false}},
        {"nextPage", {false, false, false, false}},
        {"new", always},                {"open", always},             {"zoomAll", always},
        {"grid", always},               {"configuration", always},    {"help", always},
    };
    // A copy left on the clipboard by an earlier test would enable paste.
    QGuiApplication::clipboard()->clear();
    TTestAnd* gate = nullptr;
    for (State state : {Empty, Objects, Selection, Copied}) {
        switch (state) {
        case Empty: break;
        case Objects:
            gate = &addGate(400, 400);
            gate->HasDialog = true;
            break;
        case Selection: board->SelectObject(gate, true); break;
        case Copied:
            board->CopySelection();
            board->SelectAll(false);
            break;
        }
        form->UpdateTools();
        for (const Case& c : cases) {
            const QString id = QLatin1String(c.id);
            EXPECT_EQ(form->Commands().IsEnabled(id), c.enabledIn[state]) << c.id << " in state " << state;
        }
    }
}

TEST_F(MainBoard, MenuItemPopupItemAndToolButtonAreOneCommand)
{
    const std::vector<std::vector<QAction*>> aliases = {
        {windowControl<QAction>(*form, "Lschen1"), windowControl<QAction>(*form, "Lschen2"), windowControl<QAction>(*form, "ToolButton9")},
        {windowControl<QAction>(*form, "Kopieren1"), windowControl<QAction>(*form, "Kopieren"), windowControl<QAction>(*form, "ToolButton7")},
        {windowControl<QAction>(*form, "Ausschneiden1"), windowControl<QAction>(*form, "Ausschneiden2"), windowControl<QAction>(*form, "ToolButton6")},
        {windowControl<QAction>(*form, "Einfgen1"), windowControl<QAction>(*form, "Einfgen"), windowControl<QAction>(*form, "ToolButton8")},
        {windowControl<QAction>(*form, "Duplizieren1"), windowControl<QAction>(*form, "Duplizieren"), windowControl<QAction>(*form, "ToolButton12")},
        {windowControl<QAction>(*form, "Nachvornesetzen1"), windowControl<QAction>(*form, "NachVorn")},
        {windowControl<QAction>(*form, "Nachhintensetzen1"), windowControl<QAction>(*form, "NachHinten")},
        {windowControl<QAction>(*form, "Speichern1"), windowControl<QAction>(*form, "ToolButton3")},
        {windowControl<QAction>(*form, "Drucken1"), windowControl<QAction>(*form, "ToolButton4")},
        {windowControl<QAction>(*form, "Raster"), windowControl<QAction>(*form, "SB_Raster")},
        {windowControl<QAction>(*form, "Anwendung1"), windowControl<QAction>(*form, "tb_Config")},
        {windowControl<QAction>(*form, "Stueckliste"), windowControl<QAction>(*form, "ToolButton17")},
        {windowControl<QAction>(*form, "Compilieren"), windowControl<QAction>(*form, "tb_Compile")},
    };
    for (const auto& group : aliases) {
        const QString id = form->Commands().CommandOf(group.front());
        ASSERT_FALSE(id.isEmpty()) << group.front()->objectName().toStdString();
        for (QAction* a : group)
            EXPECT_EQ(form->Commands().CommandOf(a), id) << a->objectName().toStdString();
    }

    // Delete through the popup item: the same handler as the menu item's.
    addGate(400, 400);
    board->SelectAll(true);
    form->UpdateTools();
    ASSERT_TRUE(windowControl<QAction>(*form, "Lschen2")->isEnabled());
    windowControl<QAction>(*form, "Lschen2")->trigger();
    EXPECT_EQ(board->ObjectCount(), 0);
    form->UpdateTools();
    EXPECT_FALSE(windowControl<QAction>(*form, "Lschen1")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "Lschen2")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "ToolButton9")->isEnabled());
}

TEST_F(MainBoard, CommandsNoPartServesAreAbsentAndStayDisabled)
{
    emit windowControl<QMenu>(*form, "Hilfe1")->aboutToShow();
    emit windowControl<QMenu>(*form, "Frontplatte1")->aboutToShow();
    for (QAction* a : {windowControl<QAction>(*form, "Hardware2"), windowControl<QAction>(*form, "tb_ConfigHW"), windowControl<QAction>(*form, "UntersttzeHardware1"), windowControl<QAction>(*form, "InternetForum1"),
                       windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1"), windowControl<QAction>(*form, "Eigenschaften1"), windowControl<QAction>(*form, "tb_Frontplatte"),
                       windowControl<QAction>(*form, "FPAnzeigen")}) {
        EXPECT_FALSE(form->Commands().Serves(a)) << a->objectName().toStdString();
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_FALSE(windowControl<QToolButton>(*form, "SB_Front")->isEnabled());  // no front panel window
}

TEST_F(MainBoard, ATestAddedCommandFollowsMenusAndShortcutsWithoutTheMainWindow)
{
    // A later subsystem adds its item to a menu and its entry to the table,
    // reaching the window only through its handle.
    TMainWindowHost& host = *form;
    auto* item = new QAction(QStringLiteral("Test item"), host.DialogParent());
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    item->setShortcutContext(Qt::WindowShortcut);
    QMenu* options = host.Menu(TMainMenu::Options);
    ASSERT_EQ(options, windowControl<QMenu>(*form, "Option"));
    options->addAction(item);
    // The window (and its command table) is torn down after this frame
    // ends, and may still ask the command whether it is enabled.
    static bool ready;
    static int runs;
    ready = false;
    runs = 0;
    ASSERT_TRUE(host.Commands().Add({.Id = QStringLiteral("test"),
                                     .Handler = [&] { ++runs; },
                                     .Widgets = {item},
                                     .Enabled = [&] { return ready; }}));
    EXPECT_FALSE(item->isEnabled());

    ready = true;
    emit options->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    ready = false;
    emit options->aboutToShow();
    EXPECT_FALSE(item->isEnabled());

    // A shortcut acts on the state of now, without a menu opening first.
    QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(runs, 0);
    ready = true;
    QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);

    // During a run the table is locked: the command is offered again after it.
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    EXPECT_FALSE(item->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_FALSE(SimulationRunning);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(MainBoard, TheHandleNamesEveryMenuAndTheControlsLeftToASubsystem)
{
    const TMainWindowHost& host = *form;
    const std::vector<std::pair<TMainMenu, QMenu*>> menus = {
        {TMainMenu::File, windowControl<QMenu>(*form, "Datei1")},          {TMainMenu::Edit, windowControl<QMenu>(*form, "Bearbeiten1")},
        {TMainMenu::FrontPanel, windowControl<QMenu>(*form, "Frontplatte1")}, {TMainMenu::Configuration, windowControl<QMenu>(*form, "Konfiguration1")},
        {TMainMenu::Options, windowControl<QMenu>(*form, "Option")},        {TMainMenu::Window, windowControl<QMenu>(*form, "Fenster1")},
        {TMainMenu::Help, windowControl<QMenu>(*form, "Hilfe1")},
    };
    for (const auto& [menu, expected] : menus)
        EXPECT_EQ(host.Menu(menu), expected) << expected->objectName().toStdString();

    const std::vector<std::pair<QString, std::vector<QObject*>>> controls = {
        {kHardwareCommand, {windowControl<QAction>(*form, "Hardware2"), windowControl<QAction>(*form, "tb_ConfigHW")}},
        {kSupportedHardwareCommand, {windowControl<QAction>(*form, "UntersttzeHardware1")}},
        {kForumCommand, {windowControl<QAction>(*form, "InternetForum1")}},
        {kComponentInfoCommand, {windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1")}},
        {kConfigurationCommand, {}},  // the window serves it itself
        {QStringLiteral("delete"), {}},
    };
    for (const auto& [id, expected] : controls)
        EXPECT_EQ(host.Controls(id), expected) << id.toStdString();
}

TEST_F(MainBoard, ASubsystemServesTheHardwareCommandWithTheWindowsControls)
{
    TMainWindowHost& host = *form;
    int runs = 0;
    ASSERT_TRUE(host.Commands().Add(
        {.Id = kHardwareCommand, .Handler = [&] { ++runs; }, .Widgets = host.Controls(kHardwareCommand)}));
    emit windowControl<QMenu>(*form, "Konfiguration1")->aboutToShow();
    EXPECT_TRUE(windowControl<QAction>(*form, "Hardware2")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "tb_ConfigHW")->isEnabled());
    windowControl<QAction>(*form, "Hardware2")->trigger();
    windowControl<QAction>(*form, "tb_ConfigHW")->trigger();
    EXPECT_EQ(runs, 2);

    // The front panel's run-mode tool bar reaches it by name during a run.
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    EXPECT_FALSE(windowControl<QAction>(*form, "Hardware2")->isEnabled());
    form->ConfigureHardwareWhileRunning();
    EXPECT_EQ(runs, 3);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_FALSE(SimulationRunning);

    ASSERT_TRUE(host.Commands().Remove(kHardwareCommand));
    EXPECT_FALSE(windowControl<QAction>(*form, "Hardware2")->isEnabled());
}

// A hardware component for the manufacturer window's entries.
class TInfoHardware : public TGrundBT, public THardwareHost {
    QX_CLASS(TInfoHardware)
public:
    TInfoHardware() { SetTypePrefix(QStringLiteral("HW")); }
};

TEST_F(MainBoard, TheStripsInformationBoxAndThePopupItemShowAHardwareComponentsManufacturer)
{
    const RegistryScope registries;  // the test's hardware class, for this test only
    BoardObjectClasses().Register<TInfoHardware>();
    std::vector<TIOBauteil*> shown;
    ConnectManufacturerInfo(*form, [&](TIOBauteil& c) { shown.push_back(&c); });

    // The popup item: offered and usable only while one hardware component
    // is selected.
    TTestAnd& gate = addGate(100, 100);
    auto& hardware = board->Insert(std::make_unique<TInfoHardware>());
    hardware.X = 300;
    hardware.Y = 100;
    for (auto [selected, offered] : {std::pair<TIOBauteil*, bool>{&gate, false}, {&hardware, true}}) {
        board->SelectAll(false);
        board->SelectObject(selected, true);
        form->BoardPopupRequest();
        EXPECT_EQ(windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1")->isVisible(), offered);
        EXPECT_EQ(windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1")->isEnabled(), offered);
        EXPECT_EQ(form->Commands().IsEnabled(kComponentInfoCommand), offered);
        windowControl<QMenu>(*form, "BauteilMenu")->hide();
    }
    windowControl<QAction>(*form, "HerstellerDatenblattVertrieb1")->trigger();
    EXPECT_EQ(shown, std::vector<TIOBauteil*>{&hardware});

    // The information box of a hardware sample in the library strip.
    QTemporaryDir dir;
    TPlatine samples;
    samples.InsertObject(BoardObjectClasses().Create(QStringLiteral("TInfoHardware")));
    const QString file = dir.filePath(QStringLiteral("hw.bib"));
    ASSERT_TRUE(WriteLibraryFile(file, samples));
    TBibo& strip = *form->LibraryStrip();
    ASSERT_TRUE(strip.LoadBiboFile(file));
    ASSERT_EQ(strip.SampleCount(), 1);
    const QPoint infoBox(TBibo::ToDevice(20), TBibo::ToDevice(strip.Boundaries()[0] - 60));
    ASSERT_EQ(strip.InfoBoxHit(infoBox), 0);
    strip.MouseDown(Qt::LeftButton, infoBox);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], &strip.Sample(0));
}

TEST_F(MainBoard, EditingStaysOffDuringARunWhateverUpdatesTheTable)
{
    addGate(400, 400);
    board->SelectAll(true);
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    // A key press (shortcut matching) and a board event update the table.
    QTest::keyClick(form.get(), Qt::Key_Shift);
    form->UpdateTools();
    for (QAction* a : {windowControl<QAction>(*form, "ToolButton1"), windowControl<QAction>(*form, "ToolButton3"), windowControl<QAction>(*form, "ToolButton9"), windowControl<QAction>(*form, "tb_ZoomAll"), windowControl<QAction>(*form, "Lschen1"),
                       windowControl<QAction>(*form, "Kopieren1")})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(windowControl<QAction>(*form, "Index")->isEnabled());  // help stays
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(windowControl<QAction>(*form, "ToolButton1")->isEnabled());
    EXPECT_TRUE(windowControl<QAction>(*form, "tb_ZoomObjects")->isEnabled());
    EXPECT_FALSE(windowControl<QAction>(*form, "ToolButton9")->isEnabled());  // the run's preparation cleared the selection
}

} // namespace
