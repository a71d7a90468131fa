/*
 * Draws, measures, stores and edits a one-line text label. Font.Height is the size that counts: it
 * is what the stream holds, while Font.Size only serves the dialog and is derived from the height
 * there. Width and Height follow from text and font and are not stored; Paint refreshes them, and
 * GetBounds and HitTest rely on the values last computed.
 */
#include "core/Text.h"

#include "core/BoardPaint.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>

#include <cstdlib>

TText::TText()
{
    HelpContext = 9000;
    HasDialog = true;
    Font.Name = QStringLiteral("Arial");
    Font.Size = 20;
    Font.Height = -27;  // 20 points at 96 pixels per inch
    Font.Style = 0;
    Font.Color = clBlack;
}

void TText::Paint(QPainter& painter)
{
    painter.save();
    painter.setFont(BoardFont(Font));
    // Must come before the frame is drawn, which uses the new Width and Height.
    UpdateSize();
    const bool selected = GetSelected();
    if (selected) {
        painter.setPen(BoardPen(clRed, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(X + 2, Y + 2), QPoint(X + Width - 2, Y + Height - 2)));
    }
    painter.setPen(toQColor(selected ? clRed : Font.Color));
    DrawTextAt(painter, X + 10, Y, m_text);
    painter.restore();
}

// Of the 30 extra units, 10 lie left of the text, where Paint starts it, and 20 right of it: a
// text 80 wide gives a Width of 110.
void TText::UpdateSize()
{
    const QFont font = BoardFont(Font);
    Width = TextWidth(font, m_text) + 30;
    Height = TextHeight(font);
}

TRect TText::GetBounds() const
{
    return {X, Y, X + Width, Y + Height};
}

bool TText::HitTest(QPoint pixel, const QTransform& boardToDevice) const
{
    return MapToDevice(GetBounds(), boardToDevice).Contains(pixel);
}

void TText::MoveBy(int dx, int dy)
{
    X += dx;
    Y += dy;
}

// Compares each coordinate with itself after a trip through 16 bits: 32767 survives, 40000 comes
// back as -25536 and gives false.
bool TText::PositionStorable() const
{
    return X == std::int16_t(X) && Y == std::int16_t(Y);
}

// Order and widths must match ReadFromStream. With a length byte for each string the block is 32 +
// 2 + 1 + 4 + 2 + 2 + 51 = 94 bytes.
void TText::WriteToStream(StreamWriter& w)
{
    TBauteil::WriteToStream(w);
    w.writeShortString(Font.Name, 31);
    w.writeRawInt16(std::int16_t(Font.Height));
    w.writeRawByte(Font.Style & 0x0F);
    w.writeRawInt32(std::int32_t(Font.Color));
    w.writeRawInt16(std::int16_t(X));
    w.writeRawInt16(std::int16_t(Y));
    w.writeShortString(m_text, kMaxLabelTextLength);
}

void TText::ReadFromStream(StreamReader& r, int fileVersion)
{
    TBauteil::ReadFromStream(r, fileVersion);
    Font.Name = r.readShortString(31);
    Font.Height = r.readRawInt16();
    Font.Style = r.readRawByte() & 0x0F;
    Font.Color = TColor(r.readRawInt32());
    X = r.readRawInt16();
    Y = r.readRawInt16();
    m_text = r.readShortString(kMaxLabelTextLength);
}

int TText::EditProperties()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = Translate(QStringLiteral("Text"));
    dlg.HelpContext = 0;
    // The dialog row works on this copy; the label takes it over through SetText, which enforces
    // the length limit.
    QString text = m_text;
    TPropScrollbox& rows = dlg.PropScrollbox;
    rows.AddEditRow(Translate(QStringLiteral("Text")), text, kMaxLabelTextLength, 190);
    rows.AddCaptionRow(Translate(QStringLiteral("Schriftart")));
    // The size list edits the height in board units. A negative height is
    // the characters' height, a positive one the whole line's: a size set
    // in the dialog keeps the stored sign, and a size left as it was
    // leaves the height alone.
    Font.Size = std::abs(Font.Height);
    rows.AddFontNameRow(Translate(QStringLiteral("Name")), Font);
    rows.AddFontStyleRow(Translate(QStringLiteral("Stil")), Font);
    rows.AddColorRow(Translate(QStringLiteral("Farbe")), Font.Color);
    const int result = dlg.ShowModal();
    // With a height of -27 the dialog starts at 27; choosing 40 stores -40, while a label with
    // height 27 would get 40.
    if (Font.Size != std::abs(Font.Height))
        Font.Height = Font.Height < 0 ? -Font.Size : Font.Size;
    SetText(text);
    if (OnNeuZeichnen)
        OnNeuZeichnen();
    return result;
}

QString TText::GetHint() const
{
    QString hint = QStringLiteral("Text");
    if (!m_text.isEmpty())
        hint += QStringLiteral("\r\"") + m_text + QLatin1Char('"');
    return hint;
}
