#pragma once
// What the main window uses of the front panel window (TFrontplatte) and
// the panel designer's grid settings.
//
// The front panel subsystem implements TFrontPanelWindow on its window and
// the program creates it right after the main window, which then holds it.
// Until the front panel exists no such window is made: the main window
// keeps the front panel's settings as they were stored and offers none of
// the front panel commands.

#include "core/Colors.h"
#include "core/PanelRecord.h"

#include <QString>

#include <functional>

class IniFile;
class QWidget;
class TDesign;

// The panel designer's grid, set from the main settings at start-up and
// written back at close: grid step in pixels, visible in edit mode, colour.
extern int GridSize;
extern bool GridVisible;
extern TColor GridColour;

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

    // Callbacks set by the main window: ESC and F9 in the panel window, the
    // hardware and configuration buttons of its run-mode tool bar, and (in
    // a compiled program) closing the panel window.
    std::function<void()> OnEscape;
    std::function<void()> OnStartKey;
    std::function<void()> OnHardware;
    std::function<void()> OnConfiguration;
    std::function<void()> OnRunTimeClose;
};
