#pragma once
// The 4-channel demultiplexer (one-of-4 decoder).

#include "components/digital/MultiplexerBase.h"

class TBTDMUX4 : public DemultiplexerBase {
    QX_CLASS(TBTDMUX4)

public:
    TBTDMUX4();
};
