/*
 * Hands MultiplexerBase the traits of its smallest member here: 1 select bit gives 2^1 = 2
 * channels.
 */
#include "components/digital/Bt_mux2.h"

namespace {

constexpr digital::ClassTraits kBTMUX2Traits{
    .Bits = 1,
    .Prefix = "2MUX",
    .TypeName = {"2-Kanal\rMultiplexer", "2-Channel\rMultiplexer", "Multiplexeur\r2 canaux"},
    .Caption = {"Mux (2)", "Mux (2)", "Mux (2)"}};

} // namespace

TBTMUX2::TBTMUX2() : MultiplexerBase(kBTMUX2Traits) {}
