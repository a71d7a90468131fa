// TForm1: the board area. The commands of the Edit menu, the tool bar and
// the component popup act on the board shown in the current tab; the board
// reports back through its events (tools, mode, popup, hint).

#include "workbench/Main.h"

#include "workbench/Bibo.h"

#include "core/DialogStates.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/HelpSeam.h"
#include "core/Helpers.h"
#include "core/FrontPanelSeam.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/BoardClipboard.h"
#include "workbench/CompileCommand.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"
#include "core/PanelWindow.h"
#include "workbench/Project.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// The component of the one selected object (wires not counted), if it is one.
TIOBauteil* oneSelectedComponent(const TPlatine& board)
{
    return board.SelectedCount() == 1 ? dynamic_cast<TIOBauteil*>(board.SelectedObject()) : nullptr;
}

TBoardMode modeOfTag(int tag)
{
    switch (tag) {
    case 2: return TBoardMode::Zoom;
    case 3: return TBoardMode::Wire;
    default: return TBoardMode::Select;
    }
}

} // namespace

void TForm1::createRootBoard()
{
    BoardView = new TPlatineView(PlatineScrollbox);
    BoardView->setObjectName(QStringLiteral("Platine"));
    m_project = std::make_unique<TProject>([this] { return CreateBoard(); });
    // A properties dialog outside a run: the next run starts with what it
    // left in the run-time states.
    SetDialogStateKeeper([this](const TPropertiesDialog& dialog) {
        return SimulationRunning ? dialog() : m_project->KeepDialogStates(dialog);
    });
    m_compile = std::make_unique<TCompileCommand>(*m_project, m_setup.ProgramFile, this);
    m_compile->ShowStatus = [this](const QString& text) { Status->setText(text); };
    // The page tabs below the board; the root board on the root page.
    m_pages = std::make_unique<TMacroPages>(*m_project, *m_commands, *BoardView, Panel4);
    Panel4->layout()->addWidget(m_pages->TabBar());
    m_pages->Leaving = [this] {
        m_pinUnderCursor = nullptr;
        HideHint();
    };
    m_pages->AddCommands(naechstes1, Makrofensterschliessen1);
    connectProject();
    // A component's stub wire changed its selection: redraw it.
    OnStubSelectionChanged = [this](TBauteil& stub) { WMInvalidateObject(stub); };
    // Project files, run control and macro pages.
    connectProjectAndRunCommands();
    startRunLoop();
}

std::unique_ptr<TPlatine> TForm1::CreateBoard()
{
    auto board = std::make_unique<TPlatine>();
    board->Palette = m_palette;
    board->CopyStream = m_copyStream.get();
    // OnChange: the board view follows the board's zoom and scroll itself.
    TBoardEditor& editor = board->Editor();
    editor.OnPopupRequest = [this](TPlatine&) { BoardPopupRequest(); };
    editor.OnModeChange = [this](TPlatine&) { BoardModeChanged(); };
    board->OnAktTools = [this](TPlatine&) { UpdateTools(); };
    // Whatever selects or deselects (keys, menus, loading, a macro's page),
    // the commands on the selection follow.
    board->OnSelectionChange = [this](TPlatine&) { UpdateToolsSoon(); };
    editor.OnShowHint = [this](TPlatine&, const QString& text) { WMShowHint(text); };
    editor.OnChange = [this](TPlatine& b) {
        if (m_pages)
            m_pages->BoardChanged(b);
    };
    // The components joining and leaving: the project's signals.
    board->SetMode(TBoardMode::Select);
    editor.PreviousMode = TBoardMode::Select;
    board->ZoomToFit(false);
    board->RootBoard = RootBoard() ? RootBoard() : board.get();
    board->ShowGrid = m_settings.Options().Raster;
    return board;
}

void TForm1::freeBoards()
{
    // The configuration list points into the boards.
    m_objektListe.reset();
    OnStubSelectionChanged = nullptr;
    if (m_pages)
        m_pages->Clear();
    if (m_project)
        m_project->ReleaseBoard();
}

bool TForm1::boardHasObjects() const
{
    return CurrentBoard() && CurrentBoard()->ObjectCount() > 0;
}

bool TForm1::boardHasSelection() const
{
    return CurrentBoard() && CurrentBoard()->HasSelection();
}

bool TForm1::boardCanPaste() const
{
    // The copy stream, or a board copy on the system clipboard.
    return CurrentBoard() && CanPasteBoard(*CurrentBoard());
}

void TForm1::boardWheel(int delta, QPoint globalPos)
{
    // One notch is 120 eighths of a degree; a finer wheel adds up its
    // turns, and a turn the other way starts again.
    if (delta == 0 || !BoardView || !CurrentBoard())
        return;
    if ((m_wheelRest > 0) != (delta > 0))
        m_wheelRest = 0;
    m_wheelRest += delta;
    const int steps = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    // Nothing while a wire, a placement or a text label is being made.
    const TBoardMode mode = CurrentBoard()->Mode();
    if (mode == TBoardMode::Wire || mode == TBoardMode::Placing || mode == TBoardMode::Text)
        return;
    // The board point under the cursor stays under it. Over the scroll bars
    // and the page tabs, where no board point is under the cursor, the
    // middle of the view stays where it is.
    const QPoint cursor = BoardView->mapFromGlobal(globalPos);
    const QPoint at = BoardView->VisibleArea().contains(cursor) ? cursor : viewCentre();
    const QPoint point = CurrentBoard()->ScreenToBoard(at);
    for (int i = 0; i < std::abs(steps); ++i)
        CurrentBoard()->ZoomStep(steps > 0, CurrentBoard()->BoardToScreen(point));
}

void TForm1::WMInvalidateObject(TBauteil& object)
{
    if (CurrentBoard())
        CurrentBoard()->InvalidateObject(object);
}

// ---------------------------------------------------------------- edit commands

void TForm1::Lschen1Click()
{
    if (!isActiveWindow() || !CurrentBoard() || SimulationRunning)
        return;
    // The hint named what goes now.
    HideHint();
    CurrentBoard()->DeleteSelected();
}

void TForm1::EigenschaftenClick()
{
    if (CurrentBoard())
        CurrentBoard()->EditSelection();
}

void TForm1::Bauteileinstellungenbersicht1Click()
{
    if (!CurrentBoard())
        return;
    if (!m_objektListe)
        m_objektListe = std::make_unique<TObjektliste>(this);
    m_objektListe->Fill(*CurrentBoard());
    // Modal to the program, without a nested event loop, so the run goes on
    // while components are configured.
    m_objektListe->setWindowModality(Qt::ApplicationModal);
    m_objektListe->show();
    m_objektListe->raise();
}

void TForm1::TauschenClick()
{
    if (CurrentBoard())
        CurrentBoard()->MirrorSelection();
}

void TForm1::NachVornClick()
{
    if (CurrentBoard())
        CurrentBoard()->BringSelectionToFront();
}

void TForm1::NachHintenClick()
{
    if (CurrentBoard())
        CurrentBoard()->SendSelectionToBack();
}

// Copy, cut, paste and duplicate go through the shared copy stream (and the
// system clipboard, workbench/BoardClipboard.h) with the board stream's
// copy and paste.
void TForm1::Kopieren1Click()
{
    if (CurrentBoard() && CurrentBoard()->HasSelection())
        CopyBoardSelection(*CurrentBoard());
}

void TForm1::Ausschneiden1Click()
{
    if (!CurrentBoard() || !CurrentBoard()->HasSelection() || SimulationRunning)
        return;
    CopyBoardSelection(*CurrentBoard());
    HideHint();
    CurrentBoard()->DeleteSelected();
}

bool TForm1::pasteInto(bool fromClipboard)
{
    // The circuit is not edited while it runs.
    if (!CurrentBoard() || SimulationRunning)
        return false;
    HideHint();
    try {
        if (fromClipboard)
            return PasteBoardClipboard(*CurrentBoard());
        if (!m_copyStream || m_copyStream->size() == 0)
            return false;
        CurrentBoard()->PasteFromStream(*m_copyStream, 41);
        return true;
    } catch (const StreamError& e) {
        // A damaged copy (another program's clipboard) leaves the board as it was.
        showError(e.message());
    }
    return false;
}

void TForm1::Einfgen1Click()
{
    pasteInto(true);
}

void TForm1::Duplizieren1Click()
{
    if (!CurrentBoard() || !CurrentBoard()->HasSelection())
        return;
    CopyBoardSelection(*CurrentBoard());
    if (pasteInto(false))
        CurrentBoard()->ShowComponentStates(SB_Status->isChecked());
}

void TForm1::Allesauswhlen1Click()
{
    if (CurrentBoard())
        CurrentBoard()->SelectAll(true);
}

void TForm1::Aufrumen1Click()
{
    if (!CurrentBoard())
        return;
    // Every wire chain running to a loose end ends up selected, ready to delete.
    CurrentBoard()->SelectAll(false);
    while (CurrentBoard()->SelectDanglingWire()) {
    }
    CurrentBoard()->Repaint();
    UpdateTools();
}

void TForm1::Bearbeiten2Click()
{
    if (!CurrentBoard())
        return;
    for (const auto& o : CurrentBoard()->Objects()) {
        if (auto* macro = dynamic_cast<TMakro*>(o.get()); macro && macro->GetSelected()) {
            ShowMacroBoard(*macro);
            return;
        }
    }
}

void TForm1::SB_TextClick()
{
    HideHint();
    if (CurrentBoard())
        CurrentBoard()->SetMode(TBoardMode::Text);
}

void TForm1::SpeedBtnClick(int tag)
{
    HideHint();
    if (QAbstractButton* b = m_modeGroup->button(tag))
        b->setChecked(true);
    const TBoardMode mode = modeOfTag(tag);
    for (TPlatine* board : m_pages->OpenBoards()) {
        board->SetMode(mode);
        board->Editor().PreviousMode = mode;
    }
}

void TForm1::BoardModeChanged()
{
    if (!CurrentBoard())
        return;
    switch (CurrentBoard()->Mode()) {
    case TBoardMode::Zoom: SpeedBtnClick(2); break;
    case TBoardMode::Select: SpeedBtnClick(1); break;
    case TBoardMode::Wire: SpeedBtnClick(3); break;
    default: break;
    }
}

void TForm1::SB_RasterClick()
{
    TPlatine* root = RootBoard();
    if (!root)
        return;
    root->ShowGrid = !root->ShowGrid;
    SB_Raster->setChecked(root->ShowGrid);
    Raster->setChecked(root->ShowGrid);
    CurrentBoard()->Repaint();
}

void TForm1::SB_StatusClick()
{
    // The flag the run's live display follows (switched on every board at
    // once by the simulation engine).
    if (TPlatine* root = RootBoard())
        root->ShowComponentStates(SB_Status->isChecked());
    if (m_frontPanel)
        m_frontPanel->Window()->raise();
}

void TForm1::ZoomPlusClick()
{
    if (CurrentBoard())
        CurrentBoard()->ZoomInAt(viewCentre());
}

void TForm1::ZoomMinusClick()
{
    if (CurrentBoard())
        CurrentBoard()->ZoomOutAt(viewCentre());
}

void TForm1::ZoomAllClick()
{
    if (CurrentBoard())
        CurrentBoard()->ZoomAll();
}

void TForm1::ZoomObjectsClick()
{
    if (CurrentBoard())
        CurrentBoard()->ZoomToFit(false);
}

void TForm1::ZoomMarkedClick()
{
    if (CurrentBoard())
        CurrentBoard()->ZoomToFit(true);
}

TPlatine* TForm1::CurrentBoard() const
{
    return m_pages ? m_pages->CurrentBoard() : nullptr;
}

const std::vector<TPlatine*>& TForm1::OpenBoards() const
{
    return m_pages->OpenBoards();
}

TDesign* TForm1::CurrentDesign() const
{
    return m_pages ? m_pages->CurrentDesign() : nullptr;
}

TBibo* TForm1::LibraryStrip() const
{
    return m_library ? &m_library->Strip() : nullptr;
}

void TForm1::ShowMacroBoard(TMakro& macro)
{
    m_pages->ShowMacroBoard(macro);
}

QPoint TForm1::viewCentre() const
{
    return m_pages->ViewCentre();
}

void TForm1::Hilfe2Click()
{
    if (const TIOBauteil* component = SelectedComponent())
        ShowComponentHelp(*component);
}

// ---------------------------------------------------------------- the component popup

TIOBauteil* TForm1::SelectedComponent() const
{
    return CurrentBoard() ? oneSelectedComponent(*CurrentBoard()) : nullptr;
}

void TForm1::BoardPopupRequest(std::optional<QPoint> at)
{
    if (!CurrentBoard())
        return;
    UpdateTools();
    if (TIOBauteil* c = oneSelectedComponent(*CurrentBoard())) {
        const QString type = TextOnOneLine(c->GetTypeName());
        Hilfe2->setText(Lang3("Hilfe zu ´%1´", "Help for ´%1´", "Aide pour ´%1´").arg(type));
        Hilfe2->setVisible(true);
        HerstellerDatenblattVertrieb1->setVisible(dynamic_cast<THardwareHost*>(c) != nullptr);
    } else {
        Hilfe2->setVisible(false);
        HerstellerDatenblattVertrieb1->setVisible(false);
    }
    BauteilMenu->popup(at.value_or(QCursor::pos()));
}

bool TForm1::BoardHasKeys(const QWidget* receiver) const
{
    return receiver == this || receiver == PlatineScrollbox || PlatineScrollbox->isAncestorOf(receiver);
}

void TForm1::BoardKeyPopup()
{
    TPlatine* board = CurrentBoard();
    if (!board || !BoardView || SimulationRunning)
        return;
    // The menu bar, left by Escape, gives the keys back to the board.
    if (QApplication::focusWidget() == menuBar())
        BoardView->setFocus(Qt::OtherFocusReason);
    TBoardEditor& editor = board->Editor();
    if (editor.Mode() == TBoardMode::Text)
        editor.SwitchMode(TBoardMode::Select, true);
    if (editor.Mode() != TBoardMode::Select || editor.Dragging())
        return;
    const QRect visible = BoardView->VisibleArea();
    QPoint at = visible.center();
    if (board->SelectedCount() > 0)
        if (const QRect shown = editor.Viewport().BoardToScreen(board->SelectionBounds()) & visible; !shown.isEmpty())
            at = shown.center();
    BoardPopupRequest(BoardView->mapToGlobal(at));
}

// ---------------------------------------------------------------- maintenance command "Create"

void TForm1::Button1Click()
{
    if (!CurrentBoard())
        return;
    const QString name = CreateCombo->currentText();
    std::unique_ptr<TBauteil> object;
    try {
        if (HardwareInterfaceClasses().Contains(name)) {
            object = CreateHardwareComponent(name);
            if (!object)
                throwUnavailableClass(HardwareInterfaceClasses().RegisteredName(name), 0);
        } else {
            object = BoardObjectClasses().CreateOrThrow(name, 0);
        }
    } catch (const StreamError& e) {
        showError(e.message());
        return;
    }
    // The new object hangs at the mouse like a pasted one. (With the board
    // stream it goes through the copy stream, so that the board reports it
    // as read.)
    TPlatine& board = *CurrentBoard();
    HideHint();
    board.EnterPlacingMode();
    TBauteil& placed = board.InsertObject(std::move(object));
    board.SelectObject(&placed, true);
    board.BeginPlacingDrag();
    board.Repaint();
}
