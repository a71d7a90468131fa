/*
 * Configures the shared demultiplexer base for eight channels.
 */
#include "components/digital/Bt_dmux8.h"

namespace {

// Three select bits give 2^3 = 8 channels; the texts must match.
constexpr digital::ClassTraits kBTDMUX8Traits{
    .Bits = 3,
    .Prefix = "8DMX",
    .TypeName = {"8-Kanal\rDemultiplexer", "8-Channel\rDemultiplexer", "Démultiplexeur\r8 canaux"},
    .Caption = {"DMux (8)", "DMux (8)", "DMux (8)"}};

} // namespace

TBTDMUX8::TBTDMUX8() : DemultiplexerBase(kBTDMUX8Traits) {}
