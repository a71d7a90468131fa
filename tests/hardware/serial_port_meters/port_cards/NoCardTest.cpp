// Every port card driver with a base address below 0x00FF: no card is set,
// and a whole run touches no port, though every port is reachable (the
// ports under 0x0100 belong to the DMA controller, the timers and the
// keyboard). 0x00FF itself is a card.

#include "hardware/serial_port_meters/port_cards/ELVCards.h"
#include "hardware/serial_port_meters/port_cards/KolterCards.h"
#include "hardware/serial_port_meters/port_cards/PCICards.h"
#include "hardware/serial_port_meters/port_cards/PortBlocks.h"
#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

#include "PortCardTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Make = std::function<std::unique_ptr<TIOInterface>()>;

template <class T>
Make make()
{
    return [] { return std::make_unique<T>(); };
}

const std::vector<std::pair<const char*, Make>>& drivers()
{
    static const std::vector<std::pair<const char*, Make>> list = {
        {"TLPTInterface", make<TLPTInterface>()}, {"TCSI7001", make<TCSI7001>()},
        {"TELVAnalyser", make<TELVAnalyser>()},   {"TWatchdogRel", make<TWatchdogRel>()},
        {"T8255Interface", make<T8255Interface>()}, {"TPIO32", make<TPIO32>()},
        {"TwPort16", make<TwPort16>()},           {"TrPort", make<TrPort>()},
        {"TPCIDigitalkarte", make<TPCIDigitalkarte>()}, {"TPCIAnalogkarte", make<TPCIAnalogkarte>()},
        {"TCounter1", make<TCounter1>()},         {"TDAC416", make<TDAC416>()},
        {"TDAC4", make<TDAC4>()},                 {"TADGVT", make<TADGVT>()},
        {"TOpto3", make<TOpto3>()},               {"TAD12LC", make<TAD12LC>()},
        {"TADA162", make<TADA162>()},             {"TADA8", make<TADA8>()},
    };
    return list;
}

// A run of a few steps with every output high and the clock of the port
// blocks toggling.
void run(TIOInterface& iface)
{
    iface.SimStart();
    for (int step = 0; step < 8; ++step) {
        for (int i = 0; i < iface.OutputCount; ++i)
            iface.SetPinValue(i, (step + i) % 2 ? 5.0L : 0.0L);
        iface.MachEsJetzt();
    }
    iface.ResetPins();
    iface.SimStop();
}

TEST(PortCards, BelowTheFirstCardAddressNoPortIsTouched)
{
    for (const auto& [name, create] : drivers()) {
        for (const quint16 base : {0x0000, 0x0001, 0x00FE}) {
            CardBench bench;
            auto iface = create();
            iface->BaseAddress = base;
            iface->UpdateSubPorts();
            run(*iface);
            EXPECT_TRUE(bench.Ports.Log().empty()) << name << " at " << base;
        }
    }
}

TEST(PortCards, AtTheFirstCardAddressTheRunReachesItsGrantedPorts)
{
    for (const auto& [name, create] : drivers()) {
        // Only the ports the driver asks for are reachable.
        CardBench bench(false);
        auto iface = create();
        iface->BaseAddress = 0x00FF;
        iface->UpdateSubPorts();
        run(*iface);
        EXPECT_FALSE(bench.Ports.Log().empty()) << name;
    }
}

}  // namespace
