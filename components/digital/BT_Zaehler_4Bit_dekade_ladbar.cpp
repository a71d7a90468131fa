/*
 * Configures the shared counter base as a decade counter with parallel load.
 */
#include "components/digital/BT_Zaehler_4Bit_dekade_ladbar.h"

namespace {

// Maximum stays at 9 although four data bits can express 10 to 15.
constexpr digital::ClassTraits kBTCNTLDTraits{
    .Bits = 4,
    .Prefix = "ZDEKL",
    .TypeName = {"4-bit Zähler\r(dekade, ladbar)", "Decade counter\rwith load", "Compteur décade\ravec chargement"},
    .Caption = {"Zähler, ladbar (Dez)", "Decade counter", "Compteur décade"},
    .Loadable = true,
    .Maximum = 9};

} // namespace

TBTCNTLD::TBTCNTLD() : CounterBase(kBTCNTLDTraits) {}
