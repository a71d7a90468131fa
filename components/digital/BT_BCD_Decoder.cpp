/*
 * Names the pins of the BCD decoder; the outputs run from D9 down to D0, matching the ten-bit word
 * that Calculate writes.
 */
#include "components/digital/BT_BCD_Decoder.h"

namespace {

constexpr digital::Texts kName{"BCD-Dekoder", "BCD Decoder", "Décodeur BCD"};

} // namespace

TBTBCDDekoder::TBTBCDDekoder() : CaptionedComponent(kName, kName)
{
    SetPins(digital::BitNames(QStringLiteral("B"), 4, digital::BitOrder::LowestFirst),
            digital::BitNames(QStringLiteral("D"), 10, digital::BitOrder::HighestFirst));
    SetTypePrefix(QStringLiteral("BCD"));
    HelpContext = 18350;
}
