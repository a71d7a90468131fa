#pragma once
// What every digital component shares: gates, flip-flops, clocks, timers,
// counters, registers, shift registers, multiplexers, adders, decoders and
// memories all build on this file (and on DigitalDialog.h for dialogs).
//
// Conventions of the digital family
// ---------------------------------
// - Class: derived from DigitalComponent (a TGrundBT), one unit each
//   (BT_...), created by class name; registered in DigitalComponents.cpp.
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
//   counts. DigitalComponent::ReadFromStream then puts the counts back into
//   the class's own range (ImposePinCounts), so a damaged or foreign file can
//   never give a fixed-layout component pins its Calculate does not expect.
// - Values that become integers (periods, counts, delays, input counts, from
//   the circuit or from a file) go through RoundToRange / ClampCount first:
//   NaN, infinities, huge and negative values give a defined result.
// - State: SaveState/LoadState use StateSection(boardName) ("MAIN.JK1")
//   with the class's fixed keys, each read with its fixed default.
// - Dialogs: through DigitalDialog (DigitalDialog.h) on the_Default_Dlg, in
//   a file of their own, so the simulation path never reaches dialog code.
// - Time: fast timing reads Clock::instance().performanceCounter() against
//   Clock::instance().performanceFrequency() (the same source, so a
//   ManualClock's frequency holds in tests); slow timing counts ClockTick
//   calls (50 ms); the power-on reset reads tickCount() (wrap-safe).
//   Never the system clock directly, so tests drive time with ManualClock.
// - Calculate is the hot path: no allocation, no text, no lock, no virtual
//   call beyond the one that reached it (the helpers below are inline).

#include "core/Extended.h"
#include "core/GrundBT.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <initializer_list>

class StreamReader;

// The colour of the body outline, in which the clocks and timers draw their
// glyphs (red while selected).
inline constexpr TColor kBodyLineColor = clGray;

namespace digital {

enum class BitOrder { LowestFirst, HighestFirst };

// Pin names of a binary word: stem and bit number, e.g. BitNames("D", 4,
// LowestFirst) = D0 D1 D2 D3 (inputs), BitNames("Q", 4, HighestFirst) = Q3
// Q2 Q1 Q0 (outputs).
QStringList BitNames(const QString& stem, int bits, BitOrder order);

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

// round(value x scale) to the nearest integer (halves to even), clamped
// into lo..hi, without ever forming or converting an out-of-range value:
// below lo (or -inf) gives lo, above hi (or +inf) gives hi, NaN gives
// nanValue. scale must be positive.
inline int RoundToRange(Extended value, int lo, int hi, int nanValue, Extended scale = 1.0L)
{
    if (std::isnan(value))
        return nanValue;
    // Compared before multiplying, so the product cannot overflow.
    if (value <= Extended(lo) / scale)
        return lo;
    if (value >= Extended(hi) / scale)
        return hi;
    const int n = int(std::llrint(value * scale));  // to nearest, halves to even
    return n < lo ? lo : (n > hi ? hi : n);
}

// An integer from a file or a dialog clamped into lo..hi.
constexpr int ClampCount(int value, int lo, int hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

} // namespace digital

// The base of every digital component: a TGrundBT whose pins are named from
// lists given once in the constructor, and whose pin counts are put back
// into the class's own range after a stream was read.
class DigitalComponent : public TGrundBT {
public:
    // The TIOBauteil data, then ImposePinCounts.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // Names from the lists given to SetPins; pins beyond a list get an empty
    // name (gates, whose lists are empty, have unnamed pins).
    void NameInputs() override;
    void NameOutputs() override;

    int MinInputs() const { return m_minInputs; }
    int MaxInputs() const { return m_maxInputs; }

    // ---- drawing helpers for inscriptions (board units)

    // The middle of the body.
    int CentreX() const { return Body().Left + Body().Width() / 2; }
    int CentreY() const { return Body().Top + Body().Height() / 2; }
    // Black in a black-and-white printout, else red while selected, else
    // `normal`.
    TColor InkColor(TColor normal) const { return BlackWhite ? clBlack : (GetSelected() ? clRed : normal); }
    // Text in Arial of `height` with the top-left of its cell at (x, y), in
    // InkColor(colour), without background.
    void DrawGlyphText(QPainter& painter, const QString& text, int height, int x, int y, TColor colour) const;
    // A polyline (pen `width`, round ends) in InkColor(colour).
    void DrawGlyphLines(QPainter& painter, std::initializer_list<QPoint> points, TColor colour,
                        int width = 2) const;
    // The negation stroke outside the body on the output side: (right + 16,
    // cy) to (right, cy - 16); mirrored (left - 17, cy) to (left, cy - 16).
    void DrawNegationStroke(QPainter& painter) const;

protected:
    DigitalComponent() = default;

    // Creates and names the pins of a fixed layout. The input count may vary
    // within SetInputRange (called before); the default range is exactly the
    // number of input names. A class whose pin names depend on a setting
    // (address width, channels) overrides NameInputs / NameOutputs.
    void SetPins(const QStringList& inputs, const QStringList& outputs);
    // For classes whose input count is a setting (gates: 2..16). SetPins
    // then creates the number of input names held into that range.
    void SetInputRange(int minInputs, int maxInputs);

    // Puts the pin counts read from a stream back into the class's range:
    // inputs clamped into MinInputs..MaxInputs, outputs to the number of
    // output names. Pins that remain keep their inverted flags. A class whose
    // output count is a setting overrides this.
    virtual void ImposePinCounts();
    // Sets a count and gives the pins that remain their old inverted flags.
    void SetInputCountKeepingFlags(int n);
    void SetOutputCountKeepingFlags(int n);

private:
    QStringList m_inputNames;
    QStringList m_outputNames;
    int m_minInputs = 0;
    int m_maxInputs = 0;
    bool m_rangeSet = false;
};
