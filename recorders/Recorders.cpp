#include "recorders/Recorders.h"

// Value table
#include "recorders/FP_Tabelle.h"
// X/Y recorder and pen plotter
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
// Y(t) recorder
#include "recorders/FP_Graf.h"
// Oscilloscope
#include "recorders/FP_Scope.h"
// Logic analyser
#include "recorders/FP_Analyser.h"

// Each group of recorder elements registers its classes in a block of its
// own below; the class names are declared by the front panel already.

void registerRecorders(TClassRegistry<TFP_Element>& registry)
{
    (void)registry;
    // Value table
    registry.Register<TTabelle>();
    // X/Y recorder and pen plotter
    registry.Register<TFPXY>();
    registry.Register<TStiftplotter>();
    // Y(t) recorder
    registry.Register<TFPGraf>();
    // Oscilloscope
    registry.Register<TFP_Scope>();
    // Logic analyser
    registry.Register<TFP_Analyser>();
}
