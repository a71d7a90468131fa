#include "components/digital/DigitalComponents.h"

#include "components/digital/BT_Delay.h"
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"
#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_Monoflop.h"
#include "components/digital/BT_Monoflop_Dynamisch.h"
#include "components/digital/BT_Power_On_Reset.h"
#include "components/digital/BT_Taktgeber_einstellbar_fast.h"
#include "components/digital/BT_Taktgeber_einstellbar_slow.h"
#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/BT_TestPunkt.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_dfff.h"
#include "components/digital/Bt_dffz.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_masse.h"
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
}
