/*
 * Hands MultiplexerBase the traits for eight channels: 3 select bits give 2^3 = 8.
 */
#include "components/digital/Bt_mux8.h"

namespace {

constexpr digital::ClassTraits kBTMUX8Traits{
    .Bits = 3,
    .Prefix = "8MUX",
    .TypeName = {"8-Kanal\rMultiplexer", "8-Channel\rMultiplexer", "Multplixeur\r8 canaux"},
    .Caption = {"Mux (8)", "Mux (8)", "Mux (8)"}};

} // namespace

TBTMUX8::TBTMUX8() : MultiplexerBase(kBTMUX8Traits) {}
