/*
 * Turns the queued steps of a thumbwheel into clock pulses with a direction level. SimStart
 * empties the queue and the pulse state, then Calculate runs as a small state machine on
 * m_pulseHigh and m_wait, raising the clock for the first queued step and taking that step off the
 * queue when the clock falls.
 */
#include "frontpanel/components/BT_Raendel.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "frontpanel/components/BT_Joystick.h"

TBTRaendel::TBTRaendel()
{
    SetFPElementClass(QStringLiteral("TFPRaendel"));
    SetTypePrefix(QStringLiteral("RDL"));
    HelpContext = 18135;
    SetOutputCount(2);
    NameOutputs();
}

QString TBTRaendel::GetTypeName() const
{
    return Lang3("Einstellrad", "Thumbwheel", "Molette");
}

void TBTRaendel::NameOutputs()
{
    const char* names[] = {"|CLK", "U/D"};
    for (int i = 0; i < OutputCount() && i < 2; ++i)
        Output(i).SetName(QLatin1String(names[i]));
}

void TBTRaendel::SimStart()
{
    TBTFront::SimStart();
    m_pulseHigh = false;
    m_wait = 0;
    if (IThumbwheelElement* w = wheel())
        w->DropAllSteps();
}

void TBTRaendel::Calculate()
{
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    IThumbwheelElement* w = wheel();
    if (m_pulseHigh) {
        // The step is delivered: its pulse ends.
        if (w)
            w->DropFirstStep();
        SetOutputBool(0, false);
        m_pulseHigh = false;
    } else {
        bool up = false;
        if (!w || !w->FirstStep(up))
            return;
        SetOutputBool(0, true);
        SetOutputBool(1, up);
        m_pulseHigh = true;
    }
    // With kPulseSteps 6 this skips five calls, so the level changes at the sixth call after the
    // last change at the earliest.
    m_wait = kPulseSteps - 1;
}

void TBTRaendel::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    ImposeOutputsOnly(*this, 2);
}

void TBTRaendel::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawStickSymbol(*this, painter);
}
