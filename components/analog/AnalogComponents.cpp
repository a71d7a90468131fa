#include "components/analog/AnalogComponents.h"

#include "components/analog/BT_Addition.h"
#include "components/analog/BT_Division.h"
#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Korrekturtabelle.h"
#include "components/analog/BT_Mittelwert.h"
#include "components/analog/BT_Multiplikation.h"
#include "components/analog/BT_Offset.h"
#include "components/analog/BT_Sampler.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"

void registerAnalogComponents(TBauteilRegistry& registry)
{
    // Arithmetic.
    registry.Register<TBTAdd>();
    registry.Register<TBTSub>();
    registry.Register<TBTMul>();
    registry.Register<TBTDiv>();
    // Amplifiers and sources.
    registry.Register<TBTVerstaerker>();
    registry.Register<TBTGain>();
    registry.Register<TBTOffset>();
    registry.Register<TBTFest>();
    // Mean value, sampler, correction table.
    registry.Register<TBTMittelwert>();
    registry.Register<TBTSampler>();
    registry.Register<TBTKorrekturtabelle>();
}

namespace {

std::vector<TLibrarySample> analogSamples()
{
    using C = LibraryCategory;
    std::vector<TLibrarySample> t;
    for (const char* c : {"TBTAdd", "TBTSub", "TBTMul", "TBTDiv"})
        t.push_back(LibrarySample(C::Calculation, c));
    for (const char* c : {"TBTVerstaerker", "TBTGain", "TBTOffset"})
        t.push_back(LibrarySample(C::Amplifiers, c));
    t.push_back(LibrarySample(C::Sources, "TBTFest"));
    // Mean value, sampler, correction table.
    for (const char* c : {"TBTMittelwert", "TBTSampler", "TBTKorrekturtabelle"})
        t.push_back(LibrarySample(C::AnalogueOther, c));
    return t;
}

} // namespace

const TComponentFamily AnalogFamily{"analog", registerAnalogComponents, analogSamples};
