/*
 * Hands the traits of the 8-bit shift register with parallel load to ShiftRegisterBase.
 */
#include "components/digital/BT_Schieberegister_8Bit_ladbar.h"

namespace {

// The caption equals that of the form without load; prefix and type name tell them apart.
constexpr digital::ClassTraits kBTSREGL8Traits{.Bits = 8,
                                   .Prefix = "SRL8-",
                                   .TypeName = {"Schieberegister\r(8 bit, ladbar)", "Shift register\rwith load (8 bit)",
                                                "Reg. à décalage\ravec charg.(8)"},
                                   .Caption = {"Shift (8)", "Shift (8)", "Shift (8)"},
                                   .Loadable = true};

} // namespace

TBTSREGL8::TBTSREGL8() : ShiftRegisterBase(kBTSREGL8Traits) {}
