#pragma once
// TWorkbenchSetup: what the program block hands the main window.

#include "workbench/Services.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// What the program block hands the main window: the program's identity,
// the subsystems' class registration and services. Every function may be
// empty; an empty one is skipped.
struct TWorkbenchSetup {
    // The running program's file: its name decides between the workbench and
    // a compiled program, its folder is ExeFolder.
    QString ProgramFile;
    // The command-line arguments after the program name.
    QStringList Arguments;

    // Registers every subsystem's classes, after the main window declared
    // every stored class name and before the root board exists.
    std::function<void()> RegisterClasses;

    // The subsystems' services, started and stopped with the main window
    // and told when a run starts and stops (workbench/Services.h).
    TServiceList Services;

    // The info box in its splash layout, shown while the editor starts and
    // freed when the main window shows; none: no splash.
    std::function<std::unique_ptr<QWidget>()> CreateSplash;
    // How long start-up pauses once the splash is shown.
    int SplashPauseMs = 800;
};
