#pragma once
// Registration of the board object classes of the circuit core.

#include "core/ClassRegistry.h"

// The base classes TBauteil, TIOBauteil and TGrundBT, the text label TText,
// the wire segment TSegment, the macro TMakro, the macro pin component
// TBTPin and the jumps TBTJump and TBTJumpTarget.
void registerCoreClasses(TBauteilRegistry& registry);
