#pragma once
// Laboratory power supplies remote-controlled by text commands on a serial
// port:
//
// TMotech_LPS305: a MOTECH LPS-300 series dual supply. Its control port
// sets voltages, currents and switches, one command per changed setting,
// each followed by a pause in which the circuit keeps stepping; its status
// port asks in turn for both output voltages and the status word and takes
// the answers. The interface serves the two ports alternately.
//
// TVoltcraft_Digi35CPU: a Voltcraft DIGI 35 CPU supply: voltage, current
// limit and keyboard lock, sent on change; nothing is read back.
//
// Every setting goes out once at the start of a run (the memories of what
// was sent are set to unknown), then only on change.

#include "hardware/framework/DeviceLine.h"

#include <QByteArray>

#include <cstdint>

// The memory of a value that was never sent.
inline constexpr Extended kUnknownValue = 2147483647.0L;
inline constexpr std::int32_t kUnknownState = 2147483647;

class TMotech_LPS305ControlPort : public TSerialPort {
    QX_CLASS(TMotech_LPS305ControlPort)
public:
    // Pins V1+, V2-, OE, I1+, I2-, TR1, TR2, VD3, VD5, BPE, LOW.
    TMotech_LPS305ControlPort();
    // The memories unknown and one transfer at once when the port has a
    // COM number.
    void SimStart() override;
    // The commands of the changed settings, each with its pause.
    void MachEsJetzt() override;

    // The number text of a command: the general text of up to 15
    // significant digits with a point; empty when that text would need an
    // exponent, and for values that are no finite number.
    static QByteArray NumberText(Extended value);

    Extended V1 = kUnknownValue, V2 = kUnknownValue, I1 = kUnknownValue, I2 = kUnknownValue;
    std::int32_t OutputEnable = kUnknownState, Tracking = kUnknownState, DigitalVoltage = kUnknownState,
                 Beeper = kUnknownState, Low = kUnknownState;

private:
    void command(const QByteArray& text, int pauseMs);
    bool setValue(int pin, Extended& memory, const char* name);
    bool setState(std::int32_t value, std::int32_t& memory);
};

class TMotech_LPS305StatusPort : public TSerialPort {
    QX_CLASS(TMotech_LPS305StatusPort)
public:
    // Pins V1+, V2-, CC1, CC2, TR1, TR2, VDE, VD3, OE, DOL, FAN, BPE, CCC.
    TMotech_LPS305StatusPort();
    // The query of the current index, its pause, then the lines that have
    // arrived.
    void MachEsJetzt() override;
    // The pins of a status word.
    void TakeStatus(std::uint32_t word);

    // The received text that waits for its line end keeps at most this many
    // characters.
    static constexpr int kPendingBound = 1000;

    // 0 VOUT1, 1 VOUT2, 2 STATUS.
    int QueryIndex = 0;
    bool ReplyAwaited = false;
    QByteArray Pending;

private:
    void takeLine(const QByteArray& line);
};

class TMotech_LPS305 : public TSerialDevice {
    QX_CLASS(TMotech_LPS305)
public:
    TMotech_LPS305();
    // 2400 baud, 8 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;
    // The port whose turn it is; nothing while it waits.
    void MachEsJetzt() override;

    TMotech_LPS305ControlPort& Control();
    TMotech_LPS305StatusPort& Status();

private:
    int m_turn = 0;
};

class TVoltcraft_Digi35CPUStatusPort : public TSerialPort {
    QX_CLASS(TVoltcraft_Digi35CPUStatusPort)
public:
    // Pins U, I, EN.
    TVoltcraft_Digi35CPUStatusPort();
    // With a COM number: RTS and DTR off, the memories unknown, one
    // transfer at once.
    void SimStart() override;
    // The keyboard freed ("E"), then the base.
    void SimStop() override;
    void MachEsJetzt() override;

    Extended Voltage = kUnknownValue, Current = kUnknownValue;
    std::int32_t Keyboard = kUnknownState;
};

class TVoltcraft_Digi35CPU : public TSerialDevice {
    QX_CLASS(TVoltcraft_Digi35CPU)
public:
    TVoltcraft_Digi35CPU();
    // 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
    void SetLineDefaults(TKavo& comm) override;

    TVoltcraft_Digi35CPUStatusPort& Port();
};
