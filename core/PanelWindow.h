#pragma once
// The front panel window (TFrontplatte) as the workbench and the components
// that act on the panel use it; the panel designer's grid settings are in
// core/FrontPanelSeam.h.
//
// The front panel implements TFrontPanelWindow on its window; the program
// creates it right after the main window, which then holds it, and
// publishes it as the program's one front panel window (FrontPanelWindow)
// for the components that act on the panel (switching its page, sending it
// keys, asking which page it shows). Without a front panel no such window
// is made: the main window keeps the front panel's settings as they were
// stored and offers none of the front panel commands.

#include "core/Colors.h"
#include "core/PanelRecord.h"

#include <QRect>
#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class IniFile;
class QWidget;
class TDesign;
class TFP_Element;

class TFrontPanelWindow {
public:
    virtual ~TFrontPanelWindow() = default;

    // The window itself: the main window shows, hides, raises and places it.
    virtual QWidget* Window() = 0;
    // The root design, and the design the window shows (the root design or
    // the design of the macro whose board is shown). The project owns the
    // root design and hands every new one to the window (a new or loaded
    // project); the window shows it until the next one comes.
    virtual void SetRootDesign(TDesign* design) = 0;
    virtual TDesign* RootDesign() = 0;
    virtual TDesign* ShownDesign() = 0;
    // Number of pages (tabs) of the root design.
    virtual int PageCount() const = 0;

    // ---- pages
    // Index of the page shown (0 for the first).
    virtual int ShownPage() const = 0;
    // Selects the page with that index and shows its elements; an index
    // without a page keeps the page shown.
    virtual void ActivatePage(int index) = 0;
    // Adds pages until every element of the root design lies on an
    // existing page, selects the last page and shows it. The main window
    // calls it after it has bound a new element.
    virtual void CheckPages() = 0;

    // ---- keys
    // A key pressed or released, as if in the window: Esc and F9 call
    // OnEscape and OnStartKey; in run mode the window's function keys act
    // and the key goes on to the elements' hotkeys (a release only to the
    // hotkeys). Key codes are Qt's: digits, letters and the space bar have
    // the codes of their characters, as hotkeys store them.
    virtual void KeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void KeyUp(int key, Qt::KeyboardModifiers modifiers) = 0;

    // GridSize, GridVisible or GridColour changed: the panel's grid buttons
    // follow (sizes 4, 8, 16 and 32 press their button, other sizes none).
    virtual void GridSettingsChanged() = 0;

    // Commands of the main window's front panel menu.
    virtual void SetupBtnClick() = 0;  // front panel properties dialog
    virtual void PrintBtnClick() = 0;
    virtual void CopyBtnClick() = 0;   // the panel picture to the clipboard
    virtual void Lschen1Click() = 0;   // delete the page shown (at least two pages)
    // Appends a page named with the root design's page name, moves the
    // selected elements of the root design to it, selects it and applies
    // the tab change.
    virtual void AddPageWithSelection() = 0;

    // The window's part of the project stream: taken before a save
    // (WriteToProject), applied after a load (ReadFromProject: bounds, title,
    // pages, options, then the tab change, the run mode and the design shown).
    virtual TPanelWindowRecord ProjectRecord() = 0;
    virtual void ApplyProjectRecord(const TPanelWindowRecord& record) = 0;
    // The place and size kept in the program's settings (the frame's
    // corner) and whether the window was maximised, applied at start before
    // the window is first shown: a maximised window returns there when the
    // user restores it.
    virtual void ApplyStoredPlace(const QRect&, bool /*maximised*/) {}
    // Shows the root design or a macro's design.
    virtual void ShowDesign(TDesign* design) = 0;
    // New project: every element and macro design of the root design goes,
    // the panel takes the record's title, pages and options.
    virtual void ClearPanels() = 0;
    // Run mode on (run-mode tool bar, designs not editable) or off.
    virtual void SetRunMode(bool running) = 0;
    // The automatic save option (element states kept in the state file).
    virtual bool AutoSave() const = 0;
    // The panel's part of the state file: the window keys and the element
    // states below "MainModul" (SaveDefaultSettings, LoadDefaultSettings).
    virtual void SaveDefaultSettings(IniFile& stateFile) = 0;
    virtual void LoadDefaultSettings(IniFile& stateFile) = 0;
    // The element states alone, as SaveDefaultSettings writes them; the
    // window and its keys are left as they are.
    virtual void SaveElementStates(IniFile&) {}
    // Loads a settings file of element values (the set-list element calls
    // it with SetListLoading set); false when the file was refused.
    virtual bool LoadSettingsFile(const QString&) { return false; }
    // Elements just made for components placed from the library: each is
    // moved to the free place nearest to where it was made, in the part of
    // its design the window shows (where none is free there, beyond it,
    // and scrolled into view), so that it lies on no other element.
    virtual void PlaceInView(const std::vector<TFP_Element*>&) {}

    // Callbacks set by the main window: ESC and F9 in the panel window, the
    // hardware and configuration buttons of its run-mode tool bar, and (in
    // a compiled program) closing the panel window.
    std::function<void()> OnEscape;
    std::function<void()> OnStartKey;
    std::function<void()> OnHardware;
    std::function<void()> OnConfiguration;
    std::function<void()> OnRunTimeClose;
};

// The program's front panel window: set by the program when it has created
// the window, cleared before the window goes; none while there is none.
TFrontPanelWindow* FrontPanelWindow();
// Set while the set-list element loads a settings file: the window then
// keeps its place, size, state and full-screen option.
extern bool SetListLoading;
void SetFrontPanelWindow(TFrontPanelWindow* window);
