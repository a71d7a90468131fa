/*
 * Keeps a set/reset bit that can change only while C1 is high; otherwise the old level is written
 * again.
 */
#include "components/digital/Bt_rsffz.h"

#include "core/Globals.h"

TBTRSFFZ::TBTRSFFZ()
    : FlipFlopBase({QStringLiteral("1S"), QStringLiteral("C1"), QStringLiteral("1R")},
                   Lang3("RSZ", "RSC", "RSC"), 18305, true, false)
{
}

void TBTRSFFZ::SimStart()
{
    SetQ(true);
}

void TBTRSFFZ::Calculate()
{
    bool q = m_q;
    if (GetInputBool(1)) {
        const bool s = GetInputBool(0);
        const bool r = GetInputBool(2);
        // The tests exclude each other, so 1S and 1R both high keep q instead of letting the later
        // test win.
        if (s && !r)
            q = true;
        else if (r && !s)
            q = false;
    }
    SetQ(q);
}

QString TBTRSFFZ::GetTypeName() const
{
    return Lang3("RS-FF\r(zustandsgest.)", "RS-FF\rwith clock", "RS-FF\ravec horloge");
}
