#include "frontpanel/components/PanelComponents.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
