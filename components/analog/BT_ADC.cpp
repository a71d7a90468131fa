#include "components/analog/BT_ADC.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"

#include <cmath>

void Converter::SimStart()
{
    m_codes = Extended(HighestCode());
    m_span = Max - Min;
    m_step = m_span / m_codes;
}

void Converter::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const QString german = QString::fromLatin1(m_symbol);
    const QString text = Language == 2 ? QString::fromLatin1(m_frenchSymbol) : german;
    DrawGlyphText(painter, text, 50, CentreX() - TextWidth(BoardFont(50), german) / 2, CentreY() - 30, SymbolColor);
}

void Converter::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeRawExtended(Min);
    writer.writeRawExtended(Max);
}

void Converter::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    Min = reader.readRawExtended();
    Max = reader.readRawExtended();
}

QString Converter::GetHint() const
{
    return AnalogComponent::GetHint() + QLatin1Char('\r') + NumberToText(Min) + QStringLiteral(" ... ") +
           NumberToText(Max) + QStringLiteral("\r0000h ... ") +
           QStringLiteral("%1").arg(HighestCode(), 4, 16, QLatin1Char('0')).toUpper() + QLatin1Char('h');
}

TBTADC::TBTADC() : Converter("A/D", "A/N")
{
    applyBits(kDefaultBits, false);
    SetTypePrefix(QStringLiteral("ADC"));
    HasDialog = true;
    HelpContext = 18395;
}

void TBTADC::applyBits(int bits, bool keepFlags)
{
    const int n = kit::ClampCount(bits, kMinBits, kMaxBits);
    SetLayout({QStringLiteral("E")}, kit::BitNames(QStringLiteral("D"), n, kit::BitOrder::HighestFirst), keepFlags);
}

int TBTADC::CodeOf(Extended value) const
{
    // A NaN input and a range without width give code 0; so does a width
    // that is not a number (a range beyond the reals).
    if (std::isnan(value) || !(m_span != 0))
        return 0;
    Extended a = value;
    if (a < Min)
        a = Min;
    if (a > Max)
        a = Max;
    // (a - min) / step, with the step's division last, so that a code
    // halfway between two steps (2.5 of 0 .. 5 in 8 bits: 127.5) is
    // exactly halfway.
    return kit::RoundToRange((a - Min) * m_codes / m_span, 0, HighestCode(), 0);
}

void TBTADC::Calculate()
{
    const int code = CodeOf(GetInputValue(0));
    const int n = Bits();
    for (int k = 0; k < n; ++k)
        SetOutputBool(n - 1 - k, (code >> k) & 1);
}

QString TBTADC::GetTypeName() const
{
    return Lang3("A/D-Wandler", "ADC", "Convertisseur\rA/N");
}
