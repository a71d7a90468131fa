#include "app/examples/Examples.h"

const std::vector<ExampleProject>& ExampleProjects()
{
    static const std::vector<ExampleProject> examples{
        {{"JK flip-flop.prj", "JK flip-flop.prj", "JK flip-flop.prj"}, BuildFlipFlopExample},
        // Traffic light and temperature loop.
        {{"Ampel.prj", "Traffic light.prj", "Feu tricolore.prj"}, BuildTrafficLightExample},
        {{"Temperaturregelung.prj", "Temperature loop.prj", "Régulation de température.prj"}, BuildTemperatureLoopExample},
    };
    return examples;
}
