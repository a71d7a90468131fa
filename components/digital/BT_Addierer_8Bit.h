#pragma once
// The 8-bit full adder with carry in and carry out.

#include "components/digital/ArithmeticBase.h"

class TBTADD8 : public AdderBase {
    QX_CLASS(TBTADD8)

public:
    TBTADD8();
};
