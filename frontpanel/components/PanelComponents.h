#pragma once
// The components bound to front-panel elements (switches, knobs, LEDs,
// meters, displays, inputs, clocks, the panel-activate component). Each one
// owns one element of the class it names and reaches it only through a
// small element interface declared beside it in this folder, which the
// widget element in frontpanel/ implements, so the components' simulation
// never touches a widget. The library links the workbench only for the
// process-wide panel window (page activation).

#include "core/ClassRegistry.h"
#include "core/ComponentFamily.h"

void registerPanelComponents(TBauteilRegistry& registry);

// Their registration and their library samples.
extern const TComponentFamily PanelFamily;
