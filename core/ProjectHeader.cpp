/*
 * Writes and reads the start of a project stream; both sides take the filler count and header size
 * from the same constants, so the reader stops where the writer did.
 */
#include "core/ProjectHeader.h"

#include "core/Stream.h"

#include <QRandomGenerator>

#include <cstdint>

QByteArray ProjectHeaderBytes()
{
    return QByteArray("QXP", 3) + char(kCurrentFileVersion) + char(0);
}

void WriteProjectHeader(StreamWriter& w, bool compiled)
{
    if (compiled) {
        for (int i = 0; i < kCompiledFillerCount; ++i)
            w.writeInteger(int(QRandomGenerator::global()->bounded(kCompiledFillerLimit)));
    }
    const QByteArray header = ProjectHeaderBytes();
    w.writeRaw(header.constData(), header.size());
}

int ReadProjectHeader(StreamReader& r, bool compiled)
{
    if (compiled) {
        for (int i = 0; i < kCompiledFillerCount; ++i)
            r.readInteger();
    }
    char header[kProjectHeaderSize];
    r.readRaw(header, kProjectHeaderSize);
    // Through uint8_t a byte of 200 returns 200, not -56 where char is signed.
    return std::uint8_t(header[3]);
}
