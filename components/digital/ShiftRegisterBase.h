#pragma once
// The shared part of the bidirectional shift registers of 4, 8 and 16
// bits, plain or with a parallel load.
//
// Inputs "|CK", "/RST", "L/R", "DL", "DR" and, loadable, "/LD" and "D0"
// upwards; outputs the word highest bit first. At the falling edge of CK
// the word shifts by one place: L/R high towards the highest output (DL
// enters at Q0), low towards Q0 (DR enters at the top bit). The serial (and
// parallel) data are those sampled in the last step that was no falling
// edge, so a change of DL or DR in the very step of the edge does not
// enter; L/R acts with its present level. /RST low shows 0 and samples
// nothing. /LD low shows the parallel sample on the level in every step,
// even during a reset (load wins). The word is kept under "State"; the Q
// outputs are written only when it changes.

#include "components/digital/DigitalBase.h"

class ShiftRegisterBase : public StoredWordComponent {
public:
    static constexpr int kHelpContext = 26000;
    enum InputPin { CK, RST, LR, DL, DR, LD, D0 };

    void SimStart() override;
    void Calculate() override;

protected:
    // Bits, Prefix, texts and Loadable.
    explicit ShiftRegisterBase(const digital::ClassTraits& traits);

private:
    bool m_loadable;
    bool m_dl = false;
    bool m_dr = false;
    std::uint32_t m_parallel = 0;
    digital::EdgeMemory m_clock;
};
