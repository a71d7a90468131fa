// TMacroPages: the macros' inner boards shown as pages of the board area.
// The boards bind the panel elements themselves (core/ElementBinder.h); the
// pages follow the macros that come and go.

#include "workbench/MacroPages.h"

#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "workbench/WindowTexts.h"
#include "core/ui/PlatineView.h"
#include "workbench/Commands.h"
#include "workbench/Project.h"

#include <QAction>
#include <QTabBar>

#include <algorithm>

// Keeps a tab bar and a list of boards in step: entry i of m_boards is the board of tab i, and
// entry 0 is the root board, which has no macro page to close. SwitchBoard is the central step
// that changes view, panel design, tab and commands together, whether a tab click or the code asks
// for it. Code that adds or removes tabs blocks the tab bar's signals meanwhile, because
// currentChanged would call SwitchBoard while list and tabs disagree. Macros report renaming and
// opening through callbacks set when they join the project.
TMacroPages::TMacroPages(TProject& project, TCommandTable& commands, TPlatineView& view, QWidget* parent)
    : m_project(project), m_commands(commands), m_view(view)
{
    m_tabs = new QTabBar(parent);
    m_tabs->setObjectName(QStringLiteral("TabSet"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // The first tab is added before currentChanged is connected, so it does not trigger
    // SwitchBoard while m_boards is still empty.
    m_tabs->addTab(QString());
    TranslatePages();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { SwitchBoard(index); });

    connect(&project, &TProject::componentAdded, this,
            [this](TPlatine*, TIOBauteil* component) { componentAdded(*component); });
    connect(&project, &TProject::componentRemoved, this,
            [this](TPlatine*, TIOBauteil* component) { componentRemoved(*component); });
    ShowRootBoard();
}

TMacroPages::~TMacroPages() = default;

void TMacroPages::TranslatePages()
{
    m_tabs->setTabText(0, Text3{"Hauptschaltung", "Main circuit", "Circuit principal"}.pick());
}

void TMacroPages::AddCommands(QAction* nextPage, QAction* closePage)
{
    // The conditions read the tab bar, so they are current only after m_commands.Update, which
    // SwitchBoard calls at its end.
    m_commands.Add({QStringLiteral("nextPage"), [this] { NextPage(); }, {nextPage}, [this] { return m_tabs->count() > 1; }});
    m_commands.Add({QStringLiteral("closeMacroPage"), [this] { CloseCurrentPage(); }, {closePage},
                    [this] { return m_tabs->currentIndex() != 0; }});
}

void TMacroPages::ShowRootDesign()
{
    m_currentDesign = m_project.RootDesign();
}

QPoint TMacroPages::ViewCentre() const
{
    // Needs a board on show. With a scroll position of (100, 40) and a client area of 800 by 600
    // the result is (500, 340).
    const QSize client = m_currentBoard->ClientSize();
    return m_currentBoard->Scroll() + QPoint(client.width() / 2, client.height() / 2);
}

// ---------------------------------------------------------------- what the boards report

void TMacroPages::BoardChanged(TPlatine& board)
{
    // The view shows the board's own scroll position; nothing else keeps one.
    if (&board == m_currentBoard)
        m_view.GeometryChanged();
}

void TMacroPages::componentAdded(TIOBauteil& component)
{
    if (!component.IsMacro())
        return;
    auto& macro = static_cast<TMakro&>(component);
    macro.OnRename = [this](TMakro& m) { macroRenamed(m); };
    macro.OnShowBoard = [this](TMakro& m) { ShowMacroBoard(m); };
}

void TMacroPages::componentRemoved(TIOBauteil& component)
{
    // The pages that show a macro's inner board close with it.
    TPlatine* inner = component.InnerBoard();
    if (!inner)
        return;
    // Runs backwards because entries are erased on the way, and stops before 0 so that the root
    // page stays.
    for (int i = int(m_boards.size()) - 1; i > 0; --i) {
        if (m_boards[size_t(i)] != inner)
            continue;
        // The view must leave the board before its page goes; otherwise m_currentBoard would still
        // point to the removed component's board.
        if (m_currentBoard == inner)
            SwitchBoard(0);
        m_boards.erase(m_boards.begin() + i);
        const QSignalBlocker quiet(m_tabs);
        m_tabs->removeTab(i);
    }
}

void TMacroPages::macroRenamed(TMakro& macro)
{
    if (m_currentBoard)
        m_currentBoard->InvalidateObject(macro);
    for (size_t i = 1; i < m_boards.size(); ++i) {
        if (m_boards[i] == macro.InnerBoard())
            m_tabs->setTabText(int(i), macro.MacroName());
    }
}

// ---------------------------------------------------------------- pages

void TMacroPages::ShowMacroBoard(TMakro& macro)
{
    TPlatine* inner = macro.InnerBoard();
    if (!inner)
        return;
    const auto it = std::find(m_boards.begin(), m_boards.end(), inner);
    if (it != m_boards.end()) {
        // Selecting the tab emits currentChanged, which does the switch; if the page is already in
        // front, nothing happens.
        m_tabs->setCurrentIndex(int(it - m_boards.begin()));
        return;
    }
    inner->SelectAll(false);
    // The new page takes over the mode of the board shown so far, so the mode does not change on
    // opening a macro.
    inner->SetMode(m_currentBoard ? m_currentBoard->Mode() : TBoardMode::Select);
    // List first, then the tab with signals blocked, then the switch: SwitchBoard accepts only an
    // index that m_boards already holds.
    m_boards.push_back(inner);
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->addTab(macro.MacroName());
    }
    SwitchBoard(int(m_boards.size()) - 1);
    inner->ZoomToFit(false);
}

void TMacroPages::SwitchBoard(int index)
{
    // Also catches the -1 a tab bar reports when it has no current tab, and any index after Clear
    // has emptied the list.
    if (index < 0 || index >= int(m_boards.size()))
        return;
    // Called while m_currentBoard is still the old board, so the handler can finish what is open
    // there.
    if (Leaving)
        Leaving();
    m_currentBoard = m_boards[size_t(index)];
    m_view.SetBoard(m_currentBoard);
    // A macro with a panel design of its own brings it along; the root board and macros without
    // one use the root design.
    m_currentDesign = m_currentBoard->OwningMacro && m_currentBoard->OwningMacro->PanelDesign
                          ? m_currentBoard->OwningMacro->PanelDesign
                          : m_project.RootDesign();
    if (TFrontPanelWindow* panel = m_project.Panel())
        panel->ShowDesign(m_currentDesign);
    // After a tab click the index already matches; only calls from code need to move the tab,
    // silently, to avoid a second switch.
    if (m_tabs->currentIndex() != index) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_currentBoard->Repaint();
    m_commands.Update();
}

void TMacroPages::NextPage()
{
    // Wraps around: with three tabs, index 2 leads to (2 + 1) % 3 = 0.
    if (m_tabs->count() > 1)
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
}

void TMacroPages::CloseCurrentPage()
{
    const int closing = m_tabs->currentIndex();
    if (closing <= 0)
        return;
    // The right neighbour follows, or the left one for the last page: of four tabs, closing 1
    // shows 2, and closing 3 shows 2.
    const int next = closing + 1 < m_tabs->count() ? closing + 1 : closing - 1;
    SwitchBoard(next);
    m_boards.erase(m_boards.begin() + closing);
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->removeTab(closing);
    }
    // Removing the tab shifts those to its right, so page 2 is now page 1. Switching again with
    // the new index also lets the commands see the reduced tab count.
    SwitchBoard(m_tabs->currentIndex());
}

void TMacroPages::CloseMacroPages()
{
    if (m_boards.size() > 1)
        SwitchBoard(0);
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 1)
        m_tabs->removeTab(m_tabs->count() - 1);
    // The check matters after Clear: resizing an empty list to 1 would put a null board at the
    // root's place.
    if (!m_boards.empty())
        m_boards.resize(1);
}

void TMacroPages::ShowRootBoard()
{
    // The tabs are not touched here, so macro pages must have been closed before, or list and tabs
    // would no longer match.
    m_boards = {m_project.RootBoard()};
    m_currentBoard = m_project.RootBoard();
    m_currentDesign = m_project.RootDesign();
    m_view.SetBoard(m_currentBoard);
}

void TMacroPages::Clear()
{
    // The view lets go of its board first, before the list and the current board are dropped.
    m_view.SetBoard(nullptr);
    m_boards.clear();
    m_currentBoard = nullptr;
}
