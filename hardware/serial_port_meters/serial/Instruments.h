#pragma once
// Measuring instruments read on a serial port; each places its readings on
// the input pins of one port and has no output pins:
//
// TVoltcraft_MXG9810A: a frequency counter; a "D" request is answered by a
// text line of 23 characters (number, unit, channel, gate time, mode,
// hold, attenuator).
// TP500: a Dostmann P500 thermometer; "A" once a second (on the hardware
// component's clock tick), the answer a text line ending in LF.
// TAN80: a Voltcraft AN-80 anemometer that sends telegrams of 16
// characters by itself.
// TLCR4080: a Voltcraft LCR 4080 LCR meter; "N" CR LF is answered by a
// status line of at least 39 characters with the main, sub, Q and D values
// as digit nibbles with range codes, and flags.
//
// Time comes from Clock::instance(); tick differences are unsigned.

#include "hardware/framework/DeviceLine.h"

#include <QByteArray>

#include <cstdint>

class TVoltcraft_MXG9810AStatusPort : public TSerialPort {
    QX_CLASS(TVoltcraft_MXG9810AStatusPort)
public:
    // Pins FRQ, GT, A/B, HLD, ATT.
    TVoltcraft_MXG9810AStatusPort();
    // No request outstanding; the last read at tick 0.
    void SimStart() override;
    // A request when none is outstanding; every 200 ms the lines that
    // have arrived.
    void MachEsJetzt() override;
    // A line of the counter (without its CR).
    void TakeLine(const QByteArray& line);

    // The received text that waits for its line end keeps at most this many
    // characters.
    static constexpr int kPendingBound = 1000;

    bool RequestOutstanding = false;
    std::uint32_t LastRead = 0;
    QByteArray Pending;
};

class TVoltcraft_MXG9810A : public TSerialDevice {
    QX_CLASS(TVoltcraft_MXG9810A)
public:
    TVoltcraft_MXG9810A();
    // 9600 baud, 8 data bits, no parity, 1 stop bit, powered from DTR.
    void SetLineDefaults(TKavo& comm) override;

    TVoltcraft_MXG9810AStatusPort& Port();
};

class TP500InPort : public TSerialPort {
    QX_CLASS(TP500InPort)
public:
    // Pin T1.
    TP500InPort();
    // With a COM number: RTS on, DTR off, the requests start (the first
    // after a second), the reply text cleared.
    void SimStart() override;
    // No further request.
    void SimStop() override;
    // One byte of the answer; at LF the temperature.
    void MachEsJetzt() override;
    // "A" when a second has passed since the last request.
    void Tick();

    // An answer without LF keeps at most this many characters.
    static constexpr int kReplyBound = 256;
    static constexpr std::uint32_t kRequestMs = 1000;

    bool Requesting = false;
    std::uint32_t LastRequest = 0;
    QByteArray Reply;
};

class TP500 : public TSerialDevice {
    QX_CLASS(TP500)
public:
    TP500();
    // 2400 baud, 8 data bits, no parity, 2 stop bits.
    void SetLineDefaults(TKavo& comm) override;
    bool WantsClockTick() const override { return true; }
    void ClockTick() override;

    TP500InPort& Port();
};

class TAN80Port : public TSerialPort {
    QX_CLASS(TAN80Port)
public:
    // Pins V, T, U, °C/F.
    TAN80Port();
    // The reply text cleared, the receive side purged.
    void SimStart() override;
    // The waiting bytes (at most 101); a text of 16 characters is decoded,
    // every text of 16 or more is dropped then.
    void MachEsJetzt() override;
    // One telegram of 16 characters.
    void TakeTelegram(const QByteArray& telegram);

    QByteArray Reply;
};

class TAN80 : public TSerialDevice {
    QX_CLASS(TAN80)
public:
    TAN80();
    // 9600 baud, 8 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;

    TAN80Port& Port();
};

class TLCR4080DataPort : public TSerialPort {
    QX_CLASS(TLCR4080DataPort)
public:
    // The 27 pins MV .. BAT.
    TLCR4080DataPort();
    // No reply awaited, the reply text cleared, the receive side purged.
    void SimStart() override;
    // A request, or the bytes of the reply; a new request after 2 s of
    // silence.
    void MachEsJetzt() override;
    // The pins from a status line (at least 37 characters).
    void TakeLine(const QByteArray& line);

    bool ReplyAwaited = false;
    std::uint32_t LastTick = 0;
    QByteArray Reply;
};

class TLCR4080 : public TSerialDevice {
    QX_CLASS(TLCR4080)
public:
    TLCR4080();
    // 1200 baud, 7 data bits, even parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;

    TLCR4080DataPort& Port();
};
