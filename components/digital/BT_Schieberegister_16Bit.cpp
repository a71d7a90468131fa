/*
 * Hands the traits of the 16-bit shift register to ShiftRegisterBase, with Loadable false for the
 * form without parallel load.
 */
#include "components/digital/BT_Schieberegister_16Bit.h"

namespace {

constexpr digital::ClassTraits kBTSREG16Traits{
    .Bits = 16,
    .Prefix = "SR16-",
    .TypeName = {"Schieberegister\r(16 bit)", "Shift register\r(16 bit)", "Reg. à décalage\r(16)"},
    .Caption = {"Shift (16)", "Shift (16)", "Shift (16)"},
    .Loadable = false};

} // namespace

TBTSREG16::TBTSREG16() : ShiftRegisterBase(kBTSREG16Traits) {}
