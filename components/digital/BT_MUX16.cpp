/*
 * Hands the fixed traits of the 16-channel multiplexer to MultiplexerBase.
 */
#include "components/digital/BT_MUX16.h"

namespace {

// Bits is 4 because four bits tell 2^4 = 16 channels apart.
constexpr digital::ClassTraits kBTMUX16Traits{
    .Bits = 4,
    .Prefix = "16MUX",
    .TypeName = {"16-Kanal\rMultiplexer", "16-Channel\rMultiplexer", "Multiplexeur\r16 canaux"},
    .Caption = {"Mux (16)", "Mux (16)", "Mux (16)"}};

} // namespace

TBTMUX16::TBTMUX16() : MultiplexerBase(kBTMUX16Traits) {}
