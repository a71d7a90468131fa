#pragma once
// Data-acquisition boxes on a serial port:
//
// THTronic_USB_Modul: the H-TRONIC module, eight 10-bit analog inputs
// IN0..IN7 (0..2.047 V) in one 17-byte block per request "s9".
// TSios: the SIOS interface, outputs DO0..DO7, AOA, AOB (0..5 V, raw
// 0..255), inputs DI0..DI7, AIA, AIB (0..5 V), AIC, AID (0..2.5 V).
// TCompuLab: the CompuLAB (RS232), outputs DO0..DO7, inputs DI0..DI7, AIA,
// AIB (0..5 V).
//
// The SIOS and the CompuLAB answer every request with one byte: they serve
// one input port at a time, write outputs only while the transmit queue is
// empty and no answer is outstanding, and hand each byte received to the
// input port whose request is outstanding. There is no time-out; the next
// start clears an outstanding request. Every transfer runs in the
// simulation step on the GUI thread.

#include "hardware/framework/SerialLine.h"

#include <QByteArray>

#include <cstdint>

// ---- H-TRONIC

class THTronic_USB_ModulAInPort : public TSerialPort {
    QX_CLASS(THTronic_USB_ModulAInPort)
public:
    static constexpr int kBlockBytes = 17;

    THTronic_USB_ModulAInPort();
    // The block emptied, the receive side purged when the port is open, no
    // request outstanding.
    void SimStart() override;
    // While the port is open: "s9" when no request is outstanding; else up
    // to 17 received bytes into the block; a full block sets IN0..IN7
    // (channel k: the low two bits of byte 2k+1 and byte 2k+2).
    void MachEsJetzt() override;

    QByteArray Block;
    bool RequestSent = false;
};

class THTronic_USB_Modul : public TSerialDevice {
    QX_CLASS(THTronic_USB_Modul)
public:
    THTronic_USB_Modul();

    THTronic_USB_ModulAInPort& InPort() const { return *m_in; }

    // 115200 baud, 8N1, Multimeter off.
    void SetLineDefaults(TKavo& comm) override;

private:
    THTronic_USB_ModulAInPort* m_in = nullptr;
};

// ---- the one-byte-answer boxes

// An input port that asks with one byte and takes a one-byte answer.
class TByteRequestPort : public TSerialPort {
public:
    // Writes the request unless one is outstanding; then it is.
    void Request();
    // The answer: the request is no longer outstanding.
    virtual void Answer(std::uint8_t byte) = 0;
    // The next request byte.
    virtual std::uint8_t RequestByte() const = 0;

    bool RequestSent = false;
};

class TSiosDOutPort : public TSerialDOutPort {
    QX_CLASS(TSiosDOutPort)
public:
    TSiosDOutPort();
    // 0x10 and the output byte.
    void MachEsJetzt() override;
    // 0x10 0x00.
    void ResetPins() override;
};

class TSiosAOutPort : public TSerialPort {
    QX_CLASS(TSiosAOutPort)
public:
    TSiosAOutPort();
    // 0x41 and AOB's raw value, or 0x40 and AOA's, in turn (AOB first).
    void MachEsJetzt() override;
    // 0x40 0x00 and 0x41 0x00.
    void ResetPins() override;

    // AOA next.
    bool ChannelA = false;
};

class TSiosDInPort : public TByteRequestPort {
    QX_CLASS(TSiosDInPort)
public:
    TSiosDInPort();
    // 0x20.
    std::uint8_t RequestByte() const override { return 0x20; }
    // DI0..DI7.
    void Answer(std::uint8_t byte) override;
    // No request outstanding, pins 0.
    void ResetPins() override;
};

class TSiosAInPort : public TByteRequestPort {
    QX_CLASS(TSiosAInPort)
public:
    TSiosAInPort();
    // "0".."3" for the channel.
    std::uint8_t RequestByte() const override { return std::uint8_t('0' + Channel); }
    // The channel's raw value; the channel moves on.
    void Answer(std::uint8_t byte) override;
    void ResetPins() override;

    int Channel = 0;
};

class TSios : public TSerialDevice {
    QX_CLASS(TSios)
public:
    TSios();

    // 19200 baud, 8 data bits, no parity, 2 stop bits.
    void SetLineDefaults(TKavo& comm) override;
    // ResetPins, then the inherited start.
    void SimStart() override;
    // The digital inputs served next, the digital outputs next, no request
    // outstanding, then the inherited reset.
    void ResetPins() override;
    // With a COM number: an empty transmit queue writes the next output
    // port (unless an answer is outstanding) and the served input port's
    // request; a received byte is its answer, and the other input port is
    // served next.
    void MachEsJetzt() override;

    // Index of the served input port: 2 digital, 3 analog.
    std::int32_t ServedInput = 2;
    // The output port written next: false digital, true analog.
    bool AnalogOutputNext = false;
};

class TCompuLabDInPort : public TByteRequestPort {
    QX_CLASS(TCompuLabDInPort)
public:
    TCompuLabDInPort();
    // 0x40.
    std::uint8_t RequestByte() const override { return 0x40; }
    void Answer(std::uint8_t byte) override;
};

class TCompuLabAInPort : public TByteRequestPort {
    QX_CLASS(TCompuLabAInPort)
public:
    TCompuLabAInPort();
    // ":" for AIB, "<" for AIA, in turn (AIB first).
    std::uint8_t RequestByte() const override { return ChannelA ? '<' : ':'; }
    void Answer(std::uint8_t byte) override;

    // AIA next.
    bool ChannelA = false;
};

class TCompuLabDOutPort : public TSerialDOutPort {
    QX_CLASS(TCompuLabDOutPort)
public:
    // "H" and the output byte.
    void MachEsJetzt() override;
};

class TCompuLab : public TSerialDevice {
    QX_CLASS(TCompuLab)
public:
    TCompuLab();

    // 19200 baud, 8 data bits, no parity, 2 stop bits.
    void SetLineDefaults(TKavo& comm) override;
    // ResetPins, then the inherited start.
    void SimStart() override;
    // The digital inputs served next, no request outstanding, then the
    // inherited reset.
    void ResetPins() override;
    // As the SIOS, with the digital outputs only.
    void MachEsJetzt() override;

    // Index of the served input port: 1 digital, 2 analog.
    std::int32_t ServedInput = 1;
};
