#pragma once
// The components that feed the recorders and instruments (Y(t) and X/Y
// recorders, value table, oscilloscope, logic analyser, pen plotter). Each
// one owns one element of the class it names and reaches it only through a
// small element interface declared beside it in this folder, which the
// widget element in recorders/ implements, so the components' simulation
// never touches a widget.

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

void registerRecorderComponents(TBauteilRegistry& registry);

// Their registration and their library samples (category "Schreiber").
extern const TComponentFamily RecorderFamily;
