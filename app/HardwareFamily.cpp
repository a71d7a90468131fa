#include "app/HardwareFamily.h"

#include "hardware/framework/BT_Hardware.h"

namespace {

void registerHardwareFramework(TBauteilRegistry& registry)
{
    registry.Register<TBTHardware>();
    InstallHardwareCreators();
}

std::vector<TLibrarySample> hardwareSamples()
{
    return {};
}

} // namespace

const TComponentFamily HardwareFamily{"hardware", registerHardwareFramework, hardwareSamples};
