#pragma once
// The gates of the engine benchmarks: AND, OR, NAND, NOR, EXOR and
// inverter in turn.

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"

#include <memory>

inline std::unique_ptr<TIOBauteil> makeGate(int i)
{
    switch (i % 6) {
    case 0: return std::make_unique<TBTAnd>();
    case 1: return std::make_unique<TBTOr>();
    case 2: return std::make_unique<TBTNand>();
    case 3: return std::make_unique<TBTNor>();
    case 4: return std::make_unique<TBTExor>();
    default: return std::make_unique<TBTInverter>();
    }
}
