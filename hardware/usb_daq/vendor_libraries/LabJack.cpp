/*
 * Exchanges the pins with the device in batches through the LabJackUD library. In a step the
 * device lets its ports queue requests, sends them together with GoOne, and then the ports and the
 * timer/counter code fetch the results by request type and channel. SimStart opens the device,
 * hands its handle to the ports, queues the timer and counter setup and marks the lines it
 * occupies as reserved, which the digital ports then leave alone. Opening has to come before any
 * request, and m_ready keeps the steps from calling the library outside a run.
 */
#include "hardware/usb_daq/vendor_libraries/LabJack.h"

#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/forms/LabJackPinDlg.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cmath>

namespace {

// The device types and connections of OpenLabJack.
constexpr int kU3 = 3;
constexpr int kUE9 = 9;
constexpr int kUsb = 1;
constexpr int kEthernet = 2;
// LastValue before the first write of a run.
constexpr Extended kNoValue = -99.0L;
// The wait after every exchange.
constexpr double kStepWaitMs = 0.3;

// The dialog's "Flexible mode" items are the U3 modes of the same numbers.
static_assert(int(LJPin::DigitalIn) == TLabJackPinSettings::DigitalIn &&
              int(LJPin::DigitalOut) == TLabJackPinSettings::DigitalOut &&
              int(LJPin::AnalogIn) == TLabJackPinSettings::AnalogIn);

bool loadLabJackUD()
{
    // The entry points named here are the ones this driver calls, so a new library call has to be
    // added to the list or it could be used without having been found.
    TLabJackUDLibrary& l = LabJackUDLibrary();
    return LoadWith(l, l.OpenLabJack, l.eGet, l.ePut, l.AddRequest, l.GoOne, l.GetResult);
}

void addRequest(std::int32_t handle, int ioType, int channel, double value = 0.0, int x1 = 0)
{
    // This only queues the request. Nothing reaches the device until GoOne is called for the same
    // handle, and an answer is fetched afterwards with result().
    LabJackUDLibrary().AddRequest(handle, ioType, channel, value, x1, 0.0);
}

// The result of a request: true and value set when the call succeeded with
// a finite number (std::isfinite raises no floating-point flag).
bool result(std::int32_t handle, int ioType, int channel, double& value)
{
    // The answer goes into a copy first, so a failed call or a value that is not finite leaves the
    // caller's variable as it was.
    double answer = value;
    if (LabJackUDLibrary().GetResult(handle, ioType, channel, &answer) != 0 || !std::isfinite(answer))
        return false;
    value = answer;
    return true;
}

bool disabledOrReserved(const TPin& pin)
{
    // Disabled is the user's choice from the pin dialog, while Reserved is set at the run start
    // for lines that a timer or counter occupies.
    return pin.Config[LJPin::Disabled] != 0 || pin.Config[LJPin::Reserved] != 0;
}

// The timer/counter pins: CNT0, CNT1, |RST0, |RST1, then TiR and TiV.
void addTimerCounterPins(TIOPort& port, int timers, const char* readWord, const char* valueWord)
{
    // The timer/counter code addresses these pins by index: 0 and 1 are the counter values, 2 and
    // 3 the resets, then come the timer readings and after them the timer values. With two timers
    // T0R is pin 4 and T0V is pin 6, so the order here must not change.
    for (int k = 0; k < 2; ++k)
        port.AddPin(QStringLiteral("Counter %1 Read").arg(k), QStringLiteral("CNT%1").arg(k), 0.0L, 5.0L, false);
    for (int k = 0; k < 2; ++k) {
        TPin& pin = port.AddPin(QStringLiteral("Counter %1 Reset").arg(k), QStringLiteral("|RST%1").arg(k), 0.0L,
                                5.0L, false);
        pin.IsOutput = true;
        pin.*LJPin::Digital = 1;
    }
    for (int i = 0; i < timers; ++i)
        port.AddPin(QStringLiteral("Timer %1 %2").arg(i).arg(QString::fromLatin1(readWord)),
                    QStringLiteral("T%1R").arg(i), 0.0L, 5.0L, false);
    for (int i = 0; i < timers; ++i) {
        TPin& pin = port.AddPin(QStringLiteral("Timer %1 %2").arg(i).arg(QString::fromLatin1(valueWord)),
                                QStringLiteral("T%1V").arg(i), 0.0L, 255.0L, false);
        pin.IsOutput = true;
    }
    // The field is assigned directly, which leaves the IsOutput flags set above on the single pins
    // as they are. The port therefore holds pins of both directions.
    port.IsInput = true;
}

// A timer or counter result as an unsigned 32-bit number.
void countIntoPin(TPin& pin, double value)
{
    // The limit keeps llround within the range of its result type, and a larger value leaves the
    // pin unchanged. The conversion wraps modulo 2^32, so -1 becomes 4294967295 and 4294967296
    // becomes 0.
    if (std::fabs(value) < 9.0e15)
        pin.SetValue(Extended(std::uint32_t(std::llround(value))));
}

} // namespace

// ------------------------------------------------------------ ports

bool TLJPort::Ready() const
{
    // Both conditions are needed: the device must have been opened for this run and the library
    // must still be loaded, because the ports call its entry points without another check.
    return m_owner.Ready() && LabJackUDLibrary().IsLoaded();
}

void TLJPort::SetReserved(int i, bool reserved)
{
    // The flag is written in both directions, so a line that a timer used in the last run is
    // released when the new setup no longer needs it.
    Pin(i).Config[LJPin::Reserved] = reserved ? 1 : 0;
}

TU3FlexiblePort::TU3FlexiblePort(TLabJack& owner, char letter) : TLJPort(owner), m_letter(letter)
{
    SetPortLetter(letter);
}

void TU3FlexiblePort::SetPortLetter(char letter)
{
    // Rebuilds the port from nothing for the given letter. T, B and D have their own pin sets and
    // return early; the other letters share the code after the switch, where C gets four purely
    // digital lines and the rest get eight flexible ones.
    m_letter = letter;
    ClearPins();
    const QString l = QString(QLatin1Char(letter));
    switch (letter) {
    case 'T':
        Name = QStringLiteral("Timer/Counter");
        addTimerCounterPins(*this, 2, "Read", "Value");
        // This mode matches no case in AddRequests or MachEsJetzt, so those methods pass the pins
        // over. The device serves them itself with AddTimerCounterRequests and
        // ReadTimerCounterResults.
        for (const auto& pin : Pins)
            pin->Config[LJPin::Mode] = LJPin::TimerCounterPin;
        return;
    case 'B': {
        Name = QStringLiteral("Buzzer");
        TPin& pin = AddPin(QStringLiteral("Buzzer noise (0..10)"), QStringLiteral("/BUZ"), 0.0L, 100.0L, false);
        pin.Config[LJPin::Mode] = LJPin::BuzzerOut;
        SetIsInput(false);
        return;
    }
    case 'D':
        Name = QStringLiteral("DAC");
        for (int n = 0; n < 2; ++n) {
            TPin& pin = AddPin(QStringLiteral("DAC %1").arg(n), QStringLiteral("DAC%1").arg(n), 0.01L, 4.86L, true);
            pin.Config[LJPin::Kind] = LJPin::DacLine;
            pin.Config[LJPin::Mode] = LJPin::DacOut;
        }
        SetIsInput(false);
        return;
    default: break;
    }
    Name = l + QStringLiteral("IO");
    const bool digital = letter == 'C';
    const int count = digital ? 4 : 8;
    for (int n = 0; n < count; ++n) {
        TPin& pin = AddPin((digital ? QStringLiteral("Digital ") : QStringLiteral("Flexible ")) + l +
                               QStringLiteral("IO %1").arg(n),
                           l + QStringLiteral("IO%1").arg(n), 0.0L, 5.0L, true);
        // Kind says what the line can do and stays fixed, while Mode says how it is used and can
        // be changed for a flexible line in the pin dialog. A new line starts as a digital input.
        pin.Config[LJPin::Kind] = digital ? LJPin::DigitalLine : LJPin::FlexibleLine;
        pin.Config[LJPin::Mode] = LJPin::DigitalIn;
        pin.*LJPin::Digital = 1;
    }
    SetIsInput(true);
}

int TU3FlexiblePort::Channel(int i) const
{
    // Turns the pin index into the library's channel number. The F, E and C lines form one run, F
    // 0..7, E 8..15 and C 16..19, so pin 3 of port E is channel 11. The DAC pins use their own
    // index, 0 or 1.
    switch (m_letter) {
    case 'E': return 8 + i;
    case 'C': return 16 + i;
    default: return i;
    }
}

namespace {

// The mode a U3 pin is handled in: a CIO line set to output is a digital
// output.
int u3Mode(const TPin& pin)
{
    // The dialog changes only IsOutput for a CIO line and leaves Mode at DigitalIn, so the
    // direction has to be taken from the flag.
    if (pin.Config[LJPin::Kind] == LJPin::DigitalLine && pin.IsOutput)
        return LJPin::DigitalOut;
    return pin.Config[LJPin::Mode];
}

// x1 of a request against a negative channel.
int negativeChannel(int index)
{
    if (index == 17)
        return 30;
    if (index == 18)
        return 32;
    return index - 1;
}

} // namespace

void TU3FlexiblePort::AddRequests()
{
    if (!Ready())
        return;
    // The first half of a step. What is queued here must match what MachEsJetzt fetches after
    // GoOne: the same pins are skipped, and the request type and channel are the same.
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        if (disabledOrReserved(pin))
            continue;
        const int c = Channel(i);
        switch (u3Mode(pin)) {
        case LJPin::DigitalIn: addRequest(DeviceHandle, LJ::ReadDigital, c); break;
        case LJPin::DigitalOut: {
            const std::uint8_t level = pin.IsHigh() ? 1 : 0;
            // A digital output is queued only when its level differs from the last one queued,
            // which keeps unchanged lines out of the batch.
            if (level != pin.LastState) {
                addRequest(DeviceHandle, LJ::WriteDigital, c, level);
                pin.LastState = level;
            }
            break;
        }
        case LJPin::AnalogIn:
            // Without a negative channel the line is read by itself. Otherwise the request has
            // another type and carries the second line in x1, and MachEsJetzt has to ask for the
            // result under that same type.
            if (pin.Config[LJPin::NegativeChannel] == 0)
                addRequest(DeviceHandle, LJ::ReadAnalog, c);
            else
                addRequest(DeviceHandle, LJ::ReadAnalogAgainst, c, 0.0,
                           negativeChannel(pin.Config[LJPin::NegativeChannel]));
            break;
        case LJPin::DacOut:
            if (pin.Value != pin.LastValue) {
                addRequest(DeviceHandle, LJ::WriteDac, c, double(pin.Value));
                pin.LastValue = pin.Value;
            }
            break;
        case LJPin::BuzzerOut:
            if (pin.Value != pin.LastValue) {
                // The noise level rounded to the nearest whole number, halves
                // to even, times ten.
                const double f = std::isfinite(double(pin.Value)) ? std::nearbyint(double(pin.Value)) * 10 : 0;
                if (f == 50)
                    addRequest(DeviceHandle, LJ::Buzzer, 0, 0.0);
                else
                    addRequest(DeviceHandle, LJ::Buzzer, 1, f == 0 ? 50.0 : f);
                pin.LastValue = pin.Value;
            }
            break;
        default: break;
        }
    }
}

void TU3FlexiblePort::MachEsJetzt()
{
    if (!Ready())
        return;
    // The second half of a step, called after GoOne. Only the input modes have a result to fetch;
    // for output modes the switch does nothing.
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        if (disabledOrReserved(pin)) {
            // A line out of use shows 0 instead of the last value it had before it was disabled or
            // reserved.
            pin.SetValue(0.0L);
            continue;
        }
        double value = 0.0;
        switch (u3Mode(pin)) {
        case LJPin::DigitalIn:
            // The pin's present level serves as the starting value. When the result is missing the
            // pin is not set at all, so it keeps that level.
            value = pin.IsHigh() ? 1.0 : 0.0;
            if (result(DeviceHandle, LJ::ReadDigital, Channel(i), value))
                pin.SetBool(value > 0.5);
            break;
        case LJPin::AnalogIn:
            value = double(pin.Value);
            if (result(DeviceHandle, pin.Config[LJPin::NegativeChannel] == 0 ? LJ::ReadAnalog : LJ::ReadAnalogAgainst,
                       Channel(i), value))
                pin.SetValue(Extended(value));
            break;
        default: break;
        }
    }
}

void TU3FlexiblePort::SimStart()
{
    TLJPort::SimStart();
    if (!Ready() || (m_letter != 'C' && m_letter != 'F' && m_letter != 'E'))
        return;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // A reserved line belongs to a timer or counter, so its analog setting is left alone. For
        // the others ePut acts at once, outside the batch: 0 makes the line digital and 1 makes it
        // analog. The Reserved flags and DeviceHandle must therefore be set before this start
        // runs.
        if (pin.Config[LJPin::Reserved] == 0) {
            const int mode = pin.Config[LJPin::Mode];
            if (mode == LJPin::DigitalIn || mode == LJPin::DigitalOut)
                LabJackUDLibrary().ePut(DeviceHandle, LJ::AnalogEnable, Channel(i), 0.0, 0);
            else if (mode == LJPin::AnalogIn)
                LabJackUDLibrary().ePut(DeviceHandle, LJ::AnalogEnable, Channel(i), 1.0, 0);
        }
        pin.LastValue = kNoValue;
        pin.LastState = pin.IsHigh() ? 1 : 0;
    }
}

TLabJack_UE9AINPort::TLabJack_UE9AINPort(TLabJack& owner) : TLJPort(owner)
{
    Name = QStringLiteral("AIN 0..13");
    for (int n = 0; n < 14; ++n)
        AddPin(QStringLiteral("AIN %1").arg(n), QStringLiteral("AI%1").arg(n), 0.0L, 5.0L, true);
    SetIsInput(true);
}

void TLabJack_UE9AINPort::SimStart()
{
    TLJPort::SimStart();
    if (!Ready())
        return;
    static const int ranges[] = {103, 105, 107, 109};
    for (int i = 0; i < PinCount(); ++i) {
        const TPin& pin = Pin(i);
        const int stored = pin.Config[LJPin::Range];
        // The index comes from the pin's stored settings and is limited before it selects an array
        // element; anything outside 0..3 counts as 0. The same index selects the pin's Max in
        // EditPin, so both tables have to keep the same order.
        const int index = stored < 0 || stored > 3 ? 0 : stored;
        // A bipolar pin gets one fixed range and its stored index is not used. The value sits in a
        // variable because eGet takes its address.
        double range = pin.*LJPin::Bipolar == 1 ? 3.0 : ranges[index];
        LabJackUDLibrary().eGet(DeviceHandle, LJ::AnalogRange, i, &range, 0);
    }
}

void TLabJack_UE9AINPort::AddRequests()
{
    if (!Ready())
        return;
    for (int i = 0; i < PinCount(); ++i)
        if (Pin(i).Config[LJPin::Disabled] == 0)
            addRequest(DeviceHandle, LJ::ReadAnalog, i);
}

void TLabJack_UE9AINPort::MachEsJetzt()
{
    if (!Ready())
        return;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        if (pin.Config[LJPin::Disabled] != 0) {
            pin.SetValue(0.0L);
            continue;
        }
        // The pin's own value is passed in and the pin is set only on success, so a failed reading
        // keeps the last measured value.
        double value = double(pin.Value);
        if (result(DeviceHandle, LJ::ReadAnalog, i, value))
            pin.SetValue(Extended(value));
    }
}

TLJDigitalPort::TLJDigitalPort(TLabJack& owner, char letter) : TLJPort(owner)
{
    const QString l = QString(QLatin1Char(letter));
    Name = QStringLiteral("Port ") + l;
    int count = 8;
    // The ports share one channel sequence: F keeps m_first at its initial value, E starts at 8, C
    // at 16 with four lines and M at 20 with three. Pin 2 of port M is thus channel 22.
    switch (letter) {
    case 'E': m_first = 8; break;
    case 'C':
        m_first = 16;
        count = 4;
        break;
    case 'M':
        m_first = 20;
        count = 3;
        break;
    default: break;
    }
    for (int n = 0; n < count; ++n) {
        TPin& pin = AddPin(l + QStringLiteral("IO %1").arg(n), l + QStringLiteral("IO%1").arg(n), 0.0L, 5.0L, true);
        pin.*LJPin::Digital = 1;
    }
    SetIsInput(true);
}

void TLJDigitalPort::AddRequests()
{
    if (!Ready())
        return;
    for (int i = 0; i < PinCount(); ++i) {
        const TPin& pin = Pin(i);
        if (disabledOrReserved(pin))
            continue;
        // Outputs are queued in every step whether or not they changed, so this port needs no
        // memory of the last level.
        if (pin.IsOutput)
            addRequest(DeviceHandle, LJ::WriteDigital, Channel(i), pin.IsHigh() ? 1.0 : 0.0);
        else
            addRequest(DeviceHandle, LJ::ReadDigital, Channel(i));
    }
}

void TLJDigitalPort::MachEsJetzt()
{
    if (!Ready())
        return;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // No read was queued for an output, so there is no result to fetch and the pin keeps the
        // level the program gave it. Disabled and reserved lines are passed over as well and keep
        // theirs.
        if (pin.IsOutput || disabledOrReserved(pin))
            continue;
        double value = pin.IsHigh() ? 1.0 : 0.0;
        if (result(DeviceHandle, LJ::ReadDigital, Channel(i), value))
            pin.SetBool(value > 0.5);
    }
}

// This class derives from TLJDigitalPort although its pins are analog outputs. Code that looks for
// the digital ports must compare the exact class name, since a dynamic_cast alone also accepts
// this port.
TLabJack_UE9AOutPort::TLabJack_UE9AOutPort(TLabJack& owner) : TLJDigitalPort(owner)
{
    Name = QStringLiteral("DAC 0..1");
    for (int n = 0; n < 2; ++n)
        AddPin(QStringLiteral("DAC %1").arg(n), QStringLiteral("DA%1").arg(n), 0.01L, 4.86L, false);
    SetIsInput(false);
}

void TLabJack_UE9AOutPort::SimStart()
{
    TLJDigitalPort::SimStart();
    // The marker lies outside the pins' range of 0.01 to 4.86, so the first step of a run differs
    // from it and writes both outputs.
    for (const auto& pin : Pins)
        pin->LastValue = kNoValue;
}

void TLabJack_UE9AOutPort::AddRequests()
{
    if (!Ready())
        return;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // The value is compared and remembered exactly, without a tolerance, so the smallest
        // change queues a write while a steady value costs no request.
        if (pin.Value != pin.LastValue) {
            addRequest(DeviceHandle, LJ::WriteDac, i, double(pin.Value));
            pin.LastValue = pin.Value;
        }
    }
}

TLabJack_UE9CounterTimerPort::TLabJack_UE9CounterTimerPort(TLabJack& owner, int timers) : TLJPort(owner)
{
    Name = QStringLiteral("Timer/Counter");
    addTimerCounterPins(*this, timers, "Read", "Value");
}

// ------------------------------------------------------------ common

TLabJack::TLabJack()
{
    loadLabJackUD();
}

QStringList TLabJack::TimerModeItems()
{
    // The position of an item is the mode number that is stored in the stream and sent to the
    // device. Items must not be moved or removed, and position 10 is the default the constructors
    // set.
    return {QStringLiteral("16-bit PWM output"),
            QStringLiteral("8-bit PWM output"),
            QStringLiteral("Period input (32-bit, rising edges)"),
            QStringLiteral("Period input (32-bit, falling edges)"),
            QStringLiteral("Duty cycle input"),
            QStringLiteral("Firmware counter input"),
            QStringLiteral("Firmware counter input (with debounce)"),
            QStringLiteral("Frequency output"),
            QStringLiteral("Quadrature input"),
            QStringLiteral("Timer stop input (odd timers only)"),
            QStringLiteral("System timer low read (default mode)"),
            QStringLiteral("System timer high read"),
            QStringLiteral("Period input (16-bit, rising edges)"),
            QStringLiteral("Period input (16-bit, falling edges)")};
}

bool TLabJack::CheckLibrary() const
{
    return ReportMissingLibrary(loadLabJackUD(), Name);
}

int TLabJack::Configure()
{
    // Without the library the settings dialog does not open, and the caller gets the same answer
    // as after a cancelled dialog.
    if (!CheckLibrary())
        return mrCancel;
    return TIOInterface::Configure();
}

void TLabJack::SimStop()
{
    TIOInterface::SimStop();
    m_ready = false;
}

int TLabJack::ConnectionType() const
{
    return Address.contains(QLatin1Char('.')) ? kEthernet : kUsb;
}

bool TLabJack::OpenDevice(int deviceType)
{
    // Set anew at every run start. If the library is missing it stays false, and the steps of this
    // run then return without calling anything.
    m_ready = CheckLibrary();
    if (!m_ready)
        return false;
    TLabJackUDLibrary& l = LabJackUDLibrary();
    // The converted address needs a name of its own, because constData points into it and must
    // stay valid during the call.
    const QByteArray address = Address.toLatin1();
    l.OpenLabJack(deviceType, ConnectionType(), address.constData(), 0, &DeviceHandle);
    // The ports queue and fetch with their own copy of the handle, so it has to be renewed here
    // after each opening. The cast holds because the constructors add only classes derived from
    // TLJPort.
    for (const auto& port : SubPorts)
        static_cast<TLJPort&>(*port).DeviceHandle = DeviceHandle;
    // The pin configuration is reset before the caller queues its own setup; doing it later would
    // undo that setup.
    l.ePut(DeviceHandle, LJ::PinConfigReset, 0, 0.0, 0);
    return true;
}

void TLabJack::AddTimerCounterRequests(TIOPort& port, const std::vector<int>& writtenModes)
{
    const bool enabled[2] = {Counter0Enabled, Counter1Enabled};
    for (int k = 0; k < 2; ++k) {
        if (!enabled[k])
            continue;
        addRequest(DeviceHandle, LJ::ReadCounter, k);
        // The reset acts on the change from high to low, not on the low level itself. CounterLevel
        // starts low in each run, so a pin that is low from the beginning resets nothing; it must
        // first go high and then low again.
        const bool level = port.Pin(2 + k).IsHigh();
        if (level != CounterLevel[size_t(k)]) {
            if (!level)
                addRequest(DeviceHandle, LJ::CounterReset, k, 1.0);
            CounterLevel[size_t(k)] = level;
        }
    }
    // The number of timers follows from the pin count, as four pins belong to the counters and
    // each timer has two: 8 pins give 2 timers and 16 give 6.
    const int timers = (port.PinCount() - 4) / 2;
    for (int i = 0; i < TimerCount && i < timers; ++i) {
        // Only in the modes the caller lists is the value pin sent to the timer, and it is queued
        // before the reading. In the other modes the pin has no effect. With two timers the value
        // of timer 1 comes from pin 4 + 2 + 1 = 7.
        for (int mode : writtenModes)
            if (TimerMode[size_t(i)] == mode) {
                addRequest(DeviceHandle, LJ::TimerValue, i, double(port.Pin(4 + timers + i).Value));
                break;
            }
        addRequest(DeviceHandle, LJ::ReadTimer, i);
    }
}

void TLabJack::ReadTimerCounterResults(TIOPort& port)
{
    const int timers = (port.PinCount() - 4) / 2;
    for (int i = 0; i < timers; ++i) {
        TPin& pin = port.Pin(4 + i);
        double value = double(pin.Value);
        // Timers beyond the enabled number had no request in this step, so they show 0 instead of
        // an old reading. Disabled counters are treated the same way below.
        if (i >= TimerCount)
            pin.SetValue(0.0L);
        else if (result(DeviceHandle, LJ::ReadTimer, i, value))
            countIntoPin(pin, value);
    }
    const bool enabled[2] = {Counter0Enabled, Counter1Enabled};
    for (int k = 0; k < 2; ++k) {
        TPin& pin = port.Pin(k);
        double value = double(pin.Value);
        if (!enabled[k])
            pin.SetValue(0.0L);
        else if (result(DeviceHandle, LJ::ReadCounter, k, value))
            countIntoPin(pin, value);
    }
}

namespace {
// The device whose EditPin the pin editor's configure event calls.
TLabJack* hookedDevice = nullptr;
} // namespace

TLabJack::~TLabJack()
{
    // The pin editor's event holds a bare pointer to this object and would call into freed memory
    // later. Another device may have hooked the editor since, and its event is then left in place.
    if (hookedDevice == this) {
        ThePinEdit().ClearEvents();
        hookedDevice = nullptr;
    }
}

void TLabJack::HookPinEditor()
{
    hookedDevice = this;
    ThePinEdit().OnConfigurePin = [self = this] {
        // EditPin hooks the editor again and so replaces this very function object while it runs.
        // The pointer is copied to a local first, and nothing captured may be used after the call.
        TLabJack* device = self;
        device->EditPin();
    };
}

void TLabJack::AddTimerRows(int timers)
{
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("Timer clock"));
    rows.AddComboRow(QStringLiteral("Base"), ClockBase, ClockBaseItems, 120);
    rows.AddSpinRow(QStringLiteral("Divisor"), ClockDivisor, 1, 255, 60);
    rows.AddCaptionRow(QStringLiteral("Timer mode"));
    for (int i = 0; i < timers; ++i)
        rows.AddComboRow(QStringLiteral("Timer %1").arg(i), TimerMode[size_t(i)], TimerModeItems(), 220);
    rows.AddCaptionRow(QStringLiteral("Counter"));
    rows.AddCheckRow(QStringLiteral("Counter 0 enabled"), Counter0Enabled);
    rows.AddCheckRow(QStringLiteral("Counter 1 enabled"), Counter1Enabled);
}

void TLabJack::EditPin()
{
    // The editor may show a pin of another interface, so the pin is compared by address with those
    // of this device and ignored when it belongs to none of its ports. This also covers a null
    // pointer.
    TPin* pin = ThePinEdit().CurrentPin();
    bool own = false;
    for (const auto& port : SubPorts)
        for (const auto& p : port->Pins)
            own = own || p.get() == pin;
    if (!own)
        return;
    using Shape = TLabJackPinSettings::Shape;
    TLabJackPinSettings settings;
    // The shape decides which controls the dialog shows and which settings are taken back. On the
    // U3 it follows from the Kind of the line, on the other devices from the pin's Digital flag.
    if (dynamic_cast<TLabJack_U3*>(this))
        settings.shape = pin->Config[LJPin::Kind] == LJPin::FlexibleLine ? Shape::Flexible
                         : pin->Config[LJPin::Kind] == LJPin::DacLine    ? Shape::OnlyCheck
                                                                          : Shape::Direction;
    else
        settings.shape = pin->*LJPin::Digital == 0 ? Shape::Analog : Shape::Direction;
    settings.mode = pin->Config[LJPin::Mode];
    settings.negativeChannel = pin->Config[LJPin::NegativeChannel];
    settings.polarity = pin->*LJPin::Bipolar;
    settings.range = pin->Config[LJPin::Range];
    settings.output = pin->IsOutput;
    settings.disabled = pin->Config[LJPin::Disabled] != 0;
    // The dialog works on a copy, so a cancelled dialog changes nothing on the pin.
    if (TLabJackPinDlg::Execute(pin->Description, settings)) {
        pin->Config[LJPin::Disabled] = settings.disabled ? 1 : 0;
        switch (settings.shape) {
        case Shape::Flexible:
            pin->Config[LJPin::Mode] = settings.mode;
            pin->Config[LJPin::NegativeChannel] = settings.negativeChannel;
            // IsOutput and Digital are derived from the mode and have to change together with it;
            // otherwise the pin would show one direction while the requests use another.
            pin->IsOutput = settings.mode == LJPin::DigitalOut;
            pin->*LJPin::Digital = settings.mode != LJPin::AnalogIn ? 1 : 0;
            break;
        case Shape::Analog: {
            static const Extended maxima[] = {5.0L, 2.5L, 1.25L, 0.625L};
            const bool bipolar = settings.polarity == 1;
            pin->*LJPin::Bipolar = bipolar ? 1 : 0;
            pin->Config[LJPin::Range] = settings.range;
            pin->Min = bipolar ? -5.0L : 0.0L;
            // The range index selects the upper limit: a unipolar pin with range 2 runs from 0 to
            // 1.25. An index outside 0..3 is treated as 0 and gives 5.
            pin->Max = maxima[settings.range < 0 || settings.range > 3 ? 0 : settings.range];
            break;
        }
        case Shape::Direction: pin->IsOutput = settings.output; break;
        case Shape::OnlyCheck: break;
        }
    }
    // Freeing the dialog dropped the pin editor's events.
    HookPinEditor();
    if (ThePinEdit().OnRefresh)
        ThePinEdit().OnRefresh();
}

void TLabJack::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("ADDRESS"), Address);
}

void TLabJack::LoadFromIni(const IniFile& ini, const QString& section)
{
    // A missing entry gives 0, the address a new device starts with.
    Address = ini.readString(section, QStringLiteral("ADDRESS"), QStringLiteral("0"));
}

// ------------------------------------------------------------ U3

TLabJack_U3::TLabJack_U3()
{
    // Both timers start in mode 10, the item marked as the default mode in TimerModeItems.
    TimerMode = {10, 10};
    ClockBase = 2;
    Name = QStringLiteral("LabJack U3");
    // The timer/counter port has to be the first one. MachEsJetzt takes it with SubPorts.front()
    // and starts the loops over the other ports at index 1.
    for (char letter : {'T', 'B', 'D', 'C', 'F', 'E'})
        AddSubPort(std::make_unique<TU3FlexiblePort>(*this, letter));
    ClockDivisor = 1;
    ClockBaseItems = {QStringLiteral("2 MHz"),           QStringLiteral("6 MHz"),
                      QStringLiteral("24 MHz"),          QStringLiteral("500 kHz / Divisor"),
                      QStringLiteral("2 MHz / Divisor"), QStringLiteral("6 MHz / Divisor"),
                      QStringLiteral("24 MHz / Divisor")};
    m_offsets = TLabJackPinDlg::LineItems();
    BuildPinList();
    BaseAddress = 0;
    Address = QStringLiteral("0");
    UpdateSubPorts();
}

TU3FlexiblePort& TLabJack_U3::Port(char letter)
{
    for (const auto& port : SubPorts) {
        auto& p = static_cast<TU3FlexiblePort&>(*port);
        if (p.Letter() == letter)
            return p;
    }
    // Reached only when no port has the letter; the first port is returned then because the method
    // answers with a reference.
    return static_cast<TU3FlexiblePort&>(*SubPorts.front());
}

void TLabJack_U3::getKonfigData()
{
    TIOInterface::getKonfigData();
    // Hooked before the dialog is tested, so the pin editor calls this device even when there is
    // no dialog to add rows to.
    HookPinEditor();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("Local ID"));
    rows.AddEditRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" (->LJControlPanel)"), Address, 15, 120);
    rows.AddCaptionRow(QStringLiteral("Timers"));
    rows.AddSpinRow(QStringLiteral("Number of timers enabled"), TimerCount, 0, 2, 60);
    rows.AddComboRow(QStringLiteral("Pin offset"), PinOffset, m_offsets, 60);
    AddTimerRows(2);
}

void TLabJack_U3::setKonfigData()
{
    TIOInterface::setKonfigData();
    BuildPinList();
    UpdateSubPorts();
}

void TLabJack_U3::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    // The stream carries no field names, so readFromStream must read these values in exactly this
    // order and with the same types, after the base class part.
    w.writeString(Address);
    w.writeInteger(TimerCount);
    w.writeInteger(PinOffset);
    w.writeInteger(ClockBase);
    w.writeInteger(ClockDivisor);
    w.writeInteger(TimerMode[0]);
    w.writeInteger(TimerMode[1]);
    w.writeBoolean(Counter0Enabled);
    w.writeBoolean(Counter1Enabled);
}

void TLabJack_U3::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    Address = r.readString();
    TimerCount = r.readInteger();
    PinOffset = r.readInteger();
    ClockBase = r.readInteger();
    ClockDivisor = r.readInteger();
    TimerMode[0] = r.readInteger();
    TimerMode[1] = r.readInteger();
    Counter0Enabled = r.readBoolean();
    Counter1Enabled = r.readBoolean();
}

void TLabJack_U3::SimStart()
{
    // Forgets the reset levels of the last run, so that a pin left high then and low now does not
    // count as a falling edge in the first step.
    CounterLevel = {false, false};
    UpdateSubPorts();
    if (!OpenDevice(kU3))
        return;
    // The clock items from 3 on use the divisor, and counter 0 is not available with them. The
    // setting itself is cleared, so the line assignment below, the steps and SimStop all treat the
    // counter as off.
    if (ClockBase >= 3)
        Counter0Enabled = false;
    // From here to GoOne the setup is only queued, and the device receives it as one batch.
    addRequest(DeviceHandle, LJ::PutConfig, LJ::PinOffset, PinOffset);
    if (Counter0Enabled)
        addRequest(DeviceHandle, LJ::CounterEnable, 0, 1.0);
    if (Counter1Enabled)
        addRequest(DeviceHandle, LJ::CounterEnable, 1, 1.0);
    if (TimerCount > 0)
        addRequest(DeviceHandle, LJ::TimerMode, 0, TimerMode[0]);
    if (TimerCount > 1)
        addRequest(DeviceHandle, LJ::TimerMode, 1, TimerMode[1]);
    addRequest(DeviceHandle, LJ::PutConfig, LJ::ClockDivisor, ClockDivisor);
    // The library numbers these clocks from 10, so item 2, 24 MHz, is sent as 12.
    addRequest(DeviceHandle, LJ::PutConfig, LJ::ClockBase, ClockBase + 10);
    addRequest(DeviceHandle, LJ::PutConfig, LJ::TimersEnabled, TimerCount);
    addRequest(DeviceHandle, LJ::DacEnable, 1, 1.0);
    LabJackUDLibrary().GoOne(DeviceHandle);

    Timer0Line = PinOffset;
    Timer1Line = PinOffset + 1;
    Counter0Line = PinOffset + TimerCount;
    Counter1Line = Counter0Enabled ? Counter0Line + 1 : Counter0Line;
    for (int j = 0; j < 16; ++j) {
        TU3FlexiblePort& port = Port(j < 8 ? 'F' : 'E');
        const bool reserved = (TimerCount > 0 && j == Timer0Line) || (TimerCount > 1 && j == Timer1Line) ||
                              (Counter0Enabled && j == Counter0Line) || (Counter1Enabled && j == Counter1Line);
        port.SetReserved(j % 8, reserved);
    }
    TIOInterface::SimStart();
}

void TLabJack_U3::SimStop()
{
    // The timers and counters must be switched off while the device still counts as ready, because
    // the base class stop below clears m_ready. ePut is used since no further GoOne follows that
    // would send queued requests.
    if (m_ready && LabJackUDLibrary().IsLoaded()) {
        TLabJackUDLibrary& l = LabJackUDLibrary();
        if (Counter0Enabled)
            l.ePut(DeviceHandle, LJ::CounterEnable, 0, 0.0, 0);
        if (Counter1Enabled)
            l.ePut(DeviceHandle, LJ::CounterEnable, 1, 0.0, 0);
        l.ePut(DeviceHandle, LJ::PutConfig, LJ::TimersEnabled, 0.0, 0);
    }
    TLabJack::SimStop();
}

void TLabJack_U3::MachEsJetzt()
{
    if (Busy)
        return;
    // The step is left out as a whole while a port is busy, since all ports share the one batch
    // sent below.
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    if (!m_ready || !LabJackUDLibrary().IsLoaded())
        return;
    // Index 0 is the timer/counter port, whose requests the device adds itself afterwards.
    for (size_t p = 1; p < SubPorts.size(); ++p)
        static_cast<TLJPort&>(*SubPorts[p]).AddRequests();
    AddTimerCounterRequests(*SubPorts.front(), {0, 1, 6, 7});
    // Everything queued above is exchanged here. Results may be fetched only after this call and
    // belong to this step's requests.
    LabJackUDLibrary().GoOne(DeviceHandle);
    ReadTimerCounterResults(*SubPorts.front());
    for (size_t p = 1; p < SubPorts.size(); ++p)
        SubPorts[p]->MachEsJetzt();
    Wait(kStepWaitMs);
}

QString TLabJack_U3::Praefix() const
{
    return QStringLiteral("U3");
}

QString TLabJack_U3::BiboName() const
{
    return QStringLiteral("LabJack U3");
}

QString TLabJack_U3::Beschriftung() const
{
    return QStringLiteral("LabJack U3");
}

// ------------------------------------------------------------ UE9

TLabJack_UE9::TLabJack_UE9()
{
    // Six modes are kept even though the plain device has no rows for them; the stream code of the
    // timer variant reads and writes exactly this number.
    TimerMode = std::vector<int>(6, 10);
    ClockBase = 0;
    ClockDivisor = 1;
    // Version 2 of the stream adds the address as text, and readFromStream tells the older form
    // apart by it.
    DataVersion = 2;
    Name = QStringLiteral("LabJack UE9");
    AddSubPort(std::make_unique<TLabJack_UE9AINPort>(*this));
    AddSubPort(std::make_unique<TLabJack_UE9AOutPort>(*this));
    for (char letter : {'F', 'E', 'C', 'M'})
        AddSubPort(std::make_unique<TLJDigitalPort>(*this, letter));
    ClockBaseItems = {QStringLiteral("750 kHz"), QStringLiteral("48 MHz")};
    BuildPinList();
    BaseAddress = 0;
    Address = QStringLiteral("0");
    UpdateSubPorts();
}

void TLabJack_UE9::getKonfigData()
{
    TIOInterface::getKonfigData();
    HookPinEditor();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("(@USB: Local ID)   (@Ethernet: IP)"));
    rows.AddEditRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" (->LJControlPanel)"), Address, 15, 120);
}

void TLabJack_UE9::setKonfigData()
{
    TIOInterface::setKonfigData();
    BuildPinList();
    UpdateSubPorts();
}

void TLabJack_UE9::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    w.writeString(Address);
}

void TLabJack_UE9::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    // Older streams hold no address string, so reading one would consume data that belongs to what
    // follows. The device number read by the base class is turned into the address instead.
    if (StreamVersion > 1)
        Address = r.readString();
    else
        Address = QString::number(BaseAddress);
}

void TLabJack_UE9::SimStart()
{
    CounterLevel = {false, false};
    UpdateSubPorts();
    if (!OpenDevice(kUE9))
        return;
    if (Counter0Enabled)
        addRequest(DeviceHandle, LJ::CounterEnable, 0, 1.0);
    if (Counter1Enabled)
        addRequest(DeviceHandle, LJ::CounterEnable, 1, 1.0);
    // The count is limited by the size of TimerMode as well, so a larger stored number cannot read
    // past its end.
    for (int i = 0; i < TimerCount && i < int(TimerMode.size()); ++i)
        addRequest(DeviceHandle, LJ::TimerMode, i, TimerMode[size_t(i)]);
    addRequest(DeviceHandle, LJ::PutConfig, LJ::ClockDivisor, ClockDivisor);
    // Here the item index is sent as it is, 0 for 750 kHz and 1 for 48 MHz, unlike on the U3,
    // where 10 is added.
    addRequest(DeviceHandle, LJ::PutConfig, LJ::ClockBase, ClockBase);
    addRequest(DeviceHandle, LJ::PutConfig, LJ::TimersEnabled, TimerCount);
    addRequest(DeviceHandle, LJ::DacEnable, 1, 1.0);
    LabJackUDLibrary().GoOne(DeviceHandle);

    const int counter0 = TimerCount;
    const int counter1 = Counter0Enabled ? TimerCount + 1 : TimerCount;
    // The exact class name keeps the DAC port out, which also passes the dynamic_cast, and first
    // channel 0 selects port F. Its lines are all set again, so those no longer used become free.
    for (const auto& port : SubPorts)
        if (auto* digital = dynamic_cast<TLJDigitalPort*>(port.get());
            digital && digital->ClassName() == TLJDigitalPort::StaticClassName() && digital->Channel(0) == 0)
            for (int j = 0; j < digital->PinCount(); ++j)
                digital->SetReserved(j, j < TimerCount || (Counter0Enabled && j == counter0) ||
                                            (Counter1Enabled && j == counter1));
    TIOInterface::SimStart();
}

void TLabJack_UE9::MachEsJetzt()
{
    if (Busy || !m_ready || !LabJackUDLibrary().IsLoaded())
        return;
    for (const auto& port : SubPorts)
        static_cast<TLJPort&>(*port).AddRequests();
    // The plain device has no timer port and skips this part. Mode 6 is not in the list, so its
    // value pin is not sent here as it is on the U3.
    if (m_timerPort)
        AddTimerCounterRequests(*m_timerPort, {0, 1, 7});
    // Requests must be queued before this call and results fetched after it, so the two loops over
    // the ports cannot be merged.
    LabJackUDLibrary().GoOne(DeviceHandle);
    if (m_timerPort)
        ReadTimerCounterResults(*m_timerPort);
    for (const auto& port : SubPorts)
        port->MachEsJetzt();
    Wait(kStepWaitMs);
}

QString TLabJack_UE9::Praefix() const
{
    return QStringLiteral("UE9");
}

QString TLabJack_UE9::BiboName() const
{
    return QStringLiteral("LabJack UE9");
}

QString TLabJack_UE9::Beschriftung() const
{
    return QStringLiteral("LabJack UE9");
}

TLabJack_UE9_Timer_Counter::TLabJack_UE9_Timer_Counter()
{
    auto port = std::make_unique<TLabJack_UE9CounterTimerPort>(*this, 6);
    // The pointer is taken before the port moves into SubPorts, which owns it from then on.
    // m_timerPort only refers to it and must not be deleted.
    m_timerPort = port.get();
    SubPorts.insert(SubPorts.begin(), std::move(port));
    // Ports E, C and M, whose first channels are 8, 16 and 20, become outputs in this variant.
    // Port F begins at channel 0 and stays an input, and the class name again excludes the DAC
    // port.
    for (const auto& p : SubPorts)
        if (auto* digital = dynamic_cast<TLJDigitalPort*>(p.get());
            digital && digital->ClassName() == TLJDigitalPort::StaticClassName() && digital->Channel(0) != 0)
            digital->SetIsInput(false);
    // The base constructor built the list without the new first port and with the old directions,
    // so it has to be built again.
    BuildPinList();
}

void TLabJack_UE9_Timer_Counter::getKonfigData()
{
    TLabJack_UE9::getKonfigData();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("Timers"));
    // The limit of 6 matches the number of timer pins and the size of TimerMode.
    rows.AddSpinRow(QStringLiteral("Number of timers enabled"), TimerCount, 0, 6, 60);
    AddTimerRows(6);
}

void TLabJack_UE9_Timer_Counter::writeToStream(StreamWriter& w)
{
    TLabJack_UE9::writeToStream(w);
    w.writeInteger(TimerCount);
    w.writeInteger(ClockBase);
    w.writeInteger(ClockDivisor);
    // The number of modes is not written. Reader and writer both rely on the six elements the base
    // constructor creates, so another size would shift all that follows in stored files.
    for (int mode : TimerMode)
        w.writeInteger(mode);
    w.writeBoolean(Counter0Enabled);
    w.writeBoolean(Counter1Enabled);
}

void TLabJack_UE9_Timer_Counter::readFromStream(StreamReader& r)
{
    TLabJack_UE9::readFromStream(r);
    // The values follow the base class part, which has already dealt with the address of older
    // streams, and must be read in the order writeToStream used.
    TimerCount = r.readInteger();
    ClockBase = r.readInteger();
    ClockDivisor = r.readInteger();
    for (int& mode : TimerMode)
        mode = r.readInteger();
    Counter0Enabled = r.readBoolean();
    Counter1Enabled = r.readBoolean();
}
