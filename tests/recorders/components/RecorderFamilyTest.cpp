/*
 * Registers the front panel and the recorders, then checks that the recorder family is complete
 * and that its samples are filed under Plots.
 */
#include "frontpanel/FrontPanel.h"
#include "recorders/Recorders.h"
#include "recorders/components/RecorderComponents.h"
#include "tests/support/FamilyChecks.h"

TEST(RecorderFamily, EveryComponentHasACreatableElementAndEverySampleIsRegistered)
{
    registerFrontPanel();
    registerRecorders();
    ExpectBoundFamilyComplete(RecorderFamily);
    for (const TLibrarySample& sample : RecorderFamily.Samples())
        EXPECT_EQ(sample.Category, LibraryCategory::Plots) << sample.ClassName.toStdString();
}
