#pragma once
// The fischertechnik Intelligent Interface 30402 on a serial port, alone
// (TFT_Intelligent) or with the extension module 16554
// (TFT_IntelligentExtension): motor outputs, digital inputs and two
// analogue inputs EX and EY.
//
// At most every 21 ms (tick count, unsigned difference) the driver writes
// the motor states with a command byte that alternates between the two
// analogue requests, once the previous frame has left the transmit queue,
// and takes one reply of fixed length when enough bytes wait. The analogue
// value of a reply goes to the input that the command byte written last
// asks for. There is no handshake: a lost byte shifts every later reply.

#include "hardware/framework/DeviceLine.h"

#include <cstdint>

// Eight motor lines: M<n>L, M<n>R for four motors from `first`; the motor
// byte has pin k as bit k.
class TFT_IntelligentDOutPort : public TSerialPort {
    QX_CLASS(TFT_IntelligentDOutPort)
public:
    TFT_IntelligentDOutPort();

    // The command byte written last.
    std::uint8_t Command = 0xC5;

protected:
    void addMotors(int first);
};

// Eight digital inputs E<first>..E<first + 7>.
class TFT_IntelligentDInPort : public TSerialPort {
    QX_CLASS(TFT_IntelligentDInPort)
public:
    TFT_IntelligentDInPort();

    // The analogue value of the last reply.
    std::uint16_t Analog = 0;

protected:
    void addInputs(int first);
};

// EX and EY in percent of the raw range 0..1024.
class TFT_IntelligentAInPort : public TSerialPort {
    QX_CLASS(TFT_IntelligentAInPort)
public:
    TFT_IntelligentAInPort();
    // The value to EY for the command bytes 0xC5 and 0xCA, else to EX.
    void Place(std::uint8_t command, std::uint16_t value);
};

class TFT_IntelligentExtensionDOutPort : public TFT_IntelligentDOutPort {
    QX_CLASS(TFT_IntelligentExtensionDOutPort)
public:
    // M5L..M8R, command byte 0xC6.
    TFT_IntelligentExtensionDOutPort();

    // The motor byte of M1..M4 for the frame.
    std::uint8_t BaseMotors = 0;
};

class TFT_IntelligentExtensionDInPort : public TFT_IntelligentDInPort {
    QX_CLASS(TFT_IntelligentExtensionDInPort)
public:
    // E9..E16.
    TFT_IntelligentExtensionDInPort();

    // The first reply byte (E1..E8).
    std::uint8_t BaseInputs = 0;
};

class TFT_Intelligent : public TSerialDevice {
    QX_CLASS(TFT_Intelligent)
public:
    TFT_Intelligent();
    // 9600 baud, 8 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;
    // The pins to 0 and the receive queue drained, then the port opened.
    void SimStart() override;
    // One frame when it is due, one reply when it has arrived.
    void MachEsJetzt() override;

    TFT_IntelligentDOutPort& Motors() { return static_cast<TFT_IntelligentDOutPort&>(SubPort(0)); }
    TFT_IntelligentDInPort& Inputs() { return static_cast<TFT_IntelligentDInPort&>(SubPort(1)); }
    TFT_IntelligentAInPort& Analog() { return static_cast<TFT_IntelligentAInPort&>(*SubPorts.back()); }

    // The tick count of the last frame.
    std::uint32_t LastTransfer = 0;

protected:
    // The time for a frame has come (noted then).
    bool due();
    TSerialPort& serial() { return Motors(); }
};

class TFT_IntelligentExtension : public TFT_Intelligent {
    QX_CLASS(TFT_IntelligentExtension)
public:
    // Ports: M1..M4, E1..E8, E9..E16, M5..M8, EX/EY.
    TFT_IntelligentExtension();
    void MachEsJetzt() override;

    TFT_IntelligentExtensionDInPort& ExtensionInputs()
    {
        return static_cast<TFT_IntelligentExtensionDInPort&>(SubPort(2));
    }
    TFT_IntelligentExtensionDOutPort& ExtensionMotors()
    {
        return static_cast<TFT_IntelligentExtensionDOutPort&>(SubPort(3));
    }
};
