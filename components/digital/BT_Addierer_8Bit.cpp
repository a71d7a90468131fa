/*
 * Sets up an adder of 8 bits: AdderBase turns the width into 17 inputs and nine outputs.
 */
#include "components/digital/BT_Addierer_8Bit.h"

namespace {

constexpr digital::ClassTraits kBTADD8Traits{
    .Bits = 8,
    .Prefix = "8ADD",
    .TypeName = {"8-bit-Volladdierer", "Full adder (8 bit)", "Additionneur\rcomplet 8 bits"},
    .Caption = {"Addierer (8)", "Full Adder (8)", "Additionneur (8)"}};

} // namespace

TBTADD8::TBTADD8() : AdderBase(kBTADD8Traits) {}
