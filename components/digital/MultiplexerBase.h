#pragma once
// The shared part of the multiplexers and demultiplexers of 2, 4, 8 and 16
// channels. Both have the active-high enable "EN" (input 0) and the select
// inputs "S0" upwards (S0 the least significant bit); the selection is the
// number they form.

#include "components/digital/DigitalBase.h"

// Inputs "EN", "S0".., "D0".. ; outputs "/Q", "Q". Enabled, Q carries the
// selected data input and /Q its negation; disabled, Q is low and /Q high.
// Both outputs are written in every step.
class MultiplexerBase : public CaptionedComponent {
public:
    static constexpr int kHelpContext = 27000;

    void SimStart() override { digital::WriteQ(*this, false); }
    void Calculate() override
    {
        bool q = false;
        if (GetInputBool(0))
            q = GetInputBool(1 + m_selectBits + int(digital::ReadWord(*this, 1, m_selectBits)));
        digital::WriteQ(*this, q);
    }

protected:
    // traits.Bits: the number of select bits, 1..4 for 2 to 16 channels.
    explicit MultiplexerBase(const digital::ClassTraits& traits);

private:
    int m_selectBits;
};

// Inputs "EN", "S0".. ; outputs the channels highest first ("Q3" .. "Q0").
// Enabled, the selected output is high and every other low; disabled, all
// are low. The outputs are written only when the selection (-1 while
// disabled) changes.
class DemultiplexerBase : public CaptionedComponent {
public:
    static constexpr int kHelpContext = MultiplexerBase::kHelpContext;

    // Every output low, selection -1.
    void SimStart() override;
    void Calculate() override
    {
        const int selection = GetInputBool(0) ? int(digital::ReadWord(*this, 1, m_selectBits)) : -1;
        if (m_selection.Changed(selection))
            digital::WriteWord(*this, 0, OutputCount(), selection < 0 ? 0u : std::uint32_t(1) << selection);
    }

    std::int64_t Selection() const { return m_selection.Value; }

protected:
    // traits.Bits: the number of select bits, 1..4 for 2 to 16 channels.
    explicit DemultiplexerBase(const digital::ClassTraits& traits);

private:
    int m_selectBits;
    digital::LastWritten m_selection;
};
