/*
 * Configures the shared counter base as a 4-bit binary counter with parallel load; its Maximum of
 * 15 is the full four-bit range.
 */
#include "components/digital/BT_Zaehler_4Bit_ladbar.h"

namespace {

constexpr digital::ClassTraits kBTCNTLTraits{
    .Bits = 4,
    .Prefix = "ZBINL",
    .TypeName = {"4-bit Zähler\r(ladbar)", "Counter\rwith load (4 bit)", "Compteur avec\rchargement 4 bits"},
    .Caption = {"Zähler, ladbar (4)", "Counter (4)", "Compteur (4)"},
    .Loadable = true,
    .Maximum = 15};

} // namespace

TBTCNTL::TBTCNTL() : CounterBase(kBTCNTLTraits) {}
