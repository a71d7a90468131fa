#include "components/digital/DigitalComponents.h"
#include "core/ClassRegistry.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/MessageBoxService.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrix"));
    ExeFolder = programFolder();
    MessageBoxService messages;
    MessageService::install(&messages);
    registerDigitalComponents(BoardObjectClasses());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quendrix 4.0"));
    window.resize(1024, 700);

    // The one property dialog every component fills (owned by the main window).
    auto* propertyDialog = new TDefault_DlgForm(&window);
    TDefault_Dlg::SetPresenter(propertyDialog);

    window.show();
    const int rc = app.exec();
    TDefault_Dlg::SetPresenter(nullptr);
    MessageService::install(nullptr);
    return rc;
}
