#include "frontpanel/FrontPanel.h"

#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
// LEDs, LED bar and luminous bar
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
// Pointer instrument
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/elements/displays/FP_7Segment.h"
#include "frontpanel/elements/displays/FP_ASCII.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/displays/FP_HexDisplay.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
// Clocks
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/clocks/FP_StopUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
// Knobs and sliders
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
// Switches and push buttons, the plastic lamp
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
// Hex selector, numeric and text inputs, keyboard field
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_HexInput.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"
// Selection list and set list, joystick, thumbwheel
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/lists/FP_Setliste.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"
#include "frontpanel/elements/adjustors/FP_Raendel.h"
// Slide projector and media player
#include "frontpanel/elements/media/FP_MediPlayer.h"
#include "frontpanel/elements/media/FP_Projektor.h"

#include <QApplication>

const QStringList& PanelElementClassNames()
{
    static const QStringList names = {
        "T7Segment",   "TASCII_Display", "TAuswahlliste",    "TBeschriftung", "TCounter",      "TDPoti",
        "TDSlider",    "TDesign",        "TDuoLED",          "TFPGraf",       "TFPJoystick",   "TFPRaendel",
        "TFPXY",       "TFP_Analyser",   "TFP_Scope",        "TFP_Str_Edit",  "TFlaeche",      "THexDisplay",
        "THexInput",   "TLEDBAR",        "TLEDDisplay",      "TLeuchtbalken", "TLogo",         "TMediPlayer",
        "TMeter",      "TNumDisplay",    "TNumEingabe",      "TPLED",         "TPLampe",       "TPoti",
        "TProjektor",  "TRGBLED",        "TRahmen",          "TSchaltUhr",    "TSchalter",     "TSetliste",
        "TSkale",      "TSlider",        "TStiftplotter",    "TStopUhr",      "TTDisplay",     "TTabelle",
        "TTagesSchaltuhr", "TTastatur",  "TWochenSchaltuhr",
    };
    return names;
}

void registerFrontPanel(TClassRegistry<TFP_Element>& registry)
{
    for (const QString& name : PanelElementClassNames())
        registry.Declare(name);
    registry.Register<TPanelDesign>();
    // Every design is a TPanelDesign. It is a widget: a headless tool gets
    // the circuit core's stand-in.
    SetDesignFactory([]() -> std::unique_ptr<TDesign> {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return std::make_unique<TPanelDesign>();
    });
    // New elements are placed in a cascade; elements made for a board shown
    // nowhere leave its next place where it was.
    SetPanelStateKeeper([] {
        return [left = CascadeLeft, top = CascadeTop] {
            CascadeLeft = left;
            CascadeTop = top;
        };
    });
    // LEDs, LED bar and luminous bar
    registry.Register<TPLED>();
    registry.Register<TDuoLED>();
    registry.Register<TRGBLED>();
    registry.Register<TLEDBAR>();
    registry.Register<TLeuchtbalken>();
    // Pointer instrument
    registry.Register<TMeter>();
    // Displays: numeric, LED, text, seven-segment, hex, counter, ASCII
    registry.Register<TNumDisplay>();
    registry.Register<TLEDDisplay>();
    registry.Register<TTDisplay>();
    registry.Register<T7Segment>();
    registry.Register<THexDisplay>();
    registry.Register<TCounter>();
    registry.Register<TASCII_Display>();
    // Clocks: stopwatch, alarm clock, week and day timers.
    registry.Register<TStopUhr>();
    registry.Register<TSchaltUhr>();
    registry.Register<TWochenSchaltuhr>();
    registry.Register<TTagesSchaltuhr>();
    // The decorations the design creates from its own menu.
    registry.Register<TSkale>();
    registry.Register<TBeschriftung>();
    registry.Register<TRahmen>();
    registry.Register<TLogo>();
    registry.Register<TFlaeche>();
    // Knobs and sliders
    registry.Register<TPoti>();
    registry.Register<TDPoti>();
    registry.Register<TSlider>();
    registry.Register<TDSlider>();
    // Switches and push buttons, the plastic lamp
    registry.Register<TSchalter>();
    registry.Register<TPLampe>();
    // Hex selector, numeric and text inputs, keyboard field
    registry.Register<THexInput>();
    registry.Register<TNumEingabe>();
    registry.Register<TFP_Str_Edit>();
    registry.Register<TTastatur>();
    // Selection list and set list, joystick, thumbwheel
    registry.Register<TAuswahlliste>();
    registry.Register<TSetliste>();
    registry.Register<TFPJoystick>();
    registry.Register<TFPRaendel>();
    // Slide projector and media player
    registry.Register<TProjektor>();
    registry.Register<TMediPlayer>();
}
