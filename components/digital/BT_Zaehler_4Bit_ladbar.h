#pragma once
// The 4-bit binary up/down counter (0..15) with parallel load D0..D3;
// like its sisters it keeps its count across runs under "Z".

#include "components/digital/CounterBase.h"

class TBTCNTL : public CounterBase {
    QX_CLASS(TBTCNTL)

public:
    TBTCNTL();
};
