#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"

// Each group of recorder components registers its classes and adds its
// library samples in a block of its own below.

void registerRecorderComponents(TBauteilRegistry& registry)
{
    (void)registry;
}

namespace {

std::vector<TLibrarySample> recorderSamples()
{
    std::vector<TLibrarySample> t;
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
