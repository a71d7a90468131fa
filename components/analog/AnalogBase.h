#pragma once
// What every analog component shares: arithmetic, amplifiers, formulas,
// mathematical functions, converters, comparators, controllers and the
// rest of the analog family build on this file (and on AnalogDlg.h for
// dialogs), and through it on the component kit
// (components/common/ComponentKit.h), whose conventions they follow.
//
// Conventions of the analog family
// --------------------------------
// - Class: derived from AnalogComponent (a TGrundBT), one unit each
//   (BT_...), created by class name; registered in AnalogComponents.cpp,
//   which also holds the family's library samples. No member owns a
//   front-panel element and none asks for the 50 ms clock tick unless its
//   own comment says so.
// - Constructor, in this order: SetPins (or SetInputRange + SetPins, and
//   SetInputCount for the default count) so the pins exist with their names
//   at once; the type prefix (at most 10 characters; a prefix that depends
//   on the language is picked by the language current at creation, with
//   Lang3 in the constructor, so a loaded project shows the prefixes of the
//   current language); HasDialog; the defaults of its own settings;
//   HelpContext.
// - Pin names: fixed short texts ("In", "Off"), or a letter and the pin
//   index ("E0", "E1" ...: analog::IndexedNames). An empty name draws no
//   text.
// - Values: analog inputs are read with GetInputValue (an open input gives
//   0, an inverted input the negated value, a text pin the number in its
//   text), analog outputs written with SetOutputValue (an inverted output
//   writes the negated value; outputs on one net add up). Digital pins of
//   analog blocks use GetInputBool / SetOutputBool.
// - Numbers are 80-bit extended reals. Invalid operation, division by zero
//   and overflow are faults of a calculation: a member that does not guard
//   an operation computes its outputs through GuardedOutput, which leaves
//   the output as it was and ends the step with FloatFault (the run loop
//   halts and reports it once); the board's step tests the flags once more
//   after all its calculations. A member that guards its operations says
//   so and leaves the flags as it found them.
// - Simulation start: a member that overrides SimStart sets its outputs to 0
//   and clears its run-time fields; SimStop runs SimStart again.
// - Dialogs (AnalogDlg.h): caption = the type name (adder family, math
//   block, polynomial) or the component's name; the member's own rows, then
//   the standard rows (only outside a run and compiled programs); then,
//   after OK, the member takes its settings back from the rows and
//   re-applies pin counts. Cancel (Escape, the title bar's close) leaves
//   the member exactly as it was: settings, stored texts and run state.
//   Numbers are shown with NumberToText and read back with TextToNumber.
// - Symbol: the common symbol, then the member's picture relative to the
//   body centre, in SymbolColor (red while selected); numbers shown on a
//   symbol in general format with 3 significant digits (ShortNumber).
// - Hint: the inherited hint; a member with one numeric parameter adds a
//   carriage return, "= " and the parameter as NumberToText gives it.
// - Stream: the TIOBauteil part, then the member's fields (tagged values, or
//   raw 10-byte extended blocks where a member says so); no data version of
//   its own. Pin counts need no field: the kit's ImposePinCounts puts them
//   back into the class's range after reading.
// - State: keys in StateSection(boardName); reals as INI floating-point
//   values (IniFile::writeFloat / readFloat, default 0), flags as INI
//   booleans (default false).
// - Values that become integers (counts, codes, bits) go through
//   kit::RoundToRange / kit::ClampCount: NaN, infinities, huge and negative
//   values give a defined result.
// - Calculate is the hot path: no allocation, no text.

#include "components/common/ComponentKit.h"
#include "core/FloatGuard.h"

#include <QString>
#include <QStringList>

#include <cfenv>
#include <cmath>

class StreamReader;
class StreamWriter;

namespace analog {

using kit::ClampCount;
using kit::RoundToRange;
using kit::Texts;

// The pin names of a letter and the pin index: IndexedNames("E", 3) = E0 E1
// E2.
QStringList IndexedNames(const QString& stem, int count);

// v held into -limit..limit (NaN stays NaN).
inline Extended Clip(Extended v, Extended limit)
{
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// A number as symbols show it: general format, 3 significant digits, the
// decimal separator of the user's locale.
QString ShortNumber(Extended value);

} // namespace analog

class AnalogComponent : public KitComponent {
public:
    // Output 0 := 0 (see the file comment; members with more outputs or
    // state override it).
    void SimStart() override { SetOutputValue(0, 0.0L); }

protected:
    AnalogComponent() = default;

    // Output i := calculate(), unless the calculation raised a
    // floating-point fault: then the output keeps its value and FloatFault
    // leaves Calculate. Every fault of the unguarded members' arithmetic
    // (an overflow, an invalid operation, a division by zero) gives an
    // infinite or NaN result, so the flags, dear to read, are read only for
    // such a result; the board's step clears them before and tests them
    // once after all its calculations, which catches the rest.
    template <class F>
    void GuardedOutput(int i, F&& calculate)
    {
        const Extended value = calculate();
        if (!std::isfinite(value)) [[unlikely]] {
            if (const int raised = RaisedFloatFaults())
                throw FloatFault(raised);
        }
        SetOutputValue(i, value);
    }

    // The inherited hint, a carriage return, "= " and the parameter.
    QString HintWithParameter(Extended parameter) const;

    // A triangle outline (pen width 2) pointing right, its back edge from
    // (-halfWidth, top) to (-halfWidth, bottom) and its tip at (halfWidth,
    // middle), relative to the body centre; mirrored, it points left.
    void DrawTriangle(QPainter& painter, int halfWidth, int top, int bottom) const;

    // Text in Arial of `height`, centred horizontally on the body centre,
    // its top at y, in SymbolColor.
    void DrawCentredText(QPainter& painter, const QString& text, int height, int y) const;
};

// A member with one numeric parameter set in its dialog (gain, offset,
// fixed value): the hint shows it; the dialog is one edit row and the
// standard rows, caption the component's name; the stream holds it after
// the TIOBauteil part.
class ParameterComponent : public AnalogComponent {
public:
    // How the parameter is stored: one tagged real, or a raw 10-byte
    // extended block.
    enum class Storage { Tagged, Raw };

    QString GetHint() const override { return HintWithParameter(m_parameter); }
    int EditProperties() override;  // AnalogDlg.cpp
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    // rowCaption: UTF-8, passed through Translate unless literal.
    ParameterComponent(Extended initial, Storage storage, const char* rowCaption, bool literalCaption)
        : m_parameter(initial), m_storage(storage), m_rowCaption(rowCaption), m_literalCaption(literalCaption)
    {
    }

    Extended m_parameter;

private:
    Storage m_storage;
    const char* m_rowCaption;
    bool m_literalCaption;
};
