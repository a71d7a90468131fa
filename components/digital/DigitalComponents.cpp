/*
 * Makes the digital family known to the program in two ways: registerDigitalComponents enters each
 * class in the registry by type, and digitalSamples builds the list of preconfigured library
 * entries, mostly by class name. DigitalFamily at the end bundles both functions under the
 * family's key. Every class registered here also has exactly one sample, so a new component needs
 * its include, a Register line and an entry in the samples.
 */
#include "components/digital/DigitalComponents.h"

#include "components/digital/BT_Addierer_2Bit.h"
#include "components/digital/BT_Addierer_8Bit.h"
#include "components/digital/BT_Adressdekoder.h"
#include "components/digital/BT_I2C_Master.h"
#include "components/digital/Bt_ram.h"
#include "components/digital/Bt_rom.h"
#include "components/digital/BT_BCD_Decoder.h"
#include "components/digital/BT_Bustreiber.h"
#include "components/digital/BT_DMUX16.h"
#include "components/digital/BT_Delay.h"
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"
#include "components/digital/BT_FreqCount.h"
#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_MUX16.h"
#include "components/digital/BT_Monoflop.h"
#include "components/digital/BT_Monoflop_Dynamisch.h"
#include "components/digital/BT_Power_On_Reset.h"
#include "components/digital/BT_Register_16Bit.h"
#include "components/digital/BT_Register_16Bit_transparent.h"
#include "components/digital/BT_Register_2Bit.h"
#include "components/digital/BT_Register_2Bit_transparent.h"
#include "components/digital/BT_Register_4Bit.h"
#include "components/digital/BT_Register_4Bit_transparent.h"
#include "components/digital/BT_Register_8Bit.h"
#include "components/digital/BT_Register_8Bit_transparent.h"
#include "components/digital/BT_Schieberegister_16Bit.h"
#include "components/digital/BT_Schieberegister_16Bit_ladbar.h"
#include "components/digital/BT_Schieberegister_4Bit.h"
#include "components/digital/BT_Schieberegister_4Bit_ladbar.h"
#include "components/digital/BT_Schieberegister_8Bit.h"
#include "components/digital/BT_Schieberegister_8Bit_ladbar.h"
#include "components/digital/BT_Seg7Decoder.h"
#include "components/digital/BT_Taktgeber_einstellbar_fast.h"
#include "components/digital/BT_Taktgeber_einstellbar_slow.h"
#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/BT_TestPunkt.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/BT_Vergleicher_4Bit.h"
#include "components/digital/BT_Vergleicher_8Bit.h"
#include "components/digital/BT_Zaehler_16Bit.h"
#include "components/digital/BT_Zaehler_16Bit_ladbar.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/BT_Zaehler_4Bit_Dekade.h"
#include "components/digital/BT_Zaehler_4Bit_dekade_ladbar.h"
#include "components/digital/BT_Zaehler_4Bit_ladbar.h"
#include "components/digital/BT_Zaehler_8Bit.h"
#include "components/digital/BT_Zaehler_8Bit_ladbar.h"
#include "components/digital/Bt_Addierer_4Bit.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_dfff.h"
#include "components/digital/Bt_dffz.h"
#include "components/digital/Bt_dmux2.h"
#include "components/digital/Bt_dmux4.h"
#include "components/digital/Bt_dmux8.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_masse.h"
#include "components/digital/Bt_mux2.h"
#include "components/digital/Bt_mux4.h"
#include "components/digital/Bt_mux8.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "components/digital/Bt_rsff.h"
#include "components/digital/Bt_rsfff.h"
#include "components/digital/Bt_rsffz.h"

// Registration names types, so a misspelled class or a forgotten include stops the build. The
// groups only order the list; they are not the library categories. The bus driver, for instance,
// is registered beside the adders but offered among the gates, and clocks and monoflops, separate
// here, share the Timers category.
void registerDigitalComponents(TBauteilRegistry& registry)
{
    // Gates and constant sources.
    registry.Register<TBTInverter>();
    registry.Register<TBTAnd>();
    registry.Register<TBTNand>();
    registry.Register<TBTOr>();
    registry.Register<TBTNor>();
    registry.Register<TBTExor>();
    registry.Register<TBTVcc>();
    registry.Register<TBTMasse>();
    registry.Register<TBTTestpunkt>();
    // Flip-flops.
    registry.Register<TBTRSFF>();
    registry.Register<TBTRSFFZ>();
    registry.Register<TBTRSFFF>();
    registry.Register<TBTJKFF>();
    registry.Register<TBTDFFZ>();
    registry.Register<TBTDFFF>();
    // Clocks.
    registry.Register<TBTTaktgeber>();
    registry.Register<TBTTaktgeber_ES>();
    registry.Register<TBTHiTakt>();
    registry.Register<TBTVCO>();
    // Monoflops, delays and power-on reset.
    registry.Register<TBTMonoFlop>();
    registry.Register<TBTMonoFlopDyn>();
    registry.Register<TBTOnOffDelay>();
    registry.Register<TBTVerzoegerung>();
    registry.Register<TBTPowerOnReset>();
    // Counters and the frequency counter.
    registry.Register<TBTCNT4>();
    registry.Register<TBTCNT8>();
    registry.Register<TBTCNT16>();
    registry.Register<TBTCNT4D>();
    registry.Register<TBTCNTLD>();
    registry.Register<TBTCNTL>();
    registry.Register<TBTCNTL8>();
    registry.Register<TBTCNTL16>();
    registry.Register<TBTFreqCount>();
    // Registers and latches.
    registry.Register<TBTREG2>();
    registry.Register<TBTREG4>();
    registry.Register<TBTREG8>();
    registry.Register<TBTREG16>();
    registry.Register<TBTREG2_T>();
    registry.Register<TBTREG4_T>();
    registry.Register<TBTREG8_T>();
    registry.Register<TBTREG16_T>();
    // Shift registers.
    registry.Register<TBTSREG>();
    registry.Register<TBTSREG8>();
    registry.Register<TBTSREG16>();
    registry.Register<TBTSREGL>();
    registry.Register<TBTSREGL8>();
    registry.Register<TBTSREGL16>();
    // Multiplexers and demultiplexers.
    registry.Register<TBTMUX2>();
    registry.Register<TBTMUX4>();
    registry.Register<TBTMUX8>();
    registry.Register<TBTMUX16>();
    registry.Register<TBTDMUX2>();
    registry.Register<TBTDMUX4>();
    registry.Register<TBTDMUX8>();
    registry.Register<TBTDMUX16>();
    // Adders, comparators, decoders and bus blocks.
    registry.Register<TBTADD2>();
    registry.Register<TBTADD4>();
    registry.Register<TBTADD8>();
    registry.Register<TBTVGL4>();
    registry.Register<TBTVGL8>();
    registry.Register<TBTBCDDekoder>();
    registry.Register<TBTSeg7Decoder>();
    registry.Register<TBTBustreiber>();
    registry.Register<TBTAdressdekoder>();
    // Memories and the I2C master.
    registry.Register<TBTRAM>();
    registry.Register<TBTROM>();
    registry.Register<TBT_I2C_Master>();
}

namespace {

// Builds a fresh list on each call. Entries stand in the order they are pushed, with a category's
// entries kept together. Classes that are useful as created go in by name through plain; the
// others carry a setup function that adjusts the component.
std::vector<TLibrarySample> digitalSamples()
{
    using C = LibraryCategory;
    std::vector<TLibrarySample> t;
    // Captures t by reference and appends one entry per name, all in the same category and without
    // a setup function. The names are plain strings, so the compiler does not notice a typo; each
    // must match a class registered above.
    const auto plain = [&](C category, std::initializer_list<const char*> classes) {
        for (const char* c : classes)
            t.push_back(LibrarySample(category, c));
    };

    // The gates with two inputs, the bus driver with 8 channels.
    plain(C::Gates, {"TBTInverter"});
    // The setup takes the common base TIOBauteil, since SetInputCount is reachable there, so one
    // lambda serves all five gate classes. Two is the lower end of their range of 2 to 16 inputs.
    for (const char* gate : {"TBTAnd", "TBTNand", "TBTOr", "TBTNor", "TBTExor"})
        t.push_back({C::Gates, QString::fromLatin1(gate), [](TIOBauteil& c) { c.SetInputCount(2); }});
    // The argument is a width code, not a channel count: code 2 stands for 2 << 2 = 8 channels.
    // The template form passes the concrete class to the setup, which can then use members the
    // common base lacks.
    t.push_back(LibrarySample<TBTBustreiber>(C::Gates, [](TBTBustreiber& c) { c.SetChannels(2); }));

    plain(C::FlipFlops, {"TBTRSFF", "TBTRSFFZ", "TBTRSFFF", "TBTJKFF", "TBTDFFZ", "TBTDFFF"});
    plain(C::Counters, {"TBTCNT4", "TBTCNT8", "TBTCNT16", "TBTCNT4D", "TBTCNTLD", "TBTCNTL", "TBTCNTL8",
                        "TBTCNTL16", "TBTFreqCount"});
    plain(C::Registers, {"TBTREG2", "TBTREG4", "TBTREG8", "TBTREG16", "TBTREG2_T", "TBTREG4_T", "TBTREG8_T",
                         "TBTREG16_T"});
    plain(C::ShiftRegisters, {"TBTSREG", "TBTSREG8", "TBTSREG16", "TBTSREGL", "TBTSREGL8", "TBTSREGL16"});
    plain(C::Multiplexers, {"TBTMUX2", "TBTMUX4", "TBTMUX8", "TBTMUX16", "TBTDMUX2", "TBTDMUX4", "TBTDMUX8",
                            "TBTDMUX16"});
    plain(C::Arithmetic, {"TBTADD2", "TBTADD4", "TBTADD8", "TBTVGL4", "TBTVGL8"});

    // Interval counts 50 ms ticks for one level: 5 ticks are 250 ms, and a high and a low level
    // together make the 500 ms period.
    t.push_back(LibrarySample<TBTTaktgeber>(C::Timers, [](TBTTaktgeber& c) { c.Interval = 5; }));  // T = 500 ms
    t.push_back(LibrarySample<TBTHiTakt>(C::Timers, [](TBTHiTakt& c) { c.Frequency = 1000; }));
    plain(C::Timers, {"TBTTaktgeber_ES", "TBTVCO"});
    t.push_back(LibrarySample<TBTMonoFlop>(C::Timers, [](TBTMonoFlop& c) {
        c.Duration = 1.0L;
        c.Retrigger = true;
    }));
    t.push_back(LibrarySample<TBTMonoFlopDyn>(C::Timers, [](TBTMonoFlopDyn& c) { c.Retrigger = true; }));
    // Both delays are counted in 50 ms ticks: 20 * 50 ms = 1 s for switching on. With 0 ticks for
    // switching off, the sample shows the on delay alone.
    t.push_back(LibrarySample<TBTOnOffDelay>(C::Timers, [](TBTOnOffDelay& c) {
        c.OnDelay = 20;  // 1 s
        c.OffDelay = 0;
    }));
    plain(C::Timers, {"TBTVerzoegerung", "TBTPowerOnReset"});

    plain(C::Decoders, {"TBTBCDDekoder", "TBTSeg7Decoder"});
    t.push_back(LibrarySample<TBTAdressdekoder>(C::Decoders, [](TBTAdressdekoder& c) {
        // Again a width code: 2 << 2 = 8 address inputs. Passing 8 would not give 8 inputs, as
        // WidthOfCode clamps codes to 0..3.
        c.SetAddressWidth(2);  // 8 address inputs
        c.LowAddress = 0x0000;
        // From 0x0000 to 0x00FF are 256 addresses, exactly the number that 8 inputs can form, so
        // the sample's range covers its whole address space.
        c.HighAddress = 0x00FF;
    }));

    // Registered together with the gates, yet offered under a category of their own.
    plain(C::VccGroundTest, {"TBTVcc", "TBTMasse", "TBTTestpunkt"});

    // Memories and the I2C master (a write of one byte to a slave).
    plain(C::RamRom, {"TBTRAM", "TBTROM"});
    t.push_back(LibrarySample<TBT_I2C_Master>(C::Miscellaneous, [](TBT_I2C_Master& c) {
        using M = TBT_I2C_Master;
        // The order is that of an I2C write: Start opens the transfer, the address byte selects
        // the slave for writing, and Stop releases the bus. A slave acknowledges byte by byte, so
        // each of the two bytes sent has its own WaitAcknowledge; dropping one would put the
        // program out of step with the slave.
        c.Program = {M::Start, M::SendWriteAddress, M::WaitAcknowledge, M::SendDataByte, M::WaitAcknowledge, M::Stop};
    }));
    return t;
}

} // namespace

// Only names the two functions and calls neither, so no component is registered and no sample
// built while this constant is initialised; that waits until the family is used.
const TComponentFamily DigitalFamily{"digital", registerDigitalComponents, digitalSamples};
