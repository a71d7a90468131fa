/*
 * Gives the two slider components their identity and their board symbols; the values are handled
 * in the adjustor base classes. The constructors set element class, prefix and help number, and
 * the Paint methods let TBTFront draw first, then lay the symbol over it with offsets from
 * AdjustorCentre.
 */
#include "frontpanel/components/BT_Slider.h"

#include "core/Globals.h"

TBTSlider::TBTSlider()
{
    SetFPElementClass(QStringLiteral("TSlider"));
    SetTypePrefix(QStringLiteral("SR"));
    HelpContext = 18155;
}

QString TBTSlider::GetTypeName() const
{
    return Lang3("Einsteller analog\r(Schieber)", "Adjustor analogue\r(Slider)", "Ajusteur analog.\r(Curseur)");
}

void TBTSlider::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    const int mx = m.x(), my = m.y();
    // The box runs from my - 24 to my - 4, so its middle and the two side leads lie at my - 14;
    // the arrow's tip touches the lower edge at my - 4.
    DrawAdjustorBox(*this, painter, QRect(QPoint(mx - 25, my - 24), QPoint(mx + 25, my - 4)), 3);
    DrawAdjustorLines(*this, painter, {{mx - 35, my - 14}, {mx - 25, my - 14}}, 1);
    DrawAdjustorLines(*this, painter, {{mx + 25, my - 14}, {mx + 35, my - 14}}, 1);
    DrawAdjustorLines(*this, painter, {{mx - 5, my + 8}, {mx - 5, my - 4}}, 1);
    DrawAdjustorLines(*this, painter, {{mx - 13, my + 4}, {mx - 5, my - 4}, {mx + 3, my + 4}}, 1);
}

TBTDSlider::TBTDSlider()
{
    SetFPElementClass(QStringLiteral("TDSlider"));
    SetTypePrefix(QStringLiteral("DSR"));
    HelpContext = 18115;
}

QString TBTDSlider::GetTypeName() const
{
    return Lang3("Einsteller digital\r(Schieber)", "Slider (digital)", "Curseur (digital)");
}

void TBTDSlider::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    const int mx = m.x(), my = m.y();
    // This box is upright, 36 wide and 100 high, with the arrow pointing at its right side.
    DrawAdjustorBox(*this, painter, QRect(QPoint(mx - 18, my - 64), QPoint(mx + 18, my + 36)), 5);
    DrawAdjustorLines(*this, painter, {{mx, my - 82}, {mx, my - 64}}, 2);
    DrawAdjustorLines(*this, painter, {{mx, my + 36}, {mx, my + 54}}, 2);
    DrawAdjustorLines(*this, painter, {{mx + 20, my - 28}, {mx + 56, my - 28}}, 2);
    DrawAdjustorLines(*this, painter, {{mx + 29, my - 37}, {mx + 20, my - 28}, {mx + 29, my - 19}}, 2);
    DrawAdjustorRange(painter, mx - 45, my + 86);
}
