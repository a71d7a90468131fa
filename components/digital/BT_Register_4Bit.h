#pragma once
// The 4-bit edge-triggered register: D taken at the rising edge of CK,
// shown at the falling edge.

#include "components/digital/RegisterBase.h"

class TBTREG4 : public RegisterBase {
    QX_CLASS(TBTREG4)

public:
    TBTREG4();
};
