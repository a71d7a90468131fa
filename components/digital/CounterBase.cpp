/*
 * Advances an up/down count kept as the base's stored word. Each step derives the next count from
 * reset, load or a clock edge, shows it, and only then prepares the carry for the following step.
 */
#include "components/digital/CounterBase.h"

CounterBase::CounterBase(const digital::ClassTraits& traits)
    : StoredWordComponent(traits, CK, "Z", 1), m_max(traits.Maximum), m_loadable(traits.Loadable)
{
    SetPins(digital::WithParallelLoad({QStringLiteral("|CK"), QStringLiteral("/RST"), QStringLiteral("U/D"),
                                       QStringLiteral("/ENT"), QStringLiteral("/ENP")},
                                      m_loadable, traits.Bits),
            QStringList{QStringLiteral("/RCO")} +
                digital::BitNames(QStringLiteral("Q"), traits.Bits, digital::BitOrder::HighestFirst));
    SetIdentity(traits, kHelpContext);
}

void CounterBase::SimStart()
{
    ClearWord();
    m_carry = false;
}

void CounterBase::Calculate()
{
    const bool ck = GetInputBool(CK);
    const bool up = GetInputBool(UD);
    const bool ent = GetInputBool(ENT);
    // 64 bits: a count restored from a state file may be any 32-bit value.
    std::int64_t n = Count();
    if (!GetInputBool(RST)) {
        n = 0;
    } else {
        const bool load = m_loadable && !GetInputBool(LD);
        if (m_clock.Falling(ck) && ent && GetInputBool(ENP) && !load) {
            n += up ? 1 : -1;
            // With a maximum of 9, 9 + 1 = 10 becomes 0 and 0 - 1 becomes 9; a loaded 12 counting
            // down gives 11, still above 9, so 0.
            if (n > m_max)
                n = 0;
            else if (n < 0)
                n = m_max;
        }
        if (load)
            n = digital::ReadWord(*this, D0, Bits());
    }
    ShowWord(std::int32_t(n));
    // Must come before m_carry is recomputed, or the one-step delay that cascades rely on is lost.
    SetOutputBool(0, m_carry);
    m_carry = ent && n == (up ? m_max : 0);
    // Also stored in reset and load steps, so an edge seen there is not counted later.
    m_clock.Store(ck);
}
