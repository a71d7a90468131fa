/*
 * Hands the fixed traits of the 4-bit register, with its width and texts, to RegisterBase and adds
 * no behaviour.
 */
#include "components/digital/BT_Register_4Bit.h"

namespace {

constexpr digital::ClassTraits kBTREG4Traits{.Bits = 4,
                                   .Prefix = "4REG",
                                   .TypeName = {"4-bit Register", "Register (4 bit)", "Registre (4 bits)"},
                                   .Caption = {"Register (4)", "Register (4)", "Register (4)"}};

} // namespace

TBTREG4::TBTREG4() : RegisterBase(kBTREG4Traits) {}
