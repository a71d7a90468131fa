/*
 * Describes the port cards to the rest of the program through one constant record of three
 * functions: library samples, class registration and device table rows. What ties the three
 * together is the class name: samples and rows carry it as a plain string, while registration uses
 * the type itself. A new card therefore needs its header included here, a registration, and the
 * same spelling of its name in the samples and the device row.
 */
#include "hardware/serial_port_meters/port_cards/PortCardsFamily.h"

#include "hardware/serial_port_meters/port_cards/ELVCards.h"
#include "hardware/serial_port_meters/port_cards/KolterCards.h"
#include "hardware/serial_port_meters/port_cards/PCICards.h"
#include "hardware/serial_port_meters/port_cards/PortBlocks.h"
#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

namespace {

// A sample pairs a category with a class name, and a class may stand in several categories:
// TWatchdogRel appears under Hygrosens and under RelayCards, so the 21 classes give 24 samples.
std::vector<TLibrarySample> portCardSamples()
{
    using C = LibraryCategory;
    return {
        // The printer port and the boards on it.
        HardwareSample(C::PortAccess, "TLPTInterface"),
        HardwareSample(C::Elv, "TCSI7001"),
        HardwareSample(C::Elv, "TELVAnalyser"),
        HardwareSample(C::Hygrosens, "TWatchdogRel"),
        HardwareSample(C::RelayCards, "TWatchdogRel"),
        HardwareSample(C::Conrad, "TRelaiskarte"),
        HardwareSample(C::RelayCards, "TRelaiskarte"),
        // The 8255 and the PIO32 card.
        HardwareSample(C::PortAccess, "T8255Interface"),
        HardwareSample(C::OtherManufacturers, "T8255Interface"),
        HardwareSample(C::Elv, "TPIO32"),
        // The port read and write blocks.
        HardwareSample(C::PortAccess, "TrPort"),
        HardwareSample(C::PortAccess, "TwPort"),
        HardwareSample(C::PortAccess, "TrPort16"),
        HardwareSample(C::PortAccess, "TwPort16"),
        // The Kolter cards.
        HardwareSample(C::Kolter, "TPCIDigitalkarte"),
        HardwareSample(C::Kolter, "TPCIAnalogkarte"),
        HardwareSample(C::Kolter, "TCounter1"),
        HardwareSample(C::Kolter, "TDAC416"),
        HardwareSample(C::Kolter, "TDAC4"),
        HardwareSample(C::Kolter, "TADGVT"),
        HardwareSample(C::Kolter, "TOpto3"),
        HardwareSample(C::Kolter, "TAD12LC"),
        // The ELV AD/DA cards.
        HardwareSample(C::Elv, "TADA162"),
        HardwareSample(C::Elv, "TADA8"),
    };
}

// The type is a template argument, so a wrong name here stops the build, which a wrong string in
// the samples or rows does not. TPortBlock is left out because it is only the base of the four
// port blocks and its constructor is protected.
void registerPortCards(TClassRegistry<TIOInterface>& registry)
{
    registry.Register<TLPTInterface>();
    registry.Register<TCSI7001>();
    registry.Register<TELVAnalyser>();
    registry.Register<TWatchdogRel>();
    registry.Register<TRelaiskarte>();
    registry.Register<T8255Interface>();
    registry.Register<TPIO32>();
    registry.Register<TwPort16>();
    registry.Register<TwPort>();
    registry.Register<TrPort16>();
    registry.Register<TrPort>();
    registry.Register<TPCIDigitalkarte>();
    registry.Register<TPCIAnalogkarte>();
    registry.Register<TCounter1>();
    registry.Register<TDAC416>();
    registry.Register<TDAC4>();
    registry.Register<TADGVT>();
    registry.Register<TOpto3>();
    registry.Register<TAD12LC>();
    registry.Register<TADA162>();
    registry.Register<TADA8>();
}

// The printer port, its relay cards and the plug-in cards.
std::vector<TDeviceRows> portCardDevices()
{
    // The fields are matched by position, so an empty string must hold the place of each column a
    // card does not use. For the printer port the 5 and the 11 are its input and output pins, in
    // that order, and the last field is the class name. The four port blocks share one row, which
    // names TwPort16.
    return {
        {DeviceSection::PortCards,
         {
             {"(generic)", "Printer port", "LPT", "5", "11", "", "", "", "", "", "", "TLPTInterface"},
             {"ELV", "CSI 7001", "LPT", "8", "", "", "", "", "8", "", "", "TCSI7001"},
             {"ELV", "Analyser board", "LPT", "12", "12", "", "", "", "", "", "Latches, input multiplexer",
              "TELVAnalyser"},
             {"(generic)", "Relay card with watchdog", "LPT", "", "", "", "", "", "#", "", "Hardware watchdog",
              "TWatchdogRel"},
             {"(generic)", "Relay card on the printer device", "LPT", "", "", "", "", "", "8", "", "",
              "TRelaiskarte"},
             {"(generic)", "8255 card", "ISA", "", "", "24", "", "", "", "", "Any I/O address", "T8255Interface"},
             {"(generic)", "PIO32 card", "ISA", "32", "32", "", "", "", "", "", "", "TPIO32"},
             {"(generic)", "Port read and write", "ISA", "", "", "#", "", "", "", "", "8 or 16 bits per clock",
              "TwPort16"},
             {"Kolter", "PCI digital card", "PCI", "#", "#", "", "", "", "#", "", "Relays, opto, TTL",
              "TPCIDigitalkarte"},
             {"Kolter", "PCI analog card", "PCI", "", "", "", "#", "#", "", "", "", "TPCIAnalogkarte"},
             {"Kolter", "PCI counter card", "PCI", "", "3", "", "", "", "", "3", "24 bits", "TCounter1"},
             {"Kolter", "PCI-DAC 416/412", "PCI", "", "2", "", "", "4", "", "", "", "TDAC416"},
             {"Kolter", "DAC 4", "ISA", "", "", "", "", "4", "", "", "Address 300 hex", "TDAC4"},
             {"Kolter", "AD GVT", "ISA", "", "", "", "16", "", "", "", "12/16 bits", "TADGVT"},
             {"Kolter", "Opto 3", "ISA", "16", "16", "", "", "", "", "", "", "TOpto3"},
             {"Kolter", "AD 12 LC", "ISA", "", "", "8", "16", "", "", "", "", "TAD12LC"},
             {"ELV", "ADA16-2", "ISA", "", "", "", "8", "8", "", "", "9..16 bits", "TADA162"},
             {"ELV", "ADA8", "ISA", "", "", "", "8", "8", "", "", "", "TADA8"},
         }},
    };
}

}  // namespace

// A const object at namespace scope is normally private to its source file; the extern declaration
// in the included header is what lets other files link to it.
const TComponentFamily PortCardsFamily{"port_cards", nullptr, portCardSamples, registerPortCards, portCardDevices};
