/*
 * Draws one hexadecimal character centred in the element, as large as the inside height allows.
 * SetStand keeps the raw value and derives the character through CharOf at once; paintEvent uses
 * the character alone.
 */
#include "frontpanel/elements/displays/FP_HexDisplay.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <QFontMetrics>
#include <QPainter>

THexDisplay::THexDisplay(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelWidth = 1;
    resize(21, 26);
    HintergrundFarbe = clBlack;
    SetHint(Lang3("HEX-Display", "HEX display", "Afficheur HEX"));
}

QChar THexDisplay::CharOf(int value)
{
    if (value >= 0 && value <= 9)
        return QLatin1Char(char('0' + value));
    if (value >= 10 && value <= 15)
        return QLatin1Char(char('A' + value - 10));
    // The null character marks a value without a digit, which SetStand tests for.
    return {};
}

void THexDisplay::SetStand(int value)
{
    // A value outside 0..15 is kept, but the character stays: after 10 and then 16, Stand gives 16
    // and ShownChar still 'A'.
    m_stand = value;
    // Known at once, so that the symbol of the component can show it.
    if (const QChar c = CharOf(value); !c.isNull())
        m_shownChar = c;
    update();
}

void THexDisplay::SetZeichenFarbe(TColor colour)
{
    m_zeichenFarbe = colour;
    update();
}

void THexDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const int b = BevelExtent();
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Qt accepts only pixel sizes above 0, so an element lower than its bevels still gets 1.
    font.setPixelSize(std::max(height() - 2 * b, 1));
    p.setFont(font);
    p.setPen(toQColor(m_zeichenFarbe));
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics fm(font);
    const QString text(m_shownChar);
    const int x = (width() - fm.horizontalAdvance(text)) / 2;
    const int y = (height() - fm.height()) / 2;
    // drawText expects the baseline, so the ascent is added to the top of the centred text.
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

void THexDisplay::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt32(std::int32_t(m_zeichenFarbe));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
}

void THexDisplay::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    m_zeichenFarbe = TColor(r.readRawInt32());
    HintergrundFarbe = TColor(r.readRawInt32());
    update();
}
