#pragma once
// What every digital component shares: gates, flip-flops, clocks, timers,
// counters, registers, shift registers, multiplexers, adders, decoders and
// memories all build on this file (and on DigitalDlg.h for dialogs), and
// through it on the component kit (components/common/ComponentKit.h), whose
// conventions they follow.
//
// Conventions of the digital family
// ---------------------------------
// - Class: derived from DigitalComponent or CaptionedComponent (a
//   TGrundBT), one unit each (BT_...), created by class name; registered in
//   DigitalComponents.cpp, which also holds the family's library samples.
// - Constructor, in this order: SetPins (or SetInputRange + SetPins) so the
//   pins exist with their names at once; the type prefix (some by the
//   language current at creation: Lang3 in the constructor); HasDialog;
//   HelpContext; WantsClockTick where a class counts 50 ms ticks; the
//   defaults of its own settings; its DataVersion only if it keeps one.
//   No digital component owns a front-panel element.
// - Levels: inputs are read with GetInputBool (>= 2.5 V is high, an open
//   input high, an inverted open input low); outputs written with
//   SetOutputBool. A pin named "/X" is active low: the logic treats a low
//   level as active, the name only draws the overline, and the pin's own
//   inverted flag applies on top of that.
// - Pin names: inputs of a word from the lowest bit up ("D0", "D1", ...),
//   outputs of a word highest bit first ("Q3" ... "Q0"), so that the least
//   significant output is drawn at the top (BitNames, ReadWord, WriteWord).
// - Edges: an EdgeMemory per edge-triggered input holds the level of the
//   previous step. It is compared with the current level and overwritten at
//   the end of every step, whatever else the step did. Simulation start does
//   NOT reset it (a clock that was high when a run stopped and is low in the
//   first step of the next one is a falling edge); a new object starts low.
// - Output writing: a component either writes its outputs in every step (the
//   gates, the plain flip-flops) or keeps what it wrote last and writes only
//   on change (LastWritten; its SimStart writes the starting levels, or
//   forgets the copy so that the first step writes everything).
// - Stream: a component without settings writes nothing beyond the
//   TIOBauteil part; its configuration comes back from the stored pin
//   counts, put back into the class's own range by the kit's
//   ImposePinCounts.
// - State: SaveState/LoadState use StateSection(boardName) ("MAIN.JK1")
//   with the class's fixed keys, each read with its fixed default. The word
//   blocks that keep a word (counters, registers, latches, shift registers)
//   derive from StoredWordComponent, which keeps it under one key.
// - Word families: one base per family takes a digital::ClassTraits (width,
//   prefix, type name and body caption in three languages, load, maximum),
//   and each class is one set of traits; CaptionedComponent draws the body
//   caption and the clock mark.
// - Dialogs: through DigitalDialog (DigitalDlg.h), the kit's dialog with
//   the width row of the bus blocks.
// - Time: fast timing reads Clock::instance().performanceCounter() against
//   Clock::instance().performanceFrequency() (the same source, so a
//   ManualClock's frequency holds in tests); slow timing counts ClockTick
//   calls (50 ms); the power-on reset reads tickCount() (wrap-safe).
//   Never the system clock directly, so tests drive time with ManualClock.
// - Calculate is the hot path (the helpers below are inline).

#include "components/common/ComponentKit.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace digital {

// The kit's vocabulary, as the digital classes spell it.
using kit::BitNames;
using kit::BitOrder;
using kit::ClampCount;
using kit::ClassTraits;
using kit::RoundToRange;
using kit::Texts;

// The binary value of `bits` inputs starting at firstInput, the first one
// weighing 1 (D0 = bit 0).
inline std::uint32_t ReadWord(const TIOBauteil& c, int firstInput, int bits)
{
    std::uint32_t word = 0;
    for (int k = 0; k < bits; ++k)
        if (c.GetInputBool(firstInput + k))
            word |= std::uint32_t(1) << k;
    return word;
}

// Writes a word to `bits` outputs named highest bit first: output
// firstOutput carries the top bit, output firstOutput + bits - 1 bit 0.
inline void WriteWord(TIOBauteil& c, int firstOutput, int bits, std::uint32_t word)
{
    for (int k = 0; k < bits; ++k)
        c.SetOutputBool(firstOutput + bits - 1 - k, (word >> k) & 1u);
}

// Every output of c high or low (the starting levels of many blocks).
inline void WriteAllOutputs(TIOBauteil& c, bool high)
{
    for (int i = 0, n = c.OutputCount(); i < n; ++i)
        c.SetOutputBool(i, high);
}

// The "/Q", "Q" output pair of flip-flops and monoflops: /Q at output
// qBarOutput gets the negation, Q at the next output the bit.
inline void WriteQ(TIOBauteil& c, bool q, int qBarOutput = 0)
{
    c.SetOutputBool(qBarOutput, !q);
    c.SetOutputBool(qBarOutput + 1, q);
}

// The level an edge-triggered input had in the previous step.
struct EdgeMemory {
    bool Previous = false;

    bool Rising(bool now) const { return now && !Previous; }
    bool Falling(bool now) const { return !now && Previous; }
    // At the end of every step.
    void Store(bool now) { Previous = now; }
};

// The copy of the value last written to a set of outputs, for the
// write-on-change scheme. Forget() stores the impossible value -1 so that
// the next Changed() is true whatever the word.
struct LastWritten {
    std::int64_t Value = -1;

    void Forget() { Value = -1; }
    void Set(std::int64_t v) { Value = v; }
    // True (and the copy updated) when v differs from the copy.
    bool Changed(std::int64_t v)
    {
        if (v == Value)
            return false;
        Value = v;
        return true;
    }
};

// The bits of an n-bit word, 0 < bits < 32.
constexpr std::uint32_t WordMask(int bits)
{
    return (std::uint32_t(1) << bits) - 1u;
}

// The blocks with 2, 4, 8 or 16 channels or address bits store the width as
// a code 0..3. The width of a code (clamped into 0..3) ...
constexpr int WidthOfCode(int code)
{
    return 2 << ClampCount(code, 0, 3);
}
// ... and the code of a width: 2, 4 and 16 give 0, 1 and 3, any other width
// (8, or a damaged count) 2.
constexpr int CodeOfWidth(int width)
{
    return width == 2 ? 0 : width == 4 ? 1 : width == 16 ? 3 : 2;
}

// The inputs of the counters and shift registers: their controls, then,
// loadable, "/LD" and the data inputs "D0" upwards.
QStringList WithParallelLoad(QStringList controls, bool loadable, int bits);

} // namespace digital

// A digital component drawn as the standard body without a caption
// (gates, flip-flops, clocks, timers); the captioned word blocks derive
// from CaptionedComponent instead.
class DigitalComponent : public KitComponent {
public:
    // The negation stroke outside the body on the output side: (right + 16,
    // cy) to (right, cy - 16); mirrored (left - 17, cy) to (left, cy - 16).
    void DrawNegationStroke(QPainter& painter) const;

protected:
    DigitalComponent() = default;
};

// A component whose Q outputs show a stored word (counters, registers,
// latches, shift registers). The word survives Stop and the next Start
// under one integer state key: the run loop saves it before the simulation
// stop clears it and loads it after the simulation start. The Q outputs
// are written only when the word changes.
//
// A stored word is taken as it stands (a 16-bit shift register keeps 70000
// until its first shift); it is a 32-bit integer, so whatever a state file
// holds, every operation on it has a defined result: the outputs show its
// low bits and the classes compute with it in 64-bit or unsigned arithmetic.
class StoredWordComponent : public CaptionedComponent {
public:
    std::int32_t Word() const { return m_word; }
    int Bits() const { return m_bits; }

    // The state key = word, then SaveMore.
    void SaveState(IniFile& ini, const QString& boardName) override;
    // word := the state key (default 0), LoadMore, then every Q output from
    // its bit of the word. Edge memories and samples are not touched.
    void LoadState(IniFile& ini, const QString& boardName) override;

protected:
    // traits.Bits: the width; firstQ: the output of the top bit (the Q outputs
    // run from there highest bit first); stateKey: a Latin-1 literal.
    StoredWordComponent(const digital::ClassTraits& traits, int clockInput, const char* stateKey, int firstQ)
        : CaptionedComponent(traits, clockInput), m_stateKey(stateKey), m_bits(traits.Bits), m_firstQ(firstQ)
    {
    }

    // The registers' internal word.
    virtual void SaveMore(IniFile&, const QString& /*section*/) {}
    virtual void LoadMore(const IniFile&, const QString& /*section*/) {}

    // Simulation start: every output low and word 0, so the stored word
    // matches the outputs.
    void ClearWord();
    // Writes the Q outputs from w and stores it, when w differs from the word.
    void ShowWord(std::int32_t w)
    {
        if (w == m_word)
            return;
        digital::WriteWord(*this, m_firstQ, m_bits, std::uint32_t(w));
        m_word = w;
    }

private:
    const char* m_stateKey;
    int m_bits;
    int m_firstQ;
    std::int32_t m_word = 0;
};
