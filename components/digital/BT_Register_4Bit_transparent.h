#pragma once
// The 4-bit transparent latch: Q follows D while CK is high.

#include "components/digital/RegisterBase.h"

class TBTREG4_T : public LatchBase {
    QX_CLASS(TBTREG4_T)

public:
    TBTREG4_T();
};
