/*
 * Builds pin lists, draws the negation stroke, and saves, restores and clears stored words. The
 * word functions change m_word and the Q outputs together, because ShowWord skips its write when
 * the word is unchanged.
 */
#include "components/digital/DigitalBase.h"

#include "core/BoardPaint.h"
#include "core/IniFile.h"

#include <QPainter>

namespace digital {

QStringList WithParallelLoad(QStringList controls, bool loadable, int bits)
{
    // With bits = 4 this appends "/LD", "D0", "D1", "D2", "D3"; CounterBase's pin enum depends on
    // that order.
    if (loadable)
        controls << QStringLiteral("/LD") << BitNames(QStringLiteral("D"), bits, BitOrder::LowestFirst);
    return controls;
}

} // namespace digital

void DigitalComponent::DrawNegationStroke(QPainter& painter) const
{
    painter.save();
    painter.setPen(BoardPen(InkColor(SymbolColor), 3));
    const int cy = CentreY();
    if (Mirrored())
        painter.drawLine(QPoint(Body().Left - 17, cy), QPoint(Body().Left, cy - 16));
    else
        painter.drawLine(QPoint(Body().Right + 16, cy), QPoint(Body().Right, cy - 16));
    painter.restore();
}

void StoredWordComponent::SaveState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    ini.writeInteger(section, QString::fromLatin1(m_stateKey), m_word);
    SaveMore(ini, section);
}

void StoredWordComponent::LoadState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    m_word = ini.readInteger(section, QString::fromLatin1(m_stateKey), 0);
    LoadMore(ini, section);
    // Written directly: m_word already holds the loaded value, so ShowWord would return without
    // touching the outputs.
    digital::WriteWord(*this, m_firstQ, m_bits, std::uint32_t(m_word));
}

void StoredWordComponent::ClearWord()
{
    // Covers outputs ahead of m_firstQ too, such as a counter's /RCO.
    digital::WriteAllOutputs(*this, false);
    m_word = 0;
}
