#pragma once
// The 8-bit binary up/down counter (0..255).

#include "components/digital/CounterBase.h"

class TBTCNT8 : public CounterBase {
    QX_CLASS(TBTCNT8)

public:
    TBTCNT8();
};
