#pragma once
// The plain RS flip-flop: S sets, R resets (R wins when both are high);
// Q and /Q written in every step. A new one starts with Q low.

#include "components/digital/FlipFlopBase.h"

class TBTRSFF : public FlipFlopBase {
    QX_CLASS(TBTRSFF)

public:
    TBTRSFF();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
};
