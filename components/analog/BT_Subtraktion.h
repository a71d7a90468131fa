#pragma once
// The subtractor: "A" := E0 - E1 - E2 - ..., left to right.

#include "components/analog/ArithmeticBlock.h"

class TBTSub : public ArithmeticBlock {
    QX_CLASS(TBTSub)

public:
    TBTSub();
    void Calculate() override;
};
