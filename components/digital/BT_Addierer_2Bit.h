#pragma once
// The 2-bit full adder with carry in and carry out.

#include "components/digital/ArithmeticBase.h"

class TBTADD2 : public AdderBase {
    QX_CLASS(TBTADD2)

public:
    TBTADD2();
};
