#pragma once
// The 2-bit transparent latch: Q follows D while CK is high.

#include "components/digital/RegisterBase.h"

class TBTREG2_T : public LatchBase {
    QX_CLASS(TBTREG2_T)

public:
    TBTREG2_T();
};
