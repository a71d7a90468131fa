#pragma once
// The 4-bit bidirectional shift register with parallel load.

#include "components/digital/ShiftRegisterBase.h"

class TBTSREGL : public ShiftRegisterBase {
    QX_CLASS(TBTSREGL)

public:
    TBTSREGL();
};
