/*
 * Hands the traits of the 8-bit shift register to ShiftRegisterBase, with Loadable false for the
 * form without parallel load.
 */
#include "components/digital/BT_Schieberegister_8Bit.h"

namespace {

constexpr digital::ClassTraits kBTSREG8Traits{
    .Bits = 8,
    .Prefix = "SR8-",
    .TypeName = {"Schieberegister\r(8 bit)", "Shift register\r(8 bit)", "Reg. à décalage\r(8)"},
    .Caption = {"Shift (8)", "Shift (8)", "Shift (8)"},
    .Loadable = false};

} // namespace

TBTSREG8::TBTSREG8() : ShiftRegisterBase(kBTSREG8Traits) {}
