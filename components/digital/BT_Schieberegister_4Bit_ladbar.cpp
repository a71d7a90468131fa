/*
 * Hands the traits of the 4-bit shift register with parallel load to ShiftRegisterBase.
 */
#include "components/digital/BT_Schieberegister_4Bit_ladbar.h"

namespace {

// The caption equals that of the form without load; prefix and type name tell them apart.
constexpr digital::ClassTraits kBTSREGLTraits{.Bits = 4,
                                   .Prefix = "SRL-",
                                   .TypeName = {"Schieberegister\r(4 bit, ladbar)", "Shift register\rwith load (4 bit)",
                                                "Reg. à décalage\ravec charg. (4)"},
                                   .Caption = {"Shift (4)", "Shift (4)", "Shift (4)"},
                                   .Loadable = true};

} // namespace

TBTSREGL::TBTSREGL() : ShiftRegisterBase(kBTSREGLTraits) {}
