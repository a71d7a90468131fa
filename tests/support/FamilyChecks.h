#pragma once
// Checks every family of bound components passes: each component names an
// element class this build can create, is registered and has a type prefix;
// each library sample names a registered class.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"
#include "core/FrontPanelSeam.h"
#include "core/Iobt.h"

#include <gtest/gtest.h>

inline void ExpectBoundFamilyComplete(const TComponentFamily& family)
{
    TBauteilRegistry registry;
    family.Register(registry);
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
    for (const TLibrarySample& sample : family.Samples())
        EXPECT_TRUE(registry.Contains(sample.ClassName)) << sample.ClassName.toStdString();
}
