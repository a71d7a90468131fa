#pragma once
// The 8-bit bidirectional shift register.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREG8 : public ShiftRegisterBase {
    QX_CLASS(TBTSREG8)

public:
    TBTSREG8();
};
