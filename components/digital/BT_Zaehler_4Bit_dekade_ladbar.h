#pragma once
// The 4-bit decade up/down counter (0..9) with parallel load D0..D3.

#include "components/digital/CounterBase.h"

class TBTCNTLD : public CounterBase {
    QX_CLASS(TBTCNTLD)

public:
    TBTCNTLD();
};
