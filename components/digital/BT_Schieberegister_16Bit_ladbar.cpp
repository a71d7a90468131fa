/*
 * Hands the traits of the 16-bit shift register with parallel load to ShiftRegisterBase, which
 * also serves the form without it.
 */
#include "components/digital/BT_Schieberegister_16Bit_ladbar.h"

namespace {

// The caption equals that of the form without load; prefix and type name tell them apart.
constexpr digital::ClassTraits kBTSREGL16Traits{.Bits = 16,
                                   .Prefix = "SRL16-",
                                   .TypeName = {"Schieberegister\r(16 Bit, ladbar)",
                                                "Shift register\rwith load (16 bit)",
                                                "Reg. à décalage\ravec charg. (16)"},
                                   .Caption = {"Shift (16)", "Shift (16)", "Shift (16)"},
                                   .Loadable = true};

} // namespace

TBTSREGL16::TBTSREGL16() : ShiftRegisterBase(kBTSREGL16Traits) {}
