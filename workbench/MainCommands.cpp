// TForm1: the command table's entries of the workbench and the board, the
// front panel's entries, the keys, the mouse wheel and the hint box.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/HelpSeam.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/editor/BoardEditor.h"
#include "core/ui/HintBox.h"
#include "core/ui/ScrollBoxEx.h"
#include "core/PanelWindow.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Keys typed into a text field belong to it, not to the board.
bool isTextInput(const QWidget* w)
{
    // The focus widget is null when nothing in the application has the keys, which counts as no
    // text input.
    if (!w)
        return false;
    // A spin box is tested itself, not just its inner line edit, because Qt gives the focus to the
    // spin box as a whole.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    // An editable combo box likewise holds the focus for its inner field. One that only offers a
    // list takes no text, so the board keeps its keys.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

} // namespace

// Binds each command's id to a handler, the controls that trigger it and, where needed, a rule for
// when it is enabled. Menu item, popup item and tool button of one command stand in one entry, so
// they share handler and state. The controls must exist before this runs.
void TForm1::connectCommands()
{
    TCommandTable& table = *m_commands;
    // The inner lambda copies the handler pointer, because the table calls it long after this
    // method has returned. Leaving out the last argument passes an empty function, meaning the
    // command has no rule of its own.
    const auto add = [&](const QString& id, void (TForm1::*handler)(), std::vector<QObject*> widgets,
                         std::function<bool()> enabled = {}) {
        table.Add({id, [this, handler] { (this->*handler)(); }, std::move(widgets), std::move(enabled)});
    };
    const auto selection = [this] { return boardHasSelection(); };
    const auto objects = [this] { return boardHasObjects(); };

    add("quit", &TForm1::Beenden1Click, {Beenden1});
    add(kConfigurationCommand, &TForm1::Bauteileinstellungenbersicht1Click, {Anwendung1, tb_Config});
    // The check mark is read from the option itself, so the handler changes only the option and
    // the table brings the menu item into line.
    table.Add({.Id = QStringLiteral("toolTips"),
               .Handler = [this] { HinweistexteClick(); },
               .Widgets = {Hinweistexte},
               .Checked = [this] { return m_settings.Options().Hint; }});
    // DuringRun is set here and for showFrontPanel, which matches FormKeyDown, where F1 and F12
    // still act while the circuit runs.
    table.Add(
        {.Id = QStringLiteral("help"), .Handler = [this] { IndexClick(); }, .Widgets = {Index}, .DuringRun = true});

    // The board's commands.
    add("delete", &TForm1::Lschen1Click, {Lschen1, Lschen2, ToolButton9}, selection);
    // The board is tested first in these rules because they are also evaluated when no board is
    // shown.
    add("properties", &TForm1::EigenschaftenClick, {Eigenschaften},
        [this] { return CurrentBoard() && CurrentBoard()->CanEditSelection(); });
    add("mirror", &TForm1::TauschenClick, {Tauschen},
        [this] { return CurrentBoard() && CurrentBoard()->OneComponentSelected(); });
    add("toFront", &TForm1::NachVornClick, {NachVorn, Nachvornesetzen1}, selection);
    add("toBack", &TForm1::NachHintenClick, {NachHinten, Nachhintensetzen1}, selection);
    add("copy", &TForm1::Kopieren1Click, {Kopieren1, Kopieren, ToolButton7}, selection);
    add("cut", &TForm1::Ausschneiden1Click, {Ausschneiden1, Ausschneiden2, ToolButton6}, selection);
    add("paste", &TForm1::Einfgen1Click, {Einfgen1, Einfgen, ToolButton8}, [this] { return boardCanPaste(); });
    add("duplicate", &TForm1::Duplizieren1Click, {Duplizieren1, Duplizieren, ToolButton12}, selection);
    add("selectAll", &TForm1::Allesauswhlen1Click, {Allesauswhlen1}, objects);
    add("cleanUp", &TForm1::Aufrumen1Click, {Aufrumen1}, objects);
    add("editMacro", &TForm1::Bearbeiten2Click, {Bearbeiten2},
        [this] { return CurrentBoard() && CurrentBoard()->MacroSelected(); });
    add("componentHelp", &TForm1::Hilfe2Click, {Hilfe2});
    add("text", &TForm1::SB_TextClick, {ToolButton15});
    // The mark follows the root board's grid, even while CurrentBoard is a different one.
    table.Add({.Id = QStringLiteral("grid"),
               .Handler = [this] { SB_RasterClick(); },
               .Widgets = {SB_Raster, Raster},
               .Checked = [this] { return RootBoard() && RootBoard()->ShowGrid; }});
    add("zoomIn", &TForm1::ZoomPlusClick, {tb_ZoomPlus});
    add("zoomOut", &TForm1::ZoomMinusClick, {tb_ZoomMinus});
    add("zoomAll", &TForm1::ZoomAllClick, {tb_ZoomAll});
    add("zoomObjects", &TForm1::ZoomObjectsClick, {tb_ZoomObjects}, objects);
    add("zoomMarked", &TForm1::ZoomMarkedClick, {tb_ZoomMarked}, selection);

    // These controls are connected directly and stay outside the table, so they get no enabling
    // rule or check mark from it.
    connect(HintBtn, &QToolButton::clicked, this, [this] { HintBtnClick(); });
    connect(CloseBibo, &QToolButton::clicked, this, [this] { CloseBiboClick(); });
    // Unlike the clicked signals around it, currentIndexChanged is also sent when code changes the
    // index, so setting the speed from the program runs cbSpeedChange too.
    connect(cbSpeed, &QComboBox::currentIndexChanged, this, [this] { cbSpeedChange(); });
    connect(CloseTimer, &QTimer::timeout, this, [this] { CloseTimerTimer(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(SB_Status, &QToolButton::clicked, this, [this] { SB_StatusClick(); });
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int tag) { SpeedBtnClick(tag); });

    // A menu's items follow their rules when it opens.
    for (QMenu* m : {Datei1, Bearbeiten1, Frontplatte1, Konfiguration1, Option, Fenster1, Hilfe1})
        table.UpdateOn(m);

    connectToolCommands();
}

QMenu* TForm1::Menu(TMainMenu menu) const
{
    switch (menu) {
    case TMainMenu::File:
        return Datei1;
    case TMainMenu::Edit:
        return Bearbeiten1;
    case TMainMenu::FrontPanel:
        return Frontplatte1;
    case TMainMenu::Configuration:
        return Konfiguration1;
    case TMainMenu::Options:
        return Option;
    case TMainMenu::Window:
        return Fenster1;
    case TMainMenu::Help:
        return Hilfe1;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new menu has no case.
    return nullptr;
}

// Gives the controls of commands that are not entered in connectCommands, so that whoever adds
// such a command can bind them by id. An id not listed here gives an empty list.
std::vector<QObject*> TForm1::Controls(const QString& commandId) const
{
    if (commandId == kHardwareCommand)
        return {Hardware2, tb_ConfigHW};
    if (commandId == kSupportedHardwareCommand)
        return {UntersttzeHardware1};
    if (commandId == kForumCommand)
        return {InternetForum1};
    if (commandId == kComponentInfoCommand)
        return {HerstellerDatenblattVertrieb1};
    return {};
}

void TForm1::UpdateTools()
{
    m_commands->Update();
}

// Gathers many requests into one update: three calls during one event queue a single UpdateTools,
// which runs once control is back in the event loop.
void TForm1::UpdateToolsSoon()
{
    if (m_toolsDue)
        return;
    m_toolsDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so that a request made while UpdateTools runs queues
            // another round instead of being lost.
            m_toolsDue = false;
            UpdateTools();
        },
        Qt::QueuedConnection);
}

void TForm1::addFrontPanelCommands()
{
    TCommandTable& table = *m_commands;
    // Wraps a method of the front panel window as a handler. The window is looked up when the
    // command runs, not when it is added, so the entry stays valid if m_frontPanel is set,
    // replaced or cleared in between.
    const auto panel = [this](void (TFrontPanelWindow::*command)()) {
        return [this, command] {
            if (m_frontPanel)
                (m_frontPanel->*command)();
        };
    };
    // Pages are added and the properties set on the root design only.
    const auto rootShown = [this] { return m_frontPanel && m_frontPanel->ShownDesign() == m_frontPanel->RootDesign(); };
    table.Add({QStringLiteral("frontPanelProperties"), panel(&TFrontPanelWindow::SetupBtnClick),
               {Eigenschaften1, tb_Frontplatte}, rootShown});
    table.Add({QStringLiteral("addFrontPanelPage"),
               [this] {
                   if (!m_frontPanel)
                       return;
                   m_frontPanel->AddPageWithSelection();
                   showFrontPanel();
               },
               {NeueFrontplatteerzeugen1}, rootShown});
    table.Add({QStringLiteral("deleteFrontPanelPage"),
               [this] {
                   // Deleting needs at least two pages, so one page is left: with two, one
                   // deletion is possible, then the rule below turns the command off. The
                   // Lschen1Click called here is the front panel's, not this window's method for
                   // the board.
                   if (m_frontPanel && m_frontPanel->PageCount() >= 2)
                       m_frontPanel->Lschen1Click();
               },
               {Lschen3}, [this] { return m_frontPanel && m_frontPanel->PageCount() > 1; }});
    table.Add({.Id = QStringLiteral("showFrontPanel"),
               .Handler = [this] { showFrontPanel(TPanelKeys::ToPanel); },
               .Widgets = {FPAnzeigen, SB_Front},
               .DuringRun = true});
    table.Add({QStringLiteral("printFrontPanel"), panel(&TFrontPanelWindow::PrintBtnClick), {Drucken2}});
    table.Add({QStringLiteral("copyFrontPanel"), panel(&TFrontPanelWindow::CopyBtnClick), {Zwischenablage1}});
}

// The ids must match those in addFrontPanelCommands. One added there but not here would stay in
// the table after the removal.
void TForm1::removeFrontPanelCommands()
{
    for (const char* id : {"frontPanelProperties", "addFrontPanelPage", "deleteFrontPanelPage", "showFrontPanel",
                           "printFrontPanel", "copyFrontPanel"})
        m_commands->Remove(QLatin1String(id));
}

// ---------------------------------------------------------------- workbench commands

void TForm1::HinweistexteClick()
{
    // The option switches and the check mark follows it (the command's
    // rule), whatever the menu item did to its own mark; the tool-tips of
    // this window are filtered while it is off (eventFilter). The parts
    // list follows with the parts list window.
    m_settings.Options().Hint = !m_settings.Options().Hint;
    m_commands->Update();
}

void TForm1::HintBtnClick()
{
    ComponentHintsOn = HintBtn->isChecked();
    // A hint already on screen is taken away at once, without waiting for the mouse to move.
    if (!ComponentHintsOn)
        m_hintBox->hide();
}

void TForm1::CloseBiboClick()
{
    const bool show = !P_Bibo->isVisible();
    P_Bibo->setVisible(show);
    // The arrows show what the next click does: "<<<" while the panel is open, ">>>" while it is
    // folded away.
    CloseBibo->setText(show ? QStringLiteral("<<<") : QStringLiteral(">>>"));
}

// ---------------------------------------------------------------- keys

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows an event; all others go on to the base class. Only widgets of this
    // window are handled, so dialogs and open menus, which are windows of their own, keep their
    // keys and wheel.
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    // Qt sends this event before it looks for a matching shortcut, so the update still decides
    // whether the action is enabled.
    case QEvent::ShortcutOverride:
        // A menu shortcut acts on the state of now, as if its menu had opened.
        m_commands->Update();
        break;
    case QEvent::KeyPress:
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        FormKeyUp(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::ContextMenu:
        // The context-menu key on the board.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && BoardHasKeys(w)) {
            BoardKeyPopup();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (FormMouseWheel(static_cast<QWheelEvent*>(event)))
            return true;
        break;
    case QEvent::ToolTip:
        if (!m_settings.Options().Hint)
            return true;
        break;
    case QEvent::WindowDeactivate:
        // A dialog or another window takes over: the hint would stay over
        // the window until the mouse came back.
        if (watched == this)
            HideHint();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the key is used up. The order matters: the latch, then text fields, then the
// limits during a run, then the plain keys, and last the Ctrl combinations.
bool TForm1::FormKeyDown(QKeyEvent* event)
{
    // While the latch is set, further presses are not acted on here, so holding Ctrl+V down pastes
    // once and not with every repeat.
    if (!isActiveWindow() || m_ctrlLatch)
        return false;
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Only Ctrl combinations and Delete are left to the text field. F9 or Escape typed there still
    // reach the run.
    if (isTextInput(QApplication::focusWidget()) && (ctrl || key == Qt::Key_Delete))
        return false;

    // During a run only the run keys, help and the front panel act.
    if (SimulationRunning && key != Qt::Key_Escape && key != Qt::Key_F9 && key != Qt::Key_F12 && key != Qt::Key_F1)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        // Outside a run, Escape first makes the editor let go of what it holds. Only when there
        // was nothing to let go does it count as a stop.
        if (!SimulationRunning && CurrentBoard() && CurrentBoard()->Editor().LetGo())
            return true;
        StopByKey();
        return true;
    case Qt::Key_Delete:
        Lschen1Click();
        m_ctrlLatch = false;
        return true;
    case Qt::Key_F1:
        if (!ctrl) {
            IndexClick();
            return true;
        }
        break;
    case Qt::Key_F9:
        StartByKey();
        return true;
    case Qt::Key_F12:
        showFrontPanel(TPanelKeys::ToPanel);
        return true;
    case Qt::Key_F10:
        // Shift+F10 is the context-menu key: the control with the keys gets
        // the same event, which goes on to the board where the control has
        // no popup of its own (the menu bar, after a menu left by Escape).
        if (event->modifiers() == Qt::ShiftModifier) {
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : this;
            const QPoint at = to->rect().center();
            // The event carries the same point twice, in the widget's and in screen coordinates.
            // It can live on the stack because sendEvent delivers it before returning.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, to->mapToGlobal(at));
            QApplication::sendEvent(to, &menu);
            return true;
        }
        break;
    default:
        break;
    }
    if (!ctrl)
        return false;

    // Set before the command runs, so that a repeat arriving meanwhile is already held off.
    m_ctrlLatch = true;
    switch (key) {
    case Qt::Key_Tab: m_pages->NextPage(); return true;
    case Qt::Key_A: Allesauswhlen1Click(); return true;
    case Qt::Key_C: Kopieren1Click(); return true;
    case Qt::Key_D: Duplizieren1Click(); return true;
    case Qt::Key_V: Einfgen1Click(); return true;
    case Qt::Key_X: Ausschneiden1Click(); return true;
    case Qt::Key_F4:
        m_commands->Trigger(QStringLiteral("closeMacroPage"));
        return true;
    default:
        // Pressing Ctrl itself arrives here as a key with the Ctrl modifier. If the latch stayed
        // set, the C that follows would be ignored.
        m_ctrlLatch = false;
        return false;
    }
}

// The release of any key opens the latch, so with Ctrl still held, letting go of V and pressing it
// again pastes a second time.
void TForm1::FormKeyUp(QKeyEvent* event)
{
    // A held key repeats as release and press pairs on some systems; only a
    // real release ends the press.
    if (!event->isAutoRepeat())
        m_ctrlLatch = false;
}

// ---------------------------------------------------------------- mouse wheel

bool TForm1::FormMouseWheel(QWheelEvent* event)
{
    // The widget under the mouse decides, not the one the event was sent to, so the wheel moves
    // what the user points at.
    QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
    if (!under || under->window() != this)
        return false;
    const int delta = event->angleDelta().y();
    // isAncestorOf does not count the widget itself, hence the second test. The event is used up
    // even with a vertical delta of 0, as from a sideways wheel, so nothing below scrolls on its
    // own.
    if (Panel4->isAncestorOf(under) || under == Panel4) {
        if (delta != 0)
            boardWheel(delta, event->globalPosition().toPoint());
        return true;
    }
    if (P_Bibo->isAncestorOf(under) || under == P_Bibo) {
        m_library->Wheel(delta);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- hints

void TForm1::WMShowHint(const QString& text)
{
    ShowHintAt(text, mapFromGlobal(QCursor::pos()));
}

// The cursor is given in this window's coordinates. An empty text hides the box.
void TForm1::ShowHintAt(const QString& text, QPoint cursor)
{
    if (text.isEmpty()) {
        HideHint();
        return;
    }
    // The text is set first, because the position is worked out from the height and width of the
    // box.
    m_hintBox->ShowText(text);
    int x = cursor.x();
    const int y = cursor.y() - 5 - m_hintBox->height();
    const int limit = width() - 10;
    // Moves the box left until its right edge is 10 pixels inside the window. With a window 800
    // wide, the limit is 790; a box 200 wide at x 700 would end at 900, so x drops by 110 to 590.
    if (x + m_hintBox->width() > limit)
        x -= x + m_hintBox->width() - limit;
    m_hintBox->move(x, y);
    m_hintBox->show();
    m_hintBox->raise();
}

void TForm1::HideHint()
{
    if (m_hintBox->isHidden())
        return;
    m_hintBox->hide();
    update();
}

// ---------------------------------------------------------------- help

void TForm1::IndexClick()
{
    // Serves both the help command and F1: with a component selected its own help opens, otherwise
    // the contents.
    if (const TIOBauteil* component = SelectedComponent())
        ShowComponentHelp(*component);
    else
        ShowHelpContents();
}
