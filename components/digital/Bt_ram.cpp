#include "components/digital/Bt_ram.h"

#include "core/Stream.h"

#include <algorithm>

TBTRAM::TBTRAM() : MemoryComponent("RAM", kHelpContext, 8, true) {}

void TBTRAM::SimStart()
{
    // A run that goes on keeps the last level of "|R/W", so no edge is
    // seen twice or lost.
    if (!SimResuming())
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
