#pragma once
// The 16-bit bidirectional shift register with parallel load.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREGL16 : public ShiftRegisterBase {
    QX_CLASS(TBTSREGL16)

public:
    TBTSREGL16();
};
