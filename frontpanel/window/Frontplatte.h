#pragma once
// TFrontplatte: the one front panel window. It shows the root design's
// pages as tabs over a scroll box, switches between edit mode (the
// designer: status bar with grid and alignment tools, page popup menu) and
// run mode (the live panel with its optional tool bar, element hotkeys and
// the hotkey receivers), shows a macro's design alone, shows element hints
// in its hint box, copies and prints the panel, and keeps the panel's
// settings files and its part of the state file.
//
// Its options live in one TPanelWindowRecord (Options()): what the project
// stream stores is exactly what the window uses.

#include "core/PanelRecord.h"
#include "core/PanelWindow.h"

#include <QPointer>
#include <QRect>
#include <QEvent>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QImage;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class TFP_Element;
class THintBox;
class TPanelDesign;
class TScrollBoxEx;

class TFrontplatte : public QWidget, public TFrontPanelWindow {
    Q_OBJECT

public:
    explicit TFrontplatte(QWidget* parent = nullptr);
    ~TFrontplatte() override;

    // The options, title, pages and print settings as the project stores
    // them (the pages and bounds are taken from the window when a record is
    // asked for). Changing an option takes effect with SetRunMode.
    TPanelWindowRecord& Options() { return m_options; }
    const TPanelWindowRecord& Options() const { return m_options; }
    // Run mode without border, maximised.
    bool FullScreen = false;
    // Bounds to return to from full screen, and those of the normal state
    // a minimised or maximised window returns to.
    QRect NormalBounds;
    // 1 minimised, 2 maximised, 0 neither; in a full-screen run the state
    // it returns to.
    int StoredWindowState() const;
    bool IsRunMode() const { return m_runMode; }
    // Edit mode: not in run mode and not a compiled program.
    bool EditMode() const;

    // ---- controls (named for tests)
    QWidget* ToolPanel = nullptr;
    QTabBar* TabControl1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction* OpenBtn = nullptr;
    QAction* SaveBtn = nullptr;
    QAction* PrintBtn = nullptr;
    QAction* CopyBtn = nullptr;
    QAction* InternalBtn = nullptr;
    QAction* HWBtn = nullptr;
    QAction* SetupBtn = nullptr;
    QAction* HintBtn = nullptr;
    QAction* HelpBtn = nullptr;
    TScrollBoxEx* ScrollBox = nullptr;
    QWidget* StatusBar = nullptr;
    QToolButton* GridBtn = nullptr;
    QButtonGroup* GridSizeBtns = nullptr;
    QToolButton* GridLinesBtn = nullptr;
    QToolButton* GridColourBtn = nullptr;
    THintBox* HintBox = nullptr;
    // The tab popup (edit mode only).
    QMenu* TabMenu = nullptr;

    // ---- pages
    // Appends a page, moving the selected elements of the root design to it
    // when asked, and shows it.
    void AddPage(bool moveSelection);
    // Swaps the page shown with the one before (-1) or after (+1): its
    // elements and its tab text; the swapped page stays shown.
    void MovePage(int direction);
    // The tab control's change: selection cleared, the page shown, the tabs
    // visible with two or more pages.
    void TabControl1Change();

    // ---- hints
    // The hint box at the mouse position (window coordinates) with the
    // text; an empty text hides it.
    void ShowPanelHint(const QString& text, QPoint at);
    bool ShowHints() const { return m_options.ShowHint; }

    // ---- settings files and the state file
    // Saves a settings file of the element values (the save button's
    // action without its dialog): every old section goes, then "Project"
    // and the window keys in section "Quendrix" and the element sections.
    bool SaveSettingsFile(const QString& path);
    // Asks for a file and saves it (F2; only while the button is shown).
    void SaveBtnClick();
    // Asks for a file and loads it (F3; only while the button is shown).
    void OpenBtnClick();
    // The file last chosen in the load dialog.
    QString LastSettingsFile;
    // The window keys of section "Quendrix".
    void WriteWindowSettings(IniFile& ini);
    void ReadWindowSettings(IniFile& ini);

    // The panel as a picture (the client area without the tool bar).
    QImage PanelImage();
    // Prints the panel into a PDF file at the record's print settings
    // without asking (the print preview's print without its dialog).
    bool PrintToPdf(const QString& fileName);

    // Asks for a file (tests answer instead of a dialog): the settings file
    // to open or save, an empty answer for Cancel.
    std::function<QString(bool save, const QString& proposed)> AskSettingsFile;

    // TFrontPanelWindow
    QWidget* Window() override { return this; }
    void SetRootDesign(TDesign* design) override;
    TDesign* RootDesign() override;
    TDesign* ShownDesign() override;
    int PageCount() const override;
    int ShownPage() const override;
    void ActivatePage(int index) override;
    void CheckPages() override;
    void KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void KeyUp(int key, Qt::KeyboardModifiers modifiers) override;
    void GridSettingsChanged() override;
    void SetupBtnClick() override;
    void PrintBtnClick() override;
    void CopyBtnClick() override;
    void Lschen1Click() override;
    void AddPageWithSelection() override { AddPage(true); }
    TPanelWindowRecord ProjectRecord() override;
    void ApplyProjectRecord(const TPanelWindowRecord& record) override;
    void ApplyStoredPlace(const QRect& bounds, bool maximised) override;
    void ShowDesign(TDesign* design) override;
    void ClearPanels() override;
    void SetRunMode(bool running) override;
    bool AutoSave() const override { return m_options.AutoSave; }
    void SaveDefaultSettings(IniFile& stateFile) override;
    void LoadDefaultSettings(IniFile& stateFile) override;
    void SaveElementStates(IniFile& stateFile) override;
    bool LoadSettingsFile(const QString& path) override;
    void PlaceInView(const std::vector<TFP_Element*>& elements) override;

    // The auto-hide timer's look at the mouse (every second): with the
    // tool bar "Auto" or "Geschlossen" a bar the mouse is not on closes to
    // a strip of 2 pixels; a bar reopens when the mouse reaches its strip.
    void AutoHideTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The context-menu key (and Shift+F10) that no control of the window
    // took: in edit mode what a right click on the selection opens, the
    // popup at the selection (the middle of the panel in view when none is
    // in view); in a run nothing, as a right click on the panel there.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createToolPanel();
    void createStatusBar();
    void updateLook();
    void applyBorder();
    // Back from full screen, hidden by its new flags, to the state and the
    // bounds before it (the window manager frames the window anew); shown
    // again when it was, raised and activated when it was active, unless
    // it returns minimised.
    void leaveFullScreen(bool visible, bool wasActive);
    // Takes the bounds of the shown, framed window in its normal state as
    // the ones to return to, once a change of its geometry has settled (a
    // window manager that maximises a window moves and resizes it before
    // it tells the new state).
    void noteNormalBounds();
    // A maximised window's bounds are not its normal ones; restored by the
    // user from maximised it returns to its normal place and size.
    void windowStateChanged(Qt::WindowStates before);
    void restoreWhenNormal();
    // Maximised again once shown normal at its normal bounds (showEvent).
    void maximiseWhenMapped();
    // Bounds stored in the project or a settings file: taken by a window
    // in its normal state (SetStoredWindowBounds), kept as the ones to
    // return to by a maximised, minimised or full-screen one.
    void applyStoredBounds(const QRect& stored);
    void setEditingRecursive(bool editing, TPanelDesign& design);
    void keyDown(int key, Qt::KeyboardModifiers modifiers, std::uint16_t hotkey);
    void keyUp(std::uint16_t hotkey, std::uint8_t shiftMask);
    void releaseHeldKeys();
    void moveSelection(int tag);
    void gridToolChanged();
    void loadIcon();
    void applyPanelColour();
    void helpBtnClick();
    void hintBtnClick();
    void expandBars(QWidget& w);
    void giveBackDesign();
    void fillTabs(const QStringList& pages, int selected);
    TPanelDesign* root() const;
    // The element is scrolled into view once the scroll box knows the
    // design's extent (the window hidden: when it is shown).
    void bringIntoView(QWidget* element);
    void scrollToPlacedSoon();
    // The part of the design the window shows, in the design's pixels.
    QRect areaInView(const TPanelDesign& design);
    TPanelDesign* shown() const;

    TPanelWindowRecord m_options = TPanelWindowRecord::ForNewProject();
    QPointer<TPanelDesign> m_root;
    // The design taken into the window, its former parent and bounds.
    QPointer<TPanelDesign> m_shown;
    QPointer<QWidget> m_shownParent;
    // The control whose tool tip the hint box shows.
    QPointer<QWidget> m_hintOwner;
    QRect m_shownBounds;
    // The element placed last, to be scrolled into view (while the window
    // is shown: at the next turn of the event loop; else when it is shown).
    QPointer<QWidget> m_placed;
    QTimer* m_autoHide = nullptr;
    bool m_runMode = false;
    // Minimised or maximised when full screen began: it returns so.
    Qt::WindowStates m_stateBeforeFullScreen;
    bool m_normalBoundsDue = false;
    // The normal bounds before the last ones taken, and the bounds the
    // window had when maximised last.
    QRect m_formerNormalBounds;
    QRect m_maximisedBounds;
    bool m_leavingFullScreen = false;
    // The normal bounds a restore from maximised returns to, and whether
    // the move there is queued.
    QRect m_restoreTo;
    // Where the client area lies from the frame's corner in the normal state.
    QPoint m_normalFrameOffset;
    bool m_restoreDue = false;
    // Shown normal at its normal bounds, to be maximised once mapped there.
    bool m_maximiseDue = false;
    // The longest wait for the window system to map the window.
    static constexpr int kMappingPatience = 1000;
    bool m_firstShow = false;
    // The key event taken last (it passes the filter once per parent).
    const QEvent* m_keySeen = nullptr;
    quint64 m_keySeenAt = 0;
    int m_keySeenType = 0;
    int m_keySeenKey = 0;
    // The keys pressed in the window whose release it has not seen yet
    // (stored hotkey codes).
    QList<std::uint16_t> m_keysHeld;
};
