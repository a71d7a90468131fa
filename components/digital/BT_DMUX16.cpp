/*
 * Sets up the 16-channel demultiplexer; Bits is 4 because four bits can number the channels 0 to
 * 15.
 */
#include "components/digital/BT_DMUX16.h"

namespace {

constexpr digital::ClassTraits kBTDMUX16Traits{
    .Bits = 4,
    .Prefix = "16DMX",
    .TypeName = {"16-Kanal\rDemultiplexer", "16-Channel\rDemultiplexer", "Démultiplexeur\r16 canaux"},
    .Caption = {"DMux (16)", "DMux (16)", "DMux (16)"}};

} // namespace

TBTDMUX16::TBTDMUX16() : DemultiplexerBase(kBTDMUX16Traits) {}
