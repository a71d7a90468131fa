/*
 * Makes the analog classes known in two forms. One function registers them by C++ type; the other
 * names the same classes as text and gives each a library category. The AnalogFamily object at the
 * end joins both, so code holding the family can reach either. The two lists are maintained by
 * hand: a class added only to the first has no library sample, and one added only to the second is
 * a name that this family does not register.
 */
#include "components/analog/AnalogComponents.h"

#include "components/analog/BT_Addition.h"
#include "components/analog/BT_Division.h"
#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Formel.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Korrekturtabelle.h"
#include "components/analog/BT_Mittelwert.h"
#include "components/analog/BT_Multiplikation.h"
#include "components/analog/BT_Offset.h"
#include "components/analog/BT_Sampler.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"
// Functions and converters.
#include "components/analog/BT_ADC.h"
#include "components/analog/BT_DAC.h"
#include "components/analog/BT_Math.h"
#include "components/analog/BT_Polynom.h"

// Comparators, limiters, routing, hold and step blocks, generators.
#include "components/analog/BT_2_Punkt_Regler.h"
#include "components/analog/BT_AnalogMux.h"
#include "components/analog/BT_AnalogVergleicher.h"
#include "components/analog/BT_Analog_Delay.h"
#include "components/analog/BT_Funktionsgenerator.h"
#include "components/analog/BT_Inkretment.h"
#include "components/analog/BT_Limiter.h"
#include "components/analog/BT_Pulsgenerator.h"
#include "components/analog/BT_Rampengenerator.h"
#include "components/analog/BT_Random.h"
#include "components/analog/BT_RangeCheck.h"
#include "components/analog/BT_Relais.h"
#include "components/analog/BT_Sample_and_Hold.h"
#include "components/analog/BT_Spiel.h"
#include "components/analog/BT_Totzone.h"
#include "components/analog/BT_Trigger.h"
// Dynamic blocks and controllers.
#include "components/analog/BT_Differenzierer.h"
#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Integrierer.h"
#include "components/analog/BT_Regler.h"

// The class itself is the template argument, so a misspelt name stops the build here, and the
// header that defines it has to stay included.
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
    // Comparators, limiters and nonlinear blocks.
    registry.Register<TBTAnalogVgl>();
    registry.Register<TBTTrigger>();
    registry.Register<TBTRangeCheck>();
    registry.Register<TBTLimiter>();
    registry.Register<TBT_Totzone>();
    registry.Register<TBT_Spiel>();
    registry.Register<TBT_2_Punkt_Regler>();
    // Routing, hold and step blocks.
    registry.Register<TBTAnalogMux>();
    // Shares the unit BT_AnalogMux with the multiplexer, which is why it has no include of its
    // own.
    registry.Register<TBTAnalogDemux>();
    registry.Register<TBTRelais>();
    registry.Register<TBTRelais_2>();
    registry.Register<TBT_Inkretment>();
    registry.Register<TBT_AnalogDelay>();
    registry.Register<TBTSample>();
    // Generators and random value.
    registry.Register<TBTFktGenerator>();
    registry.Register<TBTPulse>();
    registry.Register<TBTRampenGenerator>();
    registry.Register<TBTRandom>();
    // Functions and converters.
    registry.Register<TBTMath>();
    registry.Register<TBTPolynom>();
    registry.Register<TBTADC>();
    registry.Register<TBTDAC>();
    // Formula.
    registry.Register<TBTFormel>();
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
    // Mean value, sampler, correction table.
    registry.Register<TBTMittelwert>();
    registry.Register<TBTSampler>();
    registry.Register<TBTKorrekturtabelle>();
}

namespace {

// Class names are plain text here, so a misspelling still compiles. They must match the class
// exactly, including the underscore that some have and others lack: TBT_Totzone but TBTLimiter.
// Each class registered above appears once, 43 in all.
std::vector<TLibrarySample> analogSamples()
{
    using C = LibraryCategory;
    std::vector<TLibrarySample> t;
    // The names are string literals, which live as long as the program, so a sample may hold the
    // pointer without any lifetime concern.
    for (const char* c : {"TBTAdd", "TBTSub", "TBTMul", "TBTDiv"})
        t.push_back(LibrarySample(C::Calculation, c));
    for (const char* c : {"TBTVerstaerker", "TBTGain", "TBTOffset"})
        t.push_back(LibrarySample(C::Amplifiers, c));
    t.push_back(LibrarySample(C::Sources, "TBTFest"));
    // Comparators, limiters, routing, hold and step blocks, generators.
    for (const char* c : {"TBTAnalogVgl", "TBTTrigger", "TBTRangeCheck"})
        t.push_back(LibrarySample(C::Comparators, c));
    for (const char* c : {"TBTLimiter", "TBT_Totzone", "TBT_Spiel"})
        t.push_back(LibrarySample(C::Amplifiers, c));
    // Registered among the comparators but filed under Controllers: the library category is chosen
    // here, independently of the registration groups.
    t.push_back(LibrarySample(C::Controllers, "TBT_2_Punkt_Regler"));
    for (const char* c : {"TBTAnalogMux", "TBTAnalogDemux", "TBTRelais", "TBTRelais_2"})
        t.push_back(LibrarySample(C::AnalogueMultiplexers, c));
    for (const char* c : {"TBT_Inkretment", "TBT_AnalogDelay", "TBTSample"})
        t.push_back(LibrarySample(C::AnalogueOther, c));
    for (const char* c : {"TBTFktGenerator", "TBTPulse", "TBTRampenGenerator", "TBTRandom"})
        t.push_back(LibrarySample(C::Sources, c));
    // Functions and converters.
    for (const char* c : {"TBTMath", "TBTPolynom"})
        t.push_back(LibrarySample(C::Calculation, c));
    for (const char* c : {"TBTADC", "TBTDAC"})
        t.push_back(LibrarySample(C::Converters, c));
    // Third batch of Calculation after four and two entries, seven in total. Entries of one
    // category are not adjacent in the vector, so grouping has to go by the category and not by
    // position.
    t.push_back(LibrarySample(C::Calculation, "TBTFormel"));
    // Dynamic blocks and controllers.
    for (const char* c : {"TBTIntegrierer", "TBTDifferenzierer", "TBTPT1", "TBTPT2", "TBTDT1", "TBT_P_Regler",
                          "TBT_PI_Regler", "TBT_PD_Regler", "TBT_PID_Regler"})
        t.push_back(LibrarySample(C::Controllers, c));
    // Mean value, sampler, correction table.
    for (const char* c : {"TBTMittelwert", "TBTSampler", "TBTKorrekturtabelle"})
        t.push_back(LibrarySample(C::AnalogueOther, c));
    return t;
}

} // namespace

// A const object at namespace scope is private to its unit by default in C++. The extern
// declaration in the included header gives this one external linkage, so removing that include
// would leave other units unable to link to it.
const TComponentFamily AnalogFamily{"analog", registerAnalogComponents, analogSamples};
