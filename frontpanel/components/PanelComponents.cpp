#include "frontpanel/components/PanelComponents.h"

// LEDs, LED bar and luminous bar
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_LEDBar.h"
#include "frontpanel/components/BT_Leuchtbalken.h"
// Pointer instrument
#include "frontpanel/components/BT_Zeiger.h"
#include "core/LibraryCategory.h"
#include "frontpanel/components/BT_Displays.h"
#include "frontpanel/components/BT_Uhren.h"
// Knobs and sliders
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Slider.h"
// Switches and push buttons, the plastic lamp
#include "frontpanel/components/BT_Lampe.h"
#include "frontpanel/components/BT_Schalter.h"
#include "frontpanel/components/BT_FPActivate.h"
// Hex selector, numeric and text inputs, keyboard field
#include "frontpanel/components/BT_Eingabe.h"
#include "frontpanel/components/BT_HexInput.h"
#include "frontpanel/components/BT_Tastatur.h"
// Selection list and set list, joystick, thumbwheel
#include "frontpanel/components/BT_Listen.h"
#include "frontpanel/components/BT_Joystick.h"
#include "frontpanel/components/BT_Raendel.h"
// Slide projector and media player
#include "frontpanel/components/BT_MediaPlayer.h"
#include "frontpanel/components/BT_Projektor.h"

// Each group of bound components registers its classes and adds its
// library samples in a block of its own below.

void registerPanelComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // LEDs, LED bar and luminous bar
    registry.Register<TBTLed>();
    registry.Register<TBTDuoLED>();
    registry.Register<TBTRGB_LED>();
    registry.Register<TBTLedBar>();
    registry.Register<TBTLeuchtbalken>();
    // Pointer instrument
    registry.Register<TBTZeiger>();
    // Displays
    registry.Register<TBTNumDisplay>();
    registry.Register<TBTLEDDisplay>();
    registry.Register<TBTStrDisplay>();
    registry.Register<TBTTextDisplay>();
    registry.Register<TBT7Segment>();
    registry.Register<TBTHexDisplay>();
    registry.Register<TBTCounter>();
    registry.Register<TBTASCII_Display>();
    // Clocks: stopwatch, alarm clock, week and day timers.
    registry.Register<TBTStopUhr>();
    registry.Register<TBTSchaltUhr>();
    registry.Register<TBTWochenSchaltuhr>();
    registry.Register<TBTTagesSchaltuhr>();
    // Knobs and sliders
    registry.Register<TBTPoti>();
    registry.Register<TBTDPoti>();
    registry.Register<TBTSlider>();
    registry.Register<TBTDSlider>();
    // Switches and push buttons, the plastic lamp
    registry.Register<TBTSchalter>();
    registry.Register<TBTTaster>();
    registry.Register<TBTAnalogSchalter>();
    registry.Register<TBTAnalogTaster>();
    registry.Register<TBTAnalogSchalter2>();
    registry.Register<TBTAnalogTaster2>();
    registry.Register<TBTLampe>();
    // Panel activation
    registry.Register<TBTFPActivate>();
    // Hex selector, numeric and text inputs, keyboard field
    registry.Register<TBTHexInput>();
    registry.Register<TBTNumEingabe>();
    registry.Register<TBTStrEdit>();
    registry.Register<TBTTastatur>();
    // Selection list and set list, joystick, thumbwheel
    registry.Register<TBTAuswahlliste>();
    registry.Register<TBTSetliste>();
    registry.Register<TBTJoyst>();
    registry.Register<TBTRaendel>();
    // Slide projector and media player
    registry.Register<TBTProjektor>();
    registry.Register<TBTMediaPlayer>();
}

namespace {

std::vector<TLibrarySample> panelSamples()
{
    std::vector<TLibrarySample> t;
    // LEDs, LED bar and luminous bar
    for (const char* name : {"TBTLed", "TBTDuoLED", "TBTRGB_LED", "TBTLedBar", "TBTLeuchtbalken"})
        t.push_back(LibrarySample(LibraryCategory::Displays, name));
    // Pointer instrument
    t.push_back(LibrarySample(LibraryCategory::Displays, "TBTZeiger"));
    // Displays
    for (const char* name : {"TBTNumDisplay", "TBTLEDDisplay", "TBTStrDisplay", "TBT7Segment", "TBTHexDisplay",
                             "TBTCounter", "TBTASCII_Display"})
        t.push_back(LibrarySample(LibraryCategory::Displays, name));
    t.push_back(LibrarySample<TBTTextDisplay>(LibraryCategory::Displays, [](TBTTextDisplay& d) {
        for (int i = 0; i < TBTTextDisplay::kTexts; ++i)
            d.Texts[std::size_t(i)] = QStringLiteral("Text %1").arg(i);
    }));
    // Clocks.
    for (const char* name : {"TBTStopUhr", "TBTSchaltUhr", "TBTWochenSchaltuhr", "TBTTagesSchaltuhr"})
        t.push_back(LibrarySample(LibraryCategory::Clocks, name));
    // Knobs and sliders: digital ones with the digital controls, analog
    // ones with the analogue controls.
    t.push_back(LibrarySample(LibraryCategory::DigitalControls, "TBTDPoti"));
    t.push_back(LibrarySample(LibraryCategory::DigitalControls, "TBTDSlider"));
    t.push_back(LibrarySample(LibraryCategory::AnalogueControls, "TBTPoti"));
    t.push_back(LibrarySample(LibraryCategory::AnalogueControls, "TBTSlider"));
    using C = LibraryCategory;
    // Switches and push buttons, the plastic lamp
    for (const char* name : {"TBTSchalter", "TBTTaster"})
        t.push_back(LibrarySample(C::DigitalControls, name));
    for (const char* name : {"TBTAnalogSchalter", "TBTAnalogTaster", "TBTAnalogSchalter2", "TBTAnalogTaster2"})
        t.push_back(LibrarySample(C::AnalogueControls, name));
    t.push_back(LibrarySample(C::Displays, "TBTLampe"));
    // Panel activation
    t.push_back(LibrarySample(LibraryCategory::Miscellaneous, "TBTFPActivate"));
    // Hex selector, numeric and text inputs, keyboard field: bit outputs with
    // the digital controls, a number or a text with the analogue ones.
    for (const char* name : {"TBTHexInput", "TBTTastatur"})
        t.push_back(LibrarySample(C::DigitalControls, name));
    for (const char* name : {"TBTNumEingabe", "TBTStrEdit"})
        t.push_back(LibrarySample(C::AnalogueControls, name));
    // Selection list and set list, joystick, thumbwheel: with the digital or
    // the analogue controls by their outputs.
    t.push_back(LibrarySample(C::DigitalControls, "TBTAuswahlliste"));
    t.push_back(LibrarySample(C::AnalogueControls, "TBTSetliste"));
    t.push_back(LibrarySample(C::AnalogueControls, "TBTJoyst"));
    t.push_back(LibrarySample(C::DigitalControls, "TBTRaendel"));
    // Slide projector and media player
    for (const char* name : {"TBTProjektor", "TBTMediaPlayer"})
        t.push_back(LibrarySample(LibraryCategory::Displays, name));
    return t;
}

} // namespace

const TComponentFamily PanelFamily{"panel", registerPanelComponents, panelSamples};
