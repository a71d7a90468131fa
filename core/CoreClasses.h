#pragma once
// The board object classes of the circuit core, as a component family.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

// The base classes TBauteil, TIOBauteil and TGrundBT, the text label TText,
// the wire segment TSegment, the macro TMakro, the macro pin component
// TBTPin and the jumps TBTJump and TBTJumpTarget.
void registerCoreClasses(TBauteilRegistry& registry);

// The core's classes with their library samples: the macro pin and the
// jumps under "Diverses". Macros come from the macro library instead.
extern const TComponentFamily CoreFamily;
