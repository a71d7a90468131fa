#pragma once
// The LabJack U12 through its maker's automation control: 8 analog inputs
// (single-ended, or differential per pair with a gain), 2 analog outputs,
// IO0..IO3 and D0..D15 with their directions, the counter and the LED.
//
// The interface makes its control when it is made (none when the class
// cannot be created: the settings warn, the ports do nothing) and hands it
// with the local ID (BaseAddress) to every port. A transfer happens at most
// every 100 ms of the tick count: three sampling calls and one update call.
//
// Control calls (dispatch identifier, kind, arguments in order):
//   1 method  sample four channels: local ID (Int32&), 0, state (Int32&,
//             0), 0, LED, 4, channel word, gain word, 0, overvoltage
//             (Int32&), four voltages (Single&);
//   2 method  the word of four values (Int32 x 4) -> Int32;
//   6 method  update: local ID (Int32&), 0, D directions, IO directions,
//             D outputs (Int32&), IO outputs (Int32&), 1, reset counter,
//             count (Double&), AO0, AO1 (Single).
// Every integer is a 32-bit automation integer. The results, the
// overvoltage flag and the local ID coming back are not used.

#include "hardware/usb_daq/activex/ControlInterface.h"

#include <QUuid>

#include <array>

// The LabJack control's class.
inline constexpr QUuid kLabJackU12ClassId{0xE46BCC05, 0x8469, 0x11D5, 0xB0, 0x0B, 0x00, 0x00, 0x86, 0x54, 0xA8, 0x34};

// The range texts of the analog inputs ("+/- 20 V" ... "+/- 1 V") and the
// positive limit of each range index 0..7.
QStringList LabJackRangeTexts();
Extended LabJackRangeLimit(int index);

// The base of the ten ports: the words the interface passes between them.
class TLabJack_U12Port : public TIOPort {
public:
    TAutomationControl* Control = nullptr;
    double CounterValue = 0.0;
    std::int32_t ResetCounter = 0;
    std::int32_t LedOn = 1;
    std::int32_t DirD = 0;
    std::int32_t DirIO = 0;
    std::int32_t OutD = 0;
    std::int32_t OutIO = 0;
    std::int32_t InD = 0;
    std::int32_t InIO = 0;
};

// AI0..AI7, -10..10; a pin's Spare1 is its mode (0 single-ended, 1
// differential, read from the even pin of a pair), Config[2] its range
// index. At start it builds the channel and gain words; each transfer
// samples AI0..AI3, AI4..AI7 and the four differential pairs.
class TLabJack_U12_AInPort final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_AInPort)
public:
    TLabJack_U12_AInPort();
    void SimStart() override;
    void MachEsJetzt() override;

    std::int32_t ChannelsSE1 = 0;
    std::int32_t ChannelsSE2 = 0;
    std::int32_t ChannelsDiff = 0;
    std::int32_t GainsDiff = 0;

private:
    // One sampling call; the four voltages into pins first..first+3, or
    // (differential) into both pins of every differential pair.
    void Sample(std::int32_t channels, std::int32_t gains, int first, bool differential);
};

// AO0, AO1: the update call, with the output and direction words.
class TLabJack_U12_AOutPort final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_AOutPort)
public:
    TLabJack_U12_AOutPort();
    void SimStart() override;
    void MachEsJetzt() override;

private:
    // The values last sent: a value that is not a number sends these.
    std::array<float, 2> m_sent{};
};

// IO0..IO3 in, from InIO.
class TLabJack_U12_IO_IN0bis3 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_IO_IN0bis3)
public:
    TLabJack_U12_IO_IN0bis3();
    void MachEsJetzt() override;
};

// IO0..IO3 out, into OutIO.
class TLabJack_U12_IO_OUT0bis3 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_IO_OUT0bis3)
public:
    TLabJack_U12_IO_OUT0bis3();
    void MachEsJetzt() override;
};

// The directions of IO0..IO3 (a high pin makes an output): DirIO.
class TLabJack_U12_DIR0bis3 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_DIR0bis3)
public:
    TLabJack_U12_DIR0bis3();
    void MachEsJetzt() override;
};

// D0..D15 in, from InD.
class TLabJack_U12_DIN0bis15 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_DIN0bis15)
public:
    TLabJack_U12_DIN0bis15();
    void MachEsJetzt() override;
};

// D0..D15 out, into OutD.
class TLabJack_U12_DOUT0bis15 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_DOUT0bis15)
public:
    TLabJack_U12_DOUT0bis15();
    void MachEsJetzt() override;
};

// The directions of D0..D15 (a high pin makes an output): DirD.
class TLabJack_U12_DIR0bis15 final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_DIR0bis15)
public:
    TLabJack_U12_DIR0bis15();
    void MachEsJetzt() override;
};

// "/RES" (low resets the counter at every transfer) and "LED".
class TLabJack_U12_Control final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_Control)
public:
    TLabJack_U12_Control();
    void MachEsJetzt() override;
};

// "CNT", the counter reading.
class TLabJack_U12_Counter final : public TLabJack_U12Port {
    QX_CLASS(TLabJack_U12_Counter)
public:
    TLabJack_U12_Counter();
    void MachEsJetzt() override;
};

class TLabJack_U12 final : public TControlInterface {
    QX_CLASS(TLabJack_U12)
public:
    enum PortIndex { AIn, AOut, IoIn, IoOut, IoDir, DIn, DOut, DDir, Control_, Counter };

    TLabJack_U12();

    void UpdateSubPorts() override;
    // Without a control the warning of a missing driver; the dialog opens
    // in any case.
    int Configure() override;
    void getKonfigData() override;
    // The local ID from its text; a text that is no whole number is
    // refused with a warning and the local ID keeps its value.
    void setKonfigData() override;
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    void MachEsJetzt() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The pin editor's configure button for an analog input: mode and range
    // in a dialog of their own; on OK the pin's range follows the range.
    void ConfigureAnalogPin();

    TLabJack_U12Port& Port(int i) { return static_cast<TLabJack_U12Port&>(SubPort(i)); }

    std::uint32_t LastTick = 0;
};
