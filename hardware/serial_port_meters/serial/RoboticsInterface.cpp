/*
 * Builds the ports of a motor and sensor interface and exchanges short binary frames with it
 * during the simulation step. The base class creates motors, inputs and analogue port; the
 * extension class adds two more ports and replaces the step with a longer frame and reply. Both
 * steps share one timer and the port object of the first motor port. The command byte kept in the
 * motor port links the two halves of a step, because it decides which analogue pin the reply
 * fills.
 */
#include "hardware/serial_port_meters/serial/RoboticsInterface.h"

#include "core/Clock.h"
#include "core/Globals.h"

#include <utility>

// ------------------------------------------------------------------- ports

TFT_IntelligentDOutPort::TFT_IntelligentDOutPort()
{
    Name = Lang3("Motorausgänge", "Motor outputs", "Sorties moteurs");
    addMotors(1);
}

// Clears first because the extension's constructor runs after the base constructor has already
// added M1..M4. The order of the pins fixes the motor byte: M2R is the fourth pin, so it is bit 3,
// or 0x08.
void TFT_IntelligentDOutPort::addMotors(int first)
{
    ClearPins();
    for (int m = first; m < first + 4; ++m) {
        const QString n = QString::number(m);
        AddPin(Lang3("Motor %1 links", "Motor %1 left", "Moteur %1 gauche").arg(n), QStringLiteral("M%1L").arg(n), 0,
               5, false);
        AddPin(Lang3("Motor %1 rechts", "Motor %1 right", "Moteur %1 droite").arg(n), QStringLiteral("M%1R").arg(n),
               0, 5, false);
    }
    SetIsInput(false);
}

TFT_IntelligentDInPort::TFT_IntelligentDInPort()
{
    Name = Lang3("Digital-Eingänge", "Digital inputs", "Entrées digitales");
    addInputs(1);
}

void TFT_IntelligentDInPort::addInputs(int first)
{
    ClearPins();
    for (int e = first; e < first + 8; ++e)
        AddPin(Lang3("Digitaleingang E%1", "Digital input E%1", "Entrée digitale E%1").arg(e),
               QStringLiteral("E%1").arg(e), 0, 5, false);
    SetIsInput(true);
}

TFT_IntelligentAInPort::TFT_IntelligentAInPort()
{
    Name = Lang3("Analog-Eingänge", "Analogue inputs", "Entrées analogiques");
    for (const char* axis : {"EX", "EY"}) {
        TPin& pin = AddPin(Lang3("Analog %1 [%]", "Analogue %1 [%]", "Analogique %1 [%]").arg(QLatin1String(axis)),
                           QLatin1String(axis), 0, 100, true);
        pin.RawMin = 0;
        pin.RawMax = 1024;
    }
    SetIsInput(true);
}

// The base interface alternates 0xC5 (EY) with 0xC9 (EX), the extension 0xCA (EY) with 0xC6 (EX).
// A new command byte needs its place in this test, or its values land on EX.
void TFT_IntelligentAInPort::Place(std::uint8_t command, std::uint16_t value)
{
    const int pin = command == 0xC5 || command == 0xCA ? 1 : 0;
    if (pin < PinCount())
        Pin(pin).RawToValue(value);
}

TFT_IntelligentExtensionDOutPort::TFT_IntelligentExtensionDOutPort()
{
    Name = Lang3("Motorausgänge (Extension)", "Motor outputs (Extension)", "Sorties moteurs (Extension)");
    addMotors(5);
    Command = 0xC6;
}

TFT_IntelligentExtensionDInPort::TFT_IntelligentExtensionDInPort()
{
    Name = Lang3("Digitaleingänge (Extension)", "Digital inputs (Extension)", "Entrées digitales (Extension)");
    addInputs(9);
}

// ---------------------------------------------------------------- interface

TFT_Intelligent::TFT_Intelligent()
{
    Name = QStringLiteral("ft-Intelligent Interface");
    SetTexts(QStringLiteral("FTI"), QStringLiteral("fischertechnik\rInterface 30402"),
             QStringLiteral("fischertechnik 30402"));
    AddSubPort(std::make_unique<TFT_IntelligentDOutPort>());
    AddSubPort(std::make_unique<TFT_IntelligentDInPort>());
    AddSubPort(std::make_unique<TFT_IntelligentAInPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TFT_Intelligent::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k9600_8N1);
}

void TFT_Intelligent::SimStart()
{
    ResetPins();
    TSerialDevice::SimStart();
}

// The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000010 it
// is 32, so a transfer is due. A true result uses up the slot even if the caller then finds the
// transmit queue busy.
bool TFT_Intelligent::due()
{
    const std::uint32_t now = Clock::instance().tickCount();
    if (std::uint32_t(now - LastTransfer) <= 20)
        return false;
    LastTransfer = now;
    return true;
}

void TFT_Intelligent::MachEsJetzt()
{
    TSerialPort& port = serial();
    if (!line::HasLine(port) || !due())
        return;
    TFT_IntelligentDOutPort& motors = Motors();
    // The command byte changes only together with a frame, so a busy queue leaves it matching the
    // last request. It flips before sending, so a new port, starting at 0xC5, first sends 0xC9.
    if (port.Comm->OutQueCount() == 0) {
        motors.Command = motors.Command == 0xC5 ? 0xC9 : 0xC5;
        const char frame[] = {char(motors.Command), char(motors.GetBits16() & 0xFF)};
        line::Send(port, QByteArray(frame, 2));
    }
    // Fewer than three bytes stay in the queue for a later due step; taking them now would split a
    // reply.
    if (line::Waiting(port) < 3)
        return;
    unsigned char reply[3];
    if (port.Comm->Read(reply, 3) != 3)
        return;
    Inputs().SetBits16(reply[0]);
    // The high byte comes first: 0x02 and 0x00 give 512.
    Inputs().Analog = std::uint16_t(reply[1] << 8 | reply[2]);
    Analog().Place(motors.Command, Inputs().Analog);
}




TFT_IntelligentExtension::TFT_IntelligentExtension()
{
    Name = QStringLiteral("ft-Interface + Extension");
    SetTexts(QStringLiteral("FTIE"), QStringLiteral("fischertechnik\r30402 + 16554"),
             QStringLiteral("fischertechnik 30402 + 16554"));
    // The analogue port goes last: M1..M4, E1..E8, E9..E16, M5..M8, EX/EY.
    AddSubPort(std::make_unique<TFT_IntelligentExtensionDOutPort>());
    AddSubPort(std::make_unique<TFT_IntelligentExtensionDInPort>());
    // The base constructor left motors, inputs and analogue at 0, 1 and 2; the new ports are 3 and
    // 4. The swap puts E9..E16 at 2 and EX/EY last, as the casts in ExtensionInputs,
    // ExtensionMotors and Analog expect.
    std::swap(SubPorts[2], SubPorts[4]);
    BuildPinList();
    UpdateSubPorts();
}

void TFT_IntelligentExtension::MachEsJetzt()
{
    TSerialPort& port = serial();
    if (!line::HasLine(port) || !due())
        return;
    TFT_IntelligentExtensionDOutPort& extension = ExtensionMotors();
    if (port.Comm->OutQueCount() == 0) {
        extension.BaseMotors = std::uint8_t(Motors().GetBits16());
        // The toggle uses the extension port's own command byte; that of the base motor port is
        // not touched here.
        extension.Command = extension.Command == 0xC6 ? 0xCA : 0xC6;
        const char frame[] = {char(extension.Command), char(extension.BaseMotors),
                              char(extension.GetBits16() & 0xFF)};
        line::Send(port, QByteArray(frame, 3));
    }
    // A reply is read as soon as its four bytes wait.
    if (line::Waiting(port) < 4)
        return;
    unsigned char reply[4];
    if (port.Comm->Read(reply, 4) != 4)
        return;
    TFT_IntelligentExtensionDInPort& inputs = ExtensionInputs();
    inputs.BaseInputs = reply[0];
    Inputs().SetBits16(reply[0]);
    inputs.SetBits16(reply[1]);
    inputs.Analog = std::uint16_t(reply[2] << 8 | reply[3]);
    Analog().Place(extension.Command, inputs.Analog);
}



