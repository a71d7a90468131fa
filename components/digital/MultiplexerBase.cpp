/*
 * Builds the pin lists from the number of select bits, in the order the Calculate methods index
 * them.
 */
#include "components/digital/MultiplexerBase.h"

namespace {

using digital::BitNames;
using digital::BitOrder;

QStringList selectInputs(int selectBits)
{
    return QStringList{QStringLiteral("EN")} + BitNames(QStringLiteral("S"), selectBits, BitOrder::LowestFirst);
}

} // namespace

MultiplexerBase::MultiplexerBase(const digital::ClassTraits& traits) : CaptionedComponent(traits, -1), m_selectBits(traits.Bits)
{
    // With 2 select bits the inputs are EN, S0, S1, D0 .. D3, so D0 has index 1 + 2 = 3.
    SetPins(selectInputs(m_selectBits) + BitNames(QStringLiteral("D"), 1 << m_selectBits, BitOrder::LowestFirst),
            {QStringLiteral("/Q"), QStringLiteral("Q")});
    SetIdentity(traits, kHelpContext);
}

DemultiplexerBase::DemultiplexerBase(const digital::ClassTraits& traits)
    : CaptionedComponent(traits, -1), m_selectBits(traits.Bits)
{
    SetPins(selectInputs(m_selectBits), BitNames(QStringLiteral("Q"), 1 << m_selectBits, BitOrder::HighestFirst));
    SetIdentity(traits, kHelpContext);
}

void DemultiplexerBase::SimStart()
{
    // Needed because a disabled first step gives -1, equal to the forgotten selection, and writes
    // nothing.
    digital::WriteAllOutputs(*this, false);
    m_selection.Forget();
}
