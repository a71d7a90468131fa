/*
 * Sets up the captions and pins of a seven-segment decoder; the decoding itself is inline in the
 * class.
 */
#include "components/digital/BT_Seg7Decoder.h"

TBTSeg7Decoder::TBTSeg7Decoder()
    : CaptionedComponent({"7-Segment-\rDekoder", "7-Segment\rDecoder", "Décodeur\r7 segments"},
                         {"Seg7-Dekoder", "Seg7-Decoder", "Décodeur 7 seg."})
{
    // Calculate writes the outputs by index, so reordering these names would put segments on the
    // wrong pins.
    SetPins(digital::BitNames(QStringLiteral("S"), 4, digital::BitOrder::LowestFirst),
            {QStringLiteral("g"), QStringLiteral("f"), QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("c"),
             QStringLiteral("b"), QStringLiteral("a")});
    SetTypePrefix(QStringLiteral("7SDEC"));
    HelpContext = 18355;
}
