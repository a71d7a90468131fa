#include "frontpanel/components/PanelComponents.h"

#include "frontpanel/components/BT_Uhren.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Clocks: stopwatch, alarm clock, week and day timers.
    registry.Register<TBTStopUhr>();
    registry.Register<TBTSchaltUhr>();
    registry.Register<TBTWochenSchaltuhr>();
    registry.Register<TBTTagesSchaltuhr>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // Clocks.
    for (const char* name : {"TBTStopUhr", "TBTSchaltUhr", "TBTWochenSchaltuhr", "TBTTagesSchaltuhr"})
        t.push_back(LibrarySample(LibraryCategory::Clocks, name));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
