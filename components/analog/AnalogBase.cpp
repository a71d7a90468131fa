/*
 * Provides the text, drawing and storage helpers that analog members inherit. Drawing positions
 * are worked out from the body centre on each paint, so nothing is cached when a component moves
 * or is mirrored. The stream pair handles the inherited part first and the parameter after it, and
 * both sides must keep that order.
 */
#include "components/analog/AnalogBase.h"

#include "core/BoardPaint.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"

#include <QPainter>

namespace analog {

QStringList IndexedNames(const QString& stem, int count)
{
    return kit::BitNames(stem, count, kit::BitOrder::LowestFirst);
}

QString ShortNumber(Extended value)
{
    return FormatGeneral(value, 3, 0, DesktopDecimalSeparator());
}

} // namespace analog

QString AnalogComponent::HintWithParameter(Extended parameter) const
{
    return KitComponent::GetHint() + QStringLiteral("\r= ") + NumberToText(parameter);
}

void AnalogComponent::DrawTriangle(QPainter& painter, int halfWidth, int top, int bottom) const
{
    const int cx = CentreX();
    const int cy = CentreY();
    // With cx 100 and halfWidth 20 the back edge lies at 80 and the tip at 120; mirrored, the
    // signs flip and they swap.
    const int back = cx - (Mirrored() ? -halfWidth : halfWidth);
    const int tip = cx + (Mirrored() ? -halfWidth : halfWidth);
    DrawGlyphLines(painter,
                   {QPoint(back, cy + top), QPoint(tip, cy + (top + bottom) / 2), QPoint(back, cy + bottom),
                    QPoint(back, cy + top)},
                   SymbolColor);
}

void AnalogComponent::DrawCentredText(QPainter& painter, const QString& text, int height, int y) const
{
    const int width = TextWidth(BoardFont(height), text);
    DrawGlyphText(painter, text, height, CentreX() - width / 2, y, SymbolColor);
}

void ParameterComponent::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    // The storage kind comes from the constructor and is not written, so changing it for a class
    // makes its existing streams unreadable.
    if (m_storage == Storage::Tagged)
        writer.writeFloat(m_parameter);
    else
        writer.writeRawExtended(m_parameter);
}

void ParameterComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    m_parameter = m_storage == Storage::Tagged ? reader.readFloat() : reader.readRawExtended();
}
