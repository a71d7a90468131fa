/*
 * Hands the fixed traits of the 4-bit latch to LatchBase, not RegisterBase, and adds no behaviour
 * of its own.
 */
#include "components/digital/BT_Register_4Bit_transparent.h"

namespace {

constexpr digital::ClassTraits kBTREG4_TTraits{.Bits = 4,
                                   .Prefix = "4LAT",
                                   .TypeName = {"4-bit Latch", "Latch (4-bit)", "Latch 4 bits"},
                                   .Caption = {"Latch (4)", "Latch (4)", "Latch (4)"}};

} // namespace

TBTREG4_T::TBTREG4_T() : LatchBase(kBTREG4_TTraits) {}
