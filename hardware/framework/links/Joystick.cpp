/*
 * Feeds a game controller into the circuit through two input ports, one for three axes and one for
 * four buttons. Each port owns a TJoystickPoll, hence its own open device, state and read timer.
 * SimStart opens the device numbered by the port's BaseAddress, MachEsJetzt copies the state to
 * the pins when a read is due, and SimStop closes the device. TJoystick calls UpdateSubPorts after
 * each change of its own number.
 */
#include "hardware/framework/links/Joystick.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"

// ------------------------------------------------------------ polling

void TJoystickPoll::Start(int number)
{
    // The tests run left to right, so only a number in range reaches Open: with Count() 2, number
    // 2 opens index 1 and number 3 is refused unopened.
    NoDevice = number <= 0 || number > JoystickDeviceLayer().Count() || !m_reader.Open(number - 1);
    LastPoll = Clock::instance().tickCount();
}

void TJoystickPoll::Stop()
{
    m_reader.Close();
}

bool TJoystickPoll::Due()
{
    if (NoDevice)
        return false;
    const std::uint32_t now = Clock::instance().tickCount();
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x0000000A gives
    // 26, so a read is due.
    if (now - LastPoll < kJoystickPollMs)
        return false;
    LastPoll = now;
    m_reader.Poll();
    return true;
}

// ------------------------------------------------------------ ports

TJoystickAInPort::TJoystickAInPort()
{
    Name = Lang3("Joystick-Achsen", "Joystick axes", "Axes joystick");
    const QString descriptions[3] = {Lang3("X-Achse", "x-axis", "Axe-x"), Lang3("Y-Achse", "y-axis", "Axe-y"),
                                     Lang3("Z-Achse", "z-axis", "Axe-Z")};
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        TPin& pin = AddPin(descriptions[i], QString::fromLatin1(names[i]), -100.0L, 100.0L, true);
        // This raw range has to match what JoystickRawAxis returns, since MachEsJetzt passes its
        // result to RawToValue.
        pin.RawMin = 0;
        pin.RawMax = 65535;
    }
    SetIsInput(true);
}

void TJoystickAInPort::SimStart()
{
    TAInPort::SimStart();
    Poll.Start(BaseAddress);
}

void TJoystickAInPort::SimStop()
{
    Poll.Stop();
    TAInPort::SimStop();
}

void TJoystickAInPort::MachEsJetzt()
{
    // Leaving here also protects the Y pin: the negation below flips the value in place, so it
    // must follow a fresh RawToValue or the sign would alternate from step to step.
    if (!Poll.Due())
        return;
    const JoystickState& s = Poll.State();
    for (int i = 0; i < 3; ++i)
        Pin(i).RawToValue(std::uint16_t(JoystickRawAxis(s.Axes[size_t(i)])));
    // Pushing the stick away gives positive values.
    Pin(1).SetValue(-Pin(1).Value);
}

TJoystickDInPort::TJoystickDInPort()
{
    Name = Lang3("Joystick-Buttons", "Joystick buttons", "Boutons joystick");
    Pins.clear();
    for (int k = 0; k < 4; ++k)
        AddPin(QStringLiteral("Button %1").arg(k + 1), QStringLiteral("B%1").arg(k), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TJoystickDInPort::SimStart()
{
    TDInPort::SimStart();
    Poll.Start(BaseAddress);
}

void TJoystickDInPort::SimStop()
{
    Poll.Stop();
    TDInPort::SimStop();
}

void TJoystickDInPort::MachEsJetzt()
{
    if (!Poll.Due())
        return;
    const std::uint32_t buttons = Poll.State().Buttons;
    // Bit k drives pin k: a state of binary 101 sets B0 and B2. Higher bits stay in the state but
    // reach no pin.
    for (int k = 0; k < 4; ++k)
        Pin(k).SetBool((buttons >> k) & 1u);
}

// ------------------------------------------------------------ the interface

TJoystick::TJoystick()
{
    Name = Lang3("Joystick-Interface", "Joystick interface", "Interface joystick");
    HelpContext = 18775;
    BaseAddress = 0;
    Axes = &AddSubPort(std::make_unique<TJoystickAInPort>());
    Buttons = &AddSubPort(std::make_unique<TJoystickDInPort>());
    UpdateSubPorts();
    BuildPinList();
}

void TJoystick::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (!ChoicesMade) {
        // Building the choices opens and reads the joysticks present, so the result is kept for
        // later openings of the dialog.
        Choices = JoystickChoices();
        ChoicesMade = true;
    }
    // A number no item stands for (a joystick gone since) shows no item;
    // OK without a choice keeps it.
    QStringList items;
    ChoiceEdit = -1;
    for (size_t i = 0; i < Choices.size(); ++i) {
        items << Choices[i].Text;
        if (Choices[i].Number == BaseAddress)
            ChoiceEdit = int(i);
    }
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(QStringLiteral("Joystick"), ChoiceEdit, items, 130);
}

void TJoystick::setKonfigData()
{
    // The item index is not the joystick number, because unreadable joysticks are left out: if
    // only index 1 can be read, item 1 stands for number 2.
    if (ChoiceEdit >= 0 && size_t(ChoiceEdit) < Choices.size())
        BaseAddress = std::uint16_t(Choices[size_t(ChoiceEdit)].Number);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TJoystick::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeInteger(section, QStringLiteral("Joystick#"), BaseAddress);
}

void TJoystick::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = std::uint16_t(ini.readInteger(section, QStringLiteral("Joystick#"), 0));
    UpdateSubPorts();
}

QString TJoystick::Praefix() const
{
    return QStringLiteral("JS");
}

QString TJoystick::BiboName() const
{
    return QStringLiteral("Joystick");
}

QString TJoystick::Beschriftung() const
{
    return BiboName();
}
