/*
 * Builds the pins of the adders and comparators and decides the comparison. The width comes from
 * the traits; operand A starts at input 0, B at m_bits, and the carry or cascade inputs follow at
 * 2 * m_bits. The Calculate methods address pins by these positions, so pin order and indexes must
 * change together.
 */
#include "components/digital/ArithmeticBase.h"

#include "core/Globals.h"

namespace {

using digital::BitNames;
using digital::BitOrder;

QStringList operandInputs(int bits)
{
    return BitNames(QStringLiteral("A"), bits, BitOrder::LowestFirst) +
           BitNames(QStringLiteral("B"), bits, BitOrder::LowestFirst);
}

} // namespace

AdderBase::AdderBase(const digital::ClassTraits& traits) : CaptionedComponent(traits, -1), m_bits(traits.Bits)
{
    // The carry out comes first as the top bit of the sum word: with 2 bits, 3 + 3 + 1 = 7 raises
    // C2, S1 and S0.
    SetPins(operandInputs(m_bits) << QStringLiteral("C0"),
            QStringList{QStringLiteral("C%1").arg(m_bits)} + BitNames(QStringLiteral("S"), m_bits, BitOrder::HighestFirst));
    SetIdentity(traits, kHelpContext);
}

ComparatorBase::ComparatorBase(const digital::ClassTraits& traits) : CaptionedComponent(traits, -1), m_bits(traits.Bits)
{
    const QString eq = QStringLiteral("A=B"), gt = QStringLiteral("A>B"), lt = QStringLiteral("A<B");
    // The outputs must keep the order of the Result enum, whose values serve as output indexes.
    SetPins(operandInputs(m_bits) << lt << gt << eq, {eq, gt, lt});
    SetTypePrefix(Lang3("VGL", "CMP", "CMP"));
    SetIdentity(traits, kHelpContext);
}

void ComparatorBase::Calculate()
{
    const std::uint32_t a = digital::ReadWord(*this, 0, m_bits);
    const std::uint32_t b = digital::ReadWord(*this, m_bits, m_bits);
    // For equal operands this Greater is only provisional; the branch below replaces it in every
    // case.
    Result result = a < b ? Less : Greater;
    if (a == b) {
        const int cascade = 2 * m_bits;  // "A<B", "A>B", "A=B"
        if (GetInputBool(cascade + 2))
            result = Equal;
        else if (GetInputBool(cascade + 1))
            result = Greater;
        else if (GetInputBool(cascade))
            result = Less;
        else
            result = Equal;
    }
    SetOutputBool(Equal, result == Equal);
    SetOutputBool(Greater, result == Greater);
    SetOutputBool(Less, result == Less);
}
