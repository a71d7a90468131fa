#pragma once
// TMacroPages: the pages of the board area (the page tabs TabSet).
//
// The first page shows the project's root board; a macro's inner board gets
// a page of its own when it is opened, its tab showing the macro's name. The
// page shown decides the board and the panel design the window's commands
// work on, and the board view and the front panel window show them. The
// pages follow the project: a macro read into a board can show its page and
// renames it, a macro that leaves takes its pages along, and a replaced
// root board leaves the root page alone.

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QAction;
class QTabBar;
class QWidget;
class TCommandTable;
class TDesign;
class TIOBauteil;
class TMakro;
class TPlatine;
class TPlatineView;
class TProject;

class TMacroPages : public QObject {
    Q_OBJECT
public:
    // The tab bar is a child of `parent`; the view shows the board of the
    // page shown.
    TMacroPages(TProject& project, TCommandTable& commands, TPlatineView& view, QWidget* parent);
    ~TMacroPages() override;

    // The page tabs, placed by the window below the board.
    QTabBar* TabBar() const { return m_tabs; }

    // The board shown, its panel design (the macro's own, else the root
    // design) and the boards open as pages (the root board first).
    TPlatine* CurrentBoard() const { return m_currentBoard; }
    TDesign* CurrentDesign() const { return m_currentDesign; }
    const std::vector<TPlatine*>& OpenBoards() const { return m_boards; }
    // The view that shows the board, and the paint-box pixel in the middle
    // of its visible area.
    TPlatineView& View() const { return m_view; }
    QPoint ViewCentre() const;
    // The design the window's commands work on becomes the root design
    // (a front panel window was set).
    void ShowRootDesign();

    // The commands "nextPage" and "closeMacroPage" with their menu items.
    void AddCommands(QAction* nextPage, QAction* closePage);

    // Opens the macro's inner board as a page, or shows its page.
    void ShowMacroBoard(TMakro& macro);
    // Shows the page of that index (nothing for an index out of range).
    void SwitchBoard(int index);
    // The next page, after the last the first ("&Nächstes", Ctrl+Tab).
    void NextPage();
    // Closes the page shown unless it is the root page; the next page
    // (else the one before) is shown.
    void CloseCurrentPage();
    // Every page but the root page is closed (the boards stay with their macros).
    void CloseMacroPages();
    // The root board of the project on the only page (a new root board).
    void ShowRootBoard();
    // No board at all (the boards are about to be freed).
    void Clear();

    // The board's own change: the view follows its zoom and scroll.
    void BoardChanged(TPlatine& board);

    // The root page's caption in the current language.
    void TranslatePages();

    // Called before another board is shown or the shown one is replaced:
    // what pointed at the old board lets go (the hint, the pin under the
    // mouse).
    std::function<void()> Leaving;

private:
    void componentAdded(TIOBauteil& component);
    void componentRemoved(TIOBauteil& component);
    void macroRenamed(TMakro& macro);

    TProject& m_project;
    TCommandTable& m_commands;
    TPlatineView& m_view;
    QTabBar* m_tabs = nullptr;
    std::vector<TPlatine*> m_boards;
    TPlatine* m_currentBoard = nullptr;
    TDesign* m_currentDesign = nullptr;
};
