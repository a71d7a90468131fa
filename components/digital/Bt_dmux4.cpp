/*
 * Configures the shared demultiplexer base for four channels.
 */
#include "components/digital/Bt_dmux4.h"

namespace {

// Two select bits address 2^2 = 4 outputs, numbered 0 to 3.
constexpr digital::ClassTraits kBTDMUX4Traits{
    .Bits = 2,
    .Prefix = "4DMX",
    .TypeName = {"4-Kanal\rDemultiplexer", "4-Channel\rDemultiplexer", "Démultiplexeur\r4 canaux"},
    .Caption = {"DMux (4)", "DMux (4)", "DMux (4)"}};

} // namespace

TBTDMUX4::TBTDMUX4() : DemultiplexerBase(kBTDMUX4Traits) {}
