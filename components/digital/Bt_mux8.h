/*
 * Adds just a constructor to MultiplexerBase, which does the selecting.
 */
#pragma once
// The 8-channel multiplexer.

#include "components/digital/MultiplexerBase.h"

class TBTMUX8 : public MultiplexerBase {
    QX_CLASS(TBTMUX8)

public:
    TBTMUX8();
};
