#pragma once
// Watching another process of the program (tests and benchmarks that start
// the real program).

#include <QtGlobal>

// Whether the process has its own handler for the signal (the program
// installs one for SIGTERM once its windows exist).
bool handlesSignal(qint64 pid, int signal);
