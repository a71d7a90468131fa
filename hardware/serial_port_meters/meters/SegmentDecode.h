#pragma once
// The telegrams of meters that send the state of their display: LCD segment
// bits, digit nibbles or packed decimal digits with flag bytes. The VC 8x0
// and VC 9x0 decodings serve the serial meters and their USB-HID versions
// alike. Pure functions: no meter object and no state, so any thread may
// run them at once; whatever the bytes, they never throw and never read past
// the telegram (a byte beyond its end counts as 0).
//
// Segment bits count from 1 over the whole telegram, most significant bit
// first: bit n is in byte (n - 1) / 8 under the mask 0x80 >> ((n - 1) % 8).
// A seven-segment digit reads segments a..g as a*1 + b*2 + ... + g*64. A
// digit that is no digit turns the whole value text into " O.L" (value 0).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <span>

struct TMeterReading {
    QString ValueText;  // the display as text: "-01.23", " 1.234", " O.L"
    QString UnitText;   // prefix and unit: "kOhm", "mV", "%", "°C"
    double Value = 0;   // the value text times the unit's factor
};

// Whether segment bit n (from 1) of the telegram is set.
bool SegmentBit(QByteArrayView telegram, int n);

// VC 820/840, UT60E: 14 bytes of segment bits, B13 0xE8 (or 0xE1 for °C).
TMeterReading DecodeVC8x0(QByteArrayView telegram);
// VC 920/940/960: digit nibbles in B0..B4, range in B5, function in B6,
// sign in B8.
TMeterReading DecodeVC9x0(QByteArrayView telegram);

// The serial meters' decodings of a collected telegram into their channel
// values (channel 1 first); a telegram that fails its length or marker test
// changes nothing.
// VC 820/840: more than 13 bytes with B13 0xE8 or 0xE1.
void ParseVC8x0(QByteArrayView telegram, std::span<double> values);
// VC 920/940/960: more than 8 bytes.
void ParseVC9x0(QByteArrayView telegram, std::span<double> values);
// DT 4000 ZC: 14 nibble bytes B1..B14 whose first has the high nibble 1.
void ParseDT4000ZC(QByteArrayView telegram, std::span<double> values);
// Drops leading bytes until the first has the high nibble 1 (while at least
// two bytes remain), so a telegram caught in the middle resynchronises.
void ResyncDT4000ZC(QByteArray& collected);
// VC 608: exactly 49 bytes of segment bits.
void ParseHC608(QByteArrayView telegram, std::span<double> values);
// The VC 608 sends 48 bytes ending in "]" (0x5D); its decoding sees them
// behind one leading zero byte (B0), so a telegram holds 49 bytes. A segment
// byte may be 0x5D too, and a telegram may come in several reads, so the
// telegrams are counted off by length: a read that ends in "]" marks a
// telegram end while no count is established, and every 48th byte after it
// must be "]" to keep the count.
struct THC608Frames {
    static constexpr int kSent = 48;
    QByteArray Pending;    // bytes of the telegram begun
    bool Counted = false;  // Pending starts at a telegram's first byte
};
// Takes one read; answers the telegrams completed by it (49 bytes each).
QList<QByteArray> FeedHC608(THC608Frames& frames, QByteArrayView chunk);
// MS-1280: exactly 9 bytes, two packed-decimal values: channels K1, K2 and
// overrange. The answer says what became of the telegram.
enum class TMS1280Telegram { Decoded, TooLong, Ignored };
TMS1280Telegram ParseMS1280(QByteArrayView telegram, std::span<double> values);
