#include "recorders/Recorders.h"

// Value table
#include "recorders/FP_Tabelle.h"
// X/Y recorder and pen plotter
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
// Y(t) recorder
#include "recorders/FP_Graf.h"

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
}
