#pragma once
// The two conventions for numbers as text that depend on no widget.
//
// Numbers in files (INI state and settings files, recorder files): one form
// whatever the desktop's locale. Writing always uses a decimal point; reading
// also takes a decimal comma, which files written on a comma desktop hold.
// Neither the C library's locale (which Qt sets from the environment) nor
// Qt's default locale changes a written or read number.
//
// Numbers shown with "the system's decimal separator" (general and
// exponential number texts of symbols, hints, scales and table exports)
// follow the desktop's own locale, not the interface language that Qt's
// default locale may be set to. The texts with a fixed separator (the
// decimal comma of NumberToText and of the fixed and float formats, the
// point of the element dialogs) do not use it.

#include "core/Extended.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The general form with `significant` digits (1 to 21) and a decimal point,
// as printf's "%.*Lg" writes it in the C locale: "1.25", "1e+300",
// "-0.0001", "inf", "-inf", "nan".
std::string FileGeneralText(Extended value, int significant);

// The shortest general text of 15 to 21 significant digits that reads back
// as the same value ("0.5", "1e-300", "0.1" for the double 0.1).
QString FileNumberText(Extended value);

// Scientific notation with `decimals` digits after the point and a
// lower-case "e" followed by the exponent's sign and at least two digits:
// 0.1 with 14 decimals gives "1.00000000000000e-01".
std::string FileScientificText(Extended value, int decimals);

// A whole text as a number: an optional sign, digits with one decimal point
// or comma, an optional exponent ("e" or "E", optional sign); "inf",
// "infinity" and "nan" in any letter case. Blanks and tabs around it are
// ignored. Too large an exponent gives an infinity, too small a one 0.
// Anything else gives no value.
std::optional<Extended> ParseFileNumber(std::string_view text);
std::optional<Extended> ParseFileNumber(const QString& text);

// The number of a dialog's number row, read the same way by the row's
// check at OK and by the block that takes it: the whole text as
// ParseFileNumber() reads it (so "2,5" and "2.5" alike, whatever the
// desktop), finite and at most the largest double (about 1.8E308) in
// magnitude, the widest range every block holds. A magnitude too small for
// a block's type becomes the nearest value it holds (1E-400 is 0 for a
// double). None for any other text; *outOfRange then tells whether the text
// is a number beyond that range ("1E400", "1E5000", "inf").
std::optional<Extended> DialogDecimal(const QString& text, bool* outOfRange = nullptr);

// The desktop's locale for numbers: QLocale::system() unless a test set
// another one. Its decimal separator is the "system's decimal separator".
QLocale DesktopLocale();
QString DesktopDecimalSeparator();
// Replaces the desktop's locale for numbers (tests stand in for a desktop).
void SetDesktopLocale(const QLocale& locale);
