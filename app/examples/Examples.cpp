/*
 * Pairs the three file names of each example with the function that builds it, in one table shared
 * by all callers.
 */
#include "app/examples/Examples.h"

const std::vector<ExampleProject>& ExampleProjects()
{
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. Names follow the order of ExampleLanguage; one that is the same everywhere is still
    // given three times, as a shorter list would leave null pointers.
    static const std::vector<ExampleProject> examples{
        {{"JK flip-flop.prj", "JK flip-flop.prj", "JK flip-flop.prj"}, BuildFlipFlopExample},
        // Logic analyser and formula calculator.
        {{"Logikanalyser.prj", "Logic analyser.prj", "Analyseur logique.prj"}, BuildLogicAnalyserExample},
        {{"Formelrechner.prj", "Formula calculator.prj", "Calculateur de formule.prj"}, BuildFormulaCalculatorExample},
        {{"Stoppuhr und Schaltuhren.prj", "Stopwatch and timers.prj", "Chronomètre et horloges.prj"},
         BuildStopwatchExample},
        {{"Makro mit Frontplatte.prj", "Macro with a panel.prj", "Macro avec panneau.prj"}, BuildMacroPanelExample},
        // Traffic light and temperature loop.
        {{"Ampel.prj", "Traffic light.prj", "Feu tricolore.prj"}, BuildTrafficLightExample},
        {{"Temperaturregelung.prj", "Temperature loop.prj", "Régulation de température.prj"}, BuildTemperatureLoopExample},
    };
    return examples;
}
