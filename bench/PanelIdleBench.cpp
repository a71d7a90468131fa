// An example project with its front panel shown, as the program shows it:
//  - idle: the processor time the program takes while nothing runs and
//    nothing changes (share of one core), with the panel shown;
//  - run: the step rate of a run in fast mode with the panel shown, then
//    with the panel minimised, and the ratio of the two.
// The project is "Temperature loop.prj" of the examples beside the built
// program unless another file is given:
//   build/bench/bench_panel_idle [project] [seconds per phase]
// Run it where the program would run, under a window manager:
//   Xvfb :54 & DISPLAY=:54 openbox & DISPLAY=:54 QT_QPA_PLATFORM=xcb build/bench/bench_panel_idle
// Not a test: the figures depend on the machine and its load.

#include "app/Families.h"
#include "core/Globals.h"
#include "core/PanelWindow.h"
#include "frontpanel/window/Frontplatte.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/Main.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Lets the event loop run for `ms` milliseconds of real time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Phase {
    double cpuShare;
    double stepRate;
};

// The processor share over `ms` milliseconds, and the mean of the step
// rates the run loop measured in each second of them (0 without a run).
Phase measure(int ms)
{
    const double cpu0 = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    double rates = 0;
    const int seconds = std::max(1, ms / 1000);
    for (int i = 0; i < seconds; ++i) {
        runFor(1000);
        rates += MeasuredStepRate;
    }
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    return {(processorSeconds() - cpu0) / wall, rates / seconds};
}

} // namespace

int main(int argc, char** argv)
{
    ChooseFastEventDispatcher();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    TWorkbenchSetup setup;
    // Beside the built program: its settings, library and examples.
    setup.ProgramFile = QStringLiteral(QX_PROGRAM_FILE);
    setup.RegisterClasses = [] { RegisterProgramClasses(InstallFamilies); };
    AddWorkbenchServices(setup.Services);
    TForm1 form(std::move(setup));
    TFrontplatte panel;
    form.SetFrontPanel(&panel);
    SetFrontPanelWindow(&panel);
    form.FormShow();

    const QStringList args = app.arguments();
    const QString project = args.size() > 1 ? args[1] : ExeFolder + QStringLiteral("Examples/Temperature loop.prj");
    const int ms = args.size() > 2 ? int(args[2].toDouble() * 1000) : 5000;
    if (!QFileInfo(project).isFile() || !form.LoadProject(project)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(project));
        return 1;
    }
    panel.show();
    panel.raise();
    runFor(1000);  // the first paints

    const Phase idle = measure(ms);
    form.StartByKey();
    runFor(1500);
    const Phase shown = measure(ms);
    panel.showMinimized();
    runFor(1500);
    const Phase minimised = measure(ms);
    form.StopByKey();
    panel.showNormal();
    runFor(500);
    const Phase idleAfter = measure(ms);

    std::printf("project: %s\n", qPrintable(QFileInfo(project).fileName()));
    std::printf("idle, panel shown:          %6.2f %% of a core\n", 100 * idle.cpuShare);
    std::printf("idle after the run:         %6.2f %% of a core\n", 100 * idleAfter.cpuShare);
    std::printf("run, panel shown:           %12.0f steps/s\n", shown.stepRate);
    std::printf("run, panel minimised:       %12.0f steps/s\n", minimised.stepRate);
    std::printf("minimised / shown:          %6.2f\n", shown.stepRate > 0 ? minimised.stepRate / shown.stepRate : 0.0);

    SetFrontPanelWindow(nullptr);
    form.SetFrontPanel(nullptr);
    return 0;
}
