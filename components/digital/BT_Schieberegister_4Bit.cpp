/*
 * Hands the traits of the 4-bit shift register to ShiftRegisterBase, with Loadable false for the
 * form without parallel load.
 */
#include "components/digital/BT_Schieberegister_4Bit.h"

namespace {

constexpr digital::ClassTraits kBTSREGTraits{
    .Bits = 4,
    .Prefix = "SR-",
    .TypeName = {"Schieberegister\r(4 bit)", "Shift register\r(4 bit)", "Reg. à décalage\r(4)"},
    .Caption = {"Shift (4)", "Shift (4)", "Shift (4)"},
    .Loadable = false};

} // namespace

TBTSREG::TBTSREG() : ShiftRegisterBase(kBTSREGTraits) {}
