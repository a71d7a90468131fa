/*
 * Sets up an adder of 2 bits: AdderBase turns the width into five inputs and three outputs.
 */
#include "components/digital/BT_Addierer_2Bit.h"

namespace {

constexpr digital::ClassTraits kBTADD2Traits{
    .Bits = 2,
    .Prefix = "2ADD",
    .TypeName = {"2-bit-Volladdierer", "Full adder (2 bit)", "Additionneur\rcomplet 2 bits"},
    .Caption = {"Addierer (2)", "Full Adder", "Additionneur"}};

} // namespace

TBTADD2::TBTADD2() : AdderBase(kBTADD2Traits) {}
