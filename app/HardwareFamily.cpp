/*
 * Describes the hardware framework's family to the program: the hardware component itself, the
 * library entries and the interface classes behind them. A library entry names its class by a
 * string, while registration goes by type, so a class added or renamed has to be changed in both
 * lists.
 */
#include "app/HardwareFamily.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/LCD.h"
#include "hardware/framework/links/MidiInterface.h"
#include "hardware/framework/links/OPC_DA2_Client.h"

namespace {

void registerHardwareFramework(TBauteilRegistry& registry)
{
    // The hardware component is a board object and goes into the board object registry; the
    // interfaces go into a registry of their own.
    registry.Register<TBTHardware>();
    InstallHardwareCreators();
}

std::vector<TLibrarySample> hardwareSamples()
{
    return {
        // The character LCD.
        HardwareSample(LibraryCategory::HardwareGeneral, "TLCD"),
        // The OPC DA clients.
        HardwareSample(LibraryCategory::Opc, "TOPC_DA2_ReadClient"),
        HardwareSample(LibraryCategory::Opc, "TOPC_DA2_WriteClient"),
        // MIDI OUT, IN and THRU.
        HardwareSample(LibraryCategory::Midi, "TMIDIInterface"),
        HardwareSample(LibraryCategory::Midi, "TMIDIReceiveInterface"),
        HardwareSample(LibraryCategory::Midi, "TMIDIThruInterface"),
    };
}

void registerHardwareInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The character LCD.
    registry.Register<TLCD>();
    // The OPC DA clients.
    registry.Register<TOPC_DA2_ReadClient>();
    registry.Register<TOPC_DA2_WriteClient>();
    // MIDI OUT, IN and THRU.
    registry.Register<TMIDIInterface>();
    registry.Register<TMIDIReceiveInterface>();
    registry.Register<TMIDIThruInterface>();
}

} // namespace

// The functions are handed over here, not called: the registries are filled only when
// RegisterFamilies runs RegisterAll on this descriptor.
const TComponentFamily HardwareFamily{"hardware", registerHardwareFramework, hardwareSamples,
                                      registerHardwareInterfaces};
