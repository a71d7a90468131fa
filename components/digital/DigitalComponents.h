#pragma once
// Registration of the digital components (gates, constant sources, test
// point, flip-flops, clocks, monoflops, delays, power-on reset, counters,
// frequency counter, registers, latches, shift registers, multiplexers,
// demultiplexers, adders, comparators, decoders, bus driver, address
// decoder).

#include "core/ClassRegistry.h"

void registerDigitalComponents(TClassRegistry<TBauteil>& registry);
