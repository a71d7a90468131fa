#pragma once
// Small routines every subsystem shares: numbers as text in the program's
// conventions (decimal comma, lenient reading, "True" as 5.0), time and
// duration texts, context help, the lookup of data files and file-name cleaning.

#include "core/Extended.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// The general format with 8 significant digits and a decimal comma, whatever
// the locale: fixed notation without trailing zeros when the value has at
// most 8 integer digits and is 0 or at least 0.00001 in magnitude, otherwise
// scientific notation with at least four exponent digits ("1,5E0009",
// "2E-0006"). 5 -> "5", 0.5 -> "0,5", 1/3 -> "0,33333333". Infinities and
// NaN give "INF", "-INF" and "NAN".
QString NumberToText(Extended value);

// The general number format:
// `precision` significant digits (1 to 18); fixed notation without trailing
// zeros when at most `precision` digits stand before the decimal point and
// the rounded magnitude is at least 0.00001, else one digit, the rest after
// the separator, "E", "-" for a negative exponent and at least
// minExponentDigits exponent digits. NaN and infinities give "NAN", "INF"
// and "-INF". NumberToText is FormatGeneral(value, 8, 4, ",").
QString FormatGeneral(Extended value, int precision, int minExponentDigits, const QString& decimalSeparator);

// Lenient reading of a number in a text; 0 when there is none. "$1F" reads
// as hexadecimal (31); otherwise commas count as points, blanks are dropped
// and the number starts at the first digit (taking a point just before it
// along) and runs over digits, signs, points and exponent letters. Of that run the longest leading part that is
// a decimal number counts ("2024-01-05" -> 2024, "1.2.3" -> 1.2, "12e" -> 12),
// so the call never fails; a "-" just before the first digit negates it.
// Too large an exponent gives an infinity, too small a one 0.
// "12,5 V" -> 12.5, "U=-3.2" -> -3.2, "-.5" -> 0.5, "1 000" -> 1000.
Extended ExtractNumber(const QString& text);

// 5.0 when the text contains "TRUE" in any letter case, else ExtractNumber().
// Used where a string pin is read as a number.
Extended TextToNumber(const QString& text);

// A number typed in a dialog: the whole text as a number, as a number row
// checks it (DialogDecimal: "-.5" -> -0.5, "1,5E3" -> 1500); a text that is
// no such number (one stored before, taken unchecked) reads as
// ParseFileNumber() or, failing that, as TextToNumber() reads it.
Extended DialogNumber(const QString& text);

// Shows the page of a help context in the help window (ShowHelpPage,
// core/HelpSeam.h); says so when there is none, naming it. Returns whether
// a page is shown.
bool ShowHelpContext(int context);
// Shows the help's contents page the same way.
bool ShowHelpContents();

// The path under which a data file (picture, sound, table) named in a
// project is opened. The stored name may be a Windows name in any letter
// case. A copy of the file part in ProjectFolder is preferred to the name
// itself, a copy in ExeFolder/Data/ to both; when none of them exists the
// result is the path in ExeFolder/Data/ (for a non-empty name).
QString ResolveDataFile(const QString& name);

// Where the program writes a file of its own into the Data folder beside
// it (a recorder's file, an automatic save), as for its other files
// (WritePlace): ExeFolder/Data/name while that can be written there, else
// the user's copy of it. The folder is made when missing.
QString DataWritePlace(const QString& name);

// Why a file the program writes into its Data folder could not be written
// at `place` (from DataWritePlace), for a message: `reason`, and where the
// place is the user's copy, also what stops the Data folder beside the
// program.
QString DataWriteFailure(const QString& place, const QString& reason);

// A text broken into lines (a type name such as "7-Segment-" CR "Anzeige",
// a device's two-line caption) on one line, as titles, lists, names and the
// help show it: CR, LF and CR LF break; blanks at a break and at the ends
// of a broken text go, and so do empty lines; a line ending in a hyphen
// runs on into the next ("7-Segment-Anzeige"), any other is followed by one
// blank ("Random Zufallswert"). A text of one line stays as it is.
QString TextOnOneLine(const QString& text);

// Replaces each of " * / : < > ? \ | by '_'.
QString ReplaceInvalidChars(const QString& text);

// The time of day of base + seconds as "hh:mm:ss,mmm". The milliseconds are
// the fraction rounded (half to even); 1000 carries into the seconds (and on
// to the hour, 24 becoming 0). With `trim` trailing zeros of the milliseconds
// go, and with them the comma when all three are zero. Negative, infinite
// and NaN values count as 0.
QString TimeWithMs(bool trim, Extended seconds, const QDateTime& base);

// The date of base + the whole seconds (truncated) in the desktop's short
// date format (DesktopDateText). An invalid base counts as 30.12.1899 00:00.
QString DateOfSeconds(Extended seconds, const QDateTime& base);

// A duration: "59", "1:01", "1h 02:05.500", "1d 1h 00", "-5". The value is
// first rounded to whole milliseconds; a non-zero millisecond part follows
// as "." and three digits. Values beyond 10^15 seconds show as 10^15 seconds.
QString DurationText(Extended seconds);

// Reads the last four characters of a text as hexadecimal digits (weights
// 1, 16, 256, 4096 from the end); characters that are no hex digit count as
// 0 but keep their place, earlier characters are ignored. "" -> 0, "1g" ->
// 0x10, "12345" -> 0x2345. Never fails.
std::uint16_t HexToWord(const QString& text);

// A hexadecimal word as typed into a hex row or written in a file: one to
// four hexadecimal digits in either letter case, optionally after "$" or
// "0x" ("0X"), blanks around allowed: "3F8", "$1F", "0x2a", " 0378 ".
// None for anything else ("", "$", "0x", "12345", "-1", "1g").
std::optional<std::uint16_t> ReadHexWord(const QString& text);

// A hex row's text as its block takes it: ReadHexWord, as the row checks
// it; a text that is none (one stored before, taken unchecked) reads as
// HexToWord() reads it.
std::uint16_t DialogHexWord(const QString& text);

// The text as a whole decimal number: an optional sign and digits, blanks
// around them allowed; empty texts, points, letters and numbers beyond 32
// bits are none.
std::optional<std::int32_t> WholeNumber(const QString& text);
