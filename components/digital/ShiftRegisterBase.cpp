/*
 * Works out the next word of a shift register in each step. The word is shifted in an unsigned
 * copy, a low /LD may then replace it, and only the result is shown. The clock level is stored
 * last, because the edge test needs the previous one.
 */
#include "components/digital/ShiftRegisterBase.h"

ShiftRegisterBase::ShiftRegisterBase(const digital::ClassTraits& traits)
    : StoredWordComponent(traits, CK, "State", 0), m_loadable(traits.Loadable)
{
    SetPins(digital::WithParallelLoad({QStringLiteral("|CK"), QStringLiteral("/RST"), QStringLiteral("L/R"),
                                       QStringLiteral("DL"), QStringLiteral("DR")},
                                      m_loadable, traits.Bits),
            digital::BitNames(QStringLiteral("Q"), traits.Bits, digital::BitOrder::HighestFirst));
    SetIdentity(traits, kHelpContext);
}

void ShiftRegisterBase::SimStart()
{
    ClearWord();
    m_dl = m_dr = false;
    m_parallel = 0;
}

void ShiftRegisterBase::Calculate()
{
    const bool ck = GetInputBool(CK);
    // Unsigned: a word restored from a state file may be any 32-bit value.
    std::uint32_t w = 0;
    if (GetInputBool(RST)) {
        w = std::uint32_t(Word());
        if (!m_clock.Falling(ck)) {
            m_dl = GetInputBool(DL);
            m_dr = GetInputBool(DR);
            if (m_loadable)
                m_parallel = digital::ReadWord(*this, D0, Bits());
        } else if (GetInputBool(LR)) {
            // With 4 bits and m_dl high, 1001 becomes 0011: the mask drops the bit pushed out at
            // the top.
            w = ((w << 1) & digital::WordMask(Bits())) | (m_dl ? 1u : 0u);
        } else {
            // With 4 bits and m_dr high, 1001 becomes 1100.
            w = ((w >> 1) & digital::WordMask(Bits())) | (m_dr ? 1u << (Bits() - 1) : 0u);
        }
    }
    if (m_loadable && !GetInputBool(LD))
        w = m_parallel;
    ShowWord(std::int32_t(w));
    m_clock.Store(ck);
}
