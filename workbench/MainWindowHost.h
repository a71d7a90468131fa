#pragma once
// TMainWindowHost: what a subsystem reaches of the main window when the
// program block creates its windows (TProgramWindows, workbench/Program.h).
//
// A subsystem parents its dialogs to DialogParent(), adds its commands to
// the command table (workbench/Commands.h) and its own menu items to one of
// the menus named by TMainMenu. The window's controls for a command it
// shows but does not serve itself (the hardware dialog's menu item and
// tool button, say) come from Controls(id); the subsystem that serves the
// command adds its entry with them:
//
//     host.Commands().Add({.Id = kHardwareCommand, .Handler = ...,
//                          .Widgets = host.Controls(kHardwareCommand)});
//
// A menu item of its own follows its entry the same way: the table updates
// when the menu opens.

#include <QString>

#include <vector>

class QMenu;
class QObject;
class QWidget;
class TBibo;
class TCommandTable;
class TIOBauteil;
class TPlatine;

// The menus of the main window's menu bar.
enum class TMainMenu {
    File,           // "&Datei"
    Edit,           // "&Bearbeiten"
    FrontPanel,     // "&Frontplatte"
    Configuration,  // "&Konfiguration": application and hardware
    Options,        // "&Optionen"
    Window,         // "&Fenster"
    Help,           // "&Hilfe"
};

class TMainWindowHost {
public:
    // The parent of the subsystem's dialogs and windows.
    virtual QWidget* DialogParent() = 0;
    // Every command of the window; a subsystem adds and removes its own.
    virtual TCommandTable& Commands() const = 0;
    // A menu of the menu bar; a subsystem may add its items to it.
    virtual QMenu* Menu(TMainMenu menu) const = 0;
    // The window's menu items and tool buttons for a command it shows but
    // leaves to a subsystem (kHardwareCommand and the others of
    // workbench/Commands.h marked so); empty for any other id.
    virtual std::vector<QObject*> Controls(const QString& commandId) const = 0;
    // The library strip (a subsystem sets the events of its samples' boxes).
    virtual TBibo* LibraryStrip() const = 0;
    // The one component selected on the board shown (the component popup's
    // component), none otherwise.
    virtual TIOBauteil* SelectedComponent() const = 0;
    // The open project's root board (the hardware connections walk it);
    // none where there is no project.
    virtual TPlatine* RootBoard() const { return nullptr; }

protected:
    ~TMainWindowHost() = default;
};
