#pragma once
// Process-wide state that every subsystem reads. Each is set in one place
// (start-up, the run control or the project commands) and only read elsewhere.

#include <QString>
#include <cstdint>

// 0 German, 1 English, 2 French. Any other stored value is treated as 0.
extern std::uint8_t Language;

extern bool RunTimeMode;        // the program is a compiled project
extern bool SimulationRunning;  // a run is in progress
extern int RefusedStarts;       // starts refused so far (the run control counts them)
extern bool ComponentHintsOn;   // hover hints of board objects

extern std::int64_t PerformanceFrequency;  // ticks per second of the performance counter
extern double MeasuredStepRate;            // root-board steps per second, measured each second of a run

// Folders end with '/'. ExeFolder is the running program's folder; it holds
// Settings/, Data/, QXE_BIBO/ and SPRACHE.INI.
extern QString ExeFolder;
extern QString ProjectFolder;
extern QString ProjectFileName;  // path of the current project, empty when unnamed

// Picks one of three literal texts by the current language.
QString Lang3(const char* german, const char* english, const char* french);
