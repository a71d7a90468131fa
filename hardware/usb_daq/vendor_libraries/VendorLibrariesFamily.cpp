/*
 * Gathers the devices driven through their makers' libraries into one component family: sample
 * entries, interface classes for the registry, and rows for the device table. Three functions
 * supply these lists, and the constant at the end hands them over under one name. A device is tied
 * together by its class, given as a type when registered and as plain text in the samples and
 * rows, so adding or renaming one means changing these places together.
 */
#include "hardware/usb_daq/vendor_libraries/VendorLibrariesFamily.h"

#include "hardware/usb_daq/vendor_libraries/Velleman.h"
// The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
#include "hardware/usb_daq/vendor_libraries/EzUsb.h"
#include "hardware/usb_daq/vendor_libraries/IOWarrior.h"
#include "hardware/usb_daq/vendor_libraries/Quancom.h"
#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"
// The Phidgets modules and the LabJack U3 and UE9.
#include "hardware/usb_daq/vendor_libraries/LabJack.h"
#include "hardware/usb_daq/vendor_libraries/Phidgets.h"
// The ELV boxes UAD 8 and UIO88 on the D2XX interface.
#include "hardware/usb_daq/vendor_libraries/ElvD2xx.h"
// The Universal-Library boxes.
#include "hardware/usb_daq/vendor_libraries/PMDBoxes.h"
// The Meilhaus digital cards and the 8254 counter.
#include "hardware/usb_daq/vendor_libraries/ME8254.h"
#include "hardware/usb_daq/vendor_libraries/Meilhaus.h"
// The Meilhaus ME-4600 card and the WASCO PCI cards.
#include "hardware/usb_daq/vendor_libraries/ME4600.h"
#include "hardware/usb_daq/vendor_libraries/Wasco.h"

namespace {

// Builds a new list on each call, pairing a library category with a class name. The name is text,
// so the compiler lets a misspelling through, unlike the type given to Register.
std::vector<TLibrarySample> vendorLibrarySamples()
{
    // A class may stand in more than one category: TQuancom_USBREL8 is filed under
    // OtherManufacturers and RelayCards, THT_USB_REL under RelayCards and Hygrosens. That makes 37
    // entries for the 35 classes registered below.
    return {
        // The Velleman boards.
        HardwareSample(LibraryCategory::Velleman, "TK8055"),
        HardwareSample(LibraryCategory::Velleman, "TK8000"),
        // The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
        HardwareSample(LibraryCategory::OtherManufacturers, "TWarrior"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TQuancom_USBREL8"),
        HardwareSample(LibraryCategory::RelayCards, "TQuancom_USBREL8"),
        HardwareSample(LibraryCategory::RelayCards, "THT_USB_REL"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_8841"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_32In32Out"),
        HardwareSample(LibraryCategory::Hygrosens, "THT_USB_REL"),
        HardwareSample(LibraryCategory::Fischertechnik, "TRoboInterface"),
        // The Phidgets modules and the LabJack U3 and UE9.
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_IFK"),
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_ACCEL"),
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_TEMP"),
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_RFID"),
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_Servo"),
        HardwareSample(LibraryCategory::Phidgets, "TPhidgets_Encoder"),
        HardwareSample(LibraryCategory::LabJack, "TLabJack_U3"),
        HardwareSample(LibraryCategory::LabJack, "TLabJack_UE9"),
        HardwareSample(LibraryCategory::LabJack, "TLabJack_UE9_Timer_Counter"),
        // The ELV boxes UAD 8 and UIO88 on the D2XX interface.
        HardwareSample(LibraryCategory::Elv, "TUAD8"),
        HardwareSample(LibraryCategory::Elv, "TUIO88"),
        // The Universal-Library boxes.
        HardwareSample(LibraryCategory::Meilhaus, "TPMD1208LS"),
        HardwareSample(LibraryCategory::Meilhaus, "TPMD1208FS"),
        HardwareSample(LibraryCategory::Meilhaus, "TPMD1008"),
        HardwareSample(LibraryCategory::Meilhaus, "TPMD1608"),
        HardwareSample(LibraryCategory::Meilhaus, "TPMD1024"),
        HardwareSample(LibraryCategory::Meilhaus, "TPMD_Temp"),
        // The Meilhaus digital cards and the 8254 counter.
        HardwareSample(LibraryCategory::Meilhaus, "TME1000"),
        HardwareSample(LibraryCategory::Meilhaus, "TME1400"),
        HardwareSample(LibraryCategory::Meilhaus, "TME8100"),
        HardwareSample(LibraryCategory::Meilhaus, "TME94"),
        HardwareSample(LibraryCategory::Meilhaus, "TME95"),
        HardwareSample(LibraryCategory::Meilhaus, "TME96"),
        HardwareSample(LibraryCategory::Meilhaus, "TME630"),
        HardwareSample(LibraryCategory::Meilhaus, "TME8254"),
        // The Meilhaus ME-4600 card and the WASCO PCI cards.
        HardwareSample(LibraryCategory::Meilhaus, "TME4600"),
        HardwareSample(LibraryCategory::OtherManufacturers, "TWasco"),
    };
}

// Enters each class once, however many samples it has. Register takes the class as a template
// argument, so the header that declares it has to be among the includes above.
void registerVendorLibraryInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The Velleman boards.
    registry.Register<TK8055>();
    // One class serves every K8000 card, because port and card are packed into BaseAddress: the
    // low four bits hold the port index, the next four the card. For example, 0x21 gives port
    // index 1 (LPT2) and card 2.
    registry.Register<TK8000>();
    // The IO-Warrior, the Quancom relay card, the EZ-USB boxes, the ROBO Interface.
    registry.Register<TWarrior>();
    registry.Register<TQuancom_USBREL8>();
    registry.Register<THT_USB_8841>();
    registry.Register<THT_USB_32In32Out>();
    registry.Register<THT_USB_REL>();
    registry.Register<TRoboInterface>();
    // The Phidgets modules and the LabJack U3 and UE9.
    registry.Register<TPhidgets_IFK>();
    // One Phidgets library serves six kinds of module, each with its own create call and a class
    // here. In the device table their six rows all carry the shared name TPhidgets instead.
    registry.Register<TPhidgets_ACCEL>();
    registry.Register<TPhidgets_TEMP>();
    registry.Register<TPhidgets_RFID>();
    registry.Register<TPhidgets_Servo>();
    registry.Register<TPhidgets_Encoder>();
    registry.Register<TLabJack_U3>();
    registry.Register<TLabJack_UE9>();
    // This class has a sample of its own but no row in the device table, where the UE9's timers
    // appear as a remark in the TLabJack_UE9 row.
    registry.Register<TLabJack_UE9_Timer_Counter>();
    // The ELV boxes UAD 8 and UIO88 on the D2XX interface.
    registry.Register<TUAD8>();
    // The two ELV boxes use separate bindings: FTD2XX.dll for the UAD 8 and UIO88.DLL for this
    // one, whose entry points are looked up again at every load.
    registry.Register<TUIO88>();
    // The Universal-Library boxes.
    registry.Register<TPMD1208LS>();
    registry.Register<TPMD1208FS>();
    registry.Register<TPMD1008>();
    registry.Register<TPMD1608>();
    registry.Register<TPMD1024>();
    registry.Register<TPMD_Temp>();
    // The Meilhaus digital cards and the 8254 counter.
    registry.Register<TME1000>();
    registry.Register<TME1400>();
    registry.Register<TME8100>();
    registry.Register<TME94>();
    registry.Register<TME95>();
    registry.Register<TME96>();
    registry.Register<TME630>();
    // Has no device row of its own; the 8254 counters are named in the remarks of the ME-1400,
    // ME-8100 and ME-4600 rows.
    registry.Register<TME8254>();
    // The Meilhaus ME-4600 card and the WASCO PCI cards.
    registry.Register<TME4600>();
    // Sample category and device section are chosen separately: TWasco is sampled under
    // OtherManufacturers and TME4600 under Meilhaus, yet both rows stand under MeasurementCards.
    registry.Register<TWasco>();
}

// The devices reached through their makers' libraries.
std::vector<TDeviceRows> vendorLibraryDevices()
{
    // Each row gives maker, device and connection, then seven counts, a remark and the class name.
    // The counts are digital inputs, digital outputs, two-way digital lines, analogue inputs,
    // analogue outputs, relays and counters. The K8055 row has 5, 8, blank, 2, 2, blank and 2,
    // matching DI1..DI5, DO1..DO8, AI1 and AI2, AO1 and AO2, C1 and C2. The K8000's 9 analogue
    // outputs are DAC1..DAC8 plus DA1. Cells are told apart by position alone, so a dropped blank
    // shifts all that follow it.
    return {
        {DeviceSection::Fischertechnik,
         {
             {"fischertechnik", "ROBO Interface", "USB", "8", "8", "", "#", "", "", "", "Up to 3 extensions",
              "TRoboInterface"},
         }},
        {DeviceSection::MakersLibraries,
         {
             {"Velleman", "K8055", "USB", "5", "8", "", "2", "2", "", "2", "", "TK8055"},
             {"Velleman", "K8000", "LPT", "", "", "16", "4", "9", "", "", "Up to 4 cards", "TK8000"},
             {"Code Mercenaries", "IO-Warrior 24 / 40", "USB", "#", "#", "", "", "", "", "", "", "TWarrior"},
             {"Quancom", "USBREL8 / USBREL8LC", "USB", "", "", "", "", "", "8", "", "", "TQuancom_USBREL8"},
             {"HYGROSENS", "USB box 8841", "USB", "8", "8", "", "4", "1", "", "", "", "THT_USB_8841"},
             {"HYGROSENS", "USB 32 In / 32 Out", "USB", "32", "32", "", "", "", "", "", "", "THT_USB_32In32Out"},
             {"HYGROSENS", "USB relay card", "USB", "8", "", "", "", "", "8", "", "", "THT_USB_REL"},
             {"ELV", "UAD 8", "USB", "", "", "", "8", "", "", "", "", "TUAD8"},
             {"ELV", "UIO88", "USB", "8", "8", "", "", "", "", "", "", "TUIO88"},
             {"Phidgets", "Interface Kit", "USB", "#", "#", "", "#", "", "", "", "", "TPhidgets"},
             {"Phidgets", "Accelerometer", "USB", "", "", "", "#", "", "", "", "", "TPhidgets"},
             {"Phidgets", "Temperature sensor", "USB", "", "", "", "#", "", "", "", "", "TPhidgets"},
             {"Phidgets", "RFID reader", "USB", "", "", "", "", "", "", "", "RFID", "TPhidgets"},
             {"Phidgets", "Servo controller", "USB", "", "", "", "", "#", "", "", "Servos", "TPhidgets"},
             {"Phidgets", "Encoder", "USB", "", "", "", "", "", "", "#", "Encoder", "TPhidgets"},
         }},
        {DeviceSection::LabJack,
         {
             {"LabJack", "U3", "USB", "", "", "#", "#", "2", "", "2", "2 timers, buzzer", "TLabJack_U3"},
             {"LabJack", "UE9", "USB", "", "", "23", "14", "2", "", "2", "6 timers; also Ethernet", "TLabJack_UE9"},
         }},
        {DeviceSection::MeasurementCards,
         {
             {"Meilhaus", "RedLab / PMD-1208LS", "USB", "", "", "16", "8", "2", "", "1", "", "TPMD1208LS"},
             {"Meilhaus", "RedLab / PMD-1208FS", "USB", "", "", "16", "8", "2", "", "1", "", "TPMD1208FS"},
             {"Meilhaus", "RedLab / PMD-1008", "USB", "", "", "#", "8", "2", "", "1", "", "TPMD1008"},
             {"Meilhaus", "RedLab / PMD-1608", "USB", "", "", "#", "8", "", "", "1", "16 bits", "TPMD1608"},
             {"Meilhaus", "RedLab / PMD-1024", "USB", "", "", "24", "", "", "", "1", "", "TPMD1024"},
             {"Meilhaus", "RedLab TEMP / TC", "USB", "", "", "#", "8", "", "", "", "Thermocouples", "TPMD_Temp"},
             {"Meilhaus", "ME-1000", "PCI", "", "", "#", "", "", "", "", "", "TME1000"},
             {"Meilhaus", "ME-1400", "PCI", "", "", "#", "", "", "", "#", "8254 counters", "TME1400"},
             {"Meilhaus", "ME-8100", "PCI", "#", "#", "", "", "", "", "#", "8254 counters", "TME8100"},
             {"Meilhaus", "ME-94", "PCI", "#", "", "", "", "", "", "", "Opto inputs", "TME94"},
             {"Meilhaus", "ME-95", "PCI", "", "#", "", "", "", "", "", "Opto outputs", "TME95"},
             {"Meilhaus", "ME-96", "PCI", "#", "#", "", "", "", "", "", "Opto", "TME96"},
             {"Meilhaus", "ME-630", "PCI", "#", "", "", "", "", "#", "", "", "TME630"},
             {"Meilhaus", "ME-4600", "PCI", "", "", "32", "32", "4", "", "#", "8254 counters", "TME4600"},
             {"WASCO", "WASCO PCI card", "PCI", "", "", "#", "", "", "", "", "Register access", "TWasco"},
         }},
    };
}

}  // namespace

// Passes the functions themselves, not their results; being in the unnamed namespace, they cannot
// be named from other source files. A const at namespace scope is likewise private to its file
// unless first declared extern, so the family's own header has to stay included.
const TComponentFamily VendorLibrariesFamily{"vendor_libraries", nullptr, vendorLibrarySamples,
                                             registerVendorLibraryInterfaces, vendorLibraryDevices};
