#include "frontpanel/components/PanelComponents.h"

// Knobs and sliders
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Slider.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Knobs and sliders
    registry.Register<TBTPoti>();
    registry.Register<TBTDPoti>();
    registry.Register<TBTSlider>();
    registry.Register<TBTDSlider>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // Knobs and sliders: digital ones with the digital controls, analog
    // ones with the analogue controls.
    t.push_back(LibrarySample(LibraryCategory::DigitalControls, "TBTDPoti"));
    t.push_back(LibrarySample(LibraryCategory::DigitalControls, "TBTDSlider"));
    t.push_back(LibrarySample(LibraryCategory::AnalogueControls, "TBTPoti"));
    t.push_back(LibrarySample(LibraryCategory::AnalogueControls, "TBTSlider"));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
