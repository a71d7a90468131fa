/*
 * Configures the shared counter base as a 4-bit binary counter without parallel load.
 */
#include "components/digital/BT_Zaehler_4Bit.h"

namespace {

// Maximum uses the full range of the four bits: 2^4 - 1 = 15.
constexpr digital::ClassTraits kBTCNT4Traits{.Bits = 4,
                                   .Prefix = "ZBIN",
                                   .TypeName = {"4-bit Zähler", "Counter\r(4 bit)", "Compteur\r4 bits"},
                                   .Caption = {"Zähler (4)", "Counter (4)", "Compteur (4)"},
                                   .Loadable = false,
                                   .Maximum = 15};

} // namespace

TBTCNT4::TBTCNT4() : CounterBase(kBTCNT4Traits) {}
