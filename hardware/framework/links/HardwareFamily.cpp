/*
 * Bundles what the hardware framework adds to the program into one constant, HardwareFamily, built
 * from a name and four functions. Two of them register types, one for the hardware component and
 * one for the device interfaces; the other two return data, namely library samples and device
 * rows. The functions sit in an unnamed namespace, so other code reaches them only through the
 * constant. Samples and device rows name their classes by string, which the compiler cannot
 * compare with the registered types.
 */
#include "hardware/framework/links/HardwareFamily.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/links/ComInterface.h"
#include "hardware/framework/links/Joystick.h"
#include "hardware/framework/links/LCD.h"
#include "hardware/framework/links/MidiInterface.h"
#include "hardware/framework/links/OPC_DA2_Client.h"
#include "hardware/framework/links/Tcp.h"

namespace {

void registerHardwareFramework(TBauteilRegistry& registry)
{
    registry.Register<TBTHardware>();
    InstallHardwareCreators();
}

// Lists the same sixteen classes, in the same order, as registerHardwareInterfaces. A class added,
// renamed or dropped there needs the same change here, since nothing in this code compares the two
// lists.
std::vector<TLibrarySample> hardwareSamples()
{
    return {
        // The character LCD.
        HardwareSample(LibraryCategory::HardwareGeneral, "TLCD"),
        // The OPC DA clients.
        HardwareSample(LibraryCategory::Opc, "TOPC_DA2_ReadClient"),
        HardwareSample(LibraryCategory::Opc, "TOPC_DA2_WriteClient"),
        // The serial send and receive blocks.
        HardwareSample(LibraryCategory::Rs232, "TComByteSenden"),
        HardwareSample(LibraryCategory::Rs232, "TComBytefolgeSenden"),
        HardwareSample(LibraryCategory::Rs232, "TComZahlSenden"),
        HardwareSample(LibraryCategory::Rs232, "TComByteEmpfangen"),
        HardwareSample(LibraryCategory::Rs232, "TComZahlEmpfangen"),
        HardwareSample(LibraryCategory::Rs232, "TComControl"),
        HardwareSample(LibraryCategory::Rs232, "TComStringSenden"),
        HardwareSample(LibraryCategory::Rs232, "TComStringEmpfangen"),
        // The TCP data link and the joystick.
        HardwareSample(LibraryCategory::HardwareGeneral, "TTCP"),
        HardwareSample(LibraryCategory::HardwareGeneral, "TJoystick"),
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
    // The serial send and receive blocks.
    registry.Register<TComByteSenden>();
    registry.Register<TComBytefolgeSenden>();
    registry.Register<TComZahlSenden>();
    registry.Register<TComByteEmpfangen>();
    registry.Register<TComZahlEmpfangen>();
    registry.Register<TComControl>();
    registry.Register<TComStringSenden>();
    registry.Register<TComStringEmpfangen>();
    // The TCP data link and the joystick.
    registry.Register<TTCP>();
    registry.Register<TJoystick>();
    // MIDI OUT, IN and THRU.
    registry.Register<TMIDIInterface>();
    registry.Register<TMIDIReceiveInterface>();
    registry.Register<TMIDIThruInterface>();
}

// The character LCD.
std::vector<TDeviceRows> hardwareDevices()
{
    // One section with one row; its last field is the class name that hardwareSamples also gives
    // for the display.
    return {
        {DeviceSection::Displays,
         {
             {"(generic)", "HD44780 character LCD", "LPT", "", "", "", "", "", "", "", "Text display", "TLCD"},
         }},
    };
}

} // namespace

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header makes this one visible elsewhere. The functions are passed here, not called.
const TComponentFamily HardwareFamily{"hardware", registerHardwareFramework, hardwareSamples,
                                      registerHardwareInterfaces, hardwareDevices};
