#pragma once
// The clocked (level-controlled) RS flip-flop: while C1 is high, 1S alone
// sets and 1R alone resets; both or neither keep Q. Written in every step.
// A new one starts with Q high.

#include "components/digital/FlipFlopBase.h"

class TBTRSFFZ : public FlipFlopBase {
    QX_CLASS(TBTRSFFZ)

public:
    TBTRSFFZ();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
};
