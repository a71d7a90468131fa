// A second workbench process for the DDE tests: it serves, under the
// service name given as its argument, a main board with server 1 (4 inputs)
// and a macro 1 holding servers 1 and 2. It prints "ready" once it serves;
// each line "set V" on its input gives server 1's input S2 the value V,
// steps the servers and prints "ok"; "quit" or the end of its input ends it.
// With a second argument it serves in that folder instead of the user's
// runtime folder, its socket open to every user (a place other users can
// reach). When the name is taken it says so, prints "not serving" and ends
// with 3. QX_DDE_PEER_LANGUAGE in its environment (0, 1, 2) sets the
// language it speaks.

#include "components/misc/DdeComponents.h"
#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "tests/core/EngineTestSupport.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/stat.h>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    misc::dde::SetServiceName(QString::fromLocal8Bit(argv[1]));
    if (const QByteArray language = qgetenv("QX_DDE_PEER_LANGUAGE"); !language.isEmpty())
        Language = std::uint8_t(language.toInt());
    if (argc > 2) {
        misc::dde::SetSocketFolder(QString::fromLocal8Bit(argv[2]));
        ::umask(0);
    }
    registerEngineClasses();
    TPlatine board;
    auto& server = place<TBT_DDE_Server>(board, 100, 100);
    std::vector<TBT_DDE_Server*> servers{&server};
    AddMacro(board, 600, 100, [&](TPlatine& inner) {
        servers.push_back(&place<TBT_DDE_Server>(inner, 100, 100));
        servers.push_back(&place<TBT_DDE_Server>(inner, 100, 400));
    });
    TBauteilPin source;
    server.Input(2).Source = &source;
    if (!misc::dde::Server::Instance().Serving()) {
        // What the server says comes through the event loop.
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
        app.exec();
        std::cout << "not serving" << std::endl;
        return 3;
    }
    std::cout << "ready" << std::endl;

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            input.setEnabled(false);
            app.quit();
            return;
        }
        if (line.rfind("set ", 0) == 0) {
            source.Value = ParseFileNumber(std::string_view(line).substr(4)).value_or(0);  // any desktop
            for (TBT_DDE_Server* s : servers)
                s->Calculate();
        }
        std::cout << "ok" << std::endl;
    });
    return app.exec();
}
