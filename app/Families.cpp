#include "app/Families.h"

#include "components/analog/AnalogComponents.h"
#include "components/digital/DigitalComponents.h"
#include "components/misc/MiscComponents.h"
#include "core/CoreClasses.h"
#include "core/HardwareSeam.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/PanelComponents.h"
#include "hardware/framework/links/HardwareFamily.h"
#include "hardware/serial_port_meters/meters/MetersFamily.h"
#include "hardware/serial_port_meters/modem_lines/ModemLinesFamily.h"
#include "hardware/serial_port_meters/port_cards/PortCardsFamily.h"
#include "hardware/serial_port_meters/serial/SerialDevicesFamily.h"
#include "hardware/usb_daq/activex/ActiveXFamily.h"
#include "hardware/usb_daq/kernel_drivers/KernelDriversFamily.h"
#include "hardware/usb_daq/vendor_libraries/VendorLibrariesFamily.h"
#include "recorders/Recorders.h"
#include "recorders/components/RecorderComponents.h"

const std::vector<TSubsystem>& ProgramSubsystems()
{
    static const std::vector<TSubsystem> subsystems = {
        {&CoreFamily},
        {&DigitalFamily},
        {&AnalogFamily},
        {&MiscFamily},
        // The front panel: its bound components, its elements and designs.
        {&PanelFamily, registerFrontPanel},
        // The recorders and instruments.
        {&RecorderFamily, registerRecorders},
        // The hardware component, the links and the legacy class map.
        {&HardwareFamily},
        // The meters: serial and HID multimeters, scales, HYGROSENS meters.
        {&MetersFamily},
        // The port cards: printer-port boards, 8255 and PIO cards, port blocks, Kolter and ELV cards.
        {&PortCardsFamily},
        // The devices on a serial port: relay cards, I/O and measuring boxes.
        {&SerialDevicesFamily},
        // Modem-line modules, V-modules, modem-line and UART converters, COM lines.
        {&ModemLinesFamily},
        // The devices reached through a maker's library: Velleman, IO-Warrior,
        // Quancom, the EZ-USB boxes, the ROBO Interface.
        {&VendorLibrariesFamily},
        // The devices on makers' automation controls: LabJack U12, AD-USB, BMC.
        {&ActiveXFamily},
        // The USB boxes on their own kernel drivers: SERAI 8/12 USB, CompuLAB USB.
        {&KernelDriversFamily},
    };
    return subsystems;
}

const std::vector<const TComponentFamily*>& AllFamilies()
{
    static const std::vector<const TComponentFamily*> families = [] {
        std::vector<const TComponentFamily*> list;
        for (const TSubsystem& subsystem : ProgramSubsystems())
            list.push_back(subsystem.Family);
        return list;
    }();
    return families;
}

void RegisterFamilies(TBauteilRegistry& registry, const std::vector<const TComponentFamily*>& families)
{
    for (const TComponentFamily* family : families)
        family->RegisterAll(registry, HardwareInterfaceClasses());
}

void RegisterProgramClasses(FamilyInstaller installFamilies)
{
    if (installFamilies)
        installFamilies(AllFamilies());
    else
        RegisterFamilies(BoardObjectClasses());
    for (const TSubsystem& subsystem : ProgramSubsystems())
        if (subsystem.RegisterElements)
            subsystem.RegisterElements(PanelElementClasses());
}
