#pragma once
// The 16-bit edge-triggered register: D taken at the rising edge of CK,
// shown at the falling edge.

#include "components/digital/RegisterBase.h"

class TBTREG16 : public RegisterBase {
    QX_CLASS(TBTREG16)

public:
    TBTREG16();
};
