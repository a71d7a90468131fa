#pragma once
// The shared part of the eight synchronous up/down counters (4, 8 and 16
// bit binary, 4-bit decade; plain or with a parallel load).
//
// Inputs "|CK", "/RST", "U/D", "/ENT", "/ENP" and, loadable, "/LD" and the
// data inputs "D0" upwards; outputs "/RCO" and the count highest bit first.
// - /RST low: count 0, on the level in every step; it beats counting and
//   loading.
// - Counting on the falling edge of CK while /ENT and /ENP read HIGH (open
//   inputs enable; the names carry the active-low mark all the same) and,
//   loadable, /LD is high: up while U/D is high, else down; above the
//   maximum wraps to 0, below 0 to the maximum (9 in the decade members).
// - /LD low: count := the data word, on the level in every step, without a
//   range check (a decade counter takes 10..15 and leaves them at the next
//   edge: up or down, a count above 9 becomes 0).
// - /RCO is written in every step with the carry computed in the step
//   before: /ENT high and the count at the maximum counting up (at 0
//   counting down). It is thus high one step after the terminal count is
//   reached, and a cascade (/RCO into the next counter's /ENT, one clock)
//   counts as one wide counter whichever counter the board lists first.
// - The count is kept under the state key "Z"; the Q outputs are written
//   only when it changes.

#include "components/digital/DigitalBase.h"

class CounterBase : public StoredWordComponent {
public:
    static constexpr int kHelpContext = 24000;
    enum InputPin { CK, RST, UD, ENT, ENP, LD, D0 };

    void SimStart() override;
    void Calculate() override;

    std::int32_t Count() const { return Word(); }
    int Maximum() const { return m_max; }
    bool Loadable() const { return m_loadable; }

protected:
    // Bits, Prefix, texts, Loadable and Maximum.
    explicit CounterBase(const digital::ClassTraits& traits);

private:
    int m_max;
    bool m_loadable;
    bool m_carry = false;
    digital::EdgeMemory m_clock;
};
