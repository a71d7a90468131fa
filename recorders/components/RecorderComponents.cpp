#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"
// Y(t) recorder
#include "recorders/components/BT_Graf.h"

// Each group of recorder components registers its classes and adds its
// library samples in a block of its own below.

void registerRecorderComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Y(t) recorder
    registry.Register<TBTGraf>();
}

namespace {

std::vector<TLibrarySample> recorderSamples()
{
    std::vector<TLibrarySample> t;
    // Y(t) recorder
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTGraf"));
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
