#include "components/digital/DigitalComponents.h"

#include "components/digital/BT_Addierer_2Bit.h"
#include "components/digital/BT_Addierer_8Bit.h"
#include "components/digital/BT_Adressdekoder.h"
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

void registerDigitalComponents(TClassRegistry<TBauteil>& registry)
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
}
