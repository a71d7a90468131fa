/*
 * Gives each vendor library one shared binding through its accessor, so drivers that use the same
 * library share its load state and entry points. Only the IO-Warrior binding adds steps around
 * loading and unloading, which keep its device handle.
 */
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

TK8055DLibrary& K8055DLibrary()
{
    return ModuleBinding<TK8055DLibrary>(false);
}

TK8DLibrary& K8DLibrary()
{
    return ModuleBinding<TK8DLibrary>(false);
}

void TIowKitLibrary::AfterLoad()
{
    Device = IowKitOpenDevice();
}

void TIowKitLibrary::BeforeUnload()
{
    // The close call is itself an entry point of the library, so it has to run before unloading; a
    // null handle has nothing to close.
    if (Device)
        IowKitCloseDevice(Device);
    Device = nullptr;
}

TIowKitLibrary& IowKitLibrary()
{
    return ModuleBinding<TIowKitLibrary>(true);
}

TQLibLibrary& QLibLibrary()
{
    return ModuleBinding<TQLibLibrary>(false);
}

TFTLibLibrary& FTLibLibrary()
{
    return ModuleBinding<TFTLibLibrary>(false);
}

TUSB8IOADDLibrary& USB8IOADDLibrary()
{
    return ModuleBinding<TUSB8IOADDLibrary>(false);
}

TUSB32IOLibrary& USB32IOLibrary()
{
    return ModuleBinding<TUSB32IOLibrary>(true);
}

TUSB8IOLibrary& USB8IOLibrary()
{
    return ModuleBinding<TUSB8IOLibrary>(true);
}

TFTD2XXLibrary& FTD2XXLibrary()
{
    return ModuleBinding<TFTD2XXLibrary>(false);
}

TUIO88Library& UIO88Library()
{
    return ModuleBinding<TUIO88Library>(false);
}

TLabJackUDLibrary& LabJackUDLibrary()
{
    return ModuleBinding<TLabJackUDLibrary>(false);
}

TPhidgetsLibrary& PhidgetsLibrary()
{
    return ModuleBinding<TPhidgetsLibrary>(false);
}
