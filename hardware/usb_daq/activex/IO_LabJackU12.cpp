/*
 * Drives the LabJack U12 by passing words between ten port objects that do not know each other. In
 * each transfer the interface first lets the output ports turn their pins into words, copies those
 * words into the analog output port, and has that port make the one update call. The results are
 * then copied to the counter and digital input ports, while the analog input port makes its own
 * sampling calls. Every port keeps its own copy of the shared fields, so a word reaches another
 * port only where the interface copies it. UpdateSubPorts must have handed out the control first,
 * because ports without one do nothing.
 */
#include "hardware/usb_daq/activex/IO_LabJackU12.h"

#include "hardware/usb_daq/activex/DeviceSettings.h"

#include "hardware/framework/PinEdit.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr std::int32_t kSampleCall = 1;
constexpr std::int32_t kWordCall = 2;
constexpr std::int32_t kUpdateCall = 6;
// Milliseconds that must have passed since the last transfer.
constexpr std::uint32_t kTransferIntervalMs = 100;

// Index for index the same order as LabJackRangeTexts. The index itself also goes to the control
// in the gain word, so reordering the entries would change the gain requested as well as the limit
// shown.
constexpr Extended kRangeLimits[] = {20.0L, 10.0L, 5.0L, 4.0L, 2.5L, 2.0L, 1.25L, 1.0L};

// A reading from the control into a pin, stamped with the counter taken
// before the call. A reading that is not a finite number leaves the pin.
void TakeReading(TPin& pin, float reading, std::int64_t stamp)
{
    // Tested before the conversion, so neither the value nor the stamp changes and the pin keeps a
    // matching pair from an earlier reading.
    if (!std::isfinite(reading))
        return;
    pin.SetValue(Extended(reading));
    pin.Stamp = stamp;
}

TVariant Int(std::int32_t v)
{
    return TVariant::Int32(v);
}

// The word of four values, built by the control.
std::int32_t Word(TAutomationControl& control, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    return CallMethod(control, kWordCall, Int(a), Int(b), Int(c), Int(d)).AsInt32();
}

}  // namespace

QStringList LabJackRangeTexts()
{
    return {QStringLiteral("+/- 20 V"), QStringLiteral("+/- 10 V"),  QStringLiteral("+/- 5 V"),
            QStringLiteral("+/- 4 V"),  QStringLiteral("+/- 2,5 V"), QStringLiteral("+/- 2 V"),
            QStringLiteral("+/- 1,25 V"), QStringLiteral("+/- 1 V")};
}

Extended LabJackRangeLimit(int index)
{
    // An index outside the table takes the nearest end: -1 gives 20 V and 9 gives 1 V.
    return kRangeLimits[std::clamp(index, 0, 7)];
}

// ------------------------------------------------------------ ports

TLabJack_U12_AInPort::TLabJack_U12_AInPort()
{
    Name = Lang3("Analog IN", "Analogue IN", "Analogique IN");
    for (int i = 0; i < 8; ++i)
        AddPin(Name + QString::number(i), QStringLiteral("AI%1").arg(i), -10.0L, 10.0L, i % 2 == 0);
    SetIsInput(true);
}

void TLabJack_U12_AInPort::SimStart()
{
    TLabJack_U12Port::SimStart();
    if (!Control)
        return;
    // The start of a run raises nothing: words the control cannot build
    // stay 0, and the control reports its faults at the transfers.
    try {
        ChannelsSE1 = Word(*Control, 0, 1, 2, 3);
        ChannelsSE2 = Word(*Control, 4, 5, 6, 7);
        ChannelsDiff = Word(*Control, 8, 9, 10, 11);
        // One range index per pair, taken from its even pin. With AI2 at index 2 (+/- 5 V), the
        // second value is 2. The word is built here and not at the transfers, so a range chosen
        // later reaches the control at the next start.
        GainsDiff = Word(*Control, Pin(0).Config[2], Pin(2).Config[2], Pin(4).Config[2], Pin(6).Config[2]);
    } catch (const EAutomationError&) {
    }
}

// The control writes its results through references to locals. An automation error leaves this
// method before any pin is touched, so a failed call changes no reading.
void TLabJack_U12_AInPort::Sample(std::int32_t channels, std::int32_t gains, int first, bool differential)
{
    // A copy, so that whatever the control writes back through the reference does not alter the
    // configured BaseAddress.
    std::int32_t localId = BaseAddress;
    std::int32_t state = 0;
    std::int32_t overVoltage = 0;
    std::array<float, 4> volts{};
    const std::int64_t stamp = Clock::instance().performanceCounter();
    // The LED state travels with the sampling call, not with the update call, which is why the
    // interface has to set LedOn on this port before it runs.
    CallMethod(*Control, kSampleCall, TVariant::RefInt32(localId), Int(0), TVariant::RefInt32(state), Int(0),
               Int(LedOn), Int(4), Int(channels), Int(gains), Int(0), TVariant::RefInt32(overVoltage),
               TVariant::RefSingle(volts[0]), TVariant::RefSingle(volts[1]), TVariant::RefSingle(volts[2]),
               TVariant::RefSingle(volts[3]));
    for (int i = 0; i < 4; ++i) {
        if (!differential) {
            TakeReading(Pin(first + i), volts[size_t(i)], stamp);
        } else if (Pin(2 * i).Spare1 == 1) {
            // Voltage i belongs to the pair 2i and 2i+1: volts[1] goes into AI2 and AI3. Both pins
            // get the same value and stamp, and the odd pin's own mode is not looked at.
            TakeReading(Pin(2 * i), volts[size_t(i)], stamp);
            TakeReading(Pin(2 * i + 1), volts[size_t(i)], stamp);
        }
    }
}

void TLabJack_U12_AInPort::MachEsJetzt()
{
    if (!Control)
        return;
    // The order matters: the two single-ended calls write all eight pins, then the differential
    // call overwrites the pairs set to that mode. Run first, the differential readings would be
    // replaced by single-ended ones.
    Sample(ChannelsSE1, 0, 0, false);
    Sample(ChannelsSE2, 0, 4, false);
    Sample(ChannelsDiff, GainsDiff, 0, true);
}

TLabJack_U12_AOutPort::TLabJack_U12_AOutPort()
{
    Name = Lang3("Analog OUT", "Analogue OUT", "Analogique OUT");
    for (int i = 0; i < 2; ++i)
        AddPin(Name + QString::number(i), QStringLiteral("AO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_AOutPort::SimStart()
{
    TLabJack_U12Port::SimStart();
    // Until a pin has held a number, NaN therefore sends 0 V and not a value left from the
    // previous run.
    m_sent = {};
}

void TLabJack_U12_AOutPort::MachEsJetzt()
{
    if (!Control)
        return;
    for (int i = 0; i < 2; ++i) {
        const TPin& p = Pin(i);
        // Clamped to the pin's range and to what a single float holds; a
        // value that is no number sends what was sent before.
        if (std::isnan(p.Value))
            continue;
        // NaN has been sorted out above, so plain comparisons suffice. Infinities end at the
        // limits: with a range of 0 to 5, both 7.2 and +infinity send 5, and -1 sends 0.
        Extended v = p.Value > p.Max ? p.Max : p.Value;
        v = v < p.Min ? p.Min : v;
        // Needed besides the pin's range because Min and Max are themselves Extended and may lie
        // beyond what a float can hold.
        v = v > Extended(FLT_MAX) ? Extended(FLT_MAX) : v < Extended(-FLT_MAX) ? Extended(-FLT_MAX) : v;
        m_sent[size_t(i)] = float(v);
    }
    std::int32_t localId = BaseAddress;
    // OutD and OutIO go by reference: they carry the output words in and hold whatever the control
    // leaves there afterwards.
    CallMethod(*Control, kUpdateCall, TVariant::RefInt32(localId), Int(0), Int(DirD), Int(DirIO),
               TVariant::RefInt32(OutD), TVariant::RefInt32(OutIO), Int(1), Int(ResetCounter),
               TVariant::RefDouble(CounterValue), TVariant::Single(m_sent[0]), TVariant::Single(m_sent[1]));
    // The words left in the references are taken as the input state. OutIO and OutD no longer hold
    // the pins' outputs for certain, so the interface must copy them in afresh before each update.
    InIO = OutIO;
    InD = OutD;
}

TLabJack_U12_IO_IN0bis3::TLabJack_U12_IO_IN0bis3()
{
    Name = QStringLiteral("Digital IN IO0..IO3");
    for (int i = 0; i < 4; ++i)
        AddPin(QStringLiteral("Digital IN IO%1").arg(i), QStringLiteral("IO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TLabJack_U12_IO_IN0bis3::MachEsJetzt()
{
    if (Control)
        SetBits16(std::uint16_t(InIO));
}

TLabJack_U12_IO_OUT0bis3::TLabJack_U12_IO_OUT0bis3()
{
    Name = QStringLiteral("Digital OUT IO0..IO3");
    for (int i = 0; i < 4; ++i)
        AddPin(QStringLiteral("Digital OUT IO%1").arg(i), QStringLiteral("IO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_IO_OUT0bis3::MachEsJetzt()
{
    // Stays in this port until the interface copies it to the analog output port, which makes the
    // update call.
    if (Control)
        OutIO = GetBits16();
}

TLabJack_U12_DIR0bis3::TLabJack_U12_DIR0bis3()
{
    Name = Lang3("Richtung DIO0..DIO3 (Low=Ausgang)", "Direction DIO0..DIO3 (Low=Output)",
                 "Direction DIO0..DIO3 (Low=Output)");
    const QString description = Lang3("Richtung IO", "Direction IO", "Direction IO");
    for (int i = 0; i < 4; ++i)
        AddPin(description + QString::number(i), QStringLiteral("DIO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_DIR0bis3::MachEsJetzt()
{
    // A low pin sets its direction bit, as the caption "Low=Output" says. A pin word of 0x3 gives
    // 0xC; the mask removes the upper bits that the inversion sets.
    if (Control)
        DirIO = 0xF & ~std::int32_t(GetBits16());
}

TLabJack_U12_DIN0bis15::TLabJack_U12_DIN0bis15()
{
    Name = QStringLiteral("Digital IN D0..D15");
    for (int i = 0; i < 16; ++i)
        AddPin(QStringLiteral("Digital IN D%1").arg(i), QStringLiteral("DI%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TLabJack_U12_DIN0bis15::MachEsJetzt()
{
    if (Control)
        SetBits16(std::uint16_t(InD));
}

TLabJack_U12_DOUT0bis15::TLabJack_U12_DOUT0bis15()
{
    Name = QStringLiteral("Digital OUT D0..D15");
    for (int i = 0; i < 16; ++i)
        AddPin(QStringLiteral("Digital OUT D%1").arg(i), QStringLiteral("DO%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_DOUT0bis15::MachEsJetzt()
{
    if (Control)
        OutD = GetBits16();
}

TLabJack_U12_DIR0bis15::TLabJack_U12_DIR0bis15()
{
    Name = Lang3("Richtung DD0..DD15 (Low=Ausgang)", "Direction DD0..DD15 (Low=Output)",
                 "Direction DD0..DD15 (Low=Output)");
    const QString description = Lang3("Richtung D", "Direction D", "Direction D");
    for (int i = 0; i < 16; ++i)
        AddPin(description + QString::number(i), QStringLiteral("DD%1").arg(i), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_DIR0bis15::MachEsJetzt()
{
    // Inverted like DirIO, over 16 lines: a pin word of 0x00FF gives 0xFF00. Without the mask bits
    // 16 to 31 would also be set in the 32-bit argument.
    if (Control)
        DirD = 0xFFFF & ~std::int32_t(GetBits16());
}

TLabJack_U12_Control::TLabJack_U12_Control()
{
    Name = Lang3("Steuerung", "Control", "Commande");
    AddPin(QStringLiteral("Reset counter"), QStringLiteral("/RES"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("LED"), QStringLiteral("LED"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TLabJack_U12_Control::MachEsJetzt()
{
    if (!Control)
        return;
    // Active low: a value below the threshold requests the reset, and does so again at each
    // transfer for as long as the pin stays there.
    ResetCounter = Pin(0).Value < kThreshold ? 1 : 0;
    LedOn = Pin(1).IsHigh() ? 1 : 0;
}

TLabJack_U12_Counter::TLabJack_U12_Counter()
{
    Name = Lang3("Zähler", "Counter", "Compteur");
    AddPin(Lang3("Zählerstand", "Count", "Compteur"), QStringLiteral("CNT"), 0.0L, 0.0L, false);
    SetIsInput(true);
}

void TLabJack_U12_Counter::MachEsJetzt()
{
    // A count that is not finite leaves the pin at the last good one.
    if (Control && std::isfinite(CounterValue))
        Pin(0).SetValue(Extended(CounterValue));
}

// ------------------------------------------------------------ the interface

TLabJack_U12::TLabJack_U12()
    : TControlInterface(kLabJackU12ClassId)
{
    Name = QStringLiteral("LabJack U12");
    // The ports must be added in the order of PortIndex, since Port() and SubPort() find them by
    // that number. A port inserted in the middle needs its enumerator at the same place.
    AddSubPort(std::make_unique<TLabJack_U12_AInPort>());
    AddSubPort(std::make_unique<TLabJack_U12_AOutPort>());
    AddSubPort(std::make_unique<TLabJack_U12_IO_IN0bis3>());
    AddSubPort(std::make_unique<TLabJack_U12_IO_OUT0bis3>());
    AddSubPort(std::make_unique<TLabJack_U12_DIR0bis3>());
    AddSubPort(std::make_unique<TLabJack_U12_DIN0bis15>());
    AddSubPort(std::make_unique<TLabJack_U12_DOUT0bis15>());
    AddSubPort(std::make_unique<TLabJack_U12_DIR0bis15>());
    AddSubPort(std::make_unique<TLabJack_U12_Control>());
    AddSubPort(std::make_unique<TLabJack_U12_Counter>());
    // The pins of the six output ports: 2 analog, 4 IO, 4 IO directions, 16 D, 16 D directions and
    // 2 control pins.
    OutputCount = 44;
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
    HelpContext = 18820;
}

void TLabJack_U12::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    // The unchecked cast relies on each sub-port being a TLabJack_U12Port; a port of another base
    // must not be added to this interface.
    for (const auto& port : SubPorts)
        static_cast<TLabJack_U12Port&>(*port).Control = Control();
}

int TLabJack_U12::Configure()
{
    if (!Control())
        DriverRequiredMessage(Name);
    return TIOInterface::Configure();
}

void TLabJack_U12::getKonfigData()
{
    TIOInterface::getKonfigData();
    ThePinEdit().OnConfigurePin = [this] { ConfigureAnalogPin(); };
    BaseAddressText = QString::number(BaseAddress);
    if (Dialog)
        Dialog->PropScrollbox.AddNumberRow(QStringLiteral("Local ID (LJControlPanel)"), BaseAddressText, 4, 50,
                                           TextRule::WholeNumber);
}

void TLabJack_U12::setKonfigData()
{
    std::int32_t localId = BaseAddress;
    // Goes through a 32-bit local because BaseAddress has 16 bits and cannot be bound to the
    // reference directly.
    if (TakeWholeNumber(BaseAddressText, localId, Name))
        BaseAddress = std::uint16_t(localId);
    // Comes after the new local ID is stored, so that the ports are updated from it and not from
    // the old one.
    UpdateSubPorts();
    BuildPinList();
    TIOInterface::setKonfigData();
}

void TLabJack_U12::ConfigureAnalogPin()
{
    TPinEdit& editor = ThePinEdit();
    TPin* pin = editor.CurrentPin();
    if (!pin)
        return;
    // The rows edit local copies, so leaving the dialog without OK changes nothing in the pin. A
    // Spare1 other than 1 counts as single-ended.
    int mode = pin->Spare1 == 1 ? 1 : 0;
    int range = std::clamp(int(pin->Config[2]), 0, 7);
    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.Caption = pin->Description;
    dialog.PinButtonVisible = false;
    dialog.HelpContext = 0;
    dialog.PropScrollbox.AddComboRow(Translate(QStringLiteral("Modus")), mode,
                                     {QStringLiteral("Single ended"), QStringLiteral("Differential")}, 150);
    dialog.PropScrollbox.AddComboRow(Translate(QStringLiteral("Bereich")), range, LabJackRangeTexts(), 150);
    if (dialog.ShowModal() == mrOk) {
        pin->Spare1 = std::uint8_t(std::clamp(mode, 0, 1));
        pin->Config[2] = std::clamp(range, 0, 7);
        // The pin's limits follow the chosen range: index 4 gives 2.5 and -2.5.
        pin->Max = LabJackRangeLimit(pin->Config[2]);
        pin->Min = -pin->Max;
    }
    editor.GridClick(editor.SelectedRow());
    // Freeing a property dialog drops the editor's events: set it again.
    if (!editor.OnConfigurePin)
        editor.OnConfigurePin = [this] { ConfigureAnalogPin(); };
}

void TLabJack_U12::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    TIOPort& analog = SubPort(AIn);
    for (int i = 0; i < analog.PinCount(); ++i) {
        TPin& p = analog.Pin(i);
        // The ranges are symmetric, so the lower limit is derived from the loaded upper one: a Max
        // of 5 gives a Min of -5. Scalable is likewise set by position, true for the even pins.
        p.Min = -p.Max;
        p.Scalable = i % 2 == 0;
    }
    UpdateSubPorts();
    BuildPinList();
}

void TLabJack_U12::SimStart()
{
    // Before the base start, because the analog input port needs its control to build the channel
    // and gain words.
    UpdateSubPorts();
    // Counts from the start of the run, so the first transfer also waits until more than 100 ms
    // have passed.
    LastTick = Clock::instance().tickCount();
    TIOInterface::SimStart();
}

void TLabJack_U12::MachEsJetzt()
{
    const std::uint32_t now = Clock::instance().tickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x60 it gives
    // 112, which is due. A difference of exactly 100 still waits.
    if (std::uint32_t(now - LastTick) <= kTransferIntervalMs)
        return;
    // Set before the calls, so a transfer that raises an error is not repeated until the next
    // interval has passed.
    LastTick = now;
    // The output side first: control, directions, output words.
    for (const int port : {Control_, IoDir, DDir, IoOut, DOut})
        Port(port).MachEsJetzt();
    TLabJack_U12Port& out = Port(AOut);
    out.DirIO = Port(IoDir).DirIO;
    out.DirD = Port(DDir).DirD;
    out.OutIO = Port(IoOut).OutIO;
    out.OutD = Port(DOut).OutD;
    out.ResetCounter = Port(Control_).ResetCounter;
    Port(AIn).LedOn = Port(Control_).LedOn;
    // Has to stand between the two groups of copies: before it the words are not sent, and after
    // it the count and input words are ready to hand on.
    out.MachEsJetzt();
    Port(Counter).CounterValue = out.CounterValue;
    Port(IoIn).InIO = out.InIO;
    Port(DIn).InD = out.InD;
    for (const int port : {Counter, AIn, IoIn, DIn})
        Port(port).MachEsJetzt();
}

QString TLabJack_U12::Praefix() const
{
    return QStringLiteral("LJ");
}

QString TLabJack_U12::BiboName() const
{
    return QStringLiteral("LabJack U12");
}

QString TLabJack_U12::Beschriftung() const
{
    return QStringLiteral("LabJack U12");
}
