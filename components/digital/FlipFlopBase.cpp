/*
 * Sets up the pins shared by the flip-flops and carries the stored bit through the state file.
 * Loading restores the bit first, then the subclass's keys, and writes the outputs last.
 */
#include "components/digital/FlipFlopBase.h"

#include "core/IniFile.h"

FlipFlopBase::FlipFlopBase(const QStringList& inputs, const QString& prefix, int helpContext, bool qDefault,
                           bool writesOnLoad)
    : m_qDefault(qDefault), m_writesOnLoad(writesOnLoad)
{
    SetPins(inputs, {QStringLiteral("/Q"), QStringLiteral("Q")});
    SetTypePrefix(prefix);
    HelpContext = helpContext;
}

void FlipFlopBase::SaveState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    ini.writeBool(section, QStringLiteral("Q"), m_q);
    SaveMore(ini, section);
}

void FlipFlopBase::LoadState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    // A missing key yields m_qDefault, not the false that m_q holds after construction.
    m_q = ini.readBool(section, QStringLiteral("Q"), m_qDefault);
    LoadMore(ini, section);
    if (m_writesOnLoad)
        digital::WriteQ(*this, m_q);
}

void MasterSlaveFlipFlop::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawClockMark(painter, kClockInput);
}
