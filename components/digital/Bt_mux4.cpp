/*
 * Hands MultiplexerBase the traits for four channels: 2 select bits give 2^2 = 4.
 */
#include "components/digital/Bt_mux4.h"

namespace {

constexpr digital::ClassTraits kBTMUX4Traits{
    .Bits = 2,
    .Prefix = "4MUX",
    .TypeName = {"4-Kanal\rMultiplexer", "4-Channel\rMultiplexer", "Multiplexeur\r4 canaux"},
    .Caption = {"Mux (4)", "Mux (4)", "Mux (4)"}};

} // namespace

TBTMUX4::TBTMUX4() : MultiplexerBase(kBTMUX4Traits) {}
