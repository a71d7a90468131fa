/*
 * Hands out the shared binding object of each card or counter library, created through
 * ModuleBinding. The argument is true for libraries freed at exit and false for those that stay
 * loaded: the ME-1000 and the three counter bindings.
 */
#include "hardware/usb_daq/vendor_libraries/MeilhausBindings.h"

TME1400Library& ME1400Library()
{
    return ModuleBinding<TME1400Library>(true);
}

TME1000Library& ME1000Library()
{
    return ModuleBinding<TME1000Library>(false);
}

TME8100Library& ME8100Library()
{
    return ModuleBinding<TME8100Library>(true);
}

TME9xLibrary& ME9xLibrary()
{
    return ModuleBinding<TME9xLibrary>(true);
}

TME630Library& ME630Library()
{
    return ModuleBinding<TME630Library>(true);
}

TME1400CounterLibrary& ME1400CounterLibrary()
{
    return ModuleBinding<TME1400CounterLibrary>(false);
}

TME4000CounterLibrary& ME4000CounterLibrary()
{
    return ModuleBinding<TME4000CounterLibrary>(false);
}

TME8100CounterLibrary& ME8100CounterLibrary()
{
    return ModuleBinding<TME8100CounterLibrary>(false);
}
