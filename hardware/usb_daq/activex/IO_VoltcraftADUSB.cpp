/*
 * Runs the Voltcraft AD-USB 3 and 4 with one shared implementation; the models differ in class
 * identifier, call table and number. A run has to open the device first, and without that no port
 * is started or served. Each step then serves one port in turn, which exchanges its pins with the
 * control and pauses after each call. Ports reach the control and the call identifiers through
 * pointers that UpdateSubPorts hands them.
 */
#include "hardware/usb_daq/activex/IO_VoltcraftADUSB.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <cfloat>
#include <cmath>

namespace {

// The pause after every call.
constexpr double kCallWaitMs = 3.0;

TVariant Channel(int channel)
{
    return TVariant::Int16(std::int16_t(channel));
}

}  // namespace

// ------------------------------------------------------------ ports

TAdUsbAInPort::TAdUsbAInPort()
{
    Name = Lang3("Analog IN", "Analogue IN", "Analogique IN");
    for (int i = 0; i < 8; ++i)
        AddPin(Name + QString::number(i), QStringLiteral("AI%1").arg(i), -10.0L, 10.0L, false);
    SetIsInput(true);
}

void TAdUsbAInPort::MachEsJetzt()
{
    if (!Control)
        return;
    // Active is tested again before each channel, so clearing it during a pass ends the pass there
    // and leaves the remaining pins as they were.
    for (int i = 0; i < 8 && Active; ++i) {
        const double volts = GetProperty(*Control, Calls->Analog, Device(), Channel(i)).AsDouble();
        // A reading that is not a finite number leaves the pin.
        if (std::isfinite(volts))
            Pin(i).SetValue(Extended(volts));
        Wait(kCallWaitMs);
    }
}

TAdUsbAOutPort::TAdUsbAOutPort()
{
    Name = Lang3("Analog OUT", "Analogue OUT", "Analogique OUT");
    for (int i = 0; i < 2; ++i)
        AddPin(Name + QString::number(i), QStringLiteral("AO%1").arg(i), -10.0L, 10.0L, false);
    SetIsInput(false);
}

void TAdUsbAOutPort::MachEsJetzt()
{
    if (!Control)
        return;
    for (int i = 0; i < 2 && Active; ++i) {
        // A value that is no finite number, or none a double holds, is not
        // sent (converting it would raise a floating-point fault).
        const Extended value = Pin(i).Value;
        // The finite test comes first, so NaN does not reach the ordered comparison. A skipped
        // value sends nothing, and the pause below still follows.
        if (std::isfinite(value) && std::fabs(value) <= Extended(DBL_MAX))
            PutProperty(*Control, Calls->Analog, Device(), Channel(i), TVariant::Double(double(value)));
        Wait(kCallWaitMs);
    }
}

TAdUsbDInPort::TAdUsbDInPort()
{
    Name = QStringLiteral("Digital IN");
    for (int i = 0; i < 8; ++i)
        AddPin(QStringLiteral("Digital IN%1").arg(i), QStringLiteral("DI%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TAdUsbDInPort::MachEsJetzt()
{
    if (!Control)
        return;
    const std::int32_t word = GetProperty(*Control, Calls->Digital, Device()).AsInt32();
    // Eight lines, so higher bits are dropped: a word of 0x1FF sets the pins from 0xFF.
    SetBits16(std::uint16_t(word & 0xFF));
    Wait(kCallWaitMs);
}

TAdUsbDOutPort::TAdUsbDOutPort()
{
    Name = QStringLiteral("Digital OUT");
    for (int i = 0; i < 8; ++i)
        AddPin(QStringLiteral("Digital OUT%1").arg(i), QStringLiteral("DO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TAdUsbDOutPort::MachEsJetzt()
{
    if (!Control)
        return;
    // The mask keeps the word within 0 to 255, so it cannot turn negative as a 16-bit integer.
    PutProperty(*Control, Calls->Digital, Device(), TVariant::Int16(std::int16_t(GetBits16() & 0xFF)));
    Wait(kCallWaitMs);
}

// ------------------------------------------------------------ the interface

TVoltcraftAdUsb::TVoltcraftAdUsb(const QUuid& classId, const TAdUsbCalls& calls, int model)
    : TControlInterface(classId),
      m_calls(calls),
      m_model(model)
{
    Name = QStringLiteral("Voltcraft AD-USB %1").arg(model);
    AddSubPort(std::make_unique<TAdUsbAInPort>());
    AddSubPort(std::make_unique<TAdUsbAOutPort>());
    AddSubPort(std::make_unique<TAdUsbDInPort>());
    AddSubPort(std::make_unique<TAdUsbDOutPort>());
    // Two analog and eight digital output pins.
    OutputCount = 10;
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

void TVoltcraftAdUsb::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    for (const auto& port : SubPorts) {
        auto& p = static_cast<TAdUsbPort&>(*port);
        p.Control = Control();
        // The ports use Calls whenever Control is set, so both are handed over together. They
        // point into this object and must not outlive it.
        p.Calls = &m_calls;
    }
}

int TVoltcraftAdUsb::Configure()
{
    if (Control())
        return TIOInterface::Configure();
    // Without a control no settings dialog opens, and the caller gets the same result as from a
    // cancelled one.
    DriverRequiredMessage(Name);
    RestoreConfig();
    return mrCancel;
}

void TVoltcraftAdUsb::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(Translate(QStringLiteral("Gerät")) + QStringLiteral(" #"), BaseAddressEdit, 0,
                                         126, 50);
}

void TVoltcraftAdUsb::setKonfigData()
{
    // The spin row limits the number to 0..126, so the narrowing loses nothing.
    BaseAddress = std::uint16_t(BaseAddressEdit);
    UpdateSubPorts();
    BuildPinList();
    TIOInterface::setKonfigData();
}

void TVoltcraftAdUsb::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    UpdateSubPorts();
    BuildPinList();
}

void TVoltcraftAdUsb::SimStart()
{
    TAutomationControl* control = Control();
    if (!control)
        return;
    // Each run starts its round with the analog inputs.
    NextPort = 0;
    // An open call that raises opens nothing, as one that answers false.
    try {
        Opened = CallMethod(*control, m_calls.Open, TVariant::Int16(std::int16_t(BaseAddress))).AsBool();
    } catch (const EAutomationError&) {
        Opened = false;
    }
    // Without an open device the base start is skipped, and MachEsJetzt and SimStop return at once
    // because Opened is false.
    if (!Opened)
        return;
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TVoltcraftAdUsb::SimStop()
{
    TAutomationControl* control = Control();
    if (!control || !Opened)
        return;
    TIOInterface::SimStop();
    // Cleared before the close call, so a call that fails still leaves the interface closed and a
    // second stop does nothing.
    Opened = false;
    // The end of a run raises nothing: a close call that fails is past.
    if (m_calls.Close != 0) {
        // A call table with 0 for Close belongs to a control that is not told to close.
        try {
            CallMethod(*control, m_calls.Close);
        } catch (const EAutomationError&) {
        }
    }
}

void TVoltcraftAdUsb::MachEsJetzt()
{
    if (!Opened)
        return;
    // One busy port holds back the whole round; NextPort stays, so the same port is next once none
    // is busy.
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    TIOPort& port = *SubPorts[NextPort];
    // Moved on before the port runs, so a port that raises an error does not block the others.
    // With four ports the order is 0, 1, 2, 3, 0.
    NextPort = std::uint8_t((NextPort + 1) % SubPorts.size());
    port.MachEsJetzt();
}

QString TVoltcraftAdUsb::Praefix() const
{
    // Model 4 gives "AD-USB4-".
    return QStringLiteral("AD-USB%1-").arg(m_model);
}

QString TVoltcraftAdUsb::BiboName() const
{
    return QStringLiteral("Voltcraft\rAD-USB %1").arg(m_model);
}

QString TVoltcraftAdUsb::Beschriftung() const
{
    return QStringLiteral("Voltcraft AD-USB %1").arg(m_model);
}

TVoltcraft_AD_USB4::TVoltcraft_AD_USB4()
    : TVoltcraftAdUsb(kAdUsb4ClassId, kAdUsb4Calls, 4)
{
}

TVoltcraft_AD_USB3::TVoltcraft_AD_USB3()
    : TVoltcraftAdUsb(kAdUsb3ClassId, kAdUsb3Calls, 3)
{
}
