#pragma once
// Digital I/O boxes on a serial port (or the virtual COM port of a USB box):
//
// TRavar_USB_IO24: the Ravar/Elexol USB I/O 24, ports A, B and C of eight
// lines, each port an input or an output.
// TIO88: the ELV IO88, 8 outputs DO0..DO7 and 8 inputs DI0..DI7.
// TELVInterface: the ELV PC-IO, 16 outputs OA0..OB7 and 16 inputs
// IA0..IB7.
// TM232: the ELV M232, 8 digital lines I00..I07, each an input or an
// output, and 6 analog inputs AN0..AN5.
//
// They serve their ports in turn; a port that waits for an answer keeps the
// turn until the answer is complete (the USB I/O 24 writes its outputs in
// every step and takes turns only among its input ports). There is no
// time-out: a box that does not answer leaves the inputs as they were. A
// changed output counts as sent only when every byte went out. Every
// transfer runs in the simulation step on the GUI thread, on the port
// object the interface shares with every interface on its COM number.

#include "hardware/serial_port_meters/serial/ElvDialogue.h"
#include "hardware/framework/SerialLine.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <cstdint>

// ---- Ravar/Elexol USB I/O 24

class TRavar_USB_IO24_Port : public TSerialPort {
    QX_CLASS(TRavar_USB_IO24_Port)
public:
    // An input port "Port A" with A0..A7.
    TRavar_USB_IO24_Port();

    char Letter() const { return m_letter; }
    // The name "Port " + letter and eight pins letter + 0..7 ("Port A; Bit
    // 0"), 0..5; the direction stays.
    void SetLetter(char letter);
    // 9600 baud 8N1, then "!", the letter and 0xFF (input) or 0x00 (output).
    void SimStart() override;
    // The last output byte unknown, no read outstanding, pins 0.
    void ResetPins() override;

    // 0xFFFF: unknown.
    std::uint16_t LastOutput = 0xFFFF;
    bool ReadOutstanding = false;

private:
    char m_letter = 'A';
};

class TRavar_USB_IO24 : public TSerialDevice {
    QX_CLASS(TRavar_USB_IO24)
public:
    TRavar_USB_IO24();

    TRavar_USB_IO24_Port& Port(int i) const;
    // Port i an input or an output; OutputCount and the pin list follow.
    void SetPortInput(int i, bool input);

    // 9600 baud, 8N1, Multimeter off.
    void SetLineDefaults(TKavo& comm) override;
    // A caption "Digital", then "Port A".."Port C" (input, output).
    void getKonfigData() override;
    void setKonfigData() override;
    // The inherited start (the ports write their direction frames), then
    // ResetPins.
    void SimStart() override;
    // The receive queue emptied and every port reset. The port is not
    // closed and opened again: that would drop the direction frames still
    // on their way out.
    void ResetPins() override;
    // Every output port: a changed byte goes out as its letter and the
    // byte. Then the input port polled: a request ("a", "b" or "c"), or
    // what arrived (the last byte sets the pins); the poll moves on once
    // the answer is in.
    void MachEsJetzt() override;
    // The record of TSerialDevice; the ports' directions decide the outputs.
    void readFromStream(StreamReader& reader) override;

    std::uint8_t Polled = 0;
    // The dialog's rows: 0 input, 1 output.
    std::array<std::int32_t, 3> DirectionEdit{};

private:
    void countOutputs();
};

// ---- ELV IO88

class TIO88DOutPort : public TSerialPort {
    QX_CLASS(TIO88DOutPort)
public:
    TIO88DOutPort();
    // The last byte unknown.
    void SimStart() override;
    // A changed byte goes out as 0x02 "o" byte 0x03 (0x02, 0x03 and 0x05 as
    // 0x05 and the byte plus 0x10); then a 10 ms wait.
    void MachEsJetzt() override;

    // -1: unknown.
    std::int32_t LastOutput = -1;
};

class TIO88DInPort : public TSerialPort {
    QX_CLASS(TIO88DInPort)
public:
    // What is kept of a reply that never ends.
    static constexpr int kReplyBytes = 16;

    TIO88DInPort();
    // 0x02 "I" 0x03, a 10 ms wait, then what arrived meanwhile; 0x03 ends a
    // reply: 0x02 "I" byte 0x03 (the byte escaped as for the outputs) sets
    // DI0..DI7, any other shape is dropped.
    void MachEsJetzt() override;

    QByteArray Reply;
};

class TIO88 : public TSerialDevice {
    QX_CLASS(TIO88)
public:
    TIO88();

    TIO88DOutPort& OutPort() const { return *m_out; }
    TIO88DInPort& InPort() const { return *m_in; }

    // 9600 baud, 8 data bits, even parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;
    // The inherited start, ResetPins, the line defaults again.
    void SimStart() override;
    // Nothing while a port waits; else the outputs and the inputs in turn.
    void MachEsJetzt() override;

    // The outputs are served next (the inputs first); not reset at start.
    bool OutputsNext = false;

private:
    TIO88DOutPort* m_out = nullptr;
    TIO88DInPort* m_in = nullptr;
};

// ---- ELV PC-IO

class TELVInterfaceDOutPort : public TElvFrameOutPort {
    QX_CLASS(TELVInterfaceDOutPort)
public:
    TELVInterfaceDOutPort();
    // 0x01 "S" "R" 0x04, then the acknowledge is awaited.
    void SimStart() override;

protected:
    // 0x01 "C" low high check 0x04, escaped.
    QByteArray Frame(std::uint16_t word) const override;
};

class TELVInterfaceDInPort : public TElvFrameInPort {
    QX_CLASS(TELVInterfaceDInPort)
public:
    TELVInterfaceDInPort();

protected:
    // 0x01 "F" "G" 0x04.
    QByteArray Request() const override;
    // Low byte, high byte (escaped) set IA0..IA7, IB0..IB7.
    void Decode(const QByteArray& reply) override;
};

class TELVInterface : public TSerialDevice {
    QX_CLASS(TELVInterface)
public:
    TELVInterface();

    TELVInterfaceDOutPort& OutPort() const { return *m_out; }
    TELVInterfaceDInPort& InPort() const { return *m_in; }

    // 38400 baud, 8 data bits, odd parity, 2 stop bits.
    void SetLineDefaults(TKavo& comm) override;
    // Phase 0, nothing requested, the word unknown, then the inherited
    // start (the start frame).
    void SimStart() override;
    // Nothing.
    void ResetPins() override;
    // With a COM number: phase 0 the outputs until acknowledged, phase 1
    // the inputs until answered.
    void MachEsJetzt() override;

    std::uint8_t Phase = 0;

private:
    TELVInterfaceDOutPort* m_out = nullptr;
    TELVInterfaceDInPort* m_in = nullptr;
};

// ---- ELV M232

class TM232DOutPort : public TSerialPort {
    QX_CLASS(TM232DOutPort)
public:
    TM232DOutPort();
    // Not waiting: 0x01 "W", the output byte as two hex digits, 0x0D, and
    // wait; waiting: one byte, 0x06 ends the wait.
    void MachEsJetzt() override;
    // The output byte: 0xFF with each output line's bit from its pin.
    std::uint8_t OutputByte() const;

    std::array<bool, 8> LineIsInput{};
    bool Waiting = false;
};

class TM232DInPort : public TSerialPort {
    QX_CLASS(TM232DInPort)
public:
    static constexpr int kReplyBytes = 10;

    TM232DInPort();
    // Not waiting: 0x01 "w" 0x0D, and wait; waiting: one byte into the
    // reply (ten kept), 0x06 ends it: two hex digits, each input line's
    // bit to its pin.
    void MachEsJetzt() override;

    std::array<bool, 8> LineIsInput{};
    bool Waiting = false;
    QByteArray Reply;
};

class TM232AInPort : public TSerialPort {
    QX_CLASS(TM232AInPort)
public:
    static constexpr int kReplyBytes = 10;
    // The converter's steps: raw values 0..1023.
    static constexpr uint kAnalogSteps = 1024;

    // AN0..AN5, 0..5 V, scalable, raw 0..1024.
    TM232AInPort();
    // Channel 0, not waiting, 0x01 "M" "0" 0x0D.
    void SimStart() override;
    // Not waiting: 0x01 "a" channel 0x0D, and wait; waiting: one byte into
    // the reply, 0x06 ends it: three hex digits are the raw value (a reply
    // that is no number below kAnalogSteps leaves the pin), and the channel
    // moves on.
    void MachEsJetzt() override;

    int Channel = 0;
    bool Waiting = false;
    QByteArray Reply;
};

class TM232 : public TSerialDevice {
    QX_CLASS(TM232)
public:
    TM232();

    TM232DOutPort& OutPort() const { return *m_out; }
    TM232DInPort& InPort() const { return *m_in; }
    TM232AInPort& AnalogPort() const { return *m_analog; }

    // The lines' directions (true: input): each line's pin moves to the
    // port of its direction, in line order, then the pin list.
    void SetDirections(const std::array<bool, 8>& inputs);

    // 2400 baud, 8N1.
    void SetLineDefaults(TKavo& comm) override;
    // The COM row; outside runs and run-time mode a caption and eight rows
    // "Digital n" (input, output), each change moving the pins at once.
    void getKonfigData() override;
    void setKonfigData() override;
    // The inherited start, the directions into both digital ports, then
    // ResetPins.
    void SimStart() override;
    // Phase 0; the digital inputs and the analog port wait for nothing
    // (an acknowledge of the outputs still awaited stays awaited).
    void ResetPins() override;
    // With a COM number: phase 0 the outputs, 1 the digital inputs, 2 one
    // analog channel, each until its answer is in.
    void MachEsJetzt() override;
    // The record of TSerialDevice, then the eight directions (Booleans).
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    std::array<bool, 8> LineIsInput{};
    std::uint8_t Phase = 1;
    std::array<std::int32_t, 8> DirectionEdit{};

private:
    TM232DOutPort* m_out = nullptr;
    TM232DInPort* m_in = nullptr;
    TM232AInPort* m_analog = nullptr;
};
