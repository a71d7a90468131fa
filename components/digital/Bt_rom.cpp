/*
 * Saves and loads a ROM, contents before file settings; both directions must keep that order.
 */
#include "components/digital/Bt_rom.h"

#include "core/Stream.h"

TBTROM::TBTROM() : MemoryComponent("ROM", kHelpContext, 10, false) {}

void TBTROM::WriteToStream(StreamWriter& writer)
{
    MemoryComponent::WriteToStream(writer);
    WriteMemory(writer);
    WriteFileSettings(writer);
}

void TBTROM::ReadFromStream(StreamReader& reader, int fileVersion)
{
    ReadComponentPart(reader, fileVersion);
    ReadMemory(reader);
    // Older files end after the contents, so reading settings there would consume data that
    // follows.
    if (fileVersion >= 2)
        ReadFileSettings(reader);
}
