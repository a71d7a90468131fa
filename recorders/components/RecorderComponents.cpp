#include "recorders/components/RecorderComponents.h"

#include "core/LibraryCategory.h"
// Value table
#include "recorders/components/BT_Tabelle.h"

// X/Y recorder and pen plotter
#include "recorders/components/BT_Stiftplotter.h"
#include "recorders/components/BT_XY.h"
// Y(t) recorder
#include "recorders/components/BT_Graf.h"

// Oscilloscope
#include "recorders/components/BT_Scope.h"
// Logic analyser
#include "recorders/components/BT_Analyser.h"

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
    // Oscilloscope
    registry.Register<TBT_Scope>();
    // Logic analyser
    registry.Register<TBT_Analyser>();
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
    // Oscilloscope
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBT_Scope"));
    // Logic analyser
    t.push_back(LibrarySample(LibraryCategory::Plots, "TBT_Analyser"));
    return t;
}

} // namespace

const TComponentFamily RecorderFamily{"recorders", registerRecorderComponents, recorderSamples};
