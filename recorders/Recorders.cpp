#include "recorders/Recorders.h"

// Oscilloscope
#include "recorders/FP_Scope.h"
// Logic analyser
#include "recorders/FP_Analyser.h"

// Each group of recorder elements registers its classes in a block of its
// own below; the class names are declared by the front panel already.

void registerRecorders(TClassRegistry<TFP_Element>& registry)
{
    (void)registry;
    // Oscilloscope
    registry.Register<TFP_Scope>();
    // Logic analyser
    registry.Register<TFP_Analyser>();
}
