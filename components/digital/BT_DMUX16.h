#pragma once
// The 16-channel demultiplexer (one-of-16 decoder).

#include "components/digital/MultiplexerBase.h"

class TBTDMUX16 : public DemultiplexerBase {
    QX_CLASS(TBTDMUX16)

public:
    TBTDMUX16();
};
