/*
 * Adds just a constructor to MultiplexerBase, which does the selecting.
 */
#pragma once
// The 2-channel multiplexer.

#include "components/digital/MultiplexerBase.h"

class TBTMUX2 : public MultiplexerBase {
    QX_CLASS(TBTMUX2)

public:
    TBTMUX2();
};
