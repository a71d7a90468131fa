#pragma once
// The 2-bit edge-triggered register: D taken at the rising edge of CK,
// shown at the falling edge.

#include "components/digital/RegisterBase.h"

class TBTREG2 : public RegisterBase {
    QX_CLASS(TBTREG2)

public:
    TBTREG2();
};
