/*
 * Gives the process-wide variables the values they hold until start-up or a run stores others, and
 * picks texts by the current language.
 */
#include "core/Globals.h"

std::uint8_t Language = 0;
bool RunTimeMode = false;
bool SimulationRunning = false;
int RefusedStarts = 0;
bool ComponentHintsOn = true;
// One tick per nanosecond until another rate is stored.
std::int64_t PerformanceFrequency = 1'000'000'000;
double MeasuredStepRate = 0.0;
QString ExeFolder;
QString ProjectFolder;
QString ProjectFileName;

QString Lang3(const char* german, const char* english, const char* french)
{
    switch (Language) {
    case 1: return QString::fromUtf8(english);
    case 2: return QString::fromUtf8(french);
    default: return QString::fromUtf8(german);
    }
}
