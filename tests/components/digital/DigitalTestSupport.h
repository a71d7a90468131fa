#pragma once
// Helpers of the digital component tests, beside those of the kit's tests.

#include "core/Globals.h"
#include "core/Iobt.h"
#include "tests/components/common/KitTestSupport.h"

#include <cstdint>
#include <vector>

// The word on `bits` outputs listed highest bit first from `first` on.
inline std::uint32_t outputWord(const TIOBauteil& c, int first, int bits)
{
    std::uint32_t word = 0;
    for (int k = 0; k < bits; ++k)
        if (c.Output(first + bits - 1 - k).Value >= kThreshold)
            word |= std::uint32_t(1) << k;
    return word;
}

// Two components clocked from one pin and stepped in a given list order, as
// the board steps them when the clock net is written before both; the
// caller wires the rest. Starts both.
class ClockedPair {
public:
    ClockedPair(TIOBauteil& a, TIOBauteil& b, bool aFirst, int clockInput)
        : m_list(aFirst ? std::vector<TIOBauteil*>{&a, &b} : std::vector<TIOBauteil*>{&b, &a})
    {
        for (TIOBauteil* c : m_list) {
            c->Input(clockInput).Source = &m_clock;
            c->SimStart();
        }
    }
    // One clock period: high and a step of the list, low and another.
    void Period()
    {
        for (Extended level : {kHigh, kLow}) {
            m_clock.Value = level;
            for (TIOBauteil* c : m_list)
                c->Calculate();
        }
    }

private:
    TBauteilPin m_clock;
    std::vector<TIOBauteil*> m_list;
};
