#pragma once
// The RAM image of an 8051 program given as Intel HEX record texts (the
// records of core/IntelHexReader.h, one text a line, blank lines skipped).
// Firmware goes into a box as a whole or not at all: a line that is no
// record, a wrong checksum, an unknown record type, a byte outside the RAM,
// a missing end record or an image without a data byte refuses it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The EZ-USB's internal program and data RAM.
inline constexpr int kEzUsbRamSize = 0x2000;

struct TIntelHexResult {
    // From address 0 to the highest address written; empty when refused.
    std::optional<QByteArray> Image;
    // Why it was refused, naming the line, in the current language.
    QString Error;
};

TIntelHexResult ParseIntelHex(const QStringList& records, int ramSize = kEzUsbRamSize);
