/*
 * Sums input times elapsed step into one state and copies it to the output, with a low reset
 * taking precedence over the due test.
 */
#include "components/analog/BT_Integrierer.h"

#include "core/Stream.h"
#include "core/Globals.h"

TBTIntegrierer::TBTIntegrierer()
{
    SetPins({QStringLiteral("E"), QStringLiteral("/RST")}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("INT"));
    HasDialog = true;
    HelpContext = 18485;
}

void TBTIntegrierer::Calculate()
{
    const sampled::Reading r = sampled::Reading::Take();
    if (!GetInputBool(1)) {
        ResetAt(r);
        return;
    }
    Extended h;
    if (!FixedStepDue(r, h))
        return;  // the period is not over: the output keeps its value
    // Rectangle rule: the input read now stands for the whole step, so E = 3 with h = 0.1 adds
    // 0.3.
    m_state += h * GetInputValue(0);
    SetOutputValue(0, m_state);
}

void TBTIntegrierer::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("d(+)"), 50, CentreX() - 34, CentreY() - 50, clBlack);
}

QString TBTIntegrierer::GetTypeName() const
{
    return Lang3("Integrierer", "Integral", "Intégrale");
}
