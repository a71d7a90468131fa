/*
 * Configures the shared comparator base for 8-bit words; only the width and the texts differ from
 * the 4-bit class.
 */
#include "components/digital/BT_Vergleicher_8Bit.h"

namespace {

constexpr digital::ClassTraits kBTVGL8Traits{.Bits = 8,
                                   .Prefix = nullptr,
                                   .TypeName = {"8-bit Vergleicher", "Comparator (8 bit)", "Comparateur\r8 bits"},
                                   .Caption = {"Vergleicher (8)", "Comparator (8)", "Comparateur (8)"}};

} // namespace

TBTVGL8::TBTVGL8() : ComparatorBase(kBTVGL8Traits) {}
