#pragma once
// The recorder and instrument elements of the front panel (Y(t) and X/Y
// recorders, value table, oscilloscope, logic analyser, pen plotter). They
// are panel elements like the others but live beside the recorder chart, so
// the program registers them after the front panel's own elements.

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"

void registerRecorders(TClassRegistry<TFP_Element>& registry = PanelElementClasses());
