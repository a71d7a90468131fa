#include "core/CoreClasses.h"

#include "core/GrundBT.h"
#include "core/Segment.h"
#include "core/Text.h"

void registerCoreClasses(TBauteilRegistry& registry)
{
    registry.Register<TBauteil>();
    registry.Register<TIOBauteil>();
    registry.Register<TGrundBT>();
    registry.Register<TText>();
    registry.Register<TSegment>();
}
