#pragma once
// TLibraryPanel: the library panel beside the board. The library strip
// (TBibo) in its scroll box SB_Bibliothek, the category button BiboButton
// with the library menu PopupBibo, the progress bar and macro folder edit
// the macro library shows, quick find, and the bottom bar (text only,
// quick find, previous and next category). It steps through the
// categories and hands a sample over to the board shown: dragged out and
// let go on the board, or clicked (then it hangs at the mouse).
//
// The panel builds its controls into the window's library pane; the macro
// library (workbench/MacroLibrary.h) shows its samples in the same strip.

#include "workbench/LibraryCategories.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolButton;
class QWidget;
class TBibo;
class TCommandTable;
class TFP_Element;
class TMacroPages;
class TMainSettings;
class TMakro;
class TPlatine;
class TQuickFind;
class TScrollBoxEx;

// What the library's parts (the panel, the macro library) ask of the window
// around them.
struct TLibraryHooks {
    // The hint box goes (a sample is about to hang at the mouse).
    std::function<void()> HideHint;
    // Reads a macro file into the board as a new macro (TForm1::ImportMacro).
    std::function<TMakro*(const QString& fileName, bool pasteAfterwards, TPlatine& board)> ImportMacro;
    // A board set up like the window's own (TForm1::CreateBoard).
    std::function<std::unique_ptr<TPlatine>()> CreateBoard;
    // The panel elements of components just placed go to free places in
    // view on the front panel (TFrontPanelWindow::PlaceInView).
    std::function<void(const std::vector<TFP_Element*>&)> PlaceInView;
};

class TLibraryPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls into `pane`, which has a vertical layout of its
    // own; the strip's samples go to the board `pages` shows.
    TLibraryPanel(TCommandTable& commands, const TMainSettings& settings, TMacroPages& pages, TLibraryHooks hooks,
                  QWidget* pane);
    ~TLibraryPanel() override;

    // Captions and hints in the current language.
    void TranslatePanel();
    // Start-up in the editor: quick find's lists and the first category.
    // Quick find reads every library file; a damaged one is reported then,
    // and not once more when the first category is that file.
    void ShowAtStart();

    // ------------------------------------------------------- categories

    // Fills the category menu (at creation, in the language then active).
    void BuildCategories();
    // Shows the category of the menu item's tag (16 when none).
    void ShowCategory(QAction* item);
    void ShowCategoryNumber(int category);
    // The category shown (the category button's tag; -1 for the macro library).
    int CurrentCategory() const;
    // Group and position of the category shown in the category menu.
    TCategoryPlace FindCategory() const;
    // The category items of the menu (tag: category number).
    const std::vector<QAction*>& CategoryItems() const { return m_categoryItems; }
    // Loads a library file into the strip; a file that cannot be read is
    // reported (unless it was during this start already) and leaves the
    // strip usable.
    bool LoadLibraryFile(const QString& fileName);

    // ------------------------------------------------------- controls

    TBibo& Strip() const { return *m_strip; }
    TQuickFind& QuickFind() const { return *m_quickFind; }
    TScrollBoxEx* ScrollBox() const { return SB_Bibliothek; }
    QToolButton* CategoryButton() const { return BiboButton; }
    QMenu* Menu() const { return PopupBibo; }
    QProgressBar* ProgressBar() const { return ProgressBar1; }
    QLineEdit* MacroFolderEdit() const { return MakroPathEdit; }
    // The bottom bar: text only, quick find, previous and next category.
    QToolButton* TextOnlyButton() const { return cb_NurText; }
    QToolButton* SearchButton() const { return SearchBtn; }
    QToolButton* PreviousButton() const { return sb_BiboMinus; }
    QToolButton* NextButton() const { return sb_BiboPlus; }

    // The mouse wheel over the panel: a tenth of the strip per notch.
    void Wheel(int delta);

protected:
    // The strip follows the width of the scroll box's viewport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls(QWidget* pane);
    void stripResized();
    // The strip's events: a sample handed over, a macro sample handed over.
    void componentChosen(TBibo& bibo);
    void macroChosen(TBibo& bibo);
    // What was just pasted from the library into the board: let go at the
    // drop point, or, for a click, hanging at the mouse at a free place in
    // view; and its panel elements at free places in view.
    void placeChosen(TPlatine& board, std::optional<QPoint> drop);
    // Quick find: the chosen component is placed on the board shown like a
    // library sample.
    void addQuickFindComponent(const QString& className);

    TCommandTable& m_commands;
    const TMainSettings& m_settings;
    TMacroPages& m_pages;
    TLibraryHooks m_hooks;

    QWidget* Panel1 = nullptr;
    QToolButton* BiboButton = nullptr;
    QMenu* PopupBibo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* MakroPathEdit = nullptr;
    TScrollBoxEx* SB_Bibliothek = nullptr;
    QWidget* SearchPanel = nullptr;
    QWidget* P_NurText = nullptr;
    QToolButton *cb_NurText = nullptr, *SearchBtn = nullptr, *sb_BiboPlus = nullptr, *sb_BiboMinus = nullptr;
    TBibo* m_strip = nullptr;
    TQuickFind* m_quickFind = nullptr;  // a child of SearchPanel
    std::vector<QAction*> m_categoryItems;
    // While ShowAtStart runs: the damaged files reported, or none.
    QStringList* m_reportedAtStart = nullptr;
};
