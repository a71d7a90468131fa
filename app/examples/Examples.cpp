#include "app/examples/Examples.h"

const std::vector<ExampleProject>& ExampleProjects()
{
    static const std::vector<ExampleProject> examples{
        {{"JK flip-flop.prj", "JK flip-flop.prj", "JK flip-flop.prj"}, BuildFlipFlopExample},
        {{"Stoppuhr und Schaltuhren.prj", "Stopwatch and timers.prj", "Chronomètre et horloges.prj"},
         BuildStopwatchExample},
        {{"Makro mit Frontplatte.prj", "Macro with a panel.prj", "Macro avec panneau.prj"}, BuildMacroPanelExample},
    };
    return examples;
}
