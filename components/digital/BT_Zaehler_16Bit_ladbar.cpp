/*
 * Configures the shared counter base as a 16-bit binary counter; Loadable sets it apart from the
 * plain 16-bit one, along with prefix and texts.
 */
#include "components/digital/BT_Zaehler_16Bit_ladbar.h"

namespace {

constexpr digital::ClassTraits kBTCNTL16Traits{
    .Bits = 16,
    .Prefix = "Z16BINL",
    .TypeName = {"16-bit Zähler\r(ladbar)", "Counter (16 bit)\rwith load", "Coumpteur 16 bits\ravec chargement"},
    .Caption = {"Zähler, ladbar (16)", "Counter (16)", "Compteur (16)"},
    .Loadable = true,
    .Maximum = 65535};

} // namespace

TBTCNTL16::TBTCNTL16() : CounterBase(kBTCNTL16Traits) {}
