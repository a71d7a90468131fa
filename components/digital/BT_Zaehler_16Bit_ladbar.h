#pragma once
// The 16-bit binary up/down counter (0..65535) with parallel load D0..D15.

#include "components/digital/CounterBase.h"

class TBTCNTL16 : public CounterBase {
    QX_CLASS(TBTCNTL16)

public:
    TBTCNTL16();
};
