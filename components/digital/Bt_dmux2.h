#pragma once
// The 2-channel demultiplexer (one-of-2 decoder).

#include "components/digital/MultiplexerBase.h"

class TBTDMUX2 : public DemultiplexerBase {
    QX_CLASS(TBTDMUX2)

public:
    TBTDMUX2();
};
