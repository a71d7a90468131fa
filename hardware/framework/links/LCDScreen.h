#pragma once
// The screens of the character LCD: a screen is a list of inserts, each
// putting one piece of text at a row and column of a four-row display of
// 50 columns. An insert shows a fixed text or a value input of the LCD
// (eight values, each with a string) formatted as a number, a Boolean
// text, binary digits, a percentage bar, the time, the date or a string.
//
// Inserts keep no reference to the value inputs: whoever formats passes
// the port whose pins 0..7 are the inputs (the LCD's analogue port while a
// run goes on), and the insert picks pin Channel there at that moment. So
// pins may be rebuilt between two steps without harm. Without a port (or
// with a channel it lacks) an insert shows the preview value of its
// format: the widest text it can take.
//
// Formatting is done step by step while a run goes on, so it allocates
// nothing when the screen is unchanged: each insert keeps the text made
// last together with what it was made from, and formats again only when
// one of them differs.

#include "core/Extended.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class StreamReader;
class StreamWriter;
class TIOPort;

inline constexpr int kLcdRows = 4;
inline constexpr int kLcdRowLength = 50;
inline constexpr int kLcdValueInputs = 8;

// The kinds of an insert, as stored.
enum TInsertKind : std::uint8_t {
    ikText,
    ikInt,
    ikFixed,
    ikFloat,
    ikExp,
    ikHex,
    ikBool,
    ikBin,
    ikBar,
    ikTime,
    ikDate,
    ikString,
    kInsertKinds
};

// The names of the kind list, "TEXT" .. "STRING".
const std::array<QString, kInsertKinds>& InsertKindNames();

class TInsert {
public:
    // Every field but the cached text.
    void Assign(const TInsert& other);

    // The stream record: Row, Column, Kind, Text, Channel, Places, Decimals,
    // Signed, LeadingZeros, RightAligned, HighText, LowText. A kind beyond
    // a byte raises StreamError.
    void WriteToStream(StreamWriter& writer) const;
    void ReadFromStream(StreamReader& reader);

    std::int32_t Row = 1;
    std::int32_t Column = 1;
    std::uint8_t Kind = ikText;
    QString Text = QStringLiteral("ABC");
    // The value input 0..7 shown.
    std::int32_t Channel = 0;
    // Digits or characters of the field.
    std::int32_t Places = 5;
    bool LeadingZeros = false;
    bool Signed = true;
    bool RightAligned = true;
    std::int32_t Decimals = 2;
    // The texts of a BOOL insert; their first characters are the digits of
    // a BIN insert.
    QString HighText = QStringLiteral("HIGH");
    QString LowText = QStringLiteral("LOW");

private:
    friend QStringView FormatInsertView(TInsert& insert, const TIOPort* inputs);
    // The text made last and what it was made from.
    struct Cache {
        bool Valid = false;
        Extended Value = 0.0L;
        QString Input;
        std::int64_t Second = 0;
        std::uint8_t Kind = 0;
        std::int32_t Places = 0;
        std::int32_t Decimals = 0;
        std::uint8_t Flags = 0;
        QString High, Low;
        QString Text;
    };
    Cache m_cache;
};

// The insert as text, its value taken from pin Channel of `inputs` (value
// and string); without inputs from the preview value. A BIN insert with an
// empty HighText or LowText gets "1" or "0" there.
QString FormatInsert(TInsert& insert, const TIOPort* inputs = nullptr);
// The same text, valid until the insert is formatted or changed again.
QStringView FormatInsertView(TInsert& insert, const TIOPort* inputs = nullptr);
// The caption of the screen's program list: TEXT("ABC"), INT(IN3), TIME,
// $STRING ...; "???" for a kind beyond the list.
QString InsertCaption(const TInsert& insert);

class TLCDScreen {
public:
    // One TEXT insert with the defaults.
    TLCDScreen();

    // The rows and copies of the other screen's inserts.
    void Assign(const TLCDScreen& other);

    // The number of inserts, then each insert's record; the rows are not
    // stored. Reading replaces every insert; a count the data cannot hold
    // raises StreamError, and the screen then keeps its inserts.
    void WriteToStream(StreamWriter& writer) const;
    void ReadFromStream(StreamReader& reader);

    // Rows 1..4 (index 0..3), each at most kLcdRowLength characters.
    std::array<QString, kLcdRows> Rows;
    // In drawing order: a later insert covers an earlier one.
    std::vector<TInsert> Inserts;
};

// Every row := 50 blanks, then every insert's text in list order at its row
// and column (1-based); what falls outside rows 1..4 and columns 1..50 is
// dropped. Values come from `inputs` as in FormatInsert.
void RenderScreen(TLCDScreen& screen, const TIOPort* inputs = nullptr);
