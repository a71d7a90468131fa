#pragma once
// The 8-bit transparent latch: Q follows D while CK is high.

#include "components/digital/RegisterBase.h"

class TBTREG8_T : public LatchBase {
    QX_CLASS(TBTREG8_T)

public:
    TBTREG8_T();
};
