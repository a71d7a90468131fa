/*
 * Registers the circuit core's classes and offers the macro pin and the two jump classes as
 * library samples, both through one family descriptor.
 */
#include "core/CoreClasses.h"

#include "core/BT_Jump.h"
#include "core/GrundBT.h"
#include "core/Makro.h"
#include "core/Segment.h"
#include "core/Text.h"

void registerCoreClasses(TBauteilRegistry& registry)
{
    registry.Register<TBauteil>();
    registry.Register<TIOBauteil>();
    registry.Register<TGrundBT>();
    registry.Register<TText>();
    registry.Register<TSegment>();
    registry.Register<TMakro>();
    registry.Register<TBTPin>();
    registry.Register<TBTJump>();
    registry.Register<TBTJumpTarget>();
}

namespace {

std::vector<TLibrarySample> coreSamples()
{
    std::vector<TLibrarySample> samples;
    for (const char* c : {"TBTPin", "TBTJump", "TBTJumpTarget"})
        samples.push_back(LibrarySample(LibraryCategory::Miscellaneous, c));
    return samples;
}

} // namespace

// The interface and device members keep their null defaults, since the core has neither.
const TComponentFamily CoreFamily{"core", registerCoreClasses, coreSamples};
