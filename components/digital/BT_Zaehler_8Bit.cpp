/*
 * Configures the shared counter base as an 8-bit binary counter without parallel load.
 */
#include "components/digital/BT_Zaehler_8Bit.h"

namespace {

// Bits and Maximum belong together: 2^8 - 1 = 255, so a new width needs a new limit.
constexpr digital::ClassTraits kBTCNT8Traits{.Bits = 8,
                                   .Prefix = "Z8BIN",
                                   .TypeName = {"8-bit Zähler", "Counter\r(8 bit)", "Compteur\r8 bits"},
                                   .Caption = {"Zähler (8)", "Counter (8)", "Compteur (8)"},
                                   .Loadable = false,
                                   .Maximum = 255};

} // namespace

TBTCNT8::TBTCNT8() : CounterBase(kBTCNT8Traits) {}
