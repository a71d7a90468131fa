#include "frontpanel/components/PanelComponents.h"

// Pointer instrument
#include "frontpanel/components/BT_Zeiger.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Pointer instrument
    registry.Register<TBTZeiger>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // Pointer instrument
    t.push_back(LibrarySample(LibraryCategory::Displays, "TBTZeiger"));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
