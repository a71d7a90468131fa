#pragma once
// Registration of the digital components (gates, constant sources, test
// point, flip-flops, clocks, monoflops, delays, power-on reset).

#include "core/ClassRegistry.h"

void registerDigitalComponents(TClassRegistry<TBauteil>& registry);
