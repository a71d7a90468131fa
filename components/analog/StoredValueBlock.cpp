/*
 * Carries one run-time number across a save and a reload: SaveState and LoadState build the same
 * section and key, so the value written is found again.
 */
#include "components/analog/StoredValueBlock.h"

#include "core/IniFile.h"

void StoredValueBlock::SimStart()
{
    m_value = 0;
    SetOutputValue(0, 0.0L);
}

void StoredValueBlock::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeFloat(StateSection(boardName), QString::fromLatin1(m_key), m_value);
}

void StoredValueBlock::LoadState(IniFile& ini, const QString& boardName)
{
    m_value = ini.readFloat(StateSection(boardName), QString::fromLatin1(m_key), 0);
    if (m_loadWritesOutput)
        SetOutputValue(0, m_value);
}
