/*
 * Models backlash: the input pushes a band ahead of it, and the output follows the band's centre.
 * Calculate carries the band from step to step in m_lower and m_upper, so its result depends on
 * the path of X; SaveState and LoadState keep these limits and the output across runs.
 */
#include "components/analog/BT_Spiel.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Globals.h"
#include "core/IniFile.h"

TBT_Spiel::TBT_Spiel()
{
    SetPins({QStringLiteral("X"), QStringLiteral("HYS")}, {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("HYS-"));
    HelpContext = 18428;
}

void TBT_Spiel::Calculate()
{
    const Extended x = GetInputValue(0);
    const Extended w = GetInputValue(1);
    // A new width keeps the centre: a band from 2 to 6 with HYS 2 becomes 3 to 5. This alone does
    // not write Y.
    const Extended middle = (m_upper - m_lower) / 2 + m_lower;
    m_lower = middle - w / 2;
    m_upper = middle + w / 2;
    bool moved = false;
    // With the band 3 to 5 and X = 7, the band becomes 5 to 7 and Y 6; X = 1 would give 1 to 3 and
    // Y 2.
    if (x > m_upper) {
        m_upper = x;
        m_lower = x - w;
        m_output = x - w / 2;
        moved = true;
    }
    if (x < m_lower) {
        m_lower = x;
        m_upper = x + w;
        m_output = x + w / 2;
        moved = true;
    }
    if (moved)
        SetOutputValue(0, m_output);
}

void TBT_Spiel::SaveState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    ini.writeFloat(section, QStringLiteral("Output"), m_output);
    ini.writeFloat(section, QStringLiteral("HLimit"), m_upper);
    ini.writeFloat(section, QStringLiteral("LLimit"), m_lower);
}

void TBT_Spiel::LoadState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    // Missing entries read as 0, which gives a band of no width around 0 until the first step
    // widens it.
    m_output = ini.readFloat(section, QStringLiteral("Output"), 0);
    m_upper = ini.readFloat(section, QStringLiteral("HLimit"), 0);
    m_lower = ini.readFloat(section, QStringLiteral("LLimit"), 0);
    SetOutputValue(0, m_output);
}

void TBT_Spiel::Paint(QPainter& painter)
{
    using analog::DrawLinesFromCentre;
    TGrundBT::Paint(painter);
    DrawLinesFromCentre(*this, painter, {QPoint(-30, 16), QPoint(-10, -24)}, clBlack);
    DrawLinesFromCentre(*this, painter, {QPoint(10, -4), QPoint(30, -44)}, clBlack);
    for (int i = 0; i <= 5; ++i)
        DrawLinesFromCentre(*this, painter, {QPoint(-20 + 2 * i, -4 - 4 * i), QPoint(10 + 2 * i, -4 - 4 * i)},
                            clBlack);
}

QString TBT_Spiel::GetTypeName() const
{
    return Lang3("Spiel", "Play", "Lecture");
}
