#pragma once
// Registration of the board object classes of the circuit core.

#include "core/ClassRegistry.h"

// The base classes TBauteil, TIOBauteil and TGrundBT, and the text label TText.
void registerCoreClasses(TBauteilRegistry& registry);
