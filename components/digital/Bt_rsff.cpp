/*
 * Keeps one set/reset bit: each step starts from m_q, applies the inputs to a copy and hands it to
 * SetQ.
 */
#include "components/digital/Bt_rsff.h"

#include "core/Globals.h"

TBTRSFF::TBTRSFF()
    : FlipFlopBase({QStringLiteral("S"), QStringLiteral("R")},
                   QStringLiteral("RS"), 18300, false, false)
{
}

void TBTRSFF::SimStart()
{
    SetQ(false);
}

void TBTRSFF::Calculate()
{
    bool q = m_q;
    if (GetInputBool(0))
        q = true;
    // Tested after S, so with both inputs high q ends false.
    if (GetInputBool(1))
        q = false;
    SetQ(q);
}

QString TBTRSFF::GetTypeName() const
{
    return Lang3("RS-FlipFlop", "RS-FF", "RS-FF");
}
