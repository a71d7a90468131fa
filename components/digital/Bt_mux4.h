/*
 * Adds just a constructor to MultiplexerBase, which does the selecting.
 */
#pragma once
// The 4-channel multiplexer.

#include "components/digital/MultiplexerBase.h"

class TBTMUX4 : public MultiplexerBase {
    QX_CLASS(TBTMUX4)

public:
    TBTMUX4();
};
