#include "app/Families.h"

#include "components/analog/AnalogComponents.h"
#include "components/digital/DigitalComponents.h"
#include "components/misc/MiscComponents.h"
#include "core/CoreClasses.h"
#include "frontpanel/components/PanelComponents.h"
#include "recorders/components/RecorderComponents.h"

const std::vector<const TComponentFamily*>& AllFamilies()
{
    static const std::vector<const TComponentFamily*> families = {
        &CoreFamily,
        &DigitalFamily,
        &AnalogFamily,
        &MiscFamily,
        &PanelFamily,
        &RecorderFamily,
    };
    return families;
}

void RegisterFamilies(TBauteilRegistry& registry, const std::vector<const TComponentFamily*>& families)
{
    for (const TComponentFamily* family : families)
        family->Register(registry);
}
