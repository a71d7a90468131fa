/*
 * Hands the fixed traits of the 8-bit register, with its width and texts, to RegisterBase and adds
 * no behaviour.
 */
#include "components/digital/BT_Register_8Bit.h"

namespace {

constexpr digital::ClassTraits kBTREG8Traits{.Bits = 8,
                                   .Prefix = "8REG",
                                   .TypeName = {"8-bit Register", "Register (8 bit)", "Registre 8 bits"},
                                   .Caption = {"Register (8)", "Register (8)", "Registre (8)"}};

} // namespace

TBTREG8::TBTREG8() : RegisterBase(kBTREG8Traits) {}
