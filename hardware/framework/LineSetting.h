#pragma once
// Named line settings of a serial port: the baud rate, the data bits, the
// parity and the stop bits, each a type of its own, and a line setting that
// holds all four, written the way a device's manual gives it (k9600_8N1:
// 9600 baud, 8 data bits, no parity, 1 stop bit). A driver sets its line
// with one of them (TCustomComm::SetLine, SetDeviceLine in SerialLine.h).
//
// The value of each enumerator is the item's index in the lists of the
// serial blocks' settings dialog, which is also what their record stores;
// code that reads or writes such an index converts at that edge
// (BaudRateAt, BaudRateIndex, TDataBits(index), int(bits)).

// The baud rates a port object offers, in the order of the dialog's list.
enum class TBaudRate : int {
    Baud110,
    Baud300,
    Baud600,
    Baud1200,
    Baud2400,
    Baud4800,
    Baud9600,
    Baud14400,
    Baud19200,
    Baud38400,
    Baud56000,
    Baud57600,
    Baud115200,
    Baud128000,
    Baud256000,
};
// The number of rates in the list.
inline constexpr int kBaudRateCount = 15;
// The rate in baud; 0 for a value outside the list (a line refuses it).
int BaudRateValue(TBaudRate rate);
// The rate's index in the dialog's list and the stored record, and back
// (an index outside 0..14 stays such a value: the line refuses it).
inline constexpr int BaudRateIndex(TBaudRate rate) { return int(rate); }
inline constexpr TBaudRate BaudRateAt(int index) { return TBaudRate(index); }

enum class TParity { None, Odd, Even, Mark, Space };

// Data bits per character: 4 to 8 (a line takes 5 to 8).
enum class TDataBits : int { Bits4, Bits5, Bits6, Bits7, Bits8 };
// The number of data bits.
inline constexpr int DataBitsCount(TDataBits bits) { return int(bits) + 4; }

// Stop bits: 1, 1.5 (kept, but no line takes it) or 2.
enum class TStopBits : int { One, OneAndHalf, Two };

// The four settings of a line.
struct TLineSetting {
    TBaudRate Baud = TBaudRate::Baud9600;
    TDataBits DataBits = TDataBits::Bits8;
    TParity Parity = TParity::None;
    TStopBits StopBits = TStopBits::One;
    constexpr bool operator==(const TLineSetting&) const = default;
};

// The line settings the drivers of this program use, named as their
// manuals give them: rate, data bits, parity (N none, O odd, E even),
// stop bits.
inline constexpr TLineSetting k600_7N2{TBaudRate::Baud600, TDataBits::Bits7, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k1200_7N1{TBaudRate::Baud1200, TDataBits::Bits7, TParity::None, TStopBits::One};
inline constexpr TLineSetting k1200_7N2{TBaudRate::Baud1200, TDataBits::Bits7, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k1200_7O1{TBaudRate::Baud1200, TDataBits::Bits7, TParity::Odd, TStopBits::One};
inline constexpr TLineSetting k1200_7E1{TBaudRate::Baud1200, TDataBits::Bits7, TParity::Even, TStopBits::One};
inline constexpr TLineSetting k1200_8N1{TBaudRate::Baud1200, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k2400_7N2{TBaudRate::Baud2400, TDataBits::Bits7, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k2400_8N1{TBaudRate::Baud2400, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k2400_8N2{TBaudRate::Baud2400, TDataBits::Bits8, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k4800_7N2{TBaudRate::Baud4800, TDataBits::Bits7, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k4800_8N1{TBaudRate::Baud4800, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k9600_7N1{TBaudRate::Baud9600, TDataBits::Bits7, TParity::None, TStopBits::One};
inline constexpr TLineSetting k9600_7N2{TBaudRate::Baud9600, TDataBits::Bits7, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k9600_8N1{TBaudRate::Baud9600, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k9600_8E1{TBaudRate::Baud9600, TDataBits::Bits8, TParity::Even, TStopBits::One};
inline constexpr TLineSetting k19200_8N1{TBaudRate::Baud19200, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k19200_8N2{TBaudRate::Baud19200, TDataBits::Bits8, TParity::None, TStopBits::Two};
inline constexpr TLineSetting k19200_8O2{TBaudRate::Baud19200, TDataBits::Bits8, TParity::Odd, TStopBits::Two};
inline constexpr TLineSetting k38400_8O2{TBaudRate::Baud38400, TDataBits::Bits8, TParity::Odd, TStopBits::Two};
inline constexpr TLineSetting k115200_8N1{TBaudRate::Baud115200, TDataBits::Bits8, TParity::None, TStopBits::One};
inline constexpr TLineSetting k256000_7N1{TBaudRate::Baud256000, TDataBits::Bits7, TParity::None, TStopBits::One};
