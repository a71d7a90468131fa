/*
 * Switches a signal between two inputs or between two outputs. The header's Calculate methods do
 * the switching and address pins by the order set in the constructors; both classes paint the same
 * symbol through paintRelay.
 */
#include "components/analog/BT_Relais.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Globals.h"

namespace {

// A frame (pen 3) from (-20, -54) to (20, 26), the contact stroke and two
// leads, in the ink colour.
void paintRelay(const KitComponent& c, QPainter& painter)
{
    using analog::DrawLinesFromCentre;
    // The points are offsets from the body centre with negative y upwards, and the fifth repeats
    // the first to close the frame.
    DrawLinesFromCentre(c, painter,
                        {QPoint(-20, -54), QPoint(20, -54), QPoint(20, 26), QPoint(-20, 26), QPoint(-20, -54)},
                        clBlack, 3);
    DrawLinesFromCentre(c, painter, {QPoint(-20, 6), QPoint(18, -32)}, clBlack);
    // The leads sit at y = -14, halfway between the frame's top at -54 and its bottom at 26.
    DrawLinesFromCentre(c, painter, {QPoint(-20, -14), QPoint(-30, -14)}, clBlack);
    DrawLinesFromCentre(c, painter, {QPoint(20, -14), QPoint(30, -14)}, clBlack);
}

} // namespace

TBTRelais::TBTRelais()
{
    SetPins({QStringLiteral("E0"), QStringLiteral("E1"), QStringLiteral("SEL")}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("REL"));
    HelpContext = 18420;
}

void TBTRelais::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    paintRelay(*this, painter);
}

QString TBTRelais::GetTypeName() const
{
    return Lang3("Relais\r2 Eingänge", "Relay\r2 Inputs", "Relais\r2 entrées");
}

TBTRelais_2::TBTRelais_2()
{
    // "A1" comes first and is output 0, while "A0" is output 1; Calculate depends on this reversed
    // numbering.
    SetPins({QStringLiteral("E"), QStringLiteral("SEL")}, {QStringLiteral("A1"), QStringLiteral("A0")});
    SetTypePrefix(QStringLiteral("REL"));
    HelpContext = 18422;
}

void TBTRelais_2::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    paintRelay(*this, painter);
}

QString TBTRelais_2::GetTypeName() const
{
    return Lang3("Relais\r2 Ausgänge", "Relay\r2 Outputs", "Relais\r2 sorties");
}
