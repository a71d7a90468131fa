// The program quendrix40: the workbench, or, under any other file name, a
// compiled project. This is the one place that knows every subsystem: it
// hands each one's registration and start-up calls to the program block.

#include "app/Families.h"
#include "app/ProgramWindows.h"
#include "app/HardwareServices.h"
#include "app/VendorLibraryService.h"
#include "app/LibUsbService.h"
#include "components/misc/SmtpMail.h"
#include "components/misc/media/QtAudioCapture.h"
#include "core/ui/FocusRule.h"
#include "core/ui/WheelRule.h"
#include "core/ui/WindowSupport.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/media/MultimediaSound.h"
#include "frontpanel/FrontPanel.h"
#include "recorders/Recorders.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/InfoBox.h"
#include "workbench/Program.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QFileInfo>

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
    // A control without the focus never takes the mouse wheel.
    InstallWheelRule(app);
    // Every dialog shows its focus; Tab into radio buttons lands on the ticked one.
    InstallFocusRule(app);
    // A window's place is its frame's, framed yet or not.
    InstallWindowPlaceRule(app);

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

    TProgramWindows windows = ProgramWindows();

    // Sound components play through Qt Multimedia.
    MultimediaSound sound;
    InstallSound(&sound);
    // The audio input component records through Qt Multimedia.
    QtAudioCapture audioCapture;
    InstallAudioCapture(&audioCapture);
    // The e-mail component sends through libcurl.
    SmtpTransport mail;
    InstallMail(&mail);
    const int result = RunProgram(app, std::move(setup), std::move(windows));
    InstallMail(nullptr);
    InstallAudioCapture(nullptr);
    InstallSound(nullptr);
    return result;
}
