#include "components/analog/AnalogComponents.h"

#include "components/analog/BT_Addition.h"
#include "components/analog/BT_Division.h"
#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Multiplikation.h"
#include "components/analog/BT_Offset.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"
// Dynamic blocks and controllers.
#include "components/analog/BT_Differenzierer.h"
#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Integrierer.h"
#include "components/analog/BT_Regler.h"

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
    // Dynamic blocks and controllers.
    registry.Register<TBTIntegrierer>();
    registry.Register<TBTDifferenzierer>();
    registry.Register<TBTPT1>();
    registry.Register<TBTPT2>();
    registry.Register<TBTDT1>();
    registry.Register<TBT_P_Regler>();
    registry.Register<TBT_PI_Regler>();
    registry.Register<TBT_PD_Regler>();
    registry.Register<TBT_PID_Regler>();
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
    // Dynamic blocks and controllers.
    for (const char* c : {"TBTIntegrierer", "TBTDifferenzierer", "TBTPT1", "TBTPT2", "TBTDT1", "TBT_P_Regler",
                          "TBT_PI_Regler", "TBT_PD_Regler", "TBT_PID_Regler"})
        t.push_back(LibrarySample(C::Controllers, c));
    return t;
}

} // namespace

const TComponentFamily AnalogFamily{"analog", registerAnalogComponents, analogSamples};
