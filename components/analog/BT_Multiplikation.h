#pragma once
// The multiplier: "A" := E0 x E1 x ..., left to right.

#include "components/analog/ArithmeticBlock.h"

class TBTMul : public ArithmeticBlock {
    QX_CLASS(TBTMul)

public:
    TBTMul();
    void Calculate() override;
};
