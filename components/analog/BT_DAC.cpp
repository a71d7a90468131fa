/*
 * Turns the word on the digital inputs into one analog value, using the step and minimum held by
 * the base class.
 */
#include "components/analog/BT_DAC.h"

#include "core/Globals.h"

TBTDAC::TBTDAC() : Converter("D/A", "N/A")
{
    SetInputRange(kMinBits, kMaxBits);
    SetPins(kit::BitNames(QStringLiteral("D"), kMaxBits, kit::BitOrder::LowestFirst), {QStringLiteral("A")});
    SetInputCount(kDefaultBits);
    SetTypePrefix(QStringLiteral("DAC"));
    HasDialog = true;
    HelpContext = 18400;
}

void TBTDAC::Calculate()
{
    unsigned code = 0;
    const int n = Bits();
    // Input i weighs 2^i: with only D0 and D2 high, code is 1 + 4 = 5 and the output 5 * m_step +
    // Min.
    for (int i = 0; i < n; ++i)
        code |= unsigned(GetInputBool(i)) << i;
    GuardedOutput(0, [this, code] { return Extended(code) * m_step + Min; });
}

QString TBTDAC::GetTypeName() const
{
    return Lang3("D/A-Wandler", "DAC", "Convertisseur\rN/A");
}
