/*
 * Hands the fixed traits of the 8-bit latch to LatchBase, not RegisterBase, and adds no behaviour
 * of its own.
 */
#include "components/digital/BT_Register_8Bit_transparent.h"

namespace {

constexpr digital::ClassTraits kBTREG8_TTraits{.Bits = 8,
                                   .Prefix = "8LAT",
                                   .TypeName = {"8-bit Latch", "Latch (8-bit)", "Latch 8 bits"},
                                   .Caption = {"Latch (8)", "Latch (8)", "Latch (8)"}};

} // namespace

TBTREG8_T::TBTREG8_T() : LatchBase(kBTREG8_TTraits) {}
