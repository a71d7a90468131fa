#pragma once
// The example projects the Examples command offers: each one builds its
// circuit and front panel with an ExampleBuilder and is written into the
// folder of every language under its name in that language.

#include "app/examples/ExampleKit.h"

#include <vector>

struct ExampleProject {
    // The file name in German, English and French (with ".prj").
    const char* FileName[3];
    void (*Build)(ExampleBuilder& builder);
};

// Every example, in the order they are written.
const std::vector<ExampleProject>& ExampleProjects();

// The folders of the three languages, as the Examples command names them.
inline constexpr const char* kExampleFolders[3] = {"Beispiele", "Examples", "Exemples"};

// One build function per example (app/examples/<Example>.cpp).
void BuildFlipFlopExample(ExampleBuilder& b);

// Logic analyser and formula calculator.
void BuildLogicAnalyserExample(ExampleBuilder& b);
void BuildFormulaCalculatorExample(ExampleBuilder& b);
// Stopwatch and timers; a macro with a panel of its own.
void BuildStopwatchExample(ExampleBuilder& b);
void BuildMacroPanelExample(ExampleBuilder& b);
// Traffic light and temperature loop.
void BuildTrafficLightExample(ExampleBuilder& b);
void BuildTemperatureLoopExample(ExampleBuilder& b);
