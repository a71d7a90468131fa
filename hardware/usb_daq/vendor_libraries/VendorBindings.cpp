#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

namespace {

// The module-level binding of a class, made and registered on first use.
template <class Binding>
Binding& moduleBinding(bool freedAtExit)
{
    static Binding* binding = [freedAtExit] {
        // Never destroyed: a library still loaded at the end of the process
        // is released with it, and nothing runs after the program's end.
        auto* b = new Binding;
        RegisterVendorBinding(*b, freedAtExit);
        return b;
    }();
    return *binding;
}

} // namespace

TK8055DLibrary& K8055DLibrary()
{
    return moduleBinding<TK8055DLibrary>(false);
}

TK8DLibrary& K8DLibrary()
{
    return moduleBinding<TK8DLibrary>(false);
}

void TIowKitLibrary::AfterLoad()
{
    Device = IowKitOpenDevice();
}

void TIowKitLibrary::BeforeUnload()
{
    if (Device)
        IowKitCloseDevice(Device);
    Device = nullptr;
}

TIowKitLibrary& IowKitLibrary()
{
    return moduleBinding<TIowKitLibrary>(true);
}

TQLibLibrary& QLibLibrary()
{
    return moduleBinding<TQLibLibrary>(false);
}

TFTLibLibrary& FTLibLibrary()
{
    return moduleBinding<TFTLibLibrary>(false);
}

TUSB8IOADDLibrary& USB8IOADDLibrary()
{
    return moduleBinding<TUSB8IOADDLibrary>(false);
}

TUSB32IOLibrary& USB32IOLibrary()
{
    return moduleBinding<TUSB32IOLibrary>(true);
}

TUSB8IOLibrary& USB8IOLibrary()
{
    return moduleBinding<TUSB8IOLibrary>(true);
}

TFTD2XXLibrary& FTD2XXLibrary()
{
    return moduleBinding<TFTD2XXLibrary>(false);
}

TUIO88Library& UIO88Library()
{
    return moduleBinding<TUIO88Library>(false);
}

TLabJackUDLibrary& LabJackUDLibrary()
{
    return moduleBinding<TLabJackUDLibrary>(false);
}

TPhidgetsLibrary& PhidgetsLibrary()
{
    return moduleBinding<TPhidgetsLibrary>(false);
}
