/*
 * Maps digital pins to the modem lines of one COM device: each step writes the output pins to the
 * lines and then reads the input lines back into pins. The interface owns the line, and both ports
 * hold only a pointer to it, which UpdateSubPorts hands out. Settings and loaded projects change
 * just the COM number; the device itself is opened at the start of a run or for a pin reset.
 */
#include "hardware/serial_port_meters/modem_lines/ComLines.h"

#include "core/Globals.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialDevice.h"

#include <memory>

TCOM_DOutPort::TCOM_DOutPort()
{
    Name = Lang3("COM-Ausgänge", "COM outputs", "Sorties COM");
    ClearPins();
    // The order of these pins is the index that MachEsJetzt uses: 0 is DTR, 1 is RTS, 2 is the
    // break state.
    AddPin(QStringLiteral("Data terminal ready"), QStringLiteral("DTR"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Ready to send"), QStringLiteral("RTS"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Transmit data"), QStringLiteral("TXD"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TCOM_DOutPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    // A pin that does not exist counts as low, so a port with only two pins still drives DTR and
    // RTS and holds the break state off.
    Line->SetDTR(PinCount() > 0 && Pin(0).IsHigh());
    Line->SetRTS(PinCount() > 1 && Pin(1).IsHigh());
    Line->SetBreak(PinCount() > 2 && Pin(2).IsHigh());
}

TCOM_DInPort::TCOM_DInPort()
{
    Name = Lang3("COM-Eingänge", "COM inputs", "Entrées COM");
    ClearPins();
    AddPin(QStringLiteral("Clear to send"), QStringLiteral("CTS"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Data set ready"), QStringLiteral("DSR"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Ring indicator"), QStringLiteral("RI"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Data carrier detect"), QStringLiteral("DCD"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TCOM_DInPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    const unsigned lines = Line->Inputs();
    // Same order as the pins added in the constructor; a change to one needs the same change to
    // the other.
    static constexpr unsigned bits[4] = {SerialLine::kCTS, SerialLine::kDSR, SerialLine::kRI, SerialLine::kDCD};
    for (int i = 0; i < 4 && i < PinCount(); ++i)
        Pin(i).SetBool(lines & bits[i]);
}

TCOM_D::TCOM_D()
{
    Name = QStringLiteral("COM-Port");
    HelpContext = 18755;
    SetTexts(QStringLiteral("COMD"), Lang3("COM-Port\r(direkt)", "COM-Port\r(direct)", "Port COM\r(direct)"),
             QStringLiteral("COM"));
    // OutPort and InPort cast sub-ports 0 and 1 without a check, so the output port has to be
    // added first.
    AddSubPort(std::make_unique<TCOM_DOutPort>());
    AddSubPort(std::make_unique<TCOM_DInPort>());
    BuildPinList();
    OutputCount = 3;
    BaseAddress = 0;
    UpdateSubPorts();
}

void TCOM_D::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    OutPort().Line = &Line;
    InPort().Line = &Line;
}

void TCOM_D::MachEsJetzt()
{
    // Both ports are tested before either runs, so a step is done whole or not at all.
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    OutPort().MachEsJetzt();
    InPort().MachEsJetzt();
}

void TCOM_D::ResetPins()
{
    RestartAndResetPins();
}

void TCOM_D::setKonfigData()
{
    // The new number must be in place before ResetPins, which reopens the line on BaseAddress.
    BaseAddress = std::uint16_t(BaseAddressEdit);
    TOwnComInterface::setKonfigData();
    UpdateSubPorts();
    ResetPins();
}

void TCOM_D::readFromStream(StreamReader& reader)
{
    TOwnComInterface::readFromStream(reader);
    // For example 0x2F8 becomes 2, a stored 5 stays 5 and 0x300 becomes 0. The result goes to the
    // sub-ports below, which test their own copy.
    switch (BaseAddress) {
    case 0x3F8: BaseAddress = 1; break;
    case 0x2F8: BaseAddress = 2; break;
    case 0x3E8: BaseAddress = 3; break;
    case 0x2E8: BaseAddress = 4; break;
    default:
        // A number no port of ours has means none.
        if (BaseAddress > kMaxComPort)
            BaseAddress = 0;
    }
    UpdateSubPorts();
    TCOM_DOutPort& out = OutPort();
    if (out.PinCount() < 3) {
        TPin& txd = out.AddPin(QStringLiteral("TXD"), QStringLiteral("TXD"), 0.0L, 5.0L, false);
        txd.PortIndex = 0;
        // Index 2 is the pin that the output port's MachEsJetzt sends to the break state.
        txd.PinIndex = 2;
        txd.RawMin = 0;
        txd.RawMax = 5;
        txd.IsOutput = true;
        BuildPinList();
    }
}

void TCOM_D::SimStart()
{
    TOwnComInterface::SimStart();
    OpenLine();
}
