/*
 * Turns the pin levels of each step into the word shown at the outputs. The register works in two
 * stages, with an internal word between data and outputs, while the latch has a single stage. In
 * both, the reset is tested before the clock, and the result goes through ShowWord.
 */
#include "components/digital/RegisterBase.h"

#include "core/IniFile.h"

namespace {

using digital::BitNames;
using digital::BitOrder;

// "/RST", the clock, "D0" upwards.
QStringList registerInputs(const digital::ClassTraits& traits, const QString& clock)
{
    return QStringList{QStringLiteral("/RST"), clock} + BitNames(QStringLiteral("D"), traits.Bits, BitOrder::LowestFirst);
}

QStringList registerOutputs(const digital::ClassTraits& traits)
{
    return BitNames(QStringLiteral("Q"), traits.Bits, BitOrder::HighestFirst);
}

} // namespace

RegisterBase::RegisterBase(const digital::ClassTraits& traits) : StoredWordComponent(traits, CK, "State", 0)
{
    SetPins(registerInputs(traits, QStringLiteral("|CK")), registerOutputs(traits));
    SetIdentity(traits, kHelpContext);
}

void RegisterBase::SimStart()
{
    ClearWord();
    m_internal = 0;
}

void RegisterBase::Calculate()
{
    const bool ck = GetInputBool(CK);
    // Starts from the word shown, so a step without reset or falling edge shows the same word
    // again.
    std::int32_t w = Word();
    if (!GetInputBool(RST))
        w = 0;
    else if (m_clock.Rising(ck))
        m_internal = std::int32_t(digital::ReadWord(*this, D0, Bits()));
    else if (m_clock.Falling(ck))
        w = m_internal;
    ShowWord(w);
    // Stored during a reset too, so an edge that passed meanwhile is not taken for a new one
    // afterwards.
    m_clock.Store(ck);
}

void RegisterBase::SaveMore(IniFile& ini, const QString& section)
{
    // A run may end between the two edges; without this key the next falling edge would show 0.
    ini.writeInteger(section, QStringLiteral("StateInternal"), m_internal);
}

void RegisterBase::LoadMore(const IniFile& ini, const QString& section)
{
    m_internal = ini.readInteger(section, QStringLiteral("StateInternal"), 0);
}

LatchBase::LatchBase(const digital::ClassTraits& traits) : StoredWordComponent(traits, -1, "State", 0)
{
    SetPins(registerInputs(traits, QStringLiteral("CK")), registerOutputs(traits));
    SetIdentity(traits, kHelpContext);
}

void LatchBase::Calculate()
{
    if (!GetInputBool(RST))
        ShowWord(0);
    else if (GetInputBool(CK))
        ShowWord(std::int32_t(digital::ReadWord(*this, D0, Bits())));
}
