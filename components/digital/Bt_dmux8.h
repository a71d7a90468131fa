#pragma once
// The 8-channel demultiplexer (one-of-8 decoder).

#include "components/digital/MultiplexerBase.h"

class TBTDMUX8 : public DemultiplexerBase {
    QX_CLASS(TBTDMUX8)

public:
    TBTDMUX8();
};
