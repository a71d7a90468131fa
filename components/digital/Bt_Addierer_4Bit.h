#pragma once
// The 4-bit full adder with carry in and carry out.

#include "components/digital/ArithmeticBase.h"

class TBTADD4 : public AdderBase {
    QX_CLASS(TBTADD4)

public:
    TBTADD4();
};
