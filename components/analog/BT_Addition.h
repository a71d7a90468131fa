#pragma once
// The adder: "A" := E0 + E1 + ... summed in pin order.

#include "components/analog/ArithmeticBlock.h"

class TBTAdd : public ArithmeticBlock {
    QX_CLASS(TBTAdd)

public:
    TBTAdd();
    void Calculate() override;
};
