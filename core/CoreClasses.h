#pragma once
// Registration of the board object classes of the circuit core.

#include "core/ClassRegistry.h"

// The base classes TBauteil, TIOBauteil and TGrundBT, the text label TText
// and the wire segment TSegment.
void registerCoreClasses(TBauteilRegistry& registry);
