/*
 * Sets up the pins and glyph shared by the monoflops and carries a running pulse through the state
 * file. The flag saved here is the one step() sets and clears.
 */
#include "components/digital/MonoFlopBase.h"

#include "core/IniFile.h"

MonoFlopBase::MonoFlopBase(const QStringList& inputs, const QString& prefix, int helpContext)
{
    SetPins(inputs, {QStringLiteral("/Q"), QStringLiteral("Q")});
    SetTypePrefix(prefix);
    HasDialog = true;
    HelpContext = helpContext;
    WantsClockTick = true;
}

void MonoFlopBase::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeBool(StateSection(boardName), QStringLiteral("Triggered"), m_triggered);
}

void MonoFlopBase::LoadState(IniFile& ini, const QString& boardName)
{
    m_triggered = ini.readBool(StateSection(boardName), QStringLiteral("Triggered"), false);
    digital::WriteQ(*this, m_triggered);
    // The file holds no elapsed time, so the pulse is timed from now; with an old m_start, step()
    // could end it at once.
    m_start = Clock::instance().performanceCounter();
}

void MonoFlopBase::drawSymbol(QPainter& painter, int base)
{
    const int cx = CentreX();
    const int top = base - 16;
    DrawGlyphLines(painter,
                   {{cx - 15, base}, {cx - 8, base}, {cx - 8, top}, {cx + 8, top}, {cx + 8, base}, {cx + 15, base}},
                   kBodyLineColor);
    const TBauteilPin& e = Input(0);
    // Mirrored, the wedge starts at the right edge and its tip points left.
    const int edge = Mirrored() ? Body().Right : Body().Left;
    const int tip = Mirrored() ? -16 : 16;
    DrawGlyphLines(painter, {{edge, e.Y - 12}, {edge + tip, e.Y}, {edge, e.Y + 12}}, kBodyLineColor);
}
