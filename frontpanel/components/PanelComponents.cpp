#include "frontpanel/components/PanelComponents.h"

#include "frontpanel/components/BT_FPActivate.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Panel activation
    registry.Register<TBTFPActivate>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // Panel activation
    t.push_back(LibrarySample(LibraryCategory::Miscellaneous, "TBTFPActivate"));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
