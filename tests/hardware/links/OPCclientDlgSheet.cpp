// Pictures of the OPC client dialog, for looking at (not a test):
// opc_client_sheet <folder> <language 0..2>. Run under a window manager: the
// dialog over an in-process server with items chosen, and the dialog as
// this system shows it, without any OPC server.

#include "tests/hardware/links/OPCFakeServer.h"

#include "core/Globals.h"
#include "hardware/framework/forms/OPCclientDlg.h"
#include "hardware/framework/links/OPCclientEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Shows the window over the edit, grabs the screen into folder/name.png
// once the window manager has placed it, and closes it again.
void picture(TOPCclientEdit& edit, const std::function<void(TOPCclientDlg&)>& act, const QString& file)
{
    TOPCclientDlg dlg;
    dlg.Load(edit);
    dlg.show();
    act(dlg);
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    Language = std::uint8_t(QString::fromLocal8Bit(argv[2]).toInt());
    const QString suffix = QStringList{"_de", "_en", "_fr"}.value(Language) + QStringLiteral(".png");

    std::optional<TFakeOpcServer> server(std::in_place);
    server->AddServer(QString(), QStringLiteral("Quendrix.Demo.1"),
                      {"Plant.Tank1.Level", "Plant.Tank1.Temperature", "Plant.Pump1.State", "Plant.Pump1.Speed",
                       "Plant.Valve3.Open"});
    server->AddServer(QString(), QStringLiteral("Matrikon.OPC.Simulation.1"), {"Random.Int4"});
    TOPCclientEdit edit;
    edit.HelpContext = 36006;
    edit.Server = QStringLiteral("Quendrix.Demo.1");
    picture(edit, [](TOPCclientDlg& dlg) {
        dlg.lbItems->setCurrentRow(0);
        dlg.AddBtn->click();
        dlg.lbItems->setCurrentRow(3);
        dlg.AddBtn->click();
        dlg.lbUsedItems->setCurrentRow(1);
    }, folder + QStringLiteral("opc_client") + suffix);

    // This system: no OPC server anywhere.
    server.reset();
    TOPCclientEdit none;
    picture(none, [](TOPCclientDlg&) {}, folder + QStringLiteral("opc_client_no_servers") + suffix);
    return 0;
}
