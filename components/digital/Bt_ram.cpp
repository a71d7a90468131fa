#include "components/digital/Bt_ram.h"

#include "core/Stream.h"

#include <algorithm>

TBTRAM::TBTRAM() : MemoryComponent("RAM", kHelpContext, 8, true) {}

void TBTRAM::SimStart()
{
    m_readWrite.Store(false);
    MemoryComponent::SimStart();
}

void TBTRAM::WriteToStream(StreamWriter& writer)
{
    MemoryComponent::WriteToStream(writer);
    WriteFileSettings(writer);
    WriteMemory(writer);
}

void TBTRAM::ReadFromStream(StreamReader& reader, int fileVersion)
{
    ReadComponentPart(reader, fileVersion);
    if (fileVersion < 2) {
        std::fill(m_memory.begin(), m_memory.end(), std::uint8_t(0));
        return;
    }
    ReadFileSettings(reader);
    ReadMemory(reader);
}
