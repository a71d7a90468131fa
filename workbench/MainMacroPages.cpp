// TForm1: what the boards report and the macros' inner boards shown as
// pages of the board area. The boards bind the panel elements themselves
// (core/ElementBinder.h); the window follows the macros that come and go.

#include "workbench/Main.h"

#include "core/FrontPanelSeam.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/ui/PlatineView.h"
#include "core/PanelWindow.h"

#include <QTabBar>

#include <algorithm>

// Keeps the tab bar and the list of boards in step: tab i shows m_boards[i], and index 0 is never
// closed here. Opening, closing and choosing a page all lead to SwitchBoard, which moves view,
// panel design and tools to the board at an index. Code that adds or removes a tab blocks the tab
// bar's signals meanwhile, so no switch runs while the two differ in length.
void TForm1::BoardChanged(TPlatine& board)
{
    // The view shows the board's own scroll position; nothing else keeps one.
    if (&board == m_currentBoard && BoardView)
        BoardView->GeometryChanged();
}

void TForm1::ComponentAdded(TPlatine&, TIOBauteil& component)
{
    if (!component.IsMacro())
        return;
    auto& macro = static_cast<TMakro&>(component);
    macro.OnRename = [this](TMakro& m) { MacroRenamed(m); };
    macro.OnShowBoard = [this](TMakro& m) { ShowMacroBoard(m); };
}

void TForm1::ComponentRemoved(TPlatine&, TIOBauteil& component)
{
    // The pages that show a macro's inner board close with it.
    TPlatine* inner = component.InnerBoard();
    if (!inner)
        return;
    // Backwards, so that erasing an entry leaves the indexes still to visit unchanged.
    for (int i = int(m_boards.size()) - 1; i > 0; --i) {
        if (m_boards[size_t(i)] != inner)
            continue;
        // Leave the page first, or m_currentBoard would still point to the removed macro's board.
        if (m_currentBoard == inner)
            SwitchBoard(0);
        m_boards.erase(m_boards.begin() + i);
        const QSignalBlocker quiet(TabSet);
        TabSet->removeTab(i);
    }
}

void TForm1::MacroRenamed(TMakro& macro)
{
    if (m_currentBoard)
        m_currentBoard->InvalidateObject(macro);
    for (size_t i = 1; i < m_boards.size(); ++i) {
        if (m_boards[i] == macro.InnerBoard())
            TabSet->setTabText(int(i), macro.MacroName());
    }
}

// ---------------------------------------------------------------- pages

void TForm1::ShowMacroBoard(TMakro& macro)
{
    TPlatine* inner = macro.InnerBoard();
    if (!inner)
        return;
    const auto it = std::find(m_boards.begin(), m_boards.end(), inner);
    if (it != m_boards.end()) {
        // Signals stay on here: the tab change itself has to bring the switch.
        TabSet->setCurrentIndex(int(it - m_boards.begin()));
        return;
    }
    inner->SelectAll(false);
    inner->SetMode(m_currentBoard ? m_currentBoard->Mode() : TBoardMode::Select);
    m_boards.push_back(inner);
    {
        const QSignalBlocker quiet(TabSet);
        TabSet->addTab(macro.MacroName());
    }
    SwitchBoard(int(m_boards.size()) - 1);
    inner->ZoomToFit(false);
}

void TForm1::SwitchBoard(int index)
{
    // A tab bar without tabs reports -1.
    if (index < 0 || index >= int(m_boards.size()))
        return;
    // The pin belongs to the board being left, and DisplayTick would go on reading it.
    m_pinUnderCursor = nullptr;
    HideHint();
    m_currentBoard = m_boards[size_t(index)];
    BoardView->SetBoard(m_currentBoard);
    // A board without an owning macro, or whose macro has no panel design, shows the root design.
    m_currentDesign = m_currentBoard->OwningMacro && m_currentBoard->OwningMacro->PanelDesign
                          ? m_currentBoard->OwningMacro->PanelDesign
                          : RootDesign();
    if (m_frontPanel)
        m_frontPanel->ShowDesign(m_currentDesign);
    if (TabSet->currentIndex() != index) {
        const QSignalBlocker quiet(TabSet);
        TabSet->setCurrentIndex(index);
    }
    m_currentBoard->Repaint();
    UpdateTools();
}

void TForm1::TabSetChange(int index)
{
    SwitchBoard(index);
}

void TForm1::Makrofensterschliessen1Click()
{
    const int closing = TabSet->currentIndex();
    if (closing <= 0)
        return;
    // The right neighbour, or the left one for the last tab: of 3 tabs, closing 1 goes to 2,
    // closing 2 to 1.
    const int next = closing + 1 < TabSet->count() ? closing + 1 : closing - 1;
    SwitchBoard(next);
    m_boards.erase(m_boards.begin() + closing);
    {
        const QSignalBlocker quiet(TabSet);
        TabSet->removeTab(closing);
    }
    // Removal shifts later tabs down, so the neighbour's index is read again.
    SwitchBoard(TabSet->currentIndex());
}

void TForm1::closeMacroPages()
{
    if (m_boards.size() > 1)
        SwitchBoard(0);
    const QSignalBlocker quiet(TabSet);
    while (TabSet->count() > 1)
        TabSet->removeTab(TabSet->count() - 1);
    // On an empty list resize(1) would add a null board.
    if (!m_boards.empty())
        m_boards.resize(1);
}
