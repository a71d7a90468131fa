#include "app/HardwareFamily.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/OPC_DA2_Client.h"

namespace {

void registerHardwareFramework(TBauteilRegistry& registry)
{
    registry.Register<TBTHardware>();
    InstallHardwareCreators();
}

std::vector<TLibrarySample> hardwareSamples()
{
    std::vector<TLibrarySample> samples;
    // OPC DA clients.
    samples.push_back(HardwareSample(LibraryCategory::Opc, "TOPC_DA2_ReadClient"));
    samples.push_back(HardwareSample(LibraryCategory::Opc, "TOPC_DA2_WriteClient"));
    return samples;
}

void registerHardwareInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // OPC DA clients.
    registry.Register<TOPC_DA2_ReadClient>();
    registry.Register<TOPC_DA2_WriteClient>();
}

} // namespace

const TComponentFamily HardwareFamily{"hardware", registerHardwareFramework, hardwareSamples, registerHardwareInterfaces};
