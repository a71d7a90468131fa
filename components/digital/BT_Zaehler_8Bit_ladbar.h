#pragma once
// The 8-bit binary up/down counter (0..255) with parallel load D0..D7.

#include "components/digital/CounterBase.h"

class TBTCNTL8 : public CounterBase {
    QX_CLASS(TBTCNTL8)

public:
    TBTCNTL8();
};
