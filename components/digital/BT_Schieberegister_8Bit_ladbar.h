#pragma once
// The 8-bit bidirectional shift register with parallel load.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREGL8 : public ShiftRegisterBase {
    QX_CLASS(TBTSREGL8)

public:
    TBTSREGL8();
};
