/*
 * Runs the workbench from its setup to its exit code. RunProgram builds the main window, then the
 * window set, then the signal hook, and enters the message loop; leaving the inner block undoes
 * these in reverse. The window set passes the front panel to the main window and to a global
 * setter, and withdraws both before freeing it. Signals reach the loop through a socket pair held
 * in a file-level array, because a handler may do very little itself. ConnectManufacturerInfo is
 * separate wiring that routes two user actions to one callback.
 */
#include "workbench/Program.h"

#include "workbench/Main.h"
#include "workbench/Bibo.h"
#include "workbench/Commands.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"

#include "core/Messages.h"
#include "core/ui/FileDialogSizing.h"
#include "core/ui/PasteGuard.h"
#include "core/ui/MessageBoxService.h"
#include "core/PanelWindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM, SIGINT and SIGHUP (the terminal the program was started from
// closes) close the main window like its close button, so a program ended
// by the session or a terminal keeps its settings. The
// handler only writes a byte; the window closes in the message loop.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed; closing
// a window here could deadlock or corrupt state.
void onSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &b, 1);
}

class CloseOnSignal {
public:
    explicit CloseOnSignal(TForm1& form)
    {
        // Without a socket pair no handler is installed, so the signals keep their previous action
        // and the destructor finds nothing to restore.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &form, [&form] {
            char b;
            // The byte must be consumed, or the socket stays readable and the notifier keeps
            // firing.
            [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &b, 1);
            form.close();
        });
        struct sigaction sa = {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, &m_oldTerm);
        sigaction(SIGINT, &sa, &m_oldInt);
        sigaction(SIGHUP, &sa, &m_oldHup);
        m_installed = true;
    }
    ~CloseOnSignal()
    {
        // The old handlers return first, so that no signal writes to a descriptor closed below.
        if (m_installed) {
            sigaction(SIGTERM, &m_oldTerm, nullptr);
            sigaction(SIGINT, &m_oldInt, nullptr);
            sigaction(SIGHUP, &m_oldHup, nullptr);
        }
        // The notifier must go before its descriptor is closed.
        m_notifier.reset();
        for (int& fd : g_signalPipe)
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldInt = {};
    struct sigaction m_oldHup = {};
    bool m_installed = false;
};

} // namespace

void ConnectManufacturerInfo(TMainWindowHost& host, std::function<void(TIOBauteil&)> show)
{
    if (TBibo* bibo = host.LibraryStrip())
        bibo->OnManufacturerInfo = [show](TBibo&, TIOBauteil& sample) { show(sample); };
    // Yields null both for no selection and for a component that is not a THardwareHost, which
    // disables the command.
    const auto selectedHardware = [&host] {
        TIOBauteil* c = host.SelectedComponent();
        return dynamic_cast<THardwareHost*>(c) ? c : nullptr;
    };
    host.Commands().Add({.Id = kComponentInfoCommand,
                         .Handler =
                             [selectedHardware, show] {
                                 if (TIOBauteil* c = selectedHardware())
                                     show(*c);
                             },
                         .Widgets = host.Controls(kComponentInfoCommand),
                         .Enabled = [selectedHardware] { return selectedHardware() != nullptr; }});
}

TProgramWindowSet::TProgramWindowSet(TForm1& mainWindow, const TProgramWindows& windows)
    : m_mainWindow(mainWindow)
{
    if (windows.CreateFrontPanel) {
        m_panel = windows.CreateFrontPanel(mainWindow);
        mainWindow.SetFrontPanel(m_panel.get());
        SetFrontPanelWindow(m_panel.get());
    }
    for (const auto& create : windows.CreateWindows)
        if (create)
            m_others.push_back(create(mainWindow));
}

TProgramWindowSet::~TProgramWindowSet()
{
    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements.
    while (!m_others.empty())
        m_others.pop_back();
    if (m_panel) {
        SetFrontPanelWindow(nullptr);
        m_mainWindow.SetFrontPanel(nullptr);
        m_panel.reset();
    }
}

int RunProgram(QApplication& app, TWorkbenchSetup setup, TProgramWindows windows)
{
    QApplication::setApplicationName(QStringLiteral("Quendrix 4.0"));
    // The program ends when the main window closes, not when the last
    // window goes (a compiled program never shows its main window).
    QApplication::setQuitOnLastWindowClosed(false);
    MessageBoxService boxes;
    if (InteractiveDisplay())
        MessageService::install(&boxes);
    FileDialogSizing fileDialogs;
    PasteGuard pasteGuard;

    int rc = 0;
    {
        // Declared in this order so that the signal hook goes first, then the windows, then the
        // form they refer to.
        TForm1 form(std::move(setup));
        TProgramWindowSet shown(form, windows);

        CloseOnSignal closeOnSignal(form);
        // A zero timer fires once exec() is running, so FormShow works inside the message loop.
        QTimer::singleShot(0, &form, &TForm1::FormShow);
        rc = app.exec();
    }
    // Comes after the block, so messages raised while the windows are destroyed still find the
    // service, and before `boxes` itself goes.
    MessageService::install(nullptr);
    return rc;
}
