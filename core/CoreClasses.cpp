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
