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
//   with the class's fixed keys, each read with its fixed default. The word
//   blocks that keep a word (counters, registers, latches, shift registers)
//   derive from StoredWordComponent, which keeps it under one key.
// - Word families: one base per family takes a digital::ClassTraits (width,
//   prefix, type name and body caption in three languages, load, maximum),
//   and each class is one set of traits; CaptionedComponent draws the body caption
//   and the clock mark. A layout that is a setting (bus driver, address
//   decoder) goes through SetLayout and re-derives itself in
//   ImposePinCounts.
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

// A fixed text in German, English and French, picked by the current
// language when it is needed (type names, body captions).
struct Texts {
    const char* German;
    const char* English;
    const char* French;

    QString Get() const;
};

// What sets one class of a word family apart from its sisters: the width
// (for the multiplexers the number of select bits), the type prefix (the
// same in every language; the comparators pick theirs by language and give
// none here), the type name and body caption, and where the family has them
// the parallel load and the highest count.
struct ClassTraits {
    int Bits;
    const char* Prefix;
    Texts TypeName;
    Texts Caption;
    bool Loadable = false;
    int Maximum = 0;
};

// The inputs of the counters and shift registers: their controls, then,
// loadable, "/LD" and the data inputs "D0" upwards.
QStringList WithParallelLoad(QStringList controls, bool loadable, int bits);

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
    // For classes whose layout is a setting (channels, address width): new
    // pin names and counts (the input range becomes exactly this count), then
    // every pin named again. keepFlags: the pins that remain keep their
    // inverted flags (after a file was read); else a side whose count
    // changes gets new pins.
    void SetLayout(const QStringList& inputs, const QStringList& outputs, bool keepFlags);

private:
    QStringList m_inputNames;
    QStringList m_outputNames;
    int m_minInputs = 0;
    int m_maxInputs = 0;
    bool m_rangeSet = false;
};

// A component drawn as the standard body with a caption in black inside it
// (reading upwards, DrawCaption) and, where it has one, the clock mark at
// its edge-triggered input. Type name and caption are fixed texts of the
// class in the three languages.
class CaptionedComponent : public DigitalComponent {
public:
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override { return m_typeName.Get(); }
    // The body caption in the current language.
    QString Caption() const { return m_caption.Get(); }

protected:
    // clockInput: the input drawn with the clock mark, -1 for none.
    CaptionedComponent(const digital::Texts& typeName, const digital::Texts& caption, int clockInput = -1)
        : m_typeName(typeName), m_caption(caption), m_clockInput(clockInput)
    {
    }
    // The class's texts; once the pins exist, SetIdentity sets the
    // class's prefix (when it has one) and the help context.
    CaptionedComponent(const digital::ClassTraits& traits, int clockInput)
        : CaptionedComponent(traits.TypeName, traits.Caption, clockInput)
    {
    }
    void SetIdentity(const digital::ClassTraits& traits, int helpContext)
    {
        if (traits.Prefix)
            SetTypePrefix(QString::fromLatin1(traits.Prefix));
        HelpContext = helpContext;
    }

private:
    digital::Texts m_typeName;
    digital::Texts m_caption;
    int m_clockInput;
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
