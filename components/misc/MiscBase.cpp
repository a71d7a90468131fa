/*
 * Converts between characters and code page 1252 bytes, builds numbered names and draws the body
 * label of the miscellaneous components. The table for bytes 0x80 to 0x9F is derived from
 * cp1252Char, which CodeChar also uses, so both directions agree.
 */
#include "components/misc/MiscBase.h"

#include "core/BoardPaint.h"
#include "core/Cp1252.h"

#include <QHash>
#include <QPainter>

#include <array>

namespace misc {

namespace {

// Character -> byte for the characters of the code page outside Latin-1's
// one-to-one range (0x80..0x9F).
const QHash<char16_t, unsigned char>& highCodes()
{
    static const QHash<char16_t, unsigned char> codes = [] {
        QHash<char16_t, unsigned char> h;
        for (int b = 0x80; b <= 0x9F; ++b)
            h.insert(cp1252Char(static_cast<unsigned char>(b)).unicode(), static_cast<unsigned char>(b));
        return h;
    }();
    return codes;
}

} // namespace

unsigned char CharCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // The euro sign, U+20AC, gives 0x80; a character missing from the table gives 63.
    return highCodes().value(u, static_cast<unsigned char>('?'));
}

QChar CodeChar(unsigned char code)
{
    return cp1252Char(code);
}

QChar FoldCase(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 32)) : c;
    // For "ÿ" the upper case is U+0178, byte 0x9F, and is returned; "µ" has the Greek capital
    // U+039C, which the code page lacks, so it stays.
    const QChar upper = c.toUpper();
    if (upper == c)
        return c;
    // Only a character whose upper case the code page holds has one.
    return CharCode(upper) == '?' ? c : upper;
}

QStringList NumberedNames(const QString& stem, int first, int count)
{
    QStringList names;
    // Stem "$" with first 1 and count 3 gives "$1", "$2", "$3"; a count of 0 or less gives an
    // empty list.
    for (int k = 0; k < count; ++k)
        names << stem + QString::number(first + k);
    return names;
}

} // namespace misc

// The label pointer is kept, not copied, so the text must live as long as the component, as a
// string literal does.
MiscComponent::MiscComponent(const misc::Texts& typeName, const char* label) : m_typeName(typeName), m_label(label)
{
    HelpContext = misc::kStringHelpContext;
}

void MiscComponent::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    constexpr int kHeight = 38;
    const QString label = QString::fromLatin1(m_label);
    const int width = TextWidth(BoardFont(kHeight), label);
    DrawGlyphText(painter, label, kHeight, CentreX() - width / 2, CentreY() - 24, clBlack);
}
