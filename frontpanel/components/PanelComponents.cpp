#include "frontpanel/components/PanelComponents.h"

#include "core/LibraryCategory.h"
#include "frontpanel/components/BT_Displays.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Displays
    registry.Register<TBTNumDisplay>();
    registry.Register<TBTLEDDisplay>();
    registry.Register<TBTStrDisplay>();
    registry.Register<TBTTextDisplay>();
    registry.Register<TBT7Segment>();
    registry.Register<TBTHexDisplay>();
    registry.Register<TBTCounter>();
    registry.Register<TBTASCII_Display>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // Displays
    for (const char* name : {"TBTNumDisplay", "TBTLEDDisplay", "TBTStrDisplay", "TBT7Segment", "TBTHexDisplay",
                             "TBTCounter", "TBTASCII_Display"})
        t.push_back(LibrarySample(LibraryCategory::Displays, name));
    t.push_back(LibrarySample<TBTTextDisplay>(LibraryCategory::Displays, [](TBTTextDisplay& d) {
        for (int i = 0; i < TBTTextDisplay::kTexts; ++i)
            d.Texts[std::size_t(i)] = QStringLiteral("Text %1").arg(i);
    }));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
