#include "frontpanel/components/PanelComponents.h"

// Switches and push buttons, the plastic lamp
#include "frontpanel/components/BT_Lampe.h"
#include "frontpanel/components/BT_Schalter.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Switches and push buttons, the plastic lamp
    registry.Register<TBTSchalter>();
    registry.Register<TBTTaster>();
    registry.Register<TBTAnalogSchalter>();
    registry.Register<TBTAnalogTaster>();
    registry.Register<TBTAnalogSchalter2>();
    registry.Register<TBTAnalogTaster2>();
    registry.Register<TBTLampe>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    using C = LibraryCategory;
    // Switches and push buttons, the plastic lamp
    for (const char* name : {"TBTSchalter", "TBTTaster"})
        t.push_back(LibrarySample(C::DigitalControls, name));
    for (const char* name : {"TBTAnalogSchalter", "TBTAnalogTaster", "TBTAnalogSchalter2", "TBTAnalogTaster2"})
        t.push_back(LibrarySample(C::AnalogueControls, name));
    t.push_back(LibrarySample(C::Displays, "TBTLampe"));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
