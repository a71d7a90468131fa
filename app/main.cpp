// The program quendrix40: the workbench, or, under any other file name, a
// compiled project. This is the one place that knows every subsystem: it
// hands each one's registration and start-up calls to the program block.

#include "components/digital/DigitalComponents.h"
#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/ui/DefaultDlg.h"
#include "workbench/Program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    TWorkbenchSetup setup;
    setup.ProgramFile = QCoreApplication::applicationFilePath();
    setup.Arguments = app.arguments().mid(1);
    setup.RegisterClasses = [] {
        registerCoreClasses(BoardObjectClasses());
        registerDigitalComponents(BoardObjectClasses());
    };

    TProgramWindows windows;
    // TFrontplatte comes with the front panel (windows.CreateFrontPanel).
    // TSList is made by the main window with its library panel.
    // TWochenUhr_Dlg, THardware_Dlg, TCompiler, TProgressWindow and
    // TPanelDlg come with their subsystems.
    windows.CreateWindows.push_back([](TForm1& mainWindow) -> std::unique_ptr<QObject> {
        // TDefault_Dlg: the one property dialog every component fills.
        auto dialog = std::make_unique<TDefault_DlgForm>(&mainWindow);
        TDefault_Dlg::SetPresenter(dialog.get());
        return dialog;
    });
    // TPinPortDlg, TOPCclientDlg, TObjektliste, TPreviewDlg and TI2C_Dlg come
    // with their subsystems; TFormatDlg is made where a format is edited.

    return RunProgram(app, std::move(setup), std::move(windows));
}
