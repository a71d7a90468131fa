// Every bound component of the panel family names an element class that
// this build can create, is registered and has a type prefix; every library
// sample names a registered class.

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Iobt.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/PanelComponents.h"

#include <gtest/gtest.h>

TEST(PanelFamily, EveryComponentHasACreatableElementAndEverySampleIsRegistered)
{
    registerFrontPanel();
    TBauteilRegistry registry;
    PanelFamily.Register(registry);
    for (const QString& name : registry.Names()) {
        SCOPED_TRACE(name.toStdString());
        auto component = registry.Create(name);
        auto* io = dynamic_cast<TIOBauteil*>(component.get());
        ASSERT_NE(io, nullptr);
        if (io->FPElementClass().isEmpty())
            continue;
        EXPECT_FALSE(io->TypePrefix().isEmpty());
        EXPECT_NE(PanelElementClasses().Create(io->FPElementClass()), nullptr);
    }
    for (const TLibrarySample& sample : PanelFamily.Samples())
        EXPECT_TRUE(registry.Contains(sample.ClassName)) << sample.ClassName.toStdString();
}
