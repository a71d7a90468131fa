#include "recorders/Recorders.h"

// Y(t) recorder
#include "recorders/FP_Graf.h"

// Each group of recorder elements registers its classes in a block of its
// own below; the class names are declared by the front panel already.

void registerRecorders(TClassRegistry<TFP_Element>& registry)
{
    (void)registry;
    // Y(t) recorder
    registry.Register<TFPGraf>();
}
