// TForm1: the board area. The commands of the Edit menu, the tool bar and
// the component popup act on the board shown in the current tab; the board
// reports back through its events (tools, mode, popup, hint).

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/HardwareSeam.h"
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
#include "core/PanelWindow.h"
#include "workbench/Project.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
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
    m_compile = std::make_unique<TCompileCommand>(*m_project, m_setup.ProgramFile, this);
    m_compile->ShowStatus = [this](const QString& text) { Status->setText(text); };
    connectProject();
    m_currentDesign = RootDesign();
    m_boards = {RootBoard()};
    m_currentBoard = RootBoard();
    BoardView->SetBoard(m_currentBoard);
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
    editor.OnShowHint = [this](TPlatine&, const QString& text) { WMShowHint(text); };
    editor.OnChange = [this](TPlatine& b) { BoardChanged(b); };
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
    if (BoardView)
        BoardView->SetBoard(nullptr);
    m_boards.clear();
    m_currentBoard = nullptr;
    if (m_project)
        m_project->ReleaseBoard();
}

bool TForm1::boardHasObjects() const
{
    return m_currentBoard && m_currentBoard->ObjectCount() > 0;
}

bool TForm1::boardHasSelection() const
{
    return m_currentBoard && m_currentBoard->HasSelection();
}

bool TForm1::boardCanPaste() const
{
    // The copy stream, or a board copy on the system clipboard.
    return m_currentBoard && CanPasteBoard(*m_currentBoard);
}

void TForm1::boardWheel(int delta, QPoint globalPos)
{
    // One notch is 120 eighths of a degree; a finer wheel adds up its
    // turns, and a turn the other way starts again.
    if (delta == 0 || !BoardView || !m_currentBoard)
        return;
    if ((m_wheelRest > 0) != (delta > 0))
        m_wheelRest = 0;
    m_wheelRest += delta;
    const int steps = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest %= QWheelEvent::DefaultDeltasPerStep;
    // Nothing while a wire, a placement or a text label is being made.
    const TBoardMode mode = m_currentBoard->Mode();
    if (mode == TBoardMode::Wire || mode == TBoardMode::Placing || mode == TBoardMode::Text)
        return;
    // The board point under the cursor stays under it. Over the scroll bars
    // and the page tabs, where no board point is under the cursor, the
    // middle of the view stays where it is.
    const QPoint cursor = BoardView->mapFromGlobal(globalPos);
    const QPoint at = BoardView->VisibleArea().contains(cursor) ? cursor : viewCentre();
    const QPoint point = m_currentBoard->ScreenToBoard(at);
    for (int i = 0; i < std::abs(steps); ++i)
        m_currentBoard->ZoomStep(steps > 0, m_currentBoard->BoardToScreen(point));
}

int TForm1::selectedComponentHelpContext() const
{
    const TIOBauteil* c = m_currentBoard ? oneSelectedComponent(*m_currentBoard) : nullptr;
    return c ? c->HelpContext : -1;
}

void TForm1::WMInvalidateObject(TBauteil& object)
{
    if (m_currentBoard)
        m_currentBoard->InvalidateObject(object);
}

// ---------------------------------------------------------------- edit commands

void TForm1::Lschen1Click()
{
    if (!isActiveWindow() || !m_currentBoard || SimulationRunning)
        return;
    // The hint named what goes now.
    HideHint();
    m_currentBoard->DeleteSelected();
}

void TForm1::EigenschaftenClick()
{
    if (m_currentBoard)
        m_currentBoard->EditSelection();
}

void TForm1::Bauteileinstellungenbersicht1Click()
{
    if (!m_currentBoard)
        return;
    if (!m_objektListe)
        m_objektListe = std::make_unique<TObjektliste>(this);
    m_objektListe->Fill(*m_currentBoard);
    // Modal to the program, without a nested event loop, so the run goes on
    // while components are configured.
    m_objektListe->setWindowModality(Qt::ApplicationModal);
    m_objektListe->show();
    m_objektListe->raise();
}

void TForm1::TauschenClick()
{
    if (m_currentBoard)
        m_currentBoard->MirrorSelection();
}

void TForm1::NachVornClick()
{
    if (m_currentBoard)
        m_currentBoard->BringSelectionToFront();
}

void TForm1::NachHintenClick()
{
    if (m_currentBoard)
        m_currentBoard->SendSelectionToBack();
}

// Copy, cut, paste and duplicate go through the shared copy stream (and the
// system clipboard, workbench/BoardClipboard.h) with the board stream's
// copy and paste.
void TForm1::Kopieren1Click()
{
    if (m_currentBoard && m_currentBoard->HasSelection())
        CopyBoardSelection(*m_currentBoard);
}

void TForm1::Ausschneiden1Click()
{
    if (!m_currentBoard || !m_currentBoard->HasSelection() || SimulationRunning)
        return;
    CopyBoardSelection(*m_currentBoard);
    HideHint();
    m_currentBoard->DeleteSelected();
}

bool TForm1::pasteInto(bool fromClipboard)
{
    // The circuit is not edited while it runs.
    if (!m_currentBoard || SimulationRunning)
        return false;
    HideHint();
    try {
        if (fromClipboard)
            return PasteBoardClipboard(*m_currentBoard);
        if (!m_copyStream || m_copyStream->size() == 0)
            return false;
        m_currentBoard->PasteFromStream(*m_copyStream, 41);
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
    if (!m_currentBoard || !m_currentBoard->HasSelection())
        return;
    CopyBoardSelection(*m_currentBoard);
    if (pasteInto(false))
        m_currentBoard->ShowComponentStates(SB_Status->isChecked());
}

void TForm1::Allesauswhlen1Click()
{
    if (m_currentBoard)
        m_currentBoard->SelectAll(true);
}

void TForm1::Aufrumen1Click()
{
    if (!m_currentBoard)
        return;
    // Every wire chain running to a loose end ends up selected, ready to delete.
    m_currentBoard->SelectAll(false);
    while (m_currentBoard->SelectDanglingWire()) {
    }
    m_currentBoard->Repaint();
    UpdateTools();
}

void TForm1::Bearbeiten2Click()
{
    if (!m_currentBoard)
        return;
    for (const auto& o : m_currentBoard->Objects()) {
        if (auto* macro = dynamic_cast<TMakro*>(o.get()); macro && macro->GetSelected()) {
            ShowMacroBoard(*macro);
            return;
        }
    }
}

void TForm1::SB_TextClick()
{
    HideHint();
    if (m_currentBoard)
        m_currentBoard->SetMode(TBoardMode::Text);
}

void TForm1::SpeedBtnClick(int tag)
{
    HideHint();
    if (QAbstractButton* b = m_modeGroup->button(tag))
        b->setChecked(true);
    const TBoardMode mode = modeOfTag(tag);
    for (TPlatine* board : m_boards) {
        board->SetMode(mode);
        board->Editor().PreviousMode = mode;
    }
}

void TForm1::BoardModeChanged()
{
    if (!m_currentBoard)
        return;
    switch (m_currentBoard->Mode()) {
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
    m_currentBoard->Repaint();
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
    if (m_currentBoard)
        m_currentBoard->ZoomInAt(viewCentre());
}

void TForm1::ZoomMinusClick()
{
    if (m_currentBoard)
        m_currentBoard->ZoomOutAt(viewCentre());
}

void TForm1::ZoomAllClick()
{
    if (m_currentBoard)
        m_currentBoard->ZoomAll();
}

void TForm1::ZoomObjectsClick()
{
    if (m_currentBoard)
        m_currentBoard->ZoomToFit(false);
}

void TForm1::ZoomMarkedClick()
{
    if (m_currentBoard)
        m_currentBoard->ZoomToFit(true);
}

QPoint TForm1::viewCentre() const
{
    const QSize client = m_currentBoard->ClientSize();
    return m_currentBoard->Scroll() + QPoint(client.width() / 2, client.height() / 2);
}

void TForm1::Hilfe2Click()
{
    const int context = selectedComponentHelpContext();
    if (context >= 0)
        ShowHelpContext(context);
}

// ---------------------------------------------------------------- the component popup

TIOBauteil* TForm1::SelectedComponent() const
{
    return m_currentBoard ? oneSelectedComponent(*m_currentBoard) : nullptr;
}

void TForm1::BoardPopupRequest()
{
    if (!m_currentBoard)
        return;
    UpdateTools();
    if (TIOBauteil* c = oneSelectedComponent(*m_currentBoard)) {
        const QString type = c->GetTypeName().replace(QLatin1Char('\r'), QLatin1Char(' '));
        Hilfe2->setText(Lang3("Hilfe zu ´%1´", "Help for ´%1´", "Aide pour ´%1´").arg(type));
        Hilfe2->setVisible(true);
        HerstellerDatenblattVertrieb1->setVisible(dynamic_cast<THardwareHost*>(c) != nullptr);
    } else {
        Hilfe2->setVisible(false);
        HerstellerDatenblattVertrieb1->setVisible(false);
    }
    BauteilMenu->popup(QCursor::pos());
}

// ---------------------------------------------------------------- maintenance command "Create"

void TForm1::Button1Click()
{
    if (!m_currentBoard)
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
    TPlatine& board = *m_currentBoard;
    HideHint();
    board.EnterPlacingMode();
    TBauteil& placed = board.InsertObject(std::move(object));
    board.SelectObject(&placed, true);
    board.BeginPlacingDrag();
    board.Repaint();
}
