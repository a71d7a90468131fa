#pragma once
// The RAM image of an 8051 program given as Intel HEX record texts.
//
// A record is ":" followed by two hex digits of byte count, four of address,
// two of record type, the data bytes and two of checksum. The image takes
// each record's data bytes at its address; the first record with count 0
// ends it; type and checksum are not read, blank lines are skipped. A
// record that is not hexadecimal, whose length does not match its count,
// or whose bytes leave the RAM refuses the whole image, as does an image
// without a data byte.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The EZ-USB's internal program and data RAM.
inline constexpr int kEzUsbRamSize = 0x2000;

struct TIntelHexResult {
    // From address 0 to the highest address written; empty when refused.
    std::optional<QByteArray> Image;
    // Why it was refused: the record (from 1) and its text.
    QString Error;
};

TIntelHexResult ParseIntelHex(const QStringList& records, int ramSize = kEzUsbRamSize);
