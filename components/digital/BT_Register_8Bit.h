#pragma once
// The 8-bit edge-triggered register: D taken at the rising edge of CK,
// shown at the falling edge.

#include "components/digital/RegisterBase.h"

class TBTREG8 : public RegisterBase {
    QX_CLASS(TBTREG8)

public:
    TBTREG8();
};
