/*
 * Declares a multiplexer that adds only its own constructor to MultiplexerBase.
 */
#pragma once
// The 16-channel multiplexer.

#include "components/digital/MultiplexerBase.h"

class TBTMUX16 : public MultiplexerBase {
    QX_CLASS(TBTMUX16)

public:
    TBTMUX16();
};
