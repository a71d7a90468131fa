/*
 * Describes one group of device classes to the rest of the program in three ways: as library
 * samples, as types in the interface registry and as rows of a device table. The three functions
 * are local to this file and are reached only through the constant record at the end. The same
 * eleven classes appear in all three, so a new device needs an entry in each.
 */
#include "hardware/usb_daq/activex/ActiveXFamily.h"

#include "hardware/usb_daq/activex/IO_LabJackU12.h"
#include "hardware/usb_daq/activex/IO_VoltcraftADUSB.h"
#include "hardware/usb_daq/activex/BmcMem.h"
#include "hardware/usb_daq/activex/Libadx.h"

namespace {

std::vector<TLibrarySample> activeXSamples()
{
    // Classes are given as strings here, so the compiler does not check them against the types
    // registered below; a misspelt name still builds.
    std::vector<TLibrarySample> samples;
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    samples.push_back(HardwareSample(LibraryCategory::LabJack, "TLabJack_U12"));
    samples.push_back(HardwareSample(LibraryCategory::OtherManufacturers, "TVoltcraft_AD_USB4"));
    samples.push_back(HardwareSample(LibraryCategory::OtherManufacturers, "TVoltcraft_AD_USB3"));
    // The BMC LIBADX devices.
    for (const char* name : {"TBMC_LIBADX", "TBMC_AD25A"})
        samples.push_back(HardwareSample(LibraryCategory::Bmc, name));
    // The BMC meM, USB and PC20 devices.
    for (const char* name : {"TBMCMEMADDA", "TBMC_USB_AD12", "TBMCMEMADFO", "TBMCMEMPIO", "TBMCUSBPIO", "TBMC_PC20"})
        samples.push_back(HardwareSample(LibraryCategory::Bmc, name));
    return samples;
}

// Here the classes are template arguments, so each needs its header included above, and a renamed
// class stops the build here but not in the two string lists.
void registerActiveXInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The LabJack U12 and the Voltcraft AD-USB boxes.
    registry.Register<TLabJack_U12>();
    registry.Register<TVoltcraft_AD_USB4>();
    registry.Register<TVoltcraft_AD_USB3>();
    // The BMC LIBADX devices.
    registry.Register<TBMC_LIBADX>();
    registry.Register<TBMC_AD25A>();
    // The BMC meM, USB and PC20 devices.
    registry.Register<TBMCMEMADDA>();
    registry.Register<TBMC_USB_AD12>();
    registry.Register<TBMCMEMADFO>();
    registry.Register<TBMCMEMPIO>();
    registry.Register<TBMCUSBPIO>();
    registry.Register<TBMC_PC20>();
}

// The LabJack U12, the Voltcraft AD-USB boxes and the BMC devices.
std::vector<TDeviceRows> activeXDevices()
{
    // A row is twelve strings told apart by position alone, class name last. A column without an
    // entry stays as an empty string, since leaving it out would shift those after it.
    return {
        {DeviceSection::LabJack,
         {
             {"LabJack", "U12", "USB", "", "", "20", "8", "2", "", "1", "LED", "TLabJack_U12"},
         }},
        {DeviceSection::AutomationControls,
         {
             {"Voltcraft", "AD-USB 4", "USB", "8", "8", "", "8", "2", "", "", "", "TVoltcraft_AD_USB4"},
             {"Voltcraft", "AD-USB 3", "USB", "8", "8", "", "8", "2", "", "", "", "TVoltcraft_AD_USB3"},
             {"BMC", "LIBADX device", "USB", "#", "#", "#", "#", "#", "", "#", "One LIBADX function per port",
              "TBMC_LIBADX"},
             {"BMC", "iM-AD25a", "LAN", "", "4", "", "16", "", "", "", "Network module", "TBMC_AD25A"},
             {"BMC", "meM-ADDA", "USB", "4", "4", "", "16", "1", "", "", "", "TBMCMEMADDA"},
             {"BMC", "USB-AD12", "USB", "4", "4", "", "16", "1", "", "", "", "TBMC_USB_AD12"},
             {"BMC", "meM-ADfo", "USB", "8", "", "", "16", "1", "8", "", "Opto inputs", "TBMCMEMADFO"},
             {"BMC", "meM-PIO", "USB", "", "", "24", "", "", "", "", "8255 ports", "TBMCMEMPIO"},
             {"BMC", "USB-PIO", "USB", "", "", "24", "", "", "", "", "8255 ports", "TBMCUSBPIO"},
             {"BMC", "PC16 / PC20", "ISA", "", "", "32", "16", "2", "", "", "", "TBMC_PC20"},
         }},
    };
}

}  // namespace

// A namespace-scope const is local to its file by default; the extern declaration in the included
// header is what lets other files link to this one.
const TComponentFamily ActiveXFamily{"activex", nullptr, activeXSamples, registerActiveXInterfaces, activeXDevices};
