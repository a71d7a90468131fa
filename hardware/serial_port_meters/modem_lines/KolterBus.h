#pragma once
// Kolter bus modules on the modem lines of a shared COM port: no byte is
// sent or received. RTS frames a write, DTR carries the data bits out, a
// BREAK pulse is the clock and CTS carries the data bits back.
//
// TKolterUSBInterface services one sub-port per step, round robin (after
// SimStart the first step services the second port, or the only one); it
// skips the step while a port waits. Each run starts with a bus reset.
// TKolterUSBPort holds the bit operations on the shared port object
// (TSerialPort::Comm): every line call does nothing while the object is
// closed, and a line call that fails raises ECommError out of the step.

#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include <cstdint>

class TKolterUSBPort : public TModemLinePort {
    QX_CLASS(TKolterUSBPort)
public:
    // An input port.
    TKolterUSBPort();

    // RTS on, wait 1 ms; bits 0..lastBit, each: DTR := bit, clock pulse;
    // RTS off, wait 1 ms. DTR stays at the last bit's level.
    void WriteBits(std::uint16_t value, int lastBit);
    // A DTR latch pulse (on, off; no wait, no RTS), then lastBit + 1 times:
    // CTS on adds the bit's weight (bit 0 first, read before its clock),
    // clock pulse.
    std::uint16_t ReadBits(int lastBit);
    void DataHigh();
    void DataLow();
    // BREAK off, on, wait 6 ms, off.
    void ClockPulse();
};

class TKolterUSBInterface : public TSerialDevice {
    QX_CLASS(TKolterUSBInterface)
public:
    // "Kolter USB Interface", help context 38000.
    TKolterUSBInterface();

    // Nothing while a sub-port is Busy; else the next sub-port in turn.
    void MachEsJetzt() override;
    // Index 0, the inherited start (opens the port), ResetBus.
    void SimStart() override;
    // No port number; 256000 baud, 7 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;
    // BREAK, DTR and RTS off; sleep 5 ms; 8 times: DTR off, RTS on, sleep
    // 3 ms, DTR off, RTS off. The sleeps run nothing else.
    virtual void ResetBus();

    // The sub-port serviced last.
    std::int32_t RoundRobin = 0;
};

// ---- the modules

class TOpto4InInPort : public TKolterUSBPort {
    QX_CLASS(TOpto4InInPort)
public:
    TOpto4InInPort();
    void MachEsJetzt() override;
};

// An output port that writes a pattern when it changed.
class TKolterPatternPort : public TKolterUSBPort {
public:
    void MachEsJetzt() override;
    // Inherited, then the last pattern := -1 (the first step writes).
    void SimStart() override;

    std::int16_t Last = 0;

protected:
    TKolterPatternPort(int lastBit) : m_lastBit(lastBit) {}
    virtual std::uint16_t Pattern() const = 0;

private:
    int m_lastBit;
};

class TOpto4OutOutPort : public TKolterPatternPort {
    QX_CLASS(TOpto4OutOutPort)
public:
    TOpto4OutOutPort();

protected:
    std::uint16_t Pattern() const override { return GetBits16() & 0x0F; }
};

class TMini_ProtoOutPort : public TKolterPatternPort {
    QX_CLASS(TMini_ProtoOutPort)
public:
    TMini_ProtoOutPort();

protected:
    std::uint16_t Pattern() const override { return GetBits16(); }
};

class TMini_ProtoInPort : public TKolterUSBPort {
    QX_CLASS(TMini_ProtoInPort)
public:
    TMini_ProtoInPort();
    void MachEsJetzt() override;
};

class TMini_IOOutPort : public TKolterPatternPort {
    QX_CLASS(TMini_IOOutPort)
public:
    TMini_IOOutPort();

protected:
    std::uint16_t Pattern() const override { return GetBits16() & 0x03; }
};

class TMini_IOInPort : public TKolterUSBPort {
    QX_CLASS(TMini_IOInPort)
public:
    TMini_IOInPort();
    void MachEsJetzt() override;
};

// The DAC: range -10..+10 V, raw 0..65535 set again on every step; the
// code written is the complement of the raw value, only when it changed.
// The last code starts at 0 when the port is created and is kept from run
// to run.
class TMini_DACOutPort : public TKolterUSBPort {
    QX_CLASS(TMini_DACOutPort)
public:
    TMini_DACOutPort();
    void MachEsJetzt() override;

    std::int16_t Last = 0;
};

class TMini_CounterInPort : public TKolterUSBPort {
    QX_CLASS(TMini_CounterInPort)
public:
    TMini_CounterInPort();
    void MachEsJetzt() override;
    // Select 0x0000, read the low word, select 0x8000, read the high word.
    std::uint32_t ReadCounter();
};

// Resets the counter (0x6000, then 0x0000) when RST falls from high to
// low; the last level starts low at every run.
class TMini_CounterOutPort : public TKolterUSBPort {
    QX_CLASS(TMini_CounterOutPort)
public:
    TMini_CounterOutPort();
    void MachEsJetzt() override;
    void SimStart() override;

    bool LastLevel = false;
};

class TOpto4In : public TKolterUSBInterface {
    QX_CLASS(TOpto4In)
public:
    TOpto4In();
};

class TOpto4Out : public TKolterUSBInterface {
    QX_CLASS(TOpto4Out)
public:
    TOpto4Out();
};

class TMini_Proto : public TKolterUSBInterface {
    QX_CLASS(TMini_Proto)
public:
    TMini_Proto();
};

class TMini_IO : public TKolterUSBInterface {
    QX_CLASS(TMini_IO)
public:
    TMini_IO();
};

class TMini_DAC : public TKolterUSBInterface {
    QX_CLASS(TMini_DAC)
public:
    TMini_DAC();
};

class TMini_Counter : public TKolterUSBInterface {
    QX_CLASS(TMini_Counter)
public:
    TMini_Counter();
};
