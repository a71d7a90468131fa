#pragma once
// The component kit: what components of every family share, whatever their
// signals (logic levels, analogue values, texts).
//
// - Pins: a KitComponent names its pins from lists given once in the
//   constructor (SetPins, or SetInputRange + SetPins for a variable input
//   count), so the pins exist with their names at once. Pin lists of a word
//   come from BitNames.
// - Stream: after the TIOBauteil part is read, ImposePinCounts puts the pin
//   counts back into the class's own range, so a damaged or foreign file can
//   never give a component pins its Calculate does not expect. A class whose
//   layout is a setting goes through SetLayout and re-derives itself in
//   ImposePinCounts.
// - Values that become integers (periods, counts, delays, input counts, from
//   the circuit or from a file) go through RoundToRange / ClampCount first:
//   NaN, infinities, huge and negative values give a defined result.
// - Texts: fixed texts in German, English and French (Texts), picked when
//   they are needed, so a change of language shows at once. A class that
//   is one member of a family of similar classes is one set of ClassTraits.
// - Drawing: inscriptions in InkColor (black in a black-and-white printout,
//   red while selected); CaptionedComponent draws the standard body with a
//   caption and the clock mark.
// - Dialogs: through KitDialog (KitDlg.h) on the_Default_Dlg, in a file
//   of their own, so the simulation path never reaches dialog code.
// - Calculate is the hot path: no allocation, no text, no lock, no virtual
//   call beyond the one that reached it.

#include "core/Extended.h"
#include "core/GrundBT.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <initializer_list>

class StreamReader;

// The colour of the body outline, in which glyphs inside a body are drawn
// (red while selected).
inline constexpr TColor kBodyLineColor = clGray;

namespace kit {

enum class BitOrder { LowestFirst, HighestFirst };

// Pin names of a binary word: stem and bit number, e.g. BitNames("D", 4,
// LowestFirst) = D0 D1 D2 D3 (inputs), BitNames("Q", 4, HighestFirst) = Q3
// Q2 Q1 Q0 (outputs).
QStringList BitNames(const QString& stem, int bits, BitOrder order);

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

// A fixed text in German, English and French, picked by the current
// language when it is needed (type names, body captions).
struct Texts {
    const char* German;
    const char* English;
    const char* French;

    QString Get() const;
};

// What sets one class of a family of similar classes apart from its
// sisters: the width of its word (or the number of its channels or select
// bits), the type prefix (the same in every language; none for classes
// that pick theirs by language), the type name and body caption, and where
// the family has them a load input and the highest count or value.
struct ClassTraits {
    int Bits;
    const char* Prefix;
    Texts TypeName;
    Texts Caption;
    bool Loadable = false;
    int Maximum = 0;
};

} // namespace kit

// A TGrundBT whose pins are named from lists given once in the constructor,
// and whose pin counts are put back into the class's own range after a
// stream was read; with the helpers for inscriptions inside the body.
class KitComponent : public TGrundBT {
public:
    // The TIOBauteil data, then ImposePinCounts.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Inputs within MinInputs..MaxInputs and as many outputs as output
    // names; any counts for a class whose layout is a setting, which
    // ImposePinCounts derives again from the counts read.
    bool AllowsPinCounts(int inputs, int outputs) const override;

    // Names from the lists given to SetPins; pins beyond a list get an empty
    // name (a class that gives empty lists has unnamed pins).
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

protected:
    KitComponent() = default;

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
    bool m_layoutIsSetting = false;
};

// A component drawn as the standard body with a caption in black inside it
// (reading upwards, DrawCaption) and, where it has one, the clock mark at
// its edge-triggered input. Type name and caption are fixed texts of the
// class in the three languages.
class CaptionedComponent : public KitComponent {
public:
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override { return m_typeName.Get(); }
    // The body caption in the current language.
    QString Caption() const { return m_caption.Get(); }

protected:
    // clockInput: the input drawn with the clock mark, -1 for none.
    CaptionedComponent(const kit::Texts& typeName, const kit::Texts& caption, int clockInput = -1)
        : m_typeName(typeName), m_caption(caption), m_clockInput(clockInput)
    {
    }
    // The class's texts; once the pins exist, SetIdentity sets the
    // class's prefix (when it has one) and the help context.
    CaptionedComponent(const kit::ClassTraits& traits, int clockInput)
        : CaptionedComponent(traits.TypeName, traits.Caption, clockInput)
    {
    }
    void SetIdentity(const kit::ClassTraits& traits, int helpContext)
    {
        if (traits.Prefix)
            SetTypePrefix(QString::fromLatin1(traits.Prefix));
        HelpContext = helpContext;
    }

private:
    kit::Texts m_typeName;
    kit::Texts m_caption;
    int m_clockInput;
};
