#include "app/HardwareFamily.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/LCD.h"

namespace {

void registerHardwareFramework(TBauteilRegistry& registry)
{
    registry.Register<TBTHardware>();
    InstallHardwareCreators();
}

std::vector<TLibrarySample> hardwareSamples()
{
    return {
        // The character LCD.
        HardwareSample(LibraryCategory::HardwareGeneral, "TLCD"),
    };
}

void registerHardwareInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The character LCD.
    registry.Register<TLCD>();
}

} // namespace

const TComponentFamily HardwareFamily{"hardware", registerHardwareFramework, hardwareSamples,
                                      registerHardwareInterfaces};
