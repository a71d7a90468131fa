/*
 * Configures the shared counter base as an 8-bit binary counter with parallel load; its Maximum of
 * 255 fills all eight bits.
 */
#include "components/digital/BT_Zaehler_8Bit_ladbar.h"

namespace {

constexpr digital::ClassTraits kBTCNTL8Traits{
    .Bits = 8,
    .Prefix = "Z8BINL",
    .TypeName = {"8-bit Zähler\r(ladbar)", "Counter (8 bit)\rwith load", "Compteur avec\rchargement 8 bits"},
    .Caption = {"Zähler, ladbar (8)", "Counter (8)", "Compteur (8)"},
    .Loadable = true,
    .Maximum = 255};

} // namespace

TBTCNTL8::TBTCNTL8() : CounterBase(kBTCNTL8Traits) {}
