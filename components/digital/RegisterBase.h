#pragma once
// The shared part of the registers and latches of 2, 4, 8 and 16 bits.
// Inputs "/RST", the clock ("|CK" on the registers, a plain "CK" on the
// latches) and the data inputs "D0" upwards; outputs the word highest bit
// first. /RST low shows 0 at once. The word is kept under the state key
// "State" (the registers also keep the internal word under
// "StateInternal"); the Q outputs are written only when it changes.

#include "components/digital/DigitalBase.h"

// Edge-triggered (master and slave): the rising edge of CK takes the data
// into the internal word, the falling edge shows it. Edges during a reset
// are not acted on, and the internal word survives the reset.
class RegisterBase : public StoredWordComponent {
public:
    static constexpr int kHelpContext = 25000;
    enum InputPin { RST, CK, D0 };

    void SimStart() override;
    void Calculate() override;

    std::int32_t Internal() const { return m_internal; }

protected:
    explicit RegisterBase(const digital::ClassTraits& traits);

private:
    void SaveMore(IniFile& ini, const QString& section) override;
    void LoadMore(const IniFile& ini, const QString& section) override;

    std::int32_t m_internal = 0;
    digital::EdgeMemory m_clock;
};

// Transparent: the outputs follow the data in the same step while CK is
// high and hold them while it is low; no edge, no previous level.
class LatchBase : public StoredWordComponent {
public:
    static constexpr int kHelpContext = RegisterBase::kHelpContext;
    enum InputPin { RST, CK, D0 };

    void SimStart() override { ClearWord(); }
    void Calculate() override;

protected:
    explicit LatchBase(const digital::ClassTraits& traits);
};
