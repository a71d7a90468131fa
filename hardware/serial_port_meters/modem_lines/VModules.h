#pragma once
// Kolter V-modules on a COM device of their own (ComLine.h): the 16-channel
// A/D module and the module with 16 relays and 16 opto inputs on RS232, their
// USB forms, the USB TTL module and the one-channel mini A/D module. Data
// goes out on DTR and comes back on CTS; RTS frames a transfer. The RS232
// forms clock each bit with a BREAK pulse; the USB forms set the virtual
// port to 256000 baud 7N1 and clock each bit by writing a byte 0x00.
// Results of the line calls are not checked: with the line closed the
// RS232 A/D channels read the range minimum, the USB ones the maximum
// (their data line is inverted), and all digital inputs 0.
//
// Pacing by the tick count of Clock::instance(): an A/D channel takes a
// request and a reception, each at least 9 ms after the end of the action
// before; the RS232 inputs are read at most every 11 ms, the USB inputs
// every 16 ms. A tick count that wrapped restarts the gap.
//
// The A/D record: the range index (an integer), then the interface's.

#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include <QStringList>

#include <cstdint>

// ---- A/D

class TVModulADAInPort : public TAInPort {
    QX_CLASS(TVModulADAInPort)
public:
    // A0..A15, range 0 of the table.
    TVModulADAInPort();

    // The range table: 0 +/-10 V, 1 0..10 V, 2 +/-5 V, 3 0..5 V, 4 0..2.5 V,
    // 5 0..25 mA; any other index +/-10 V. Every pin, raw 0..65535.
    void SetRange(std::uint8_t range);
    // Channel index + 1, 8 bits least significant first after RTS on.
    virtual void KanalAnfordern();
    // A DTR latch pulse, then 16 bits least significant first, each read
    // before its clock; the channel's pin from the raw value; next channel.
    virtual void Receive();
    // Nothing at COM 0 or within 8 ms of the last action; else a request or
    // a reception in turn.
    void MachEsJetzt() override;

    TComLine* Line = nullptr;
    std::uint8_t Pending = 0;
    std::uint8_t Channel = 0;
    std::uint32_t LastTick = 0;

protected:
    void DataBit(bool one);
    // BREAK off, on, wait 1 ms, off.
    virtual void ClockBit();
    // What a status reading of CTS means for a data bit.
    virtual bool DataOne(bool cts) const { return cts; }
};

class TVModulADUSBAInPort : public TVModulADAInPort {
    QX_CLASS(TVModulADUSBAInPort)
public:
    TVModulADUSBAInPort() = default;
    void KanalAnfordern() override;

protected:
    // A byte 0x00 written, wait 2 ms.
    void ClockBit() override;
    bool DataOne(bool cts) const override { return !cts; }
};

class TMini_ADAInPort : public TVModulADUSBAInPort {
    QX_CLASS(TMini_ADAInPort)
public:
    // One pin A.
    TMini_ADAInPort();
};

class TVModulAD : public TOwnComInterface {
    QX_CLASS(TVModulAD)
public:
    TVModulAD();

    // The range table's item texts.
    static QStringList RangeItems();

    void getKonfigData() override;
    // COM := the COM row, range := the range row and SetRange, inherited,
    // UpdateSubPorts.
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // Inherited; at COM 0 nothing more; else the line opened, the scan from
    // a request of channel 0, the reset sequence.
    void SimStart() override;
    void UpdateSubPorts() override;

    TVModulADAInPort& AdPort() { return static_cast<TVModulADAInPort&>(SubPort(0)); }

    std::uint8_t Range = 0;
    std::int32_t RangeEdit = 0;

protected:
    // Replaces the A/D port (the USB and mini forms).
    void ReplacePort(std::unique_ptr<TVModulADAInPort> port);
};

class TVModulADUSB : public TVModulAD {
    QX_CLASS(TVModulADUSB)
public:
    TVModulADUSB();
    // The A/D start, then 256000 baud 7N1 and the reset sequence again.
    void SimStart() override;
};

class TMini_AD : public TVModulADUSB {
    QX_CLASS(TMini_AD)
public:
    TMini_AD();
};

// ---- digital I/O

class TVModulOutPort : public TDOutPort {
    QX_CLASS(TVModulOutPort)
public:
    // R1..R16.
    TVModulOutPort();
    // COM 0: nothing; else the pattern of the 16 pins when it changed.
    void MachEsJetzt() override;
    // RTS on, wait 5 ms, 16 bits (DTR, wait 1 ms, a BREAK pulse of 3 ms),
    // RTS off, wait 1 ms.
    virtual void set_relais(std::uint16_t pattern);

    TComLine* Line = nullptr;
    std::int16_t Last = 0;
};

class TVModulUSBOutPort : public TVModulOutPort {
    QX_CLASS(TVModulUSBOutPort)
public:
    TVModulUSBOutPort();
    // RTS on, wait 1 ms, 16 bits (DTR, wait 1 ms, BREAK off, a byte 0x00),
    // RTS off, wait 1 ms.
    void set_relais(std::uint16_t pattern) override;
};

class TxcomUSBOutPort : public TVModulUSBOutPort {
    QX_CLASS(TxcomUSBOutPort)
public:
    // O1..O16.
    TxcomUSBOutPort();
};

class TVModulInPort : public TDInPort {
    QX_CLASS(TVModulInPort)
public:
    // I1..I16.
    TVModulInPort();
    // More than 10 ms after the last scan: a latch pulse (RTS off, DTR on,
    // wait 1 ms, DTR off), then each pin from CTS before its BREAK pulse.
    void MachEsJetzt() override;

    TComLine* Line = nullptr;
    std::uint32_t LastTick = 0;
};

class TVModulUSBInPort : public TVModulInPort {
    QX_CLASS(TVModulUSBInPort)
public:
    TVModulUSBInPort();
    // More than 15 ms after the last scan: the latch pulse and RTS off, then
    // each pin from CTS, a clock byte and a wait of 7 ms.
    void MachEsJetzt() override;
};

class TVModul : public TOwnComInterface {
    QX_CLASS(TVModul)
public:
    TVModul();

    // Nothing while a port waits; else the relays, then the inputs.
    void MachEsJetzt() override;
    // The line reopened (RestartAndResetPins).
    void ResetPins() override;
    // COM := the COM row, inherited, UpdateSubPorts, ResetPins.
    void setKonfigData() override;
    // Inherited, the line opened unless COM 0, the relays' last pattern 1
    // (a first pattern of relay 1 alone is not sent), the inputs' last
    // tick 0.
    void SimStart() override;
    void UpdateSubPorts() override;

    TVModulOutPort& OutPort() { return static_cast<TVModulOutPort&>(SubPort(0)); }
    TVModulInPort& InPort() { return static_cast<TVModulInPort&>(SubPort(1)); }

protected:
    // Replaces both ports (the USB forms).
    void ReplacePorts(std::unique_ptr<TVModulOutPort> out, std::unique_ptr<TVModulInPort> in);
};

class TVModulUSB : public TVModul {
    QX_CLASS(TVModulUSB)
public:
    TVModulUSB();
    // The I/O start, 256000 baud 7N1, the reset sequence.
    void SimStart() override;
};

class TxcomUSB : public TVModulUSB {
    QX_CLASS(TxcomUSB)
public:
    TxcomUSB();
};

// The reset sequence (LineResetSequence) on the line.
void VModulReset(TComLine& line);
