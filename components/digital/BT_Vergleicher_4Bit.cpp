/*
 * Configures the shared comparator base for 4-bit words; the comparison itself comes from that
 * base.
 */
#include "components/digital/BT_Vergleicher_4Bit.h"

namespace {

// Bits is the width of each compared word.
constexpr digital::ClassTraits kBTVGL4Traits{.Bits = 4,
                                   .Prefix = nullptr,
                                   .TypeName = {"4-bit Vergleicher", "Comparator (4 bit)", "Comparateur\r4 bits"},
                                   .Caption = {"Vergleicher (4)", "Comparator (4)", "Comparateur (4)"}};

} // namespace

TBTVGL4::TBTVGL4() : ComparatorBase(kBTVGL4Traits) {}
