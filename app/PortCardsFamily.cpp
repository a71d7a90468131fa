/*
 * Describes the family of port cards: printer-port boards, 8255 and PIO cards, plain port blocks
 * and plug-in cards. The sample list decides where a card is offered in the library, the
 * registration list which classes exist to be made. The two are joined only by the class name, a
 * string in one and a type in the other, so the compiler does not notice when they drift apart.
 */
#include "app/PortCardsFamily.h"

#include "hardware/serial_port_meters/port_cards/ELVCards.h"
#include "hardware/serial_port_meters/port_cards/KolterCards.h"
#include "hardware/serial_port_meters/port_cards/PCICards.h"
#include "hardware/serial_port_meters/port_cards/PortBlocks.h"
#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

namespace {

std::vector<TLibrarySample> portCardSamples()
{
    using C = LibraryCategory;
    // A card may be offered under two categories by repeating its name. TWatchdogRel, TRelaiskarte
    // and T8255Interface are, so these 24 entries stand for 21 classes.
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

// Each class is registered once, however many categories offer it, which gives 21 calls for the 24
// samples. The four port blocks come in another order here than among the samples, so compare the
// lists by name and not by position when changing them.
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

}  // namespace

const TComponentFamily PortCardsFamily{"port_cards", nullptr, portCardSamples, registerPortCards};
