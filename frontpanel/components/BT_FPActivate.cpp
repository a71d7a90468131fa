/*
 * Turns a high-to-low change on one input into a page switch of the front panel window. SimStart
 * clears the remembered level, Calculate compares the new level with it, and PanelNumber, saved
 * and loaded after the base class's data, picks the page.
 */
#include "frontpanel/components/BT_FPActivate.h"

#include "core/Stream.h"
#include "core/PanelWindow.h"

TBTFPActivate::TBTFPActivate()
{
    SetPins({QStringLiteral("|CLK")}, {});
    SetTypePrefix(QStringLiteral("FPA"));
    HasDialog = true;
    HelpContext = 18580;
}

QString TBTFPActivate::GetTypeName() const
{
    return kit::Texts{"Frontplatte\raktivieren", "Front Panel\rActivate", "Activation\rPanneau de contr."}.Get();
}

QString TBTFPActivate::GetHint() const
{
    return KitComponent::GetHint() + QStringLiteral("\r# ") + QString::number(PanelNumber);
}

void TBTFPActivate::Paint(QPainter& painter)
{
    KitComponent::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("FPA"), 35, CentreX() - 30, CentreY() - 34, SymbolColor);
}

void TBTFPActivate::SimStart()
{
    // Starting from low, an input that is low at the first step is no falling edge; it must be
    // seen high first.
    m_last = false;
}

void TBTFPActivate::Calculate()
{
    const bool now = GetInputBool(0);
    // Levels 0, 1, 1, 0 over four steps switch the page once, at the last step.
    const bool fell = m_last && !now;
    m_last = now;
    if (!fell)
        return;
    // The window acts before the step goes on, as a message sent and
    // waited for would.
    if (TFrontPanelWindow* panel = FrontPanelWindow())
        panel->ActivatePage(PanelNumber - 1);
}

void TBTFPActivate::WriteToStream(StreamWriter& writer)
{
    KitComponent::WriteToStream(writer);
    writer.writeInteger(PanelNumber);
}

void TBTFPActivate::ReadFromStream(StreamReader& reader, int fileVersion)
{
    KitComponent::ReadFromStream(reader, fileVersion);
    PanelNumber = reader.readInteger();
}
