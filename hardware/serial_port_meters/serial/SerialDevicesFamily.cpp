/*
 * Publishes the serial devices to the program as one constant that holds three functions: library
 * samples, class registration and rows for the device list. Each function handles the relay cards,
 * digital boxes and data-acquisition boxes itself, then hands its container or registry to the
 * matching function for the instruments. A device is therefore spread over three places, tied
 * together by its class name.
 */
#include "hardware/serial_port_meters/serial/SerialDevicesFamily.h"

#include "hardware/serial_port_meters/serial/SerialInstruments.h"
#include "hardware/serial_port_meters/serial/DaqBoxes.h"
#include "hardware/serial_port_meters/serial/DigitalBoxes.h"
#include "hardware/serial_port_meters/serial/RelayCards.h"

namespace {

// A class may be listed under several categories, as TK8056 is under its maker and under relay
// cards. The names are plain strings, so the compiler does not notice one that differs from the
// class registered below.
std::vector<TLibrarySample> serialDeviceSamples()
{
    std::vector<TLibrarySample> samples = {
        // The relay cards, by maker and as relay cards.
        HardwareSample(LibraryCategory::Velleman, "TK8056"),
        HardwareSample(LibraryCategory::RelayCards, "TK8056"),
        HardwareSample(LibraryCategory::RelayCards, "TSerRelais"),
        HardwareSample(LibraryCategory::Conrad, "TSerRelais"),
        HardwareSample(LibraryCategory::RelayCards, "TCSI7002"),
        HardwareSample(LibraryCategory::Elv, "TCSI7002"),
        // The digital I/O boxes.
        HardwareSample(LibraryCategory::OtherManufacturers, "TRavar_USB_IO24"),
        HardwareSample(LibraryCategory::Elv, "TIO88"),
        HardwareSample(LibraryCategory::Elv, "TELVInterface"),
        HardwareSample(LibraryCategory::Elv, "TM232"),
        // The data-acquisition boxes.
        HardwareSample(LibraryCategory::Conrad, "THTronic_USB_Modul"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TSios"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TCompuLab"),
    };
    AddSerialInstrumentSamples(samples);
    return samples;
}

// Register takes the class itself as template argument, so a wrong name fails to compile here.
void registerSerialDevices(TClassRegistry<TIOInterface>& registry)
{
    // The relay cards.
    registry.Register<TK8056>();
    registry.Register<TSerRelais>();
    registry.Register<TCSI7002>();
    // The digital I/O boxes.
    registry.Register<TRavar_USB_IO24>();
    registry.Register<TIO88>();
    registry.Register<TELVInterface>();
    registry.Register<TM232>();
    // The data-acquisition boxes.
    registry.Register<THTronic_USB_Modul>();
    registry.Register<TSios>();
    registry.Register<TCompuLab>();
    RegisterSerialInstruments(registry);
}

// The relay cards, digital I/O boxes and data-acquisition boxes.
std::vector<TDeviceRows> serialDevices()
{
    // The cells are matched by position, so an empty string must hold the place of an unused one.
    // The CSI 7002 shows its eight inputs in the fourth cell and its eight relays in the ninth;
    // the last cell is the class name.
    std::vector<TDeviceRows> devices = {
        {DeviceSection::SerialBoxes,
         {
             {"Velleman", "K8056", "COM", "", "", "", "", "", "8", "", "Up to 255 cards", "TK8056"},
             {"Conrad", "Relay card", "COM", "", "", "", "", "", "8", "", "Up to 60 cascaded cards", "TSerRelais"},
             {"ELV", "CSI 7002", "COM", "8", "", "", "", "", "8", "", "", "TCSI7002"},
             {"Ravar / Elexol", "USB I/O 24", "USB", "", "", "24", "", "", "", "", "Virtual COM port",
              "TRavar_USB_IO24"},
             {"ELV", "IO88", "COM", "8", "8", "", "", "", "", "", "", "TIO88"},
             {"ELV", "PC-IO", "COM", "16", "16", "", "", "", "", "", "", "TELVInterface"},
             {"ELV", "M232", "COM", "", "", "8", "6", "", "", "", "", "TM232"},
             {"H-TRONIC", "USB analog module", "USB", "", "", "", "8", "", "", "", "Virtual COM port",
              "THTronic_USB_Modul"},
             {"SIOS", "SIOS interface", "COM", "8", "8", "", "4", "2", "", "", "", "TSios"},
             {"CompuLAB", "CompuLAB RS232", "COM", "8", "8", "", "2", "", "", "", "", "TCompuLab"},
         }},
    };
    AddSerialInstrumentDevices(devices);
    return devices;
}

}  // namespace

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope would not have by itself. The initializers follow the member order of TComponentFamily.
const TComponentFamily SerialDevicesFamily{"serial devices", nullptr, serialDeviceSamples, registerSerialDevices,
                                           serialDevices};
