#pragma once
// The program block: the application, its windows in their order, the
// message loop.

#include "workbench/MainWindowHost.h"
#include "workbench/WorkbenchSetup.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class TFrontPanelWindow;
class TForm1;
class TIOBauteil;

// The windows the program creates after the main window, each by the
// subsystem that owns it, through the main window's handle for subsystems
// (the parent of dialogs, the command table, the menus). Every entry may be
// empty.
struct TProgramWindows {
    // TFrontplatte, created second; the main window holds it.
    std::function<std::unique_ptr<TFrontPanelWindow>(TMainWindowHost&)> CreateFrontPanel;
    // The others in their order: TSList, TWochenUhr_Dlg, THardware_Dlg,
    // TCompiler, TProgressWindow, TPanelDlg, TDefault_Dlg, TPinPortDlg,
    // TOPCclientDlg, TObjektliste, TPreviewDlg, TFormatDlg, TI2C_Dlg. Each
    // creates what its subsystem keeps for the program's lifetime (or
    // nothing); they are freed in reverse order after the message loop.
    std::vector<std::function<std::unique_ptr<QObject>(TMainWindowHost&)>> CreateWindows;
};

// The windows of a TProgramWindows made for a main window: the front panel
// first (the main window and the program hold it), then the others in their
// order; freed in reverse order, the front panel last.
class TProgramWindowSet {
public:
    TProgramWindowSet(TForm1& mainWindow, const TProgramWindows& windows);
    ~TProgramWindowSet();
    TProgramWindowSet(const TProgramWindowSet&) = delete;
    TProgramWindowSet& operator=(const TProgramWindowSet&) = delete;

    TFrontPanelWindow* FrontPanel() const { return m_panel.get(); }

private:
    TForm1& m_mainWindow;
    std::unique_ptr<TFrontPanelWindow> m_panel;
    std::vector<std::unique_ptr<QObject>> m_others;
};

// The hardware framework's entry hands the manufacturer window over: the
// library strip's information box of a hardware sample and the component
// popup's "more information" (kComponentInfoCommand, usable while one
// hardware component is selected) call `show` with that component.
void ConnectManufacturerInfo(TMainWindowHost& host, std::function<void(TIOBauteil&)> show);

// Titles the application, installs the message boxes (only on a display
// someone can answer; a headless program prints its messages to stderr),
// creates the main window and the other windows in their order, shows the
// main window and runs the message loop until the main window closes.
// Returns the program's exit code.
int RunProgram(QApplication& app, TWorkbenchSetup setup, TProgramWindows windows);
