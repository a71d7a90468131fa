/*
 * Grants a run its port range and builds the digital pins and address rows the cards share; a
 * typed address stays text until TakeAddress turns it into BaseAddress.
 */
#include "hardware/serial_port_meters/port_cards/PortCard.h"

#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/NT40.h"

#include <algorithm>

namespace portcard {

int RequestRange(std::uint16_t base, int lastOffset)
{
    if (!CardAt(base))
        return 0;
    // The sum is formed as int, so base 0xFFFE with offset 3 gives 0x10001 and clips to 0xFFFF
    // instead of wrapping to 0x0001.
    const int last = std::min(int(base) + lastOffset, 0xFFFF);
    return int(NT40().SetPortRange(base, std::uint16_t(last), true));
}

TPin& AddDigitalPin(TIOPort& port, const QString& description, const QString& shortName)
{
    return port.AddPin(description, shortName, 0.0L, 5.0L, false);
}

void AddAddressRow(TIOInterface& iface, const char* caption, const char* suffix)
{
    if (!iface.Dialog)
        return;
    iface.Dialog->PropScrollbox.AddNumberRow(Translate(QString::fromUtf8(caption)) + QString::fromUtf8(suffix),
                                             iface.BaseAddressText, 4, 50, TextRule::Hex);
}

void TakeAddress(TIOInterface& iface)
{
    iface.BaseAddress = DialogHexWord(iface.BaseAddressText);
}

}  // namespace portcard
