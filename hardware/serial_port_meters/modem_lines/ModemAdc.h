#pragma once
// Converter boxes on a COM port, clocked bit by bit through the modem lines
// of the shared port object: SERAI 8-12, SERAI 6-10, SERAI 1-8, the Conrad
// 8-channel converter, the ELV ADS12 and the ELV 24-bit converter with an
// LTC2400. One input port each; the interface forwards the step to it
// unless it waits. Negative waits are busy waits during which nothing else
// runs; positive ones let the circuit go on. A closed port leaves every pin
// at its last value; a refused line change raises ECommError out of the
// step. The channel index runs on across stops and starts.
//
// The command bytes and channel texts here are shared with the register
// drivers of the same boxes (UartAdc.h).

#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include <QString>

#include <cstdint>

namespace ModemAdc {
// SERAI 8-12: 0x8E or (s << 4), s = 7, 3, 6, 2, 5, 1, 4, 0 for channels 0..7.
std::uint8_t Serai812Command(int channel);
// ADS12: 0x8E, 0xCE, 0x9E, 0xDE, 0xAE, 0xEE, 0xBE, 0xFE for channels 0..7.
std::uint8_t Ads12Command(int channel);
// Conrad 8-channel: the stored text of 12 characters "0"/"1" of a channel,
// sent from its last character to its first.
QString ConradText(int channel);
// The names and library texts the API and register drivers of a box share.
TLibraryTexts Serai812Texts();
TLibraryTexts Serai610Texts();
TLibraryTexts Serai18Texts();
TLibraryTexts Ads12Texts();
// True, and last := now, when the tick count has moved on by gap ms or more
// since last (signed difference); false leaves last.
bool Paced(std::int32_t& last, std::int32_t gap);
// SERAI 6-10 and Conrad: a reading answers the transfer before, so it
// belongs to the previous channel (the last pin when the channel is 0).
inline int PreviousChannel(int channel, int count)
{
    return channel == 0 ? count - 1 : channel - 1;
}
// The 12 data bits of an ADS12 reading (bits 15..4 of the 16 read) or 10000
// when one of the four trailing bits is 1.
int Ads12Result(std::uint16_t bits);
// The LTC2400's 32 characters "0"/"1" as read: characters 5..32 are m; a
// "0" as character 3 gives m - 268435456, else a "1" as character 4 gives
// m + 268435455, else m.
std::int64_t Ltc2400Value(const QString& bits);
}  // namespace ModemAdc

// An input port of a box with a channel index.
class TModemAdcPort : public TModemLinePort {
public:
    std::uint8_t Channel = 0;
    // Tick count of the last transfer (SERAI 6-10, Conrad).
    std::int32_t LastTick = 0;

protected:
    TModemAdcPort();
};

class TSerai812_APIAInPort : public TModemAdcPort {
    QX_CLASS(TSerai812_APIAInPort)
public:
    TSerai812_APIAInPort();
    // The pin of the channel from its conversion, wait 1 ms, next channel.
    void MachEsJetzt() override;
    // Inherited; when open: break on (the supply), DTR and RTS off.
    void SimStart() override;
    // The command bits (RTS data, DTR clock, 10 µs busy waits), RTS off,
    // a 10 µs wait that lets the circuit run, then 16 clocks whose first
    // 12 CTS readings are the result.
    int Conversion(int channel);
};

class TSerai610_APIAInPort : public TModemAdcPort {
    QX_CLASS(TSerai610_APIAInPort)
public:
    TSerai610_APIAInPort();
    // At most every 3 ms and only while DSR is on: the transfer, whose
    // value goes to the previous channel's pin.
    void MachEsJetzt() override;
    // Inherited; when open: RTS and DTR off, break on.
    void SimStart() override;
    int Transfer(int channel);
};

class TSerai18_APIAInPort : public TModemAdcPort {
    QX_CLASS(TSerai18_APIAInPort)
public:
    TSerai18_APIAInPort();
    // E1 from the conversion, then a wait of 5 ms.
    void MachEsJetzt() override;
    // Inherited; when open: break on.
    void SimStart() override;
    int Conversion();
};

class T8KanalInterface_APIAInPort : public TModemAdcPort {
    QX_CLASS(T8KanalInterface_APIAInPort)
public:
    T8KanalInterface_APIAInPort();
    // At most every 2 ms: the transfer, its value to the previous channel.
    void MachEsJetzt() override;
    // CTS off is a 1.
    int Transfer(int channel);
};

class TADS12_APIAInPort : public TModemAdcPort {
    QX_CLASS(TADS12_APIAInPort)
public:
    TADS12_APIAInPort();
    // All eight channels: command, wait 2 ms, reading.
    void MachEsJetzt() override;
    void Command(int channel);
    int Reading();
};

class TLTC2400AInPort : public TModemAdcPort {
    QX_CLASS(TLTC2400AInPort)
public:
    TLTC2400AInPort();
    // Nothing while CTS is on (conversion not finished); else E1 := value /
    // 268435455 x the pin's maximum.
    void MachEsJetzt() override;
    // Inherited; when open: break on, off, on without purging, sleep
    // 10 ms, an RTS pulse.
    void SimStart() override;
    // An RTS pulse, then 32 CTS readings, each before its DTR pulse.
    QString ReadBits();
};

class TSerai812_API : public TSerialDevice {
    QX_CLASS(TSerai812_API)
public:
    TSerai812_API();
};

class TSerai610_API : public TSerialDevice {
    QX_CLASS(TSerai610_API)
public:
    TSerai610_API();
};

class TSerai18_API : public TSerialDevice {
    QX_CLASS(TSerai18_API)
public:
    TSerai18_API();
};

class T8KanalInterface_API : public TSerialDevice {
    QX_CLASS(T8KanalInterface_API)
public:
    T8KanalInterface_API();
};

class TADS12_API : public TSerialDevice {
    QX_CLASS(TADS12_API)
public:
    TADS12_API();
};

class TLTC2400 : public TSerialDevice {
    QX_CLASS(TLTC2400)
public:
    TLTC2400();
};

// The pins the API and register drivers of a box share.
// SERAI 8-12: short names shortPrefix + 1..8.
void AddSerai812Pins(TIOPort& port, const QString& shortPrefix);
void AddSerai610Pins(TIOPort& port);
void AddSerai18Pins(TIOPort& port);
void AddConradPins(TIOPort& port);
void AddAds12Pins(TIOPort& port);
// "Analogeingänge" / "Analogue inputs" / "Entrées analogiques".
QString AnalogueInputsName();
