/*
 * Stores, restores and paints the two-position controller, whose switching decision sits in
 * Calculate in the header. Both sides share m_on, which has to agree with the output level because
 * Calculate compares against m_on and not against the pin.
 */
#include "components/analog/BT_2_Punkt_Regler.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Globals.h"
#include "core/IniFile.h"

TBT_2_Punkt_Regler::TBT_2_Punkt_Regler()
{
    SetPins({QStringLiteral("X+"), QStringLiteral("X-"), QStringLiteral("HYS")}, {QStringLiteral("ON")});
    SetTypePrefix(QStringLiteral("2HYS-"));
    HelpContext = 18856;
}

void TBT_2_Punkt_Regler::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeBool(StateSection(boardName), QStringLiteral("Status"), m_on);
}

void TBT_2_Punkt_Regler::LoadState(IniFile& ini, const QString& boardName)
{
    // A missing key means off. With set value 20 and width 2, the output then stays low until the
    // actual value drops below 19.
    m_on = ini.readBool(StateSection(boardName), QStringLiteral("Status"), false);
    // Calculate writes the output only when the state flips, so without this line a restored "on"
    // would not reach the pin.
    SetOutputBool(0, m_on);
}

void TBT_2_Punkt_Regler::Paint(QPainter& painter)
{
    using analog::DrawLinesFromCentre;
    TGrundBT::Paint(painter);
    DrawLinesFromCentre(*this, painter, {QPoint(-39, 6), QPoint(10, 6)}, clRed);
    DrawLinesFromCentre(*this, painter, {QPoint(-10, -34), QPoint(39, -34)}, clRed);
    DrawLinesFromCentre(*this, painter, {QPoint(-10, -34), QPoint(-10, 6)}, clRed);
    DrawLinesFromCentre(*this, painter, {QPoint(10, -34), QPoint(10, 6)}, clRed);
    DrawLinesFromCentre(*this, painter,
                        {QPoint(-40, -54), QPoint(40, -54), QPoint(40, 26), QPoint(-40, 26), QPoint(-40, -54)},
                        clBlack);
}

QString TBT_2_Punkt_Regler::GetTypeName() const
{
    return Lang3("2-Punkt-Regler", "Two-position\rcontroller", "Contrôleur\rdeux-positions");
}
