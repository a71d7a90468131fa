/*
 * Connects the pins of a circuit to a family of USB measurement boxes through calls of the
 * Universal Library. A box owns a list of sub-ports; in the boxes that define their own step,
 * StepPorts runs the ports in a fixed order, and each port moves its pin values to or from the
 * library. Ports hold their own copy of the board number, so UpdateSubPorts has to follow a change
 * of that number or of the port list, and BuildPinList a change of pins. Dialog values pass
 * through setKonfigData into the box and its ports before ApplyConfig sends them. The pin editor
 * is one object shared by the boxes, so a box hooks itself in when its settings open and lets go
 * when it is destroyed.
 */
#include "hardware/usb_daq/vendor_libraries/PMDBoxes.h"

#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/vendor_libraries/UniversalLibrary.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Port numbers and directions of the digital calls.
constexpr std::int32_t kPortA = 10;
constexpr std::int32_t kPortB = 11;
constexpr std::int32_t kPortCLow = 12;
constexpr std::int32_t kPortCHigh = 13;
constexpr std::int32_t kOutput = 1;
constexpr std::int32_t kInput = 2;
// The port type of the bit calls and the counter number.
constexpr std::int32_t kBitPort = 1;
constexpr std::int32_t kCounter = 1;
// The range code of +/-10 V (every single-ended input).
constexpr std::int32_t kTenVolts = 1;
constexpr double kCallWaitMs = 2.0;
// A temperature option: the box filters the reading.
constexpr std::int32_t kFiltered = 1024;

// One row ties together the text of the dialog, the code passed to cbAIn and the limit the pin is
// scaled to. A pin stores only the row's index in Config[1], so reordering a table changes the
// meaning of the indices pins already hold.
struct Range {
    const char* text;
    std::int32_t code;
    Extended max;
};

// The differential ranges of the PMD-1208LS/FS and PMD-1008 (Config[1]).
constexpr Range kDifferentialRanges[] = {
    {"+/- 20.0 V", 15, 20.0L}, {"+/- 10.0 V", 1, 10.0L}, {"+/- 5.00 V", 0, 5.0L}, {"+/- 4.00 V", 16, 4.0L},
    {"+/- 2.50 V", 2, 2.5L},   {"+/- 2.00 V", 14, 2.0L}, {"+/- 1.25 V", 3, 1.25L}, {"+/- 1.00 V", 4, 1.0L},
};
// The ranges of the PMD-1608.
constexpr Range kPMD1608Ranges[] = {
    {"+/- 10 V", 1, 10.0L}, {"+/- 5 V", 0, 5.0L}, {"+/- 2 V", 14, 2.0L}, {"+/- 1 V", 4, 1.0L}};

template <size_t N>
const Range* rangeAt(const Range (&table)[N], std::int32_t index)
{
    // A null result is a normal answer for an index outside the table. The input ports then read
    // with the +/-10 V code, and EditPin leaves the pin's limits alone.
    return index >= 0 && size_t(index) < N ? &table[index] : nullptr;
}

template <size_t N>
QStringList rangeTexts(const Range (&table)[N])
{
    QStringList texts;
    for (const Range& r : table)
        texts << QString::fromLatin1(r.text);
    return texts;
}

QStringList directionItems()
{
    return {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
}

// The present value of a counter pin as the count it stands for.
std::uint32_t countOf(const TPin& pin)
{
    const Extended v = pin.Value;
    // The negated test also catches NaN, for which both comparisons are false. 4294967295 is the
    // largest 32-bit count; converting a value outside the range would be undefined, so such a pin
    // counts as 0.
    if (!(v >= 0.0L && v <= 4294967295.0L))
        return 0;
    return std::uint32_t(v);
}

// The pin editor's configure event of a box: its EditPin.
struct PinHook {
    // A named type instead of a lambda, because the destructor of TULBox asks the event for a
    // PinHook target and compares this pointer to find out whether the hook is its own.
    TULBox* box;
    void operator()() const { box->EditPin(); }
};

// Appends count digital pins 0..5, described description + n and named
// shortName + n.
void addBits(TIOPort& port, int count, const QString& description, const QString& shortName, bool scalable = false)
{
    for (int n = 0; n < count; ++n)
        port.AddPin(description + QString::number(n), shortName + QString::number(n), 0.0L, 5.0L, scalable);
}

// Clears a flag on every way out of a scope.
struct FlagScope {
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    // A copy would clear the flag when it is destroyed, while the first scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& m_flag;
};

} // namespace

// ------------------------------------------------------------ ports

void TULPort::WaitCall()
{
    Wait(kCallWaitMs);
}

TPMD1208LS_AInPort::TPMD1208LS_AInPort()
{
    // The port is still empty here, so SetDiffInputs finds 0 pins instead of 8 and builds the
    // single-ended set.
    Name = Lang3("Analog IN", "Analogue IN", "Analogique IN");
    SetDiffInputs(false);
}

void TPMD1208LS_AInPort::SetDiffInputs(bool differential)
{
    const int count = differential ? 4 : 8;
    // ApplyConfig comes through here at every run start. Without this return the pins would be
    // rebuilt each time and the ranges chosen for the differential inputs would fall back to +/-10
    // V.
    if (PinCount() == count)
        return;
    ClearPins();
    for (int n = 0; n < count; ++n) {
        TPin& pin = AddPin(Name + QString::number(n), QStringLiteral("CH%1").arg(n), -10.0L, 10.0L, differential);
        pin.RawMin = 0;
        pin.RawMax = 4095;
        pin.Spare1 = differential ? 1 : 0;
        // Index 1 is the +/-10 V row of kDifferentialRanges and so agrees with the limits given to
        // AddPin above.
        pin.Config[1] = 1;
    }
    SetIsInput(true);
}

void TPMD1208LS_AInPort::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    TCbw32Library& l = Cbw32Library();
    std::uint16_t raw = 0;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // Single-ended pins stay at this code whatever Config[1] holds. For a differential pin the
        // index is looked up: Config[1] = 2 selects the +/-5 V row and sends code 0.
        std::int32_t code = kTenVolts;
        if (pin.Spare1 == 1)
            if (const Range* r = rangeAt(kDifferentialRanges, pin.Config[1]))
                code = r->code;
        l.cbAIn(Board(), i, code, &raw);
        // The conversion uses the pin's own Min and Max, so these must belong to the range code
        // just sent. EditPin sets them from the same table row.
        pin.RawToValue(raw);
        WaitCall();
    }
}

TPMD1208LS_AOutPort::TPMD1208LS_AOutPort()
{
    Name = Lang3("Analog OUT", "Analogue OUT", "Analogique OUT");
    for (int n = 0; n < 2; ++n) {
        TPin& pin = AddPin(Name + QString::number(n), QStringLiteral("DA%1").arg(n), 0.0L, 5.0L, false);
        pin.RawMax = 1023;
    }
    SetIsInput(false);
}

void TPMD1208LS_AOutPort::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    for (int channel = 0; channel < 2 && channel < PinCount(); ++channel) {
        Cbw32Library().cbAOut(Board(), channel, m_rangeCode, Pin(channel).ValueToRaw());
        WaitCall();
    }
}

TPMD1208FS_AOutPort::TPMD1208FS_AOutPort()
{
    // The base constructor has already made both pins, so only their scale and the range code
    // change. 4.095 V over 4095 steps makes one raw count 1 mV.
    m_rangeCode = 114;
    for (const auto& pin : Pins) {
        pin->Max = 4.095L;
        pin->RawMax = 4095;
    }
}

TULDigitalPort::TULDigitalPort(char letter, std::int32_t portNumber) : m_port(portNumber)
{
    const QString l(QLatin1Char{letter});
    // The letter has to stay the last character, since AddPortRows takes it from the name for the
    // row caption: "Digital Port B" becomes "Port B".
    Name = QStringLiteral("Digital Port ") + l;
    addBits(*this, 8, QStringLiteral("Digital ") + l, l);
    SetIsInput(true);
}

void TULDigitalPort::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    TCbw32Library& l = Cbw32Library();
    std::uint16_t v = GetBits16();
    if (IsInput) {
        l.cbDIn(Board(), m_port, &v);
        SetBits16(v);
        return;
    }
    // m_last is a signed 32-bit number, so its start value of -1 equals no 16-bit word and the
    // first comparison of a run lets the write through. An unchanged word costs neither a call nor
    // the wait.
    if (v == m_last)
        return;
    m_last = v;
    l.cbDOut(Board(), m_port, v);
    WaitCall();
}

void TULDigitalPort::SimStart()
{
    TULPort::SimStart();
    m_last = -1;
}

TULPortC::TULPortC()
{
    Name = QStringLiteral("Digital Port C");
    addBits(*this, 8, QStringLiteral("Digital C"), QStringLiteral("C"));
    SetIsInput(true);
}

void TULPortC::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    TCbw32Library& l = Cbw32Library();
    const std::uint16_t v = GetBits16();
    // The present bits are split into halves, which serve either as the words to write or as the
    // start values of the two reads. A value of 0xA5 gives high 0xA and low 0x5.
    std::uint16_t high = (v >> 4) & 0x0F;
    std::uint16_t low = v & 0x0F;
    if (IsInput) {
        l.cbDIn(Board(), kPortCHigh, &high);
        l.cbDIn(Board(), kPortCLow, &low);
        // The masks keep stray upper bits of one half out of the other. High 0xA and low 0x5 join
        // to 0xA5 again.
        SetBits16(std::uint16_t(((high << 4) & 0xF0) | (low & 0x0F)));
        return;
    }
    // Each half has its own memory, so a change from 0xA5 to 0xA7 sends only the low half and
    // waits once.
    if (high != m_lastHigh) {
        m_lastHigh = high;
        l.cbDOut(Board(), kPortCHigh, high);
        WaitCall();
    }
    if (low != m_lastLow) {
        m_lastLow = low;
        l.cbDOut(Board(), kPortCLow, low);
        WaitCall();
    }
}

void TULPortC::SimStart()
{
    TULPort::SimStart();
    m_lastHigh = -1;
    m_lastLow = -1;
}

TULControl::TULControl()
{
    Name = Lang3("Steuerung", "Control", "Commande");
    AddPin(QStringLiteral("Reset counter"), QStringLiteral("/RES"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TULControl::MachEsJetzt()
{
    if (!Cbw32Loaded() || PinCount() == 0)
        return;
    const bool low = Pin(0).Value < kThreshold;
    // Only a change of level gets past this line. For the levels high, low, low the counter is
    // loaded with 0 once, at the second step; a rise is just remembered, which arms the next
    // reset.
    if (low == ResetLow)
        return;
    ResetLow = low;
    if (low) {
        Cbw32Library().cbCLoad32(Board(), kCounter, 0);
        WaitCall();
    }
}

void TULControl::SimStart()
{
    TULPort::SimStart();
    ResetLow = true;
}

TULCounter::TULCounter()
{
    Name = Lang3("Zähler", "Counter", "Compteur");
    AddPin(Lang3("Zählerstand", "Count", "Compteur"), QStringLiteral("CNT"), 0.0L, 0.0L, false);
    SetIsInput(true);
}

void TULCounter::MachEsJetzt()
{
    if (!Cbw32Loaded() || PinCount() == 0)
        return;
    TPin& pin = Pin(0);
    std::uint32_t count = countOf(pin);
    Cbw32Library().cbCIn32(Board(), kCounter, &count);
    pin.SetValue(Extended(count));
    WaitCall();
}

TPMD1008_IO_IN0bis3::TPMD1008_IO_IN0bis3()
{
    Name = QStringLiteral("Digital IN DI0..DI3");
    addBits(*this, 4, QStringLiteral("Digital IN"), QStringLiteral("DI"));
    SetIsInput(true);
}

void TPMD1008_IO_IN0bis3::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    // Taken before the loop because the wait after each bit spreads the four reads over about 8
    // ms. The bits still count as one sample.
    const std::int64_t stamp = Clock::instance().performanceCounter();
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        std::uint16_t v = pin.IsHigh() ? 1 : 0;
        Cbw32Library().cbDBitIn(Board(), kBitPort, i, &v);
        // Value and Stamp are assigned directly so that the pin carries the stamp shared by the
        // whole loop.
        pin.Value = v == 1 ? kHigh : kLow;
        pin.Stamp = stamp;
        WaitCall();
    }
}

TPMD1008_IO_OUT0bis3::TPMD1008_IO_OUT0bis3()
{
    Name = QStringLiteral("Digital OUT DO0..DO3");
    addBits(*this, 4, QStringLiteral("Digital OUT"), QStringLiteral("DO"));
    SetIsInput(false);
}

void TPMD1008_IO_OUT0bis3::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    for (int i = 0; i < PinCount(); ++i) {
        Cbw32Library().cbDBitOut(Board(), kBitPort, i, Pin(i).IsHigh() ? 1 : 0);
        WaitCall();
    }
}

TPMD1008_DIR0bis3::TPMD1008_DIR0bis3()
{
    Name = Lang3("Richtung DR0..DR3 (Low=Ausgang)", "Direction DR0..DR3 (Low=Output)",
                 "Direction DR0..DR3 (Bas=Sortie)");
    addBits(*this, 4, Lang3("Richtung DR", "Direction DR", "Direction DR"), QStringLiteral("DR"));
    SetIsInput(false);
}

void TPMD1008_DIR0bis3::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    // Bit i stands for DRi: with DR0 and DR2 high the sum is 1 + 4 = 5. Comparing this one number
    // with the last one ends a step without changes before any call is made.
    std::int32_t summary = 0;
    for (int i = 0; i < 4 && i < PinCount(); ++i)
        if (Pin(i).IsHigh())
            summary |= 1 << i;
    if (summary == Summary)
        return;
    Summary = summary;
    for (int i = 0; i < 4 && i < PinCount(); ++i) {
        const bool input = (summary >> i) & 1;
        // Summary only tells that something changed; this test finds which bits. Input starts as
        // all true, so a first summary of 5 configures just bits 1 and 3, as outputs.
        if (input == Input[size_t(i)])
            continue;
        Cbw32Library().cbDConfigBit(Board(), kBitPort, i, input ? kInput : kOutput);
        WaitCall();
        Input[size_t(i)] = input;
    }
}

TPMD1608_AInPort::TPMD1608_AInPort()
{
    Name = Lang3("Analog IN", "Analogue IN", "Analogique IN");
    for (int n = 0; n < 8; ++n) {
        TPin& pin = AddPin(Name + QString::number(n), QStringLiteral("CH%1").arg(n), -10.0L, 10.0L, true);
        pin.RawMax = 65535;
        pin.Spare3 = 0;
        // Index 0 is the +/-10 V row of kPMD1608Ranges. The differential table has +/-20 V at that
        // index, so the two defaults are not interchangeable.
        pin.Config[1] = 0;
    }
    SetIsInput(true);
}

void TPMD1608_AInPort::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    std::uint16_t raw = 0;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        const Range* r = rangeAt(kPMD1608Ranges, pin.Config[1]);
        Cbw32Library().cbAIn(Board(), i, r ? r->code : kTenVolts, &raw);
        pin.RawToValue(raw);
        WaitCall();
    }
}

TULBitPort::TULBitPort(Kind kind) : m_kind(kind)
{
    const bool pmd = kind == Kind::PMD1608;
    Name = pmd ? QStringLiteral("Digital I/O") : QStringLiteral("Digital IO");
    if (pmd)
        addBits(*this, 8, QStringLiteral("DIO "), QStringLiteral("DIO"), true);
    else
        addBits(*this, 8, QStringLiteral("Digital IO"), QStringLiteral("IO"), true);
    // Spare3 = 1 makes EditPin offer a direction for these pins. They are also created as
    // scalable, without which EditPin would turn them away.
    for (const auto& pin : Pins)
        pin->Spare3 = 1;
    SetIsInput(true);
}

// The per-pin dialog changes only IsOutput. The box learns of a new direction when ApplyConfig
// next calls this method, on OK of the box's settings or at run start.
void TULBitPort::SetConfig()
{
    if (!Cbw32Loaded())
        return;
    for (int i = 0; i < 8 && i < PinCount(); ++i)
        Cbw32Library().cbDConfigBit(Board(), kBitPort, i, Pin(i).IsOutput ? kOutput : kInput);
}

void TULBitPort::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    TCbw32Library& l = Cbw32Library();
    const bool pmd = m_kind == Kind::PMD1608;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        const bool high = pin.IsHigh();
        if (!pin.IsOutput) {
            std::uint16_t v = high ? 1 : 0;
            l.cbDBitIn(Board(), kBitPort, i, &v);
            // The read starts from the pin's present level in v, so a call that writes nothing
            // sets the same level again.
            pin.SetBool(v != 0);
        } else if (pmd) {
            l.cbDBitOut(Board(), kBitPort, i, high ? 1 : 0);
        } else if (pin.LastState != std::uint8_t(high)) {
            l.cbDBitOut(Board(), kBitPort, i, high ? 1 : 0);
            pin.LastState = std::uint8_t(high);
        }
        // For the PMD-1608 eight bits make about 16 ms of waiting per step, while the other kind
        // waits 2 ms once after the loop.
        if (pmd)
            WaitCall();
    }
    if (!pmd)
        WaitCall();
}

void TULBitPort::SimStart()
{
    TULPort::SimStart();
    // 0xFF is neither 0 nor 1, so the comparison in MachEsJetzt finds a change for each output bit
    // in the first step. The PMD-1608 compares nothing and needs no reset.
    if (m_kind == Kind::RedLabTemp)
        for (const auto& pin : Pins)
            pin->LastState = 0xFF;
}

TPMD_Temp_Temp::TPMD_Temp_Temp()
{
    Name = Translate(QStringLiteral("Temperatur"));
    for (int n = 0; n < 10; ++n) {
        // The last two pins are numbered from 0 again: n = 8 becomes CJC0 and n = 9 becomes CJC1.
        const bool cjc = n >= 8;
        TPin& pin = cjc ? AddPin(Name + QStringLiteral(" CJC%1").arg(n - 8), QStringLiteral("CJC%1").arg(n - 8),
                                 -10000.0L, 10000.0L, true)
                        : AddPin(Name + QStringLiteral(" %1").arg(n), QStringLiteral("T%1").arg(n), -10000.0L,
                                 10000.0L, true);
        pin.Spare3 = 0;
        pin.Config[1] = 0;
        pin.Config[2] = 0;
    }
    SetIsInput(true);
}

void TPMD_Temp_Temp::MachEsJetzt()
{
    if (!Cbw32Loaded())
        return;
    const std::uint32_t now = Clock::instance().tickCount();
    // Handles a tick count that has wrapped round below LastTick by starting the second afresh.
    // With LastTick at 4294967000 and now at 500, LastTick becomes 500 and the next reading is due
    // at 1500.
    if (now < LastTick)
        LastTick = now;
    if (now - LastTick < 1000)
        return;
    // Set before the calls, so the second runs from the start of one reading to the start of the
    // next.
    LastTick = now;
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // A reading the library does not give, or that is no finite number,
        // leaves the pin as it was (std::isfinite raises no flag).
        float temperature = std::numeric_limits<float>::quiet_NaN();
        // Pins 0 to 7 are channels 0 to 7, and the two CJC pins are channels 128 and 129. Scale
        // and filter go along with each call, so a change in the pin dialog takes effect at the
        // next reading.
        Cbw32Library().cbTIn(Board(), i < 8 ? i : 128 + (i - 8), pin.Config[1], &temperature, pin.Config[2]);
        if (std::isfinite(temperature))
            pin.SetValue(Extended(temperature));
    }
}

void TPMD_Temp_Temp::SimStart()
{
    TULPort::SimStart();
    // The first reading therefore comes one second after the start, not in the first step.
    LastTick = Clock::instance().tickCount();
}

// ------------------------------------------------------------ the boxes

TULBox::TULBox()
{
    // This runs before the constructors of the derived boxes, some of which already send a
    // configuration and need the library for it.
    LoadCbw32();
}

TULBox::~TULBox()
{
    TPinEdit& editor = ThePinEdit();
    // The editor may meanwhile be hooked to another box, whose events must survive the end of this
    // one.
    if (const PinHook* hook = editor.OnConfigurePin.target<PinHook>(); hook && hook->box == this)
        editor.ClearEvents();
    // The editor's list holds plain pointers to ports owned by SubPorts. It has to be detached
    // here, while the ports still exist, and one match is enough to know the list is this box's.
    for (const auto& port : SubPorts)
        if (std::find(editor.Portliste().begin(), editor.Portliste().end(), port.get()) != editor.Portliste().end()) {
            editor.Detach();
            break;
        }
}

bool TULBox::CheckLibrary() const
{
    return ReportMissingLibrary(LoadCbw32(), Name);
}

int TULBox::Configure()
{
    if (!CheckLibrary())
        return mrCancel;
    return TIOInterface::Configure();
}

void TULBox::SimStart()
{
    UpdateSubPorts();
    // A library installed since the box was made is loaded first, so the
    // box gets its configuration before the ports write; the warning for a
    // missing one still comes after the ports' start.
    LoadCbw32();
    ApplyConfig();
    TIOInterface::SimStart();
    CheckLibrary();
}

void TULBox::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    // The record has just set the board number, and the ports would go on addressing the previous
    // board until it is handed to them.
    UpdateSubPorts();
    BuildPinList();
}

QString TULBox::BiboName() const
{
    return QStringLiteral("Meilhaus\r") + Name;
}

QString TULBox::Beschriftung() const
{
    return Name;
}

// The numbers in order are positions in SubPorts, given by the sequence of AddSubPort calls in the
// constructor. A wait keeps the circuit running, so a new step can arrive while a port still
// waits; it is then dropped as a whole, not queued. The check covers the ports of this box only.
void TULBox::StepPorts(std::initializer_list<int> order)
{
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    for (int p : order)
        SubPort(p).MachEsJetzt();
}

void TULBox::HookPinEditor()
{
    ThePinEdit().OnConfigurePin = PinHook{this};
}

void TULBox::AddBoardRow(bool hookPins)
{
    ThePinEdit().SetPortliste(SubPorts);
    // Only the PMD-1024 passes false: none of its pins is scalable, so EditPin would have nothing
    // to show.
    if (hookPins)
        HookPinEditor();
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(Translate(QStringLiteral("Gerät")) + QStringLiteral(" (InstaCal Bd#)"),
                                         BaseAddressEdit, 0, 99, 60);
}

void TULBox::AddPortRows(const std::vector<int>& ports)
{
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(Translate(QStringLiteral("Digital")));
    for (int p : ports) {
        // Indexed by sub-port number, not by row, so that TakePortRows finds the entry again. The
        // ten entries cover the PMD-1008 with its ports 0 to 9; a higher port number needs a
        // larger array.
        m_direction[size_t(p)] = SubPort(p).IsInput ? 0 : 1;
        rows.AddComboRow(QStringLiteral("Port ") + SubPort(p).Name.right(1), m_direction[size_t(p)],
                         directionItems(), 120);
    }
}

// Relies on AddPortRows having filled m_direction for the same ports. Entries never filled are 0,
// which would turn those ports into inputs.
void TULBox::TakePortRows(const std::vector<int>& ports)
{
    for (int p : ports)
        SubPort(p).SetIsInput(m_direction[size_t(p)] == 0);
}

void TULBox::ConfigurePorts(const std::vector<int>& ports)
{
    if (!Cbw32Loaded())
        return;
    TCbw32Library& l = Cbw32Library();
    for (int p : ports) {
        TIOPort& port = SubPort(p);
        const std::int32_t direction = port.IsInput ? kInput : kOutput;
        // Whatever is not a TULDigitalPort is treated as port C and configured in two halves. The
        // list may therefore name only the sub-ports of A, B and C.
        if (auto* digital = dynamic_cast<TULDigitalPort*>(&port)) {
            l.cbDConfigPort(BaseAddress, digital->PortNumber(), direction);
        } else {
            l.cbDConfigPort(BaseAddress, kPortCLow, direction);
            l.cbDConfigPort(BaseAddress, kPortCHigh, direction);
        }
    }
}

void TULBox::EditPin()
{
    TPin* pin = ThePinEdit().CurrentPin();
    // Only scalable pins have a dialog: differential inputs, ranges, bits
    // with a direction, temperatures.
    if (!pin || !pin->Scalable)
        return;
    // The editor is shared, so the pin it shows may belong to a different box. A pin not found in
    // these ports is left untouched.
    bool own = false;
    for (const auto& port : SubPorts)
        for (const auto& p : port->Pins)
            own = own || p.get() == pin;
    if (!own)
        return;
    const bool temperature = dynamic_cast<TPMD_Temp*>(this) != nullptr;
    const bool pmd1608 = dynamic_cast<TPMD1608*>(this) != nullptr;
    {
        // The inner block ends the dialog's life before HookPinEditor runs below. Hooking while
        // the dialog still exists would lose the hook again.
        TDefault_Dlg dialog;
        dialog.Caption = pin->Description;
        dialog.HelpContext = 0;
        dialog.PinButtonVisible = false;
        TPropScrollbox& rows = dialog.PropScrollbox;
        // Direction and filter are edited as local copies and reach the pin only on OK.
        int direction = pin->IsOutput ? 1 : 0;
        bool filtered = pin->Config[2] == kFiltered;
        const bool bit = (pmd1608 || temperature) && pin->Spare3 == 1;
        if (bit)
            rows.AddComboRow(Translate(QStringLiteral("Richtung")), direction, directionItems(),
                             temperature ? 120 : 150);
        else if (temperature) {
            // The list position is passed to cbTIn as the scale, so the order Celsius 0,
            // Fahrenheit 1, Kelvin 2 is fixed by the library.
            rows.AddComboRow(Translate(QStringLiteral("Einheit")), pin->Config[1],
                             {QStringLiteral("Celsius"), QStringLiteral("Fahrenheit"), QStringLiteral("Kelvin")}, 120);
            rows.AddCheckRow(Translate(QStringLiteral("Filter")), filtered);
        } else
            rows.AddComboRow(Translate(QStringLiteral("Bereich")), pin->Config[1],
                             pmd1608 ? rangeTexts(kPMD1608Ranges) : rangeTexts(kDifferentialRanges), 100);
        if (dialog.ShowModal() == mrOk) {
            if (bit)
                pin->IsOutput = direction == 1;
            else if (temperature)
                pin->Config[2] = filtered ? kFiltered : 0;
            else if (const Range* r = pmd1608 ? rangeAt(kPMD1608Ranges, pin->Config[1])
                                              : rangeAt(kDifferentialRanges, pin->Config[1])) {
                // The limits have to follow the index, because the next step reads with that row's
                // code. Index 2 on a PMD-1608 gives a maximum of 2 and a minimum of -2.
                pin->Max = r->max;
                pin->Min = -r->max;
            }
        }
    }
    // Freeing the dialog dropped the pin editor's events.
    HookPinEditor();
    if (ThePinEdit().OnRefresh)
        ThePinEdit().OnRefresh();
}

// ---- the boxes with an analog mode

void TPMDAnalogBox::AddAnalogPorts()
{
    AddSubPort(std::make_unique<TPMD1208LS_AInPort>());
    AddSubPort(std::make_unique<TPMD1208LS_AOutPort>());
}

// The cast is unchecked and holds only while the analog inputs are sub-port 0. AddAnalogPorts must
// therefore come before any other AddSubPort in a constructor.
TPMD1208LS_AInPort& TPMDAnalogBox::AnalogIn()
{
    return static_cast<TPMD1208LS_AInPort&>(SubPort(0));
}

void TPMDAnalogBox::SetDifferential(bool differential)
{
    Differential = differential;
    ApplyConfig();
}

void TPMDAnalogBox::ModeChanged(int index)
{
    SetDifferential(index != 0);
    BuildPinList();
    // The ports are the same objects, but the mode change may have replaced the pins of port 0, so
    // the editor gets the list again.
    ThePinEdit().SetPortliste(SubPorts);
}

void TPMDAnalogBox::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddBoardRow(true);
    AddPortRows(PortRows());
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(Translate(QStringLiteral("Analog")));
    m_mode = Differential ? 1 : 0;
    rows.AddComboRow(Translate(QStringLiteral("Modus")), m_mode,
                     {QStringLiteral("Single-ended"), QStringLiteral("Differential")}, 120);
    rows.LastRow().OnChange = [this](const QVariant& value) { ModeChanged(value.toInt()); };
}

void TPMDAnalogBox::setKonfigData()
{
    TIOInterface::setKonfigData();
    // The limits of the spin row are applied once more before the conversion to an unsigned
    // number: -1 becomes 0 and 120 becomes 99.
    BaseAddress = std::uint16_t(std::clamp(BaseAddressEdit, 0, 99));
    // Comes before the configuration below, since ConfigurePorts reads the direction from each
    // port's IsInput.
    TakePortRows(PortRows());
    SetDifferential(m_mode != 0);
    ApplyConfig();
}

void TPMDAnalogBox::writeToStream(StreamWriter& w)
{
    // Has to stay ahead of the interface record, because readFromStream needs the mode to size
    // port 0 before the port blocks arrive. Moving it changes the stored format.
    w.writeBoolean(Differential);
    TIOInterface::writeToStream(w);
}

void TPMDAnalogBox::readFromStream(StreamReader& r)
{
    // The mode comes before the port blocks, so the analog input port holds
    // 8 or 4 pins when its block arrives; the box is configured once the
    // record has given its board number, never the board held before.
    Differential = r.readBoolean();
    AnalogIn().SetDiffInputs(Differential);
    TULBox::readFromStream(r);
    ApplyConfig();
}

// ---- PMD-1208LS and PMD-1208FS

TPMD1208LS::TPMD1208LS()
{
    Name = QStringLiteral("PMD-1208LS");
    AddAnalogPorts();
    AddSubPort(std::make_unique<TULDigitalPort>('A', kPortA));
    AddSubPort(std::make_unique<TULDigitalPort>('B', kPortB));
    AddSubPort(std::make_unique<TULControl>());
    AddSubPort(std::make_unique<TULCounter>());
    // Must follow the AddSubPort calls, as ApplyConfig already reaches for ports 0, 2 and 3.
    // During construction the virtual calls end at this class, also when a TPMD1208FS is being
    // made.
    SetDifferential(false);
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

std::vector<int> TPMD1208LS::PortRows() const
{
    return {2, 3};
}

void TPMD1208LS::ApplyConfig()
{
    // The pins are settled first and the pin list is rebuilt last, so the list does not keep pins
    // that a mode change has removed.
    AnalogIn().SetDiffInputs(Differential);
    UpdateSubPorts();
    // The last argument agrees with the number of pins SetDiffInputs builds, 4 or 8.
    if (Cbw32Loaded())
        Cbw32Library().cbSetConfig(2, BaseAddress, 0, 7, Differential ? 4 : 8);
    ConfigurePorts(PortRows());
    BuildPinList();
}

// The control port runs before the counter port, so a reset already shows in the count read in the
// same step. The other boxes with a counter keep this order too.
void TPMD1208LS::MachEsJetzt()
{
    // Control, port A, port B, analog out, counter, analog in.
    StepPorts({4, 2, 3, 1, 5, 0});
}

QString TPMD1208LS::Praefix() const
{
    return ClassName() == StaticClassName() ? QStringLiteral("1208LS-") : QStringLiteral("1208FS-");
}

TPMD1208FS::TPMD1208FS()
{
    Name = QStringLiteral("PMD-1208FS");
    // The base constructor has already put a PMD-1208LS output port here, which this assignment
    // destroys. The new port has neither the board number nor a place in the pin list until the
    // two calls below.
    SubPorts[1] = std::make_unique<TPMD1208FS_AOutPort>();
    UpdateSubPorts();
    BuildPinList();
}

// ---- PMD-1008

bool TPMD1008::Stepping = false;

TPMD1008::TPMD1008()
{
    Name = QStringLiteral("PMD-1008");
    HelpContext = 18832;
    AddAnalogPorts();
    AddSubPort(std::make_unique<TPMD1008_IO_IN0bis3>());
    AddSubPort(std::make_unique<TPMD1008_IO_OUT0bis3>());
    AddSubPort(std::make_unique<TPMD1008_DIR0bis3>());
    AddSubPort(std::make_unique<TULDigitalPort>('A', kPortA));
    AddSubPort(std::make_unique<TULDigitalPort>('B', kPortB));
    AddSubPort(std::make_unique<TULPortC>());
    AddSubPort(std::make_unique<TULControl>());
    AddSubPort(std::make_unique<TULCounter>());
    SetDifferential(false);
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

// These are the positions of ports A, B and C in the constructor's sequence. Inserting a sub-port
// ahead of them means changing this list and the one in MachEsJetzt.
std::vector<int> TPMD1008::PortRows() const
{
    return {5, 6, 7};
}

void TPMD1008::ApplyConfig()
{
    AnalogIn().SetDiffInputs(Differential);
    UpdateSubPorts();
    // A call that raises an exception ends the configuration silently.
    try {
        if (Cbw32Loaded())
            Cbw32Library().cbSetConfig(2, BaseAddress, 0, 7, Differential ? 4 : 8);
        ConfigurePorts(PortRows());
    } catch (...) {
    }
    // Stands outside the guarded block, so the pin list is rebuilt even when a configuration call
    // has failed.
    BuildPinList();
}

void TPMD1008::MachEsJetzt()
{
    // StepPorts looks only at this box's own ports; the static flag also holds back a second
    // PMD-1008 while the first one waits inside its step.
    if (Stepping)
        return;
    // Cleared on a normal return and also when a port's step throws. A flag left set would stop
    // every PMD-1008 for good.
    FlagScope stepping(Stepping);
    // Control, DR0..DR3, ports A, B, C, DO0..DO3, analog out, counter,
    // analog in, DI0..DI3.
    StepPorts({8, 4, 5, 6, 7, 3, 1, 9, 0, 2});
}

QString TPMD1008::Praefix() const
{
    return Language == 0 ? QStringLiteral("PMD") : QStringLiteral("mLb");
}

QString TPMD1008::BiboName() const
{
    return QStringLiteral("Meilhaus\rPMD-1008");
}

QString TPMD1008::Beschriftung() const
{
    return QStringLiteral("PMD-1008");
}

// ---- PMD-1608

TPMD1608::TPMD1608()
{
    Name = QStringLiteral("PMD-1608FS");
    AddSubPort(std::make_unique<TPMD1608_AInPort>());
    AddSubPort(std::make_unique<TULControl>());
    AddSubPort(std::make_unique<TULCounter>());
    AddSubPort(std::make_unique<TULBitPort>(TULBitPort::Kind::PMD1608));
    BaseAddress = 0;
    UpdateSubPorts();
    // No configuration is sent from this constructor, nor from those of the PMD-1024 and the
    // RedLab TEMP. These boxes get theirs on OK of the settings and at run start.
    BuildPinList();
}

void TPMD1608::ApplyConfig()
{
    UpdateSubPorts();
    // The count is fixed at 8, as this box has no differential mode.
    if (Cbw32Loaded())
        Cbw32Library().cbSetConfig(2, BaseAddress, 0, 7, 8);
    // Unchecked cast: the bit port has to remain the fourth AddSubPort call of the constructor.
    static_cast<TULBitPort&>(SubPort(3)).SetConfig();
    BuildPinList();
}

void TPMD1608::MachEsJetzt()
{
    // Control, digital port, counter, analog in.
    StepPorts({1, 3, 2, 0});
}

void TPMD1608::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddBoardRow(true);
}

void TPMD1608::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = std::uint16_t(std::clamp(BaseAddressEdit, 0, 99));
    ApplyConfig();
}

QString TPMD1608::Praefix() const
{
    return QStringLiteral("1608FS-");
}

// ---- PMD-1024

TPMD1024::TPMD1024()
{
    Name = QStringLiteral("PMD-1024");
    AddSubPort(std::make_unique<TULDigitalPort>('A', kPortA));
    AddSubPort(std::make_unique<TULDigitalPort>('B', kPortB));
    AddSubPort(std::make_unique<TULPortC>());
    AddSubPort(std::make_unique<TULControl>());
    AddSubPort(std::make_unique<TULCounter>());
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

void TPMD1024::ApplyConfig()
{
    UpdateSubPorts();
    // getKonfigData and setKonfigData use the same list and must change with it. Port C takes two
    // calls, so the three ports make four.
    ConfigurePorts({0, 1, 2});
    BuildPinList();
}

void TPMD1024::MachEsJetzt()
{
    // Control, ports A, B, C, counter.
    StepPorts({3, 0, 1, 2, 4});
}

void TPMD1024::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddBoardRow(false);
    AddPortRows({0, 1, 2});
}

void TPMD1024::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = std::uint16_t(std::clamp(BaseAddressEdit, 0, 99));
    TakePortRows({0, 1, 2});
    ApplyConfig();
}

QString TPMD1024::Praefix() const
{
    return QStringLiteral("1024-");
}

// ---- RedLab TEMP

TPMD_Temp::TPMD_Temp()
{
    Name = QStringLiteral("RedLab TEMP / TC");
    AddSubPort(std::make_unique<TPMD_Temp_Temp>());
    AddSubPort(std::make_unique<TULBitPort>(TULBitPort::Kind::RedLabTemp));
    BaseAddress = 0;
    UpdateSubPorts();
    BuildPinList();
}

void TPMD_Temp::ApplyConfig()
{
    UpdateSubPorts();
    // Only the bit directions need sending, because unit and filter travel with each temperature
    // reading. The cast requires the bit port to stay sub-port 1.
    static_cast<TULBitPort&>(SubPort(1)).SetConfig();
    BuildPinList();
}

void TPMD_Temp::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddBoardRow(true);
}

void TPMD_Temp::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = std::uint16_t(std::clamp(BaseAddressEdit, 0, 99));
    ApplyConfig();
}

QString TPMD_Temp::Praefix() const
{
    return QStringLiteral("RLTEMP-");
}
