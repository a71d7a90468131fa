#pragma once
// The divider: "A" := E0 / E1 / E2 ..., left to right; a divisor that is
// exactly 0 gives 1e12 whatever came before (the only guarded operation: a
// very small divisor can still overflow the quotient).

#include "components/analog/ArithmeticBlock.h"

class TBTDiv : public ArithmeticBlock {
    QX_CLASS(TBTDiv)

public:
    // The output for a zero divisor.
    static constexpr Extended kZeroDivisorOutput = 1e12L;

    TBTDiv();
    void Calculate() override;
};
