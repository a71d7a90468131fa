/*
 * Configures the shared counter base as a 16-bit binary counter without parallel load.
 */
#include "components/digital/BT_Zaehler_16Bit.h"

namespace {

// Maximum is the highest count and has to fit into Bits: 2^16 - 1 = 65535.
constexpr digital::ClassTraits kBTCNT16Traits{.Bits = 16,
                                   .Prefix = "Z16BIN",
                                   .TypeName = {"16-bit Zähler", "Counter\r(16 bit)", "Compteur\r16 bits"},
                                   .Caption = {"Zähler (16)", "Counter (16)", "Compteur (16)"},
                                   .Loadable = false,
                                   .Maximum = 65535};

} // namespace

TBTCNT16::TBTCNT16() : CounterBase(kBTCNT16Traits) {}
