#pragma once
// The shared part of the full adders (2, 4, 8 bit) and the magnitude
// comparators (4, 8 bit). The operands A and B are words on "A0".. and
// "B0".. (bit 0 the lowest input); every output is written in every step.

#include "components/digital/DigitalBase.h"

// Inputs A, B and the carry in "C0"; outputs the carry out ("C2", "C4",
// "C8") and the sum "S(n-1)" .. "S0": A + B + C0 as one word of n + 1 bits.
class AdderBase : public CaptionedComponent {
public:
    static constexpr int kHelpContext = 18375;

    void SimStart() override { digital::WriteAllOutputs(*this, false); }
    void Calculate() override
    {
        const std::uint32_t sum = digital::ReadWord(*this, 0, m_bits) + digital::ReadWord(*this, m_bits, m_bits) +
                                  (GetInputBool(2 * m_bits) ? 1u : 0u);
        digital::WriteWord(*this, 0, m_bits + 1, sum);
    }

protected:
    explicit AdderBase(const digital::ClassTraits& traits);

private:
    int m_bits;
};

// Inputs A, B and the cascade inputs "A<B", "A>B", "A=B"; outputs "A=B",
// "A>B", "A<B". A < B and A > B decide alone; at A = B the cascade inputs
// of the less significant stage decide: "A=B" high gives equal, else "A>B"
// high greater, else "A<B" high less, else (all three low) equal. Open
// cascade inputs read high, so a single comparator reports equality.
class ComparatorBase : public CaptionedComponent {
public:
    static constexpr int kHelpContext = 18380;
    enum Result { Equal, Greater, Less };  // also the output indexes

    void SimStart() override { digital::WriteAllOutputs(*this, false); }
    void Calculate() override;

protected:
    // The prefix is chosen by the language: "VGL", "CMP", "CMP".
    explicit ComparatorBase(const digital::ClassTraits& traits);

private:
    int m_bits;
};
