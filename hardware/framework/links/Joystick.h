#pragma once
// The joystick interface: a game controller's three axes as values from
// -100 to 100 and its first four buttons as logic values, read through the
// joystick device layer (JoystickDevice.h).
//
// BaseAddress is the joystick number: 0 none, n the system's joystick
// index n - 1. Each port opens the device at the start of a run and reads
// it at most every 25 ms (millisecond tick count of Clock::instance());
// between reads its pins keep their values. A device that is missing or
// cannot be read at the start leaves the pins as they are for the whole
// run, without a message.

#include "hardware/framework/IOInterface.h"
#include "hardware/framework/links/JoystickDevice.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// The least time between two reads of the device, in milliseconds.
inline constexpr std::uint32_t kJoystickPollMs = 25;

// What both joystick ports share: the device, the no-device flag and the
// tick count of the last read.
class TJoystickPoll {
public:
    // No device when the number is 0, beyond the system's joysticks or the
    // device cannot be opened and read; last read := now.
    void Start(int number);
    void Stop();
    // True when the device is there and 25 ms have passed since the last
    // read, which then reads every queued record (a read error keeps the
    // state).
    bool Due();
    const JoystickState& State() const { return m_reader.State(); }
    bool NoDevice = true;
    std::uint32_t LastPoll = 0;

private:
    JoystickReader m_reader;
};

// X, Y, Z: -100 .. 100, scalable, raw 0 .. 65535; Y positive when the stick
// is pushed away.
class TJoystickAInPort : public TAInPort {
    QX_CLASS(TJoystickAInPort)
public:
    TJoystickAInPort();
    void SimStart() override;
    void SimStop() override;
    void MachEsJetzt() override;
    TJoystickPoll Poll;
};

// B0 .. B3: 5.0 while button 1 .. 4 is pressed.
class TJoystickDInPort : public TDInPort {
    QX_CLASS(TJoystickDInPort)
public:
    TJoystickDInPort();
    void SimStart() override;
    void SimStop() override;
    void MachEsJetzt() override;
    TJoystickPoll Poll;
};

class TJoystick : public TIOInterface {
    QX_CLASS(TJoystick)
public:
    TJoystick();

    // The row "Joystick": the choices of JoystickChoices(), looked up once
    // per interface, showing the current number's item.
    void getKonfigData() override;
    // BaseAddress := the number of the chosen item; UpdateSubPorts.
    void setKonfigData() override;
    // "Name" and "Joystick#" (the number).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TJoystickAInPort* Axes = nullptr;
    TJoystickDInPort* Buttons = nullptr;
    // The dialog row's item index and the choices behind it.
    int ChoiceEdit = 0;
    std::vector<JoystickChoice> Choices;
    bool ChoicesMade = false;
};
