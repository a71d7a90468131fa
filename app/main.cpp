// The program quendrix40: the workbench, or, under any other file name, a
// compiled project. This is the one place that knows every subsystem: it
// hands each one's registration and start-up calls to the program block.

#include "app/Families.h"
#include "app/HardwareServices.h"
#include "app/VendorLibraryService.h"
#include "app/LibUsbService.h"
#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "components/digital/forms/DigitalForms.h"
#include "components/misc/SmtpMail.h"
#include "components/misc/media/QtAudioCapture.h"
#include "core/ui/DefaultDlg.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/media/MultimediaSound.h"
#include "frontpanel/FrontPanel.h"
#include "recorders/Recorders.h"
#include "frontpanel/window/Frontplatte.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/Form_Hardware.h"
#include "hardware/framework/forms/Hardware_Dlg.h"
#include "core/IniFile.h"
#include "workbench/HardwareCommand.h"
#include "workbench/HelpCommands.h"
#include "workbench/MainSettings.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/CompileProgress.h"
#include "workbench/InfoBox.h"
#include "workbench/Program.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

int main(int argc, char** argv)
{
    ChooseFastEventDispatcher();
    // Qt Multimedia plays through its FFmpeg backend (FFmpeg comes with
    // Debian's Qt); the GStreamer backend crashes on opening a medium when
    // the GStreamer plugins are not installed. QT_MEDIA_BACKEND chooses
    // another one.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);

    TWorkbenchSetup setup;
    setup.ProgramFile = QCoreApplication::applicationFilePath();
    setup.Arguments = app.arguments().mid(1);
    setup.RegisterClasses = [] { RegisterProgramClasses(InstallFamilies); };
    // The workbench's own services first (HID library, port I/O); each
    // subsystem's services after them.
    AddWorkbenchServices(setup.Services);
    // The hardware subsystem: the table of shared serial port objects.
    AddHardwareServices(setup.Services);
    // The makers' libraries, freed after the boards.
    AddVendorLibraryService(setup.Services);
    // The libusb context of the USB boxes on their own kernel drivers.
    setup.Services.Add(std::make_unique<TLibUsbService>());
    // The splash is the title picture; without the picture there is none.
    setup.CreateSplash = []() -> std::unique_ptr<QWidget> {
        const QString picture = resolveFileName(QStringLiteral("TITEL.BMP"), ExeFolder);
        if (!QFileInfo(picture).isFile())
            return nullptr;
        auto splash = std::make_unique<TInfoDlg>();
        splash->SplashLayout();
        splash->LoadPicture(picture);
        return splash;
    };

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

    // Sound components play through Qt Multimedia.
    MultimediaSound sound;
    InstallSound(&sound);
    // The audio input component records through Qt Multimedia.
    QtAudioCapture audioCapture;
    InstallAudioCapture(&audioCapture);
    // The e-mail component sends through libcurl.
    SmtpTransport mail;
    InstallMail(&mail);
    // The hex editor of the memories and the I2C master's program dialog.
    DigitalForms digitalForms;
    const int result = RunProgram(app, std::move(setup), std::move(windows));
    InstallMail(nullptr);
    InstallAudioCapture(nullptr);
    InstallSound(nullptr);
    return result;
}
