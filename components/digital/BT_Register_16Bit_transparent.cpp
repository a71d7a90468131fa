/*
 * Hands the fixed traits of the 16-bit latch to LatchBase, not RegisterBase, and adds no behaviour
 * of its own here.
 */
#include "components/digital/BT_Register_16Bit_transparent.h"

namespace {

constexpr digital::ClassTraits kBTREG16_TTraits{.Bits = 16,
                                   .Prefix = "16LAT",
                                   .TypeName = {"16-bit Latch", "Latch (16-bit)", "Latch (16 bits)"},
                                   .Caption = {"Latch (16)", "Latch (16)", "Latch (16)"}};

} // namespace

TBTREG16_T::TBTREG16_T() : LatchBase(kBTREG16_TTraits) {}
