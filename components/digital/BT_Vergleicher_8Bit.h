#pragma once
// The 8-bit magnitude comparator with cascade inputs.

#include "components/digital/ArithmeticBase.h"

class TBTVGL8 : public ComparatorBase {
    QX_CLASS(TBTVGL8)

public:
    TBTVGL8();
};
