/*
 * Hands the fixed traits of the 2-bit latch to LatchBase, not RegisterBase, and adds no behaviour
 * of its own.
 */
#include "components/digital/BT_Register_2Bit_transparent.h"

namespace {

constexpr digital::ClassTraits kBTREG2_TTraits{.Bits = 2,
                                   .Prefix = "2LAT",
                                   .TypeName = {"2-bit Latch", "Latch (2-bit)", "Latch (2 bits)"},
                                   .Caption = {"Latch (2)", "Latch (2)", "Latch (2)"}};

} // namespace

TBTREG2_T::TBTREG2_T() : LatchBase(kBTREG2_TTraits) {}
