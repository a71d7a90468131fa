#include "app/ProgramWindows.h"

#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "components/digital/forms/DigitalForms.h"
#include "core/ui/DefaultDlg.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "frontpanel/window/Frontplatte.h"
#include "hardware/framework/forms/Form_Hardware.h"
#include "hardware/framework/forms/Hardware_Dlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "workbench/CompileProgress.h"
#include "workbench/HardwareCommand.h"
#include "workbench/HelpCommands.h"
#include "workbench/MainSettings.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QPointer>

TProgramWindows ProgramWindows()
{
    TProgramWindows windows;
    // TFrontplatte: the front panel window, in the workbench and in compiled
    // programs.
    windows.CreateFrontPanel = [](TMainWindowHost&) -> std::unique_ptr<TFrontPanelWindow> {
        return std::make_unique<TFrontplatte>();
    };
    // TSList is made by the main window with its library panel; the main
    // window makes TCompiler when it is needed. TWochenUhr_Dlg comes with
    // its subsystem.
    // THardware_Dlg: the hardware connections dialog, made once, serving the
    // hardware command (menu, tool button, the front panel during a run).
    windows.CreateWindows.push_back([](TMainWindowHost& mainWindow) -> std::unique_ptr<QObject> {
        auto dialog = std::make_unique<THardware_Dlg>(mainWindow.DialogParent());
        AddHardwareCommand(mainWindow, [shown = QPointer<THardware_Dlg>(dialog.get())](const QString& file) {
            return shown && shown->Execute(file);
        });
        return dialog;
    });
    windows.CreateWindows.push_back(
        [](TMainWindowHost&) -> std::unique_ptr<QObject> { return std::make_unique<TProgressWindow>(); });
    windows.CreateWindows.push_back([](TMainWindowHost& mainWindow) -> std::unique_ptr<QObject> {
        // TPanelDlg: the one frame and background dialog of every element.
        auto dialog = std::make_unique<TPanelDlg>(mainWindow.DialogParent());
        TPanelDlg::SetInstance(dialog.get());
        return dialog;
    });
    windows.CreateWindows.push_back([](TMainWindowHost& mainWindow) -> std::unique_ptr<QObject> {
        // TDefault_Dlg: the one property dialog every component fills.
        auto dialog = std::make_unique<TDefault_DlgForm>(mainWindow.DialogParent());
        TDefault_Dlg::SetPresenter(dialog.get());
        return dialog;
    });
    // TKorrekturtabelleDlg: the correction table's editor.
    windows.CreateWindows.push_back([](TMainWindowHost& mainWindow) -> std::unique_ptr<QObject> {
        return std::make_unique<TKorrekturtabellePresenter>(mainWindow.DialogParent());
    });
    // TPinPortDlg, made once, and the manufacturer window of the hardware
    // framework; the library strip's information box and the component
    // popup open the manufacturer window.
    windows.CreateWindows.push_back([](TMainWindowHost& mainWindow) -> std::unique_ptr<QObject> {
        auto forms = std::make_unique<HardwareForms>(mainWindow.DialogParent());
        ConnectManufacturerInfo(mainWindow, [](TIOBauteil& c) { ShowManufacturerInfo(c); });
        // The help menu's supported-hardware list and the forum, whose
        // address is [FORUM] Address= of QXCONF.INI.
        AddSupportedHardwareCommand(mainWindow, [&mainWindow] {
            ShowSupportedHardware(mainWindow.DialogParent(), QCoreApplication::applicationFilePath());
        });
        AddForumCommand(mainWindow, [] {
            return ReadForumAddress(IniFile(MainSettingsFileName(), IniPlace::ProgramWritten));
        });
        return forms;
    });
    // TOPCclientDlg, TObjektliste, TPreviewDlg and TI2C_Dlg come with their
    // subsystems; TFormatDlg is made where a format is edited.
    // The hex editor of the memories and the I2C master's program dialog.
    windows.CreateWindows.push_back([](TMainWindowHost&) -> std::unique_ptr<QObject> {
        struct Holder final : QObject {
            DigitalForms forms;
        };
        return std::make_unique<Holder>();
    });
    return windows;
}
