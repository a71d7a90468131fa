// How long the program takes to end once its window is asked to close: the
// workbench with an empty board, and a compiled program running a clock and
// a counter. Each program is started in a fresh folder, left to stand, then
// sent SIGTERM (which closes the main window like its close button); the
// time from the signal to the process's end is printed, and the processor
// time the process spent in it (which a loaded machine stretches less).
//
// Run it where the program would run, e.g.
//   xvfb-run -a -s "-screen 0 1400x900x24" build/bench/bench_close 5
// (QT_QPA_PLATFORM=offscreen works too). Not a test: the figures depend on
// the machine and its load.

#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/DigitalComponents.h"
#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/FrontPanelSeam.h"
#include "core/PanelRecord.h"
#include "core/Schaltung.h"
#include "tests/support/ProcessSupport.h"
#include "core/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// A compiled program in `folder`: the program under another name, comp.mod
// with a fast clock driving a 4-bit counter, and the language file.
bool makeCompiledProgram(const QString& program, const QString& folder)
{
    registerCoreClasses(BoardObjectClasses());
    registerDigitalComponents(BoardObjectClasses());
    TPlatine board;
    auto clock = std::make_unique<TBTHiTakt>();
    clock->X = 100;
    clock->Y = 100;
    board.Insert(std::move(clock));
    auto counter = std::make_unique<TBTCNT4>();
    counter->X = 400;
    counter->Y = 100;
    board.Insert(std::move(counter));
    std::unique_ptr<TDesign> design = CreateDesign();
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    QString error;
    if (!SaveProjectFile(folder + QStringLiteral("/comp.mod"), {board, *design, record}, TProjectFormat{.Compiled = true},
                         &error)) {
        std::fprintf(stderr, "comp.mod: %s\n", qPrintable(error));
        return false;
    }
    QFile language(folder + QStringLiteral("/SPRACHE.INI"));
    return QFile::copy(program, folder + QStringLiteral("/compilation")) && language.open(QIODevice::WriteOnly) &&
           language.write("[Sprache]\r\nSprache=0\r\n") > 0;
}

struct CloseTime {
    double wall = -1;  // seconds from SIGTERM to the process's end
    double cpu = -1;   // processor seconds the process spent in that time
};

// Processor seconds a running process has used so far (all its threads).
double cpuSoFar(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which ends with the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// One run of `program` in its folder: started, left to stand `standMs`
// after its message loop is up, then closed by SIGTERM.
CloseTime closeTime(const QString& program, int standMs)
{
    const QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(QFileInfo(program).absolutePath());
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.constData()) == 0)
            execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return {};
    int status = 0;
    for (int i = 0; i < 3000 && !handlesSignal(pid, SIGTERM); ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {};  // it ended by itself
        QThread::msleep(10);
    }
    QThread::msleep(standMs);
    const double cpuBefore = cpuSoFar(pid);
    QElapsedTimer timer;
    timer.start();
    ::kill(pid, SIGTERM);
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    CloseTime t;
    t.wall = double(timer.nsecsElapsed()) / 1e9;
    const double cpuTotal = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    t.cpu = cpuBefore < 0 ? -1 : cpuTotal - cpuBefore;
    return t;
}

void report(const char* name, const std::vector<CloseTime>& times)
{
    std::vector<double> wall, cpu;
    for (const CloseTime& t : times) {
        if (t.wall < 0) {
            std::printf("%-24s failed\n", name);
            return;
        }
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-24s wall min %.3f median %.3f max %.3f s; processor median %.3f s (%zu runs)\n", name,
                wall.front(), wall[wall.size() / 2], wall.back(), cpu[cpu.size() / 2], wall.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString program = QStringLiteral(QX_PROGRAM_FILE);
    QTemporaryDir dir;
    const QString workbench = dir.filePath(QStringLiteral("workbench"));
    const QString compiled = dir.filePath(QStringLiteral("compiled"));
    if (!copyFolder(QFileInfo(program).absolutePath(), workbench) || !QDir().mkpath(compiled) ||
        !makeCompiledProgram(program, compiled)) {
        std::fprintf(stderr, "cannot lay out the programs in %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::vector<CloseTime> bench, run;
    for (int i = 0; i < runs; ++i) {
        bench.push_back(closeTime(workbench + QStringLiteral("/quendrix40"), 1500));
        run.push_back(closeTime(compiled + QStringLiteral("/compilation"), 1500));
    }
    report("workbench, empty board", bench);
    report("compiled program", run);
    return 0;
}
