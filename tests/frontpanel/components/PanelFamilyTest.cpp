/*
 * Registers the front panel's classes, then checks that the panel component family is complete.
 */
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/PanelComponents.h"
#include "tests/support/FamilyChecks.h"

TEST(PanelFamily, EveryComponentHasACreatableElementAndEverySampleIsRegistered)
{
    registerFrontPanel();
    ExpectBoundFamilyComplete(PanelFamily);
}
