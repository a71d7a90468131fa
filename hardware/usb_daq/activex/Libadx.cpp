/*
 * Drives measuring devices through automation controls that several interfaces can share under one
 * device name. At start an interface takes a control from the pool through its TLibadxUse and
 * hands the raw pointer to its ports. In each step a port counts down and, when due, gets or puts
 * properties on that control. At stop the ports are halted before the control goes back, because
 * the last release destroys it. Port settings arrive by dialog or stream, and both paths end by
 * updating the sub-ports and rebuilding the pin list.
 */
#include "hardware/usb_daq/activex/Libadx.h"

#include "hardware/usb_daq/activex/BmcValues.h"
#include "hardware/usb_daq/activex/DeviceSettings.h"
#include "hardware/usb_daq/activex/ProgramControls.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <exception>

// ------------------------------------------------------------------ pool

TLibadxManager& LibadxPool()
{
    return ProgramControls().Single<TLibadxManager>();
}

TLibadxManager::TLibadxManager() = default;

TLibadxManager::~TLibadxManager()
{
    // Errors are dropped device by device: an exception leaving a destructor would end the
    // program, and the devices after it would not be closed.
    for (const auto& device : m_devices)
        if (device->Control) {
            try {
                CallMethod(*device->Control, libadx::kClose);
            } catch (const std::exception&) {
            }
        }
}

TAutomationControl* TLibadxManager::Acquire(const QString& name)
{
    // A further user of a name only raises the count; the open call is not repeated. Two users of
    // one name bring Count to 2 and hold the same pointer.
    for (const auto& device : m_devices)
        if (device->Name == name) {
            ++device->Count;
            return device->Control.get();
        }
    auto device = std::make_unique<TLibadxDevice>();
    device->Name = name;
    device->Count = 1;
    device->Control = TryCreateControl(kLibadxClassId);
    // Taken before the move empties the local pointer. It stays valid while the entry lives, since
    // a growing vector moves the owning pointers, not the controls.
    TAutomationControl* control = device->Control.get();
    m_devices.push_back(std::move(device));
    if (control) {
        // A device that cannot be opened answers each call as its control
        // says; the answer of the open call is not used.
        try {
            CallMethod(*control, libadx::kOpen, TVariant::String(name));
        } catch (const std::exception&) {
        }
    }
    return control;
}

void TLibadxManager::Release(const QString& name)
{
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        TLibadxDevice& device = **it;
        if (device.Name != name)
            continue;
        // With Count 2 the first release leaves 1 and returns with the device still open; the
        // second reaches 0 and goes on to close it.
        if (--device.Count > 0)
            return;
        if (device.Control) {
            try {
                CallMethod(*device.Control, libadx::kClose);
            } catch (const std::exception&) {
            }
        }
        // Erasing destroys the entry and its control, so neither device nor the iterator may be
        // used afterwards; hence the return at once.
        m_devices.erase(it);
        return;
    }
}

TAutomationControl* TLibadxUse::Acquire(const QString& name)
{
    Release();
    m_name = name;
    m_control = LibadxPool().Acquire(name);
    return m_control;
}

void TLibadxUse::Release()
{
    // The null test also covers a second call: the destructor running after a stop must not take
    // away another interface's count.
    if (m_control)
        LibadxPool().Release(m_name);
    m_control = nullptr;
}

// ------------------------------------------------------------------ generic port

namespace {

struct FunctionTraits {
    const char* ShortName;
    bool Output;
    std::uint8_t Spare3;
};

// Indexed by the value of LibadxFunction, so the rows must keep the order of the enum:
// DigitalInLine is 4 and finds {"DIN", false, 1}.
constexpr FunctionTraits kFunctions[kLibadxFunctions] = {
    {"AIN", false, 0}, {"AOUT", true, 0}, {"DIN", false, 1}, {"DOUT", true, 1},
    {"DIN", false, 1}, {"DOUT", true, 1}, {"DIR", true, 1},
};

const QStringList& functionItems()
{
    // The chosen row's position is cast to LibadxFunction in setKonfigData, so this order must
    // follow the enum too.
    static const QStringList items{
        QStringLiteral("AnalogIn [index, range]"),     QStringLiteral("AnalogOut [index, range]"),
        QStringLiteral("DigitalIn [index]"),           QStringLiteral("DigitalOut [index]"),
        QStringLiteral("DigitalInLine [index, line]"), QStringLiteral("DigitalOutLine [index, line]"),
        QStringLiteral("DigitalDirection [index]"),
    };
    return items;
}

// Every 101st call is due: the countdown runs from 100 down to 0.
bool countDown(std::int32_t& countdown)
{
    // From 0 the first call is due at once and sets 100; the next 100 calls count back to 0 and
    // return false, and call 102 is due again.
    if (countdown > 0) {
        --countdown;
        return false;
    }
    countdown = 100;
    return true;
}

}  // namespace

TBMC_LIBADXPort::TBMC_LIBADXPort()
{
    Name = QStringLiteral("LibadX");
    SetFunction(LibadxFunction::DigitalOut);
}

void TBMC_LIBADXPort::SetFunction(LibadxFunction function)
{
    m_function = function;
    const FunctionTraits& traits = kFunctions[int(function)];
    ClearPins();
    TPin& pin = AddPin(QString(), QString(), 0.0L, 5.0L, false);
    SetIsInput(!traits.Output);
    pin.Spare3 = traits.Spare3;
    pin.ShortName = QString::fromLatin1(traits.ShortName);
}

void TBMC_LIBADXPort::MachEsJetzt()
{
    if (!Control || Pins.empty())
        return;
    if (!countDown(Countdown))
        return;
    TPin& pin = Pin(0);
    try {
        perform(pin);
    } catch (const std::exception&) {
        pin.SetValue(0.0L);
    }
    m_writeNext = false;
    // Recorded before the wait, during which the circuit steps on and may change the pin: a value
    // set in that time still differs from LastValue and is written at the next due step.
    pin.LastValue = pin.Value;
    pin.LastState = bmc::High(pin.Value);
    Wait(5.0);
}

void TBMC_LIBADXPort::perform(TPin& pin)
{
    TAutomationControl& c = *Control;
    const bool changed = m_writeNext || pin.Value != pin.LastValue;
    switch (m_function) {
    case LibadxFunction::AnalogIn: {
        const double v = GetProperty(c, libadx::kAnalogIn, TVariant::Int32(Index), TVariant::Int32(Range)).AsDouble();
        if (std::isfinite(v))
            pin.SetValue(v);
        break;
    }
    case LibadxFunction::AnalogOut: {
        float v = 0;
        if (changed && bmc::ToReal(pin.Value, v))
            PutProperty(c, libadx::kAnalogOut, TVariant::Int32(Index), TVariant::Int32(Range), TVariant::Single(v));
        break;
    }
    case LibadxFunction::DigitalIn:
        // The integer is passed on as a number, not as a level: bits 0 and 2 set arrive as 5.
        pin.SetValue(GetProperty(c, libadx::kDigitalIn, TVariant::Int32(Index)).AsInt32());
        break;
    case LibadxFunction::DigitalOut:
    case LibadxFunction::DigitalDirection: {
        std::int32_t v = 0;
        const int id = m_function == LibadxFunction::DigitalOut ? libadx::kDigitalOut : libadx::kDigitalDirection;
        if (changed && bmc::ToInt32(pin.Value, v))
            PutProperty(c, id, TVariant::Int32(Index), TVariant::Int32(v));
        break;
    }
    case LibadxFunction::DigitalInLine:
        // Range serves as the line number here and in DigitalOutLine.
        pin.SetBool(GetProperty(c, libadx::kDigitalInLine, TVariant::Int32(Index), TVariant::Int32(Range)).AsBool());
        break;
    case LibadxFunction::DigitalOutLine: {
        const bool level = bmc::High(pin.Value);
        if (m_writeNext || level != bool(pin.LastState))
            PutProperty(c, libadx::kDigitalOutLine, TVariant::Int32(Index), TVariant::Int32(Range), TVariant::Bool(level));
        break;
    }
    }
}

// ------------------------------------------------------------------ generic interface

TBMC_LIBADX::TBMC_LIBADX()
{
    Name = QStringLiteral("BMC-LIBADX V4");
    m_port = &AddSubPort(std::make_unique<TBMC_LIBADXPort>());
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_LIBADX::getKonfigData()
{
    TIOInterface::getKonfigData();
    // The rows edit copies, because a new function must rebuild the pin and the number texts must
    // be checked first; the port changes only in setKonfigData.
    m_functionEdit = int(m_port->Function());
    m_indexText = QString::number(m_port->Index);
    m_rangeText = QString::number(m_port->Range);
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddEditRow(QStringLiteral("Open"), DeviceName, 255, 120);
    rows.AddComboRow(QStringLiteral("Function"), m_functionEdit, functionItems(), 200);
    rows.AddNumberRow(QStringLiteral("Index"), m_indexText, 15, 120, TextRule::WholeNumber);
    rows.AddNumberRow(QStringLiteral("Range/Line"), m_rangeText, 15, 120, TextRule::WholeNumber);
}

void TBMC_LIBADX::setKonfigData()
{
    TIOInterface::setKonfigData();
    // An index outside the table, such as -1, is ignored. An unchanged function is skipped, since
    // SetFunction would replace the pin and lose its last written state.
    if (m_functionEdit >= 0 && m_functionEdit < kLibadxFunctions
        && LibadxFunction(m_functionEdit) != m_port->Function())
        m_port->SetFunction(LibadxFunction(m_functionEdit));
    TakeWholeNumber(m_indexText, m_port->Index, Name);
    TakeWholeNumber(m_rangeText, m_port->Range, Name);
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_LIBADX::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeString(DeviceName);
    writer.writeInteger(std::int32_t(m_port->Function()));
    writer.writeInteger(m_port->Index);
    writer.writeInteger(m_port->Range);
}

void TBMC_LIBADX::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    DeviceName = reader.readString();
    // Noted before the read, so that the error gives the place where the number begins, not the
    // one after it.
    const qint64 at = reader.stream().position();
    const std::int32_t function = reader.readInteger();
    // Checked before SetFunction, which uses the number as an index into kFunctions without
    // testing it.
    if (function < 0 || function >= kLibadxFunctions)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("LIBADX-Funktion %1", "LIBADX function %1", "fonction LIBADX %1").arg(function));
    m_port->SetFunction(LibadxFunction(function));
    m_port->Index = reader.readInteger();
    m_port->Range = reader.readInteger();
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_LIBADX::SimStart()
{
    Control = m_use.Acquire(DeviceName);
    m_port->Control = Control;
    m_port->ForgetLastWritten();
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TBMC_LIBADX::SimStop()
{
    // The ports stop before the control goes back, as Release may destroy it; both raw pointers
    // are then cleared so that no later step can use it.
    TIOInterface::SimStop();
    m_use.Release();
    Control = nullptr;
    m_port->Control = nullptr;
}

void TBMC_LIBADX::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("ADDRESS"), DeviceName);
}

void TBMC_LIBADX::LoadFromIni(const IniFile& ini, const QString& section)
{
    DeviceName = ini.readString(section, QStringLiteral("ADDRESS"), QString());
}

QString TBMC_LIBADX::Praefix() const
{
    return QStringLiteral("LibadX-");
}

QString TBMC_LIBADX::BiboName() const
{
    return QStringLiteral("BMC\rLibadX");
}

QString TBMC_LIBADX::Beschriftung() const
{
    return Name;
}

// ------------------------------------------------------------------ AD25a

bool TBMC_AD25APort::Due()
{
    return countDown(Countdown);
}

TBMC_AD25A_AInPort::TBMC_AD25A_AInPort()
{
    Name = QStringLiteral("AIN");
    for (int n = 1; n <= 16; ++n)
        AddPin(QStringLiteral("Anal. In%1").arg(n), QStringLiteral("An%1").arg(n), 0.0L, 10.0L, false);
    SetIsInput(true);
}

void TBMC_AD25A_AInPort::MachEsJetzt()
{
    if (!Control || !Due())
        return;
    // Channels count from 1 and pins from 0, so input 16 lands in Pin(15). The waits of a full
    // pass add up to 16 * 25 = 400 ms.
    for (int n = 1; n <= 16; ++n) {
        // The circuit runs on during each wait and the port may have become inactive meanwhile;
        // testing here ends the pass before Control is dereferenced again.
        if (!Active)
            return;
        const double v = GetProperty(*Control, libadx::kAnalogIn, TVariant::Int32(n), TVariant::Int32(RangeIndex)).AsDouble();
        if (std::isfinite(v))
            Pin(n - 1).SetValue(v);
        Wait(25.0);
    }
}

TBMC_AD25A_Digital1bis4::TBMC_AD25A_Digital1bis4()
{
    Name = QStringLiteral("DOUT");
    for (int n = 1; n <= 4; ++n)
        AddPin(QStringLiteral("DOUT %1").arg(n), QStringLiteral("D%1").arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TBMC_AD25A_Digital1bis4::MachEsJetzt()
{
    if (!Control || !Due())
        return;
    for (int k = 0; k < 4; ++k) {
        TPin& pin = Pin(k);
        const bool level = bmc::High(pin.Value);
        if (level == bool(pin.LastState))
            continue;
        if (!Active)
            return;
        PutProperty(*Control, libadx::kDigitalOutLine, TVariant::Int32(1), TVariant::Int32(k), TVariant::Bool(level));
        // Set only after the call: one that raises leaves the old state, so the line still differs
        // and is tried again when the port is next due.
        pin.LastState = level;
        Wait(25.0);
    }
}

TBMC_AD25A::TBMC_AD25A()
{
    Name = QStringLiteral("BMC iM-AD25a");
    m_inputs = &AddSubPort(std::make_unique<TBMC_AD25A_AInPort>());
    m_outputs = &AddSubPort(std::make_unique<TBMC_AD25A_Digital1bis4>());
    // Both port pointers must be set by now, because this class's UpdateSubPorts dereferences
    // them.
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_AD25A::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddEditRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" (IP)"), IpAddress, 15, 120);
    rows.AddCaptionRow(Translate(QStringLiteral("Spannung")));
    rows.AddComboRow(Translate(QStringLiteral("Bereich")), m_inputs->RangeIndex,
                     {QStringLiteral("+/-  5.12 V"), QStringLiteral("+/- 10.24 V")}, 130);
}

void TBMC_AD25A::setKonfigData()
{
    TIOInterface::setKonfigData();
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_AD25A::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeString(IpAddress);
    writer.writeInteger(m_inputs->RangeIndex);
}

void TBMC_AD25A::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    IpAddress = reader.readString();
    m_inputs->RangeIndex = reader.readInteger();
    UpdateSubPorts();
    BuildPinList();
}

void TBMC_AD25A::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    m_inputs->Control = Control;
    m_outputs->Control = Control;
}

void TBMC_AD25A::SimStart()
{
    // The pool compares the whole text, so a generic interface whose device name is this same
    // "im:" text shares the control.
    Control = m_use.Acquire(QStringLiteral("im:") + IpAddress);
    UpdateSubPorts();
    TIOInterface::SimStart();
}

void TBMC_AD25A::SimStop()
{
    TIOInterface::SimStop();
    m_use.Release();
    Control = nullptr;
    UpdateSubPorts();
}

void TBMC_AD25A::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("ADDRESS"), IpAddress);
}

void TBMC_AD25A::LoadFromIni(const IniFile& ini, const QString& section)
{
    IpAddress = ini.readString(section, QStringLiteral("ADDRESS"), QStringLiteral("0.0.0.0"));
}

QString TBMC_AD25A::Praefix() const
{
    return QStringLiteral("iM-");
}

QString TBMC_AD25A::BiboName() const
{
    return QStringLiteral("BMC\riM-AD25a");
}

QString TBMC_AD25A::Beschriftung() const
{
    return Name;
}
