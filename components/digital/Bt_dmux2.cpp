/*
 * Configures the shared demultiplexer base for two channels.
 */
#include "components/digital/Bt_dmux2.h"

namespace {

// Bits counts select bits, not channels: 2^1 = 2.
constexpr digital::ClassTraits kBTDMUX2Traits{
    .Bits = 1,
    .Prefix = "2DMX",
    .TypeName = {"2-Kanal\rDemultiplexer", "2-Channel\rDemultiplexer", "Démultiplexeur\r2 canaux"},
    .Caption = {"DMux", "DMux", "DMux"}};

} // namespace

TBTDMUX2::TBTDMUX2() : DemultiplexerBase(kBTDMUX2Traits) {}
