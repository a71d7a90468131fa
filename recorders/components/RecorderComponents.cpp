#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"

// Oscilloscope
#include "recorders/components/BT_Scope.h"
// Logic analyser
#include "recorders/components/BT_Analyser.h"

// Each group of recorder components registers its classes and adds its
// library samples in a block of its own below.

void registerRecorderComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Oscilloscope
    registry.Register<TBT_Scope>();
    // Logic analyser
    registry.Register<TBT_Analyser>();
}

namespace {

std::vector<TLibrarySample> recorderSamples()
{
    std::vector<TLibrarySample> t;
    // Oscilloscope
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBT_Scope"));
    // Logic analyser
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBT_Analyser"));
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
