#include "frontpanel/FrontPanel.h"

#include "frontpanel/Design.h"
// Switches and push buttons, the plastic lamp
#include "frontpanel/FP_Lampe.h"
#include "frontpanel/FP_Schalter.h"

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
    // Switches and push buttons, the plastic lamp
    registry.Register<TSchalter>();
    registry.Register<TPLampe>();
}
