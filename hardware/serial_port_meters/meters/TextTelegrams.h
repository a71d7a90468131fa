#pragma once
// The telegrams of meters that send their display as printable text: each
// function decodes one collected telegram into the meter's channel values
// (channel 1 first; `values` holds every channel of the meter). Channels a
// telegram does not speak of keep their values, and a telegram that fails
// its length or marker test changes nothing. Where a meter has an overrange
// channel it is the last one: 5.0 while the meter reports overload, else 0.
// Pure functions: no meter object, no state; whatever the bytes, they never
// throw and never read past the telegram.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <span>

// Metex and the meters built like it (ME-32, VC 630): lines of 14
// characters, mode in 1-2, number in 3-9, unit in 10-13. The telegram is
// (channels - 1) lines; "OL" or "O.L" in the first line sets the overrange
// channel and keeps the values; a line without a unit takes the factor of
// the line before it.
void ParseMetexLines(QByteArrayView telegram, std::span<double> values);
// VC 630/650/670: one line per channel and no overrange channel; "Hz"
// outside mode "FG" is kHz.
void ParseVC6x0(QByteArrayView telegram, std::span<double> values);
// Protek 506: blank-separated mode, number and unit (channels K1, OL).
void ParsePR506(QByteArrayView telegram, std::span<double> values);
// VC 350: number in 1-8, unit in 9-11 (channels K1, OL).
void ParseVC350(QByteArrayView telegram, std::span<double> values);
// VC 635/655/675: one line up to its carriage return, the unit after the
// last digit.
void ParseVC6x5(QByteArrayView telegram, std::span<double> values);
// GDM 70x: two fields of number and unit between two STX bytes.
void ParseGDM70x(QByteArrayView telegram, std::span<double> values);
// The GDM's stream: the text between the last two STX bytes (0x02) of the
// collected bytes, which then keep only their text from the last STX on.
// Without two STX bytes nothing is taken, and the collected bytes keep only
// their last kGDM70xBufferLimit characters.
inline constexpr qsizetype kGDM70xBufferLimit = 2000;
std::optional<QByteArray> TakeGDM70xTelegram(QByteArray& collected);
// Sartorius scale: value (negative when the line starts with "-") and the
// ready channel (5.0 when a unit is shown).
void ParseSartorius(QByteArrayView telegram, std::span<double> values);
// Hygrometer 8711: humidity before "%" in 8-15, temperature before "C" (or
// "F") in 1-9; the first field that fails ends the parse.
void ParseHygrometer8711(QByteArrayView telegram, std::span<double> values);
// Anemometer 8903: speed in 9-16, second value with its unit in 1-7.
void ParseAnemometer8903(QByteArrayView telegram, std::span<double> values);
// Thermometer 8851/8856: channel 1 in 1-9, channel 2 in 10-27, each only
// while its field shows "C" or "F".
void ParseThermometer8851(QByteArrayView telegram, std::span<double> values);
// Manometer 82..., sound level 89..., pH/mV 86...: the first number.
void ParseManometer82xxx(QByteArrayView telegram, std::span<double> values);
// LX 1108 light meter, 16 characters: channels value, overrange,
// underrange, lux (5.0) or foot-candles (0). A field that is no integer or
// an unknown scale drops the telegram.
void ParseLX1108(QByteArrayView telegram, std::span<double> values);
