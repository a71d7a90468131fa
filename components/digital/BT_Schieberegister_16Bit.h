#pragma once
// The 16-bit bidirectional shift register.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREG16 : public ShiftRegisterBase {
    QX_CLASS(TBTSREG16)

public:
    TBTSREG16();
};
