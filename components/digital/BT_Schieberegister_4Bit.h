#pragma once
// The 4-bit bidirectional shift register.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREG : public ShiftRegisterBase {
    QX_CLASS(TBTSREG)

public:
    TBTSREG();
};
