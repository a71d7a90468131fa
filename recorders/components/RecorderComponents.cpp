#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"
// Value table
#include "recorders/components/BT_Tabelle.h"

// Each group of recorder components registers its classes and adds its
// library samples in a block of its own below.

void registerRecorderComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Value table
    registry.Register<TBTTabelle>();
}

namespace {

std::vector<TLibrarySample> recorderSamples()
{
    std::vector<TLibrarySample> t;
    // Value table
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTTabelle"));
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
