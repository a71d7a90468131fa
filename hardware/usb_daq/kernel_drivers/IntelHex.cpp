/*
 * Feeds the HEX lines to one reader that writes straight into a zero-filled buffer, stopping at
 * the first line it refuses, and returns either the image or the reason.
 */
#include "hardware/usb_daq/kernel_drivers/IntelHex.h"

#include "core/Globals.h"
#include "core/IntelHexReader.h"

TIntelHexResult ParseIntelHex(const QStringList& records, int ramSize)
{
    QByteArray ram(ramSize, '\0');
    hexfile::IntelHexReader reader(reinterpret_cast<std::uint8_t*>(ram.data()), ramSize,
                                   hexfile::IntelHexReader::Outside::Refused);
    for (const QString& record : records) {
        if (!reader.Line(record.toLatin1()))
            break;
    }
    reader.Finish();
    if (!reader.Refusal().isEmpty())
        return {std::nullopt, reader.Refusal()};
    if (reader.End() == 0)
        return {std::nullopt, Lang3("keine Daten", "no data", "aucune donnée")};
    // Bytes past the highest written address are cut off; gaps below it stay zero.
    ram.truncate(reader.End());
    return {ram, {}};
}
