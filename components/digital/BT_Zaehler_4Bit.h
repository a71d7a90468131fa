#pragma once
// The 4-bit binary up/down counter (0..15).

#include "components/digital/CounterBase.h"

class TBTCNT4 : public CounterBase {
    QX_CLASS(TBTCNT4)

public:
    TBTCNT4();
};
