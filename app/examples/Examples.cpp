#include "app/examples/Examples.h"

const std::vector<ExampleProject>& ExampleProjects()
{
    static const std::vector<ExampleProject> examples{
        {{"JK flip-flop.prj", "JK flip-flop.prj", "JK flip-flop.prj"}, BuildFlipFlopExample},
        // Logic analyser.
        {{"Logikanalyser.prj", "Logic analyser.prj", "Analyseur logique.prj"}, BuildLogicAnalyserExample},
    };
    return examples;
}
