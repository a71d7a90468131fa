#pragma once
// The 16-bit binary up/down counter (0..65535).

#include "components/digital/CounterBase.h"

class TBTCNT16 : public CounterBase {
    QX_CLASS(TBTCNT16)

public:
    TBTCNT16();
};
