/*
 * Lists the available component families and runs each one's own registration against a registry,
 * in list order, so a family missing from the list registers nothing.
 */
#include "components/Families.h"

#include "components/digital/DigitalComponents.h"
#include "core/CoreClasses.h"

const std::vector<const TComponentFamily*>& AllFamilies()
{
    static const std::vector<const TComponentFamily*> families = {
        &CoreFamily,
        &DigitalFamily,
    };
    return families;
}

void RegisterFamilies(TBauteilRegistry& registry, const std::vector<const TComponentFamily*>& families)
{
    for (const TComponentFamily* family : families)
        family->Register(registry);
}
