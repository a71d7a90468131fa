#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"
// Value table
#include "recorders/components/BT_Tabelle.h"

// X/Y recorder and pen plotter
#include "recorders/components/BT_Stiftplotter.h"
#include "recorders/components/BT_XY.h"
// Y(t) recorder
#include "recorders/components/BT_Graf.h"

// Each group of recorder components registers its classes and adds its
// library samples in a block of its own below.

void registerRecorderComponents(TBauteilRegistry& registry)
{
    (void)registry;
    // Value table
    registry.Register<TBTTabelle>();
    // X/Y recorder and pen plotter
    registry.Register<TBTXY>();
    registry.Register<TBTStiftplotter>();
    // Y(t) recorder
    registry.Register<TBTGraf>();
}

namespace {

std::vector<TLibrarySample> recorderSamples()
{
    std::vector<TLibrarySample> t;
    // Value table
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTTabelle"));
    // X/Y recorder and pen plotter
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTXY"));
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTStiftplotter"));
    // Y(t) recorder
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBTGraf"));
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
