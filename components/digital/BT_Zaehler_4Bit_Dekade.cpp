/*
 * Configures the shared counter base as a decade counter.
 */
#include "components/digital/BT_Zaehler_4Bit_Dekade.h"

namespace {

// Four bits could hold 15; Maximum limits the count to 9.
constexpr digital::ClassTraits kBTCNT4DTraits{
    .Bits = 4,
    .Prefix = "ZDEK",
    .TypeName = {"4-bit Zähler\r(dekade)", "Decade counter\r(4 bit)", "Compteur décade\r4 bits"},
    .Caption = {"Zähler (Dez)", "D-counter", "Compteur-D"},
    .Loadable = false,
    .Maximum = 9};

} // namespace

TBTCNT4D::TBTCNT4D() : CounterBase(kBTCNT4DTraits) {}
