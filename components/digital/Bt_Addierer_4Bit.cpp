/*
 * Configures the shared adder base for 4-bit words; the class itself adds only its width and
 * texts.
 */
#include "components/digital/Bt_Addierer_4Bit.h"

namespace {

constexpr digital::ClassTraits kBTADD4Traits{
    .Bits = 4,
    .Prefix = "4ADD",
    .TypeName = {"4-bit-Volladdierer", "Full adder (4 bit)", "Additionneur\rcomplet 4 bits"},
    .Caption = {"Addierer (4)", "Full adder (4)", "Additionneur (4)"}};

} // namespace

TBTADD4::TBTADD4() : AdderBase(kBTADD4Traits) {}
