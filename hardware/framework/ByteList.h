#pragma once
// Byte lists: the short texts in which users give the bytes a serial block
// sends or waits for. Items are separated by blanks:
//   "text"  every character between the quotes is one byte (no escape; an
//           unclosed quote takes the rest of the text);
//   $hh     a byte in hexadecimal: only the hexadecimal digits of the item
//           count, the first two of them ($1FF is 31, $G5 is 5, $ is 0);
//   ddd     a byte in decimal: only the digits count; a value above 255 or
//           an item without digits gives 0 (300 is 0, 1a2 is 12).
// A list yields at most 255 bytes, followed by a zero byte.

#include <QString>

#include <array>
#include <cstdint>

using TByteListBuffer = std::array<std::uint8_t, 256>;

// The bytes of text into buffer, a zero byte after them; returns their
// count (at most 255).
int ParseByteList(const QString& text, TByteListBuffer& buffer);

// One hexadecimal item without its "$".
std::uint8_t HexItemToByte(const QString& item);
// One decimal item.
std::uint8_t DecItemToByte(const QString& item);

// Bits 4..7 of b, shifted down, and bits 0..3.
inline std::uint8_t HiNibble(std::uint8_t b) { return std::uint8_t(b >> 4); }
inline std::uint8_t LoNibble(std::uint8_t b) { return std::uint8_t(b & 0x0F); }

// The preview line of a byte list: every byte a blank and two upper-case
// hexadecimal digits, at most 255 characters.
QString ByteListPreview(const QString& text);
// The longest preview text, in characters.
inline constexpr int kMaxBytePreview = 255;
