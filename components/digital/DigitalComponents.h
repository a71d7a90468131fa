#pragma once
// The digital family: gates, constant sources, test point, flip-flops,
// clocks, monoflops, delays, power-on reset, counters, frequency counter,
// registers, latches, shift registers, multiplexers, demultiplexers, adders,
// comparators, decoders, bus driver and address decoder.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

void registerDigitalComponents(TBauteilRegistry& registry);

// Its registration and its library samples.
extern const TComponentFamily DigitalFamily;
