/*
 * Drives the Kolter modules bit by bit over the control lines of one serial line per interface.
 * The interface owns its TComLine and lends its ports a pointer to it in UpdateSubPorts, which
 * therefore has to run again whenever ports are replaced. SimStart opens the line and sets the
 * ports' counters back; after that a port's MachEsJetzt checks a tick gap or a changed pattern
 * and, when due, carries out one transfer with its waits before it returns. The USB classes keep
 * this flow, override the clocking and the start, and swap in their own ports from the
 * constructor.
 */
#include "hardware/serial_port_meters/modem_lines/VModules.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "hardware/framework/SerialDevice.h"

#include <memory>

namespace {

std::uint32_t ticks()
{
    return Clock::instance().tickCount();
}

// The last action's tick moves back to now when the count wrapped; true
// while now is at most `gap` ms after it.
bool withinGap(std::uint32_t& last, std::uint32_t gap)
{
    const std::uint32_t now = ticks();
    if (now < last)
        last = now;
    // The limit itself still counts as within: with gap 8 and last 100, tick 108 gives true and
    // 109 false.
    return now - last <= gap;
}

void addNumberedPins(TIOPort& port, const QString& description, const char* prefix)
{
    for (int n = 1; n <= 16; ++n)
        port.AddPin(description + QString::number(n), QString::fromLatin1(prefix) + QString::number(n), 0.0L, 5.0L,
                    false);
}

}  // namespace

void VModulReset(TComLine& line)
{
    // LineResetSequence sets the order of the steps; the lambda only maps its line numbers to the
    // setters, and a number that is neither kDTR nor kRTS lands on BREAK.
    LineResetSequence([&line](unsigned which, bool on) {
        if (which == SerialLine::kDTR)
            line.SetDTR(on);
        else if (which == SerialLine::kRTS)
            line.SetRTS(on);
        else
            line.SetBreak(on);
    });
}

// ------------------------------------------------------------------ A/D port

TVModulADAInPort::TVModulADAInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 0; n <= 15; ++n)
        AddPin(Lang3("Analog ", "Analogue ", "Analogique ") + QString::number(n), QStringLiteral("A%1").arg(n),
               -10.0L, 10.0L, false);
    SetRange(0);
    SetIsInput(true);
}

void TVModulADAInPort::SetRange(std::uint8_t range)
{
    // The row index is also the position in RangeItems and the number kept in the stream, so
    // reordering one table alone would give a saved module another range.
    static constexpr Extended limits[6][2] = {{-10, 10}, {0, 10}, {-5, 5}, {0, 5}, {0, 2.5}, {0, 25}};
    const Extended min = range < 6 ? limits[range][0] : -10.0L;
    const Extended max = range < 6 ? limits[range][1] : 10.0L;
    for (auto& pin : Pins) {
        pin->Min = min;
        pin->Max = max;
        pin->RawMin = 0;
        pin->RawMax = 65535;
    }
}

void TVModulADAInPort::DataBit(bool one)
{
    Line->SetDTR(one);
    Wait(1.0);
}

void TVModulADAInPort::ClockBit()
{
    // BREAK is dropped first so that switching it on makes an edge even if it was left on.
    Line->SetBreak(false);
    Line->SetBreak(true);
    Wait(1.0);
    Line->SetBreak(false);
}

void TVModulADAInPort::KanalAnfordern()
{
    Line->SetRTS(true);
    Wait(2.0);
    // Channel 4 asks with 5, binary 00000101, so DTR carries 1, 0, 1 and then five zeros.
    const unsigned request = Channel + 1u;
    for (int i = 0; i < 8; ++i) {
        DataBit(request & (1u << i));
        ClockBit();
    }
    Line->SetRTS(false);
    // From here the next due MachEsJetzt receives instead of asking again. Channel stays as it is
    // until then, because Receive files the value under it.
    Pending = 1;
}

void TVModulADUSBAInPort::KanalAnfordern()
{
    Pending = 1;
    Line->SetRTS(true);
    Wait(1.0);
    const unsigned request = Channel + 1u;
    for (int i = 0; i < 8; ++i) {
        DataBit(request & (1u << i));
        ClockBit();
    }
    Line->SetRTS(false);
}

// Serves both directions: the request above and the inherited Receive reach it through the virtual
// call, so this and DataOne are all that the USB reception changes.
void TVModulADUSBAInPort::ClockBit()
{
    Line->WriteZero();
    Wait(2.0);
}

void TVModulADAInPort::Receive()
{
    Line->SetDTR(true);
    Wait(1.0);
    Line->SetDTR(false);
    std::uint32_t raw = 0;
    for (int i = 0; i < 16; ++i) {
        // The latch pulse already puts bit 0 on CTS, so each bit is read before its clock;
        // clocking first would lose bit 0 and shift the others down. Bits 0 and 2 read as one give
        // raw 5.
        if (DataOne(Line->Cts()))
            raw |= 1u << i;
        ClockBit();
    }
    Pin(Channel).RawToValue(std::uint16_t(raw));
    // Wraps at the port's own pin count: with sixteen pins 15 is followed by 0, and the one-pin
    // mini port stays at 0.
    Channel = std::uint8_t(Channel + 1 >= PinCount() ? 0 : Channel + 1);
    Pending = 0;
}

void TVModulADAInPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    if (withinGap(LastTick, 8))
        return;
    // Each channel needs two due calls, so a scan of sixteen channels takes 32 actions and at
    // least 32 x 9 = 288 ms, the waits inside the transfers not counted.
    if (Pending)
        Receive();
    else
        KanalAnfordern();
    // Taken after the transfer, so that its own waits do not use up the gap.
    LastTick = ticks();
}

TMini_ADAInPort::TMini_ADAInPort()
{
    Name = Lang3("Analogeingang", "Analogue input", "Entrée analogique");
    // The base constructor has already added A0 to A15. They go before the single pin comes in,
    // and SetRange follows so that the new pin gets its raw span.
    ClearPins();
    AddPin(Lang3("Analog ", "Analogue ", "Analogique "), QStringLiteral("A"), -10.0L, 10.0L, false);
    SetRange(0);
    SetIsInput(true);
}

// ------------------------------------------------------------------ A/D interfaces

TVModulAD::TVModulAD()
{
    Name = QStringLiteral("Kolter VModul A/D");
    SetTexts(QStringLiteral("VM-AD"), QStringLiteral("Kolter\rVModul-A/D"),
             QStringLiteral("Kolter VModul A/D (RS232)"));
    AddSubPort(std::make_unique<TVModulADAInPort>());
    BuildPinList();
    OutputCount = 0;
    UpdateSubPorts();
}

// Called from derived constructors, after the base constructor has installed its own port. The new
// port starts with a null Line, on which its MachEsJetzt does nothing, until UpdateSubPorts sets
// it; the pin list is rebuilt because it was made from the old port.
void TVModulAD::ReplacePort(std::unique_ptr<TVModulADAInPort> port)
{
    ClearSubPorts();
    AddSubPort(std::move(port));
    BuildPinList();
    OutputCount = 0;
    UpdateSubPorts();
}

QStringList TVModulAD::RangeItems()
{
    return {QStringLiteral("+/- 10,0 V"), QStringLiteral("0...10,0 V"), QStringLiteral("+/-  5,0 V"),
            QStringLiteral("0 .. 5,0 V"), QStringLiteral("0 .. 2,5 V"), QStringLiteral("0 .. 25 mA (Shunt)")};
}

void TVModulAD::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    // A plain pointer to this object's member; the port does not own the line.
    AdPort().Line = &Line;
}

void TVModulAD::getKonfigData()
{
    TOwnComInterface::getKonfigData();
    // The dialog edits a copy, so Range and the pin limits change only in setKonfigData.
    RangeEdit = Range;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Bereich")) + QStringLiteral(" [Jumper]"),
                                          RangeEdit, RangeItems(), 130);
}

void TVModulAD::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    Range = std::uint8_t(RangeEdit);
    AdPort().SetRange(Range);
    TOwnComInterface::setKonfigData();
    UpdateSubPorts();
}

void TVModulAD::writeToStream(StreamWriter& writer)
{
    // The range comes ahead of the inherited record and readFromStream takes both in the same
    // order; changing one side alone would misread saved files.
    writer.writeInteger(Range);
    TOwnComInterface::writeToStream(writer);
}

void TVModulAD::readFromStream(StreamReader& reader)
{
    Range = std::uint8_t(reader.readInteger());
    TOwnComInterface::readFromStream(reader);
    AdPort().SetRange(Range);
}

void TVModulAD::SimStart()
{
    TOwnComInterface::SimStart();
    Line.Close();
    if (BaseAddress == 0)
        return;
    OpenLine();
    TVModulADAInPort& port = AdPort();
    // A request left open by an earlier run is dropped; otherwise the first call would receive
    // without having asked.
    port.Pending = 0;
    port.Channel = 0;
    port.LastTick = 0;
    VModulReset(Line);
}

TVModulADUSB::TVModulADUSB()
{
    Name = QStringLiteral("VModul A/D-USB");
    SetTexts(QStringLiteral("VM-AD"), QStringLiteral("Kolter\rVModul-A/D-USB"),
             QStringLiteral("Kolter VModul A/D-USB"));
    ReplacePort(std::make_unique<TVModulADUSBAInPort>());
}

void TVModulADUSB::SimStart()
{
    Line.Close();
    TVModulAD::SimStart();
    // The inherited start has already sent the reset with the line's earlier settings. It is
    // repeated only when SetUsbLine returns true.
    if (Line.SetUsbLine())
        VModulReset(Line);
}

TMini_AD::TMini_AD()
{
    Name = QStringLiteral("VModul A/D-USB -mini-");
    SetTexts(QStringLiteral("VAD"), QStringLiteral("Kolter mini\rVModul-A/D-USB"), QStringLiteral("A/D"));
    ReplacePort(std::make_unique<TMini_ADAInPort>());
}

// ------------------------------------------------------------------ I/O ports

TVModulOutPort::TVModulOutPort()
{
    Name = Lang3("Relais", "Relays", "Relais");
    ClearPins();
    addNumberedPins(*this, Lang3("Relais ", "Relay ", "Relais "), "R");
    SetIsInput(false);
}

void TVModulOutPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    const std::uint16_t v = GetBits16();
    // Both sides are compared as signed 16-bit numbers. With all relays on v is 65535 and Last is
    // -1, so without the cast they would never match and the pattern would go out on every call.
    if (std::int16_t(v) == Last)
        return;
    set_relais(v);
    Last = std::int16_t(v);
}

// Bit 0 goes first: pattern 0x0005 raises DTR for i = 0 and 2, the pins R1 and R3. The waits add
// up to 5 + 16 x (1 + 3) + 1 = 70 ms, which is why unchanged patterns are not sent.
void TVModulOutPort::set_relais(std::uint16_t pattern)
{
    Line->SetRTS(true);
    Wait(5.0);
    for (int i = 0; i < 16; ++i) {
        Line->SetDTR(pattern & (1u << i));
        Wait(1.0);
        Line->SetBreak(false);
        Line->SetBreak(true);
        Wait(3.0);
        Line->SetBreak(false);
    }
    Line->SetRTS(false);
    Wait(1.0);
}

TVModulUSBOutPort::TVModulUSBOutPort()
{
    Name = Lang3("Relais des VModul-I/O", "VModul relays", "Relais VModul");
}

void TVModulUSBOutPort::set_relais(std::uint16_t pattern)
{
    Line->SetRTS(true);
    Wait(1.0);
    for (int i = 0; i < 16; ++i) {
        Line->SetDTR(pattern & (1u << i));
        Wait(1.0);
        // BREAK has to be off for the clock byte to appear on the transmit line. The waits of this
        // form come to 1 + 16 x 1 + 1 = 18 ms.
        Line->SetBreak(false);
        Line->WriteZero();
    }
    Line->SetRTS(false);
    Wait(1.0);
}

TxcomUSBOutPort::TxcomUSBOutPort()
{
    Name = Lang3("TTL-Ausgänge", "TTL outputs", "Sorties TTL");
    // Drops the R pins made by the base class; the transfer itself is inherited unchanged.
    ClearPins();
    addNumberedPins(*this, Lang3("Ausgang ", "Output ", "Sortie "), "O");
    SetIsInput(false);
}

TVModulInPort::TVModulInPort()
{
    Name = Lang3("Optoeingänge", "Opto inputs", "Entrées Opto");
    ClearPins();
    addNumberedPins(*this, Lang3("Eingang ", "Input ", "Entrée "), "I");
    SetIsInput(true);
}

void TVModulInPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    // The unsigned difference stays right across a wrapped count: last 0xFFFFFFFA and now 5 give
    // 11, so the scan is due.
    if (ticks() - LastTick <= 10)
        return;
    Line->SetRTS(false);
    Line->SetDTR(true);
    Wait(1.0);
    Line->SetDTR(false);
    for (int i = 0; i < 16; ++i) {
        // The latch pulse has already put the first input on CTS, hence the reading before the
        // clock. A scan holds the caller for 1 + 16 x 3 = 49 ms of waits.
        Pin(i).SetBool(Line->Cts());
        Line->SetBreak(false);
        Line->SetBreak(true);
        Wait(3.0);
        Line->SetBreak(false);
    }
    LastTick = ticks();
}

TVModulUSBInPort::TVModulUSBInPort()
{
    Name = Lang3("Opto-Eingänge des VModul-I/O", "VModul inputs", "Entrées VModul");
}

void TVModulUSBInPort::MachEsJetzt()
{
    if (BaseAddress == 0 || !Line)
        return;
    if (withinGap(LastTick, 15))
        return;
    Line->SetRTS(false);
    Line->SetDTR(true);
    Wait(1.0);
    Line->SetDTR(false);
    Line->SetRTS(false);
    for (int i = 0; i < 16; ++i) {
        Pin(i).SetBool(Line->Cts());
        Line->SetBreak(false);
        Line->WriteZero();
        // Sixteen of these and the latch pulse make 113 ms of waits per scan; the gap of 15 comes
        // on top, as LastTick is taken at the end.
        Wait(7.0);
    }
    LastTick = ticks();
}

// ------------------------------------------------------------------ I/O interfaces

TVModul::TVModul()
{
    Name = QStringLiteral("VModul-I/O");
    SetTexts(QStringLiteral("VModul"), QStringLiteral("Kolter\rVModul-I/O"),
             QStringLiteral("Kolter VModul-I/O (RS232)"));
    AddSubPort(std::make_unique<TVModulOutPort>());
    AddSubPort(std::make_unique<TVModulInPort>());
    BuildPinList();
    OutputCount = 16;
    UpdateSubPorts();
}

void TVModul::ReplacePorts(std::unique_ptr<TVModulOutPort> out, std::unique_ptr<TVModulInPort> in)
{
    // The order of adding matters: OutPort() and InPort() cast sub-ports 0 and 1 without a check.
    ClearSubPorts();
    AddSubPort(std::move(out));
    AddSubPort(std::move(in));
    BuildPinList();
    OutputCount = 16;
    UpdateSubPorts();
}

void TVModul::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    OutPort().Line = &Line;
    InPort().Line = &Line;
}

void TVModul::MachEsJetzt()
{
    // Both ports are checked before either runs. They share one line, so a transfer begun during
    // the other's wait would mix its levels into that one.
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    for (const auto& port : SubPorts)
        port->MachEsJetzt();
}

void TVModul::ResetPins()
{
    RestartAndResetPins();
}

void TVModul::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    TOwnComInterface::setKonfigData();
    UpdateSubPorts();
    // Comes last so that the restart already works with the new COM number.
    ResetPins();
}

void TVModul::SimStart()
{
    TOwnComInterface::SimStart();
    OpenLine();
    // With 1 here a first pattern of 0 counts as changed, so "all relays off" is sent at the start
    // of a run.
    OutPort().Last = 1;
    InPort().LastTick = 0;
}

TVModulUSB::TVModulUSB()
{
    Name = QStringLiteral("VModul-I/O-USB");
    SetTexts(QStringLiteral("VM"), QStringLiteral("Kolter\rVModul-I/O-USB"), QStringLiteral("Kolter VModul-I/O-USB"));
    ReplacePorts(std::make_unique<TVModulUSBOutPort>(), std::make_unique<TVModulUSBInPort>());
}

void TVModulUSB::SimStart()
{
    // Closed first so that the inherited start opens the line anew. The USB settings need the open
    // line, and the reset comes last to run with them; unlike in the A/D form it does not depend
    // on the result of SetUsbLine.
    Line.Close();
    TVModul::SimStart();
    Line.SetUsbLine();
    VModulReset(Line);
}

TxcomUSB::TxcomUSB()
{
    Name = QStringLiteral("Kolter USB-PROTO");
    SetTexts(QStringLiteral("Proto"), QStringLiteral("Kolter\rUSB-PROTO"), QStringLiteral("Kolter USB-Proto"));
    // The USB input port is reused under another name; its pins stay I1 to I16.
    auto in = std::make_unique<TVModulUSBInPort>();
    in->Name = Lang3("TTL-Eingänge", "TTL inputs", "Entrées TTL");
    ReplacePorts(std::make_unique<TxcomUSBOutPort>(), std::move(in));
}
