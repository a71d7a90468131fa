/*
 * Implements a transparent D latch that needs no stored master and no edge detection.
 */
#include "components/digital/Bt_dffz.h"

#include "core/Globals.h"

TBTDFFZ::TBTDFFZ()
    : FlipFlopBase({QStringLiteral("1D"), QStringLiteral("C1")},
                   Lang3("DZ", "DL", "LT"), 18320, true, false)
{
}

void TBTDFFZ::SimStart()
{
    SetQ(true);
}

void TBTDFFZ::Calculate()
{
    // While C1 is low the old Q is written again, which holds the level.
    SetQ(GetInputBool(1) ? GetInputBool(0) : m_q);
}

QString TBTDFFZ::GetTypeName() const
{
    return Lang3("D-FF\r(zustandsgest.)", "D-FF\r(transparent latch)", "Latch D-FF\r(transparent)");
}
