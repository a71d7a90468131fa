#pragma once
// The LabJack U3 and UE9 through the maker's driver library
// "LabJackUD.dll" (liblabjackud.so on Linux): TLabJack_U3, TLabJack_UE9 and
// TLabJack_UE9_Timer_Counter (the UE9 with its six timers and two counters).
// A device is addressed by a text: an IP address (it has a ".") on
// Ethernet, else its local ID on USB.
//
// Every step queues the requests of all ports (AddRequest), exchanges them
// once (GoOne) and collects the results (GetResult). Outputs are queued
// only when they change, except the UE9's digital outputs.
//
// Per-pin settings live in the pin's settings words and spare bytes, named
// in LJPin. The per-pin dialog (TLabJackPinDlg) opens from the
// pins-and-ports dialog's configure button.
//
// Without the library the settings warn and show no dialog, every run
// start warns, and the run makes no library call. A request that fails
// (a status other than 0) or answers a number that is not finite leaves
// its pin at its previous value.

#include "hardware/framework/IOInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class IniFile;
class TLabJack;

// IO types and configuration channels of the driver library.
namespace LJ {
inline constexpr int ReadAnalog = 10;
inline constexpr int ReadAnalogAgainst = 15;
inline constexpr int WriteDac = 20;
inline constexpr int ReadDigital = 30;
inline constexpr int WriteDigital = 40;
inline constexpr int ReadCounter = 50;
inline constexpr int ReadTimer = 60;
inline constexpr int Buzzer = 300;
inline constexpr int PutConfig = 1000;
inline constexpr int TimersEnabled = 1000;
inline constexpr int ClockBase = 1001;
inline constexpr int ClockDivisor = 1002;
inline constexpr int PinOffset = 1003;
inline constexpr int AnalogRange = 2000;
inline constexpr int DacEnable = 2002;
inline constexpr int TimerMode = 2004;
inline constexpr int TimerValue = 2006;
inline constexpr int CounterEnable = 2008;
inline constexpr int CounterReset = 2012;
inline constexpr int AnalogEnable = 2013;
inline constexpr int PinConfigReset = 2017;
} // namespace LJ

// Where a LabJack pin keeps its settings: words of TPin::Config and spare
// bytes, by meaning. The numbers are the pin's stored form.
namespace LJPin {
enum Word : std::size_t {
    // U3: the pin's kind, a U3Kind.
    Kind = 1,
    // U3: the pin's mode, a U3Mode.
    Mode = 2,
    // UE9 analog input: the range index 0..3 (5, 2.5, 1.25, 0.625 V while
    // unipolar); the same word as Mode.
    Range = 2,
    // U3 analog input: the negative channel, 0 single ended, 1..8 FIO0..FIO7,
    // 9..16 EIO0..EIO7, 17 "V ref", 18 "0 - 3.6".
    NegativeChannel = 3,
    // 1: the user disabled the channel.
    Disabled = 4,
    // 1: an enabled timer or counter takes the line for this run.
    Reserved = 5,
};
// UE9 analog input: 1 bipolar (-5..5 V).
inline constexpr std::uint8_t TPin::*Bipolar = &TPin::Spare2;
// 1: a digital line; 0 an analog input (decides the per-pin dialog).
inline constexpr std::uint8_t TPin::*Digital = &TPin::Spare3;

enum U3Kind : std::int32_t { FlexibleLine = 0, DigitalLine = 1, DacLine = 2 };
enum U3Mode : std::int32_t {
    DigitalIn = 0, DigitalOut = 1, AnalogIn = 2, DacOut = 3, BuzzerOut = 4, TimerCounterPin = 5
};
} // namespace LJPin

// A sub-port: the handle of its device and the requests of a step.
class TLJPort : public TIOPort {
public:
    explicit TLJPort(TLabJack& owner) : m_owner(owner) {}
    // Queues the port's requests of a step (nothing here).
    virtual void AddRequests() {}
    // Marks pin i as taken by a timer or counter for this run.
    void SetReserved(int i, bool reserved);

    std::int32_t DeviceHandle = 0;

protected:
    // From a run start that found the library until the run stops.
    bool Ready() const;
    TLabJack& m_owner;
};

// ---- U3

// A port of the U3, by its letter: T timers and counters, B buzzer, D DACs,
// C digital lines CIO, F and E flexible lines FIO and EIO.
class TU3FlexiblePort final : public TLJPort {
    QX_CLASS(TU3FlexiblePort)
public:
    TU3FlexiblePort(TLabJack& owner, char letter);
    char Letter() const { return m_letter; }
    // The device line of pin i: FIO n = n, EIO n = 8 + n, CIO n = 16 + n,
    // DAC n = n.
    int Channel(int i) const;
    void AddRequests() override;
    // Collects the results of the step.
    void MachEsJetzt() override;
    // Lines C, F and E: the analog enable of every line not reserved, then
    // LastValue := -99 and LastState := the level of every pin.
    void SimStart() override;

private:
    void SetPortLetter(char letter);
    char m_letter;
};

// ---- UE9

class TLabJack_UE9AINPort final : public TLJPort {
    QX_CLASS(TLabJack_UE9AINPort)
public:
    explicit TLabJack_UE9AINPort(TLabJack& owner);
    void AddRequests() override;
    void MachEsJetzt() override;
    // Sets the range of every input (eGet 2000).
    void SimStart() override;
};

// Digital lines F (0..7), E (8..15), C (16..19), M (20..22).
class TLJDigitalPort : public TLJPort {
    QX_CLASS(TLJDigitalPort)
public:
    TLJDigitalPort(TLabJack& owner, char letter);
    int Channel(int i) const { return m_first + i; }
    void AddRequests() override;
    void MachEsJetzt() override;

protected:
    explicit TLJDigitalPort(TLabJack& owner) : TLJPort(owner) {}
    int m_first = 0;
};

class TLabJack_UE9AOutPort final : public TLJDigitalPort {
    QX_CLASS(TLabJack_UE9AOutPort)
public:
    explicit TLabJack_UE9AOutPort(TLabJack& owner);
    void AddRequests() override;
    void MachEsJetzt() override {}
    // LastValue of both pins := -99.
    void SimStart() override;
};

// CNT0, CNT1, |RST0, |RST1, then the timers' read and value pins.
class TLabJack_UE9CounterTimerPort final : public TLJPort {
    QX_CLASS(TLabJack_UE9CounterTimerPort)
public:
    TLabJack_UE9CounterTimerPort(TLabJack& owner, int timers);
};

// ---- the devices

class TLabJack : public TIOInterface {
public:
    // Drops the pin editor's configure event when it calls this device.
    ~TLabJack() override;
    // Without the library: the warning, no dialog, and 2 (cancel).
    int Configure() override;
    // The run's library calls end here.
    void SimStop() override;
    // "Name" and "ADDRESS".
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;

    // The library check: with the warning when missing.
    bool CheckLibrary() const;
    // The per-pin dialog of the pin the pins-and-ports editor shows: hands
    // it the pin's settings and stores them back on OK.
    void EditPin();
    bool Ready() const { return m_ready; }
    // 2 (Ethernet) when the address has a ".", else 1 (USB).
    int ConnectionType() const;

    QString Address = QStringLiteral("0");
    std::int32_t DeviceHandle = 0;
    int TimerCount = 0;
    int ClockBase = 0;
    int ClockDivisor = 1;
    std::vector<int> TimerMode;
    bool Counter0Enabled = false;
    bool Counter1Enabled = false;
    std::array<bool, 2> CounterLevel{false, false};

    // The timer mode items; the clock base items of the device.
    static QStringList TimerModeItems();
    QStringList ClockBaseItems;

protected:
    TLabJack();
    // Opens the device of the type, hands the handle to the ports and
    // resets the pin configuration; false without the library.
    bool OpenDevice(int deviceType);
    // The timer/counter port's requests and results (the port in front).
    void AddTimerCounterRequests(TIOPort& port, const std::vector<int>& writtenModes);
    void ReadTimerCounterResults(TIOPort& port);
    // Sets the pin editor's configure event to EditPin.
    void HookPinEditor();
    // The timer/counter rows of the dialog, timers 0..n-1.
    void AddTimerRows(int timers);

    bool m_ready = false;
};

// The U3: ports T, B, D, C, F, E.
class TLabJack_U3 final : public TLabJack {
    QX_CLASS(TLabJack_U3)
public:
    TLabJack_U3();

    // Nothing while the interface or a port waits; else the requests of
    // ports B..E and of the timers and counters, one exchange, the results,
    // then a wait of 0.3 ms.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // Opens the device, configures timers and counters, reserves their
    // lines, starts the ports.
    void SimStart() override;
    // Disables the counters and the timers.
    void SimStop() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // 0..15: FIO0..FIO7, EIO0..EIO7, the first timer/counter line.
    int PinOffset = 0;
    // The lines of this run (-1: none).
    int Timer0Line = -1, Timer1Line = -1, Counter0Line = -1, Counter1Line = -1;

    TU3FlexiblePort& Port(char letter);

private:
    QStringList m_offsets;
};

// The UE9: ports AIN, DAC, F, E, C, M.
class TLabJack_UE9 : public TLabJack {
    QX_CLASS(TLabJack_UE9)
public:
    TLabJack_UE9();

    // Nothing while the interface waits; else every port's requests (and
    // the timers' and counters' with their port), one exchange, the
    // results, a wait of 0.3 ms.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    // The address after the base record; data of version 1 take the
    // address from the base address in decimal.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The timer/counter port, or none.
    TIOPort* TimerPort() const { return m_timerPort; }

protected:
    TIOPort* m_timerPort = nullptr;
};

// The UE9 with six timers and two counters: their port in front, ports E,
// C and M outputs.
class TLabJack_UE9_Timer_Counter final : public TLabJack_UE9 {
    QX_CLASS(TLabJack_UE9_Timer_Counter)
public:
    TLabJack_UE9_Timer_Counter();
    void getKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
};
