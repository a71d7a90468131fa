#pragma once
// The 4-bit decade up/down counter (0..9).

#include "components/digital/CounterBase.h"

class TBTCNT4D : public CounterBase {
    QX_CLASS(TBTCNT4D)

public:
    TBTCNT4D();
};
