#pragma once
// The transparent D latch: Q follows 1D while C1 is high and holds while
// it is low. Written in every step. A new one starts with Q high.

#include "components/digital/FlipFlopBase.h"

class TBTDFFZ : public FlipFlopBase {
    QX_CLASS(TBTDFFZ)

public:
    TBTDFFZ();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
};
