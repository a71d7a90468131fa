#pragma once
// The 4-bit magnitude comparator with cascade inputs.

#include "components/digital/ArithmeticBase.h"

class TBTVGL4 : public ComparatorBase {
    QX_CLASS(TBTVGL4)

public:
    TBTVGL4();
};
