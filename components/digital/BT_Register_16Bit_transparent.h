#pragma once
// The 16-bit transparent latch: Q follows D while CK is high.

#include "components/digital/RegisterBase.h"

class TBTREG16_T : public LatchBase {
    QX_CLASS(TBTREG16_T)

public:
    TBTREG16_T();
};
