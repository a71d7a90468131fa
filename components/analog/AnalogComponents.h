#pragma once
// The analog family: arithmetic blocks, amplifier, gain, offset and fixed
// value.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

void registerAnalogComponents(TBauteilRegistry& registry);

// Its registration and its library samples.
extern const TComponentFamily AnalogFamily;
