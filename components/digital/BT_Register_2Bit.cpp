/*
 * Hands the fixed traits of the 2-bit register, with its width and texts, to RegisterBase and adds
 * no behaviour.
 */
#include "components/digital/BT_Register_2Bit.h"

namespace {

constexpr digital::ClassTraits kBTREG2Traits{.Bits = 2,
                                   .Prefix = "2REG",
                                   .TypeName = {"2-bit Register", "Register (2 bit)", "Registre (2 bits)"},
                                   .Caption = {"Regist.(2)", "Regist.(2)", "Regist.(2)"}};

} // namespace

TBTREG2::TBTREG2() : RegisterBase(kBTREG2Traits) {}
