#include "hardware/usb_daq/kernel_drivers/IntelHex.h"

#include <algorithm>

namespace {

// Digits from..from+digits-1 as a hexadecimal number; false when one is no
// hexadecimal digit.
bool hexNumber(const QString& text, qsizetype from, qsizetype digits, int& value)
{
    value = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        const char16_t c = text.at(i).toUpper().unicode();
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + digit;
    }
    return true;
}

}  // namespace

TIntelHexResult ParseIntelHex(const QStringList& records, int ramSize)
{
    QByteArray ram(ramSize, '\0');
    int highest = -1;
    int number = 0;
    for (const QString& raw : records) {
        ++number;
        const QString record = raw.trimmed();
        if (record.isEmpty())
            continue;
        const auto refuse = [&](const char* why) {
            return TIntelHexResult{std::nullopt, QStringLiteral("%1 (%2): %3").arg(number).arg(record, QLatin1String(why))};
        };
        int count = 0;
        int address = 0;
        if (!record.startsWith(QLatin1Char(':')) || record.size() < 11 || !hexNumber(record, 1, 2, count)
            || !hexNumber(record, 3, 4, address))
            return refuse("no record");
        if (record.size() != 11 + 2 * count)
            return refuse("count does not match");
        if (count == 0)
            break;
        if (address + count > ramSize)
            return refuse("outside the RAM");
        for (int i = 0; i < count; ++i) {
            int byte = 0;
            if (!hexNumber(record, 9 + 2 * i, 2, byte))
                return refuse("no hexadecimal byte");
            ram[address + i] = char(byte);
        }
        highest = std::max(highest, address + count - 1);
    }
    if (highest < 0)
        return {std::nullopt, QStringLiteral("no data")};
    ram.truncate(highest + 1);
    return {ram, {}};
}
