#pragma once
// Number formats: how numeric displays, tables, string-format components and
// recorders turn a value into text, and how the format is kept in a project.

#include "core/Extended.h"

#include <QString>

#include <cstdint>

class StreamReader;
class StreamWriter;

// The flag bits of a format. Exactly one kind bit is set; NoZero (suppress
// leading zeros) combines with any kind.
struct TFormatOptions {
    enum : std::uint8_t {
        Fixed = 0x01,
        NoZero = 0x02,
        Float = 0x04,
        Expo = 0x08,
        Binary = 0x10,
        Hexadecimal = 0x20,
        Unformatted = 0x40,
    };
    static constexpr std::uint8_t KindMask = Fixed | Float | Expo | Binary | Hexadecimal | Unformatted;
};

// The kind bit that decides how a value is written: the first set bit in the
// order Unformatted, Expo, Fixed, Float, Hexadecimal, Binary; 0 without one.
std::uint8_t FormatKind(std::uint8_t flags);

// The text of a value (prefix, suffix and plus sign not applied):
//  Fixed: `digits` integer and `decimals` decimal places in a field of
//    digits + decimals + 2 characters (digits + 1 without decimals), the
//    first one for the sign; zeros fill up unless NoZero is set; a value
//    too wide gives the sign followed by ">" ("-001,50", "   1,50", " >>>>>>").
//  Float: `digits` significant places, cut not rounded, in digits + 2
//    characters (" 1,23", " 123 ", "-0,50"); beyond +-1e12 or too wide
//    the sign and digits + 1 ">".
//  Expo: sign place and `digits` significant digits, "1,23E+03".
//  Hexadecimal, Binary: `digits` upper-case digits of the integer part,
//    ">" for negative values and values too wide.
//  Unformatted: the shortest text of up to 15 significant digits.
// Fixed and Float always write a decimal comma; Expo and Unformatted use the
// desktop's decimal separator (DesktopDecimalSeparator(), which the
// interface language does not change). Values are rounded
// from their exact binary value, halves away from zero (0.125 -> "0,13").
// Not-a-number writes "NAN" and infinities "INF"/"-INF" in Expo and
// Unformatted; Fixed and Float right-align "NAN" in their field (with at
// least one leading blank) and show infinities as overflow (" >>>>",
// "->>>>"); Hexadecimal and Binary show ">" for both. `digits` and
// `decimals` are taken in 0..64.
QString FormatNumber(std::uint8_t flags, int digits, int decimals, Extended value);

// The name of a format's kind as the format row shows it: "Fliesskomma",
// "Fest", "Hexadezimal", "Binär", "Exponentiell" (translated), or
// "Unformatiert" (translated) followed by "/$String"; empty without a kind.
QString FormatKindName(std::uint8_t flags);

class TFormat {
public:
    std::uint8_t Flags = TFormatOptions::Float;
    std::int32_t Digits = 3;    // Fixed: integer digits; other kinds: number of digits
    std::int32_t Decimals = 2;  // Fixed: decimal places
    QString Prefix;
    QString Suffix;
    bool Plus = false;  // "+" before positive values (Fixed, Float and Expo)

    // Prefix + FormatNumber + Suffix. With Plus and a Fixed, Float or Expo
    // kind a blank becomes "+": with NoZero the blank just before the
    // number (unless that is "-"), otherwise a blank in the first position.
    QString FormatValue(Extended value) const;

    // Prefix + text + Suffix, for a text that already is a formatted number:
    // with Plus and a Fixed, Float or Expo kind a blank in the first position
    // of the text becomes "+".
    QString FormatText(const QString& text) const;

    // Int 1 (a version), Int digits, Int decimals, seven Booleans for the
    // bits 1, 2, 4, 8, 0x10, 0x20, 0x40, Bool plus, String prefix, String
    // suffix.
    void WriteToStream(StreamWriter& w) const;
    // Ignores the stored version. Digits or decimals outside 0..64 raise
    // StreamError(BadValue); the format is changed only when all was read.
    void ReadFromStream(StreamReader& r);

    friend bool operator==(const TFormat&, const TFormat&) = default;
};
