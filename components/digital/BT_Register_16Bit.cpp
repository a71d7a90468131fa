/*
 * Hands the fixed traits of the 16-bit register (width, name prefix, type names and captions) to
 * RegisterBase and adds no behaviour.
 */
#include "components/digital/BT_Register_16Bit.h"

namespace {

constexpr digital::ClassTraits kBTREG16Traits{.Bits = 16,
                                   .Prefix = "16REG",
                                   .TypeName = {"16-bit Register", "Register (16 bit)", "Registre 16 bits"},
                                   .Caption = {"Register (16)", "Register (16)", "Registre (16)"}};

} // namespace

TBTREG16::TBTREG16() : RegisterBase(kBTREG16Traits) {}
