/*
 * Turns pin levels into short text commands for two serial supplies and, for the MOTECH, turns its
 * text answers back into pin levels. A control port compares each pin with the memory of what it
 * last sent and sends only the differences; its SimStart first sets the memories to unknown and
 * then calls MachEsJetzt itself, so a run begins with one full transfer. The two MOTECH ports
 * share one line and take turns in TMotech_LPS305::MachEsJetzt, which relies on the port's Busy
 * flag. The status port keeps its query index and unfinished text between calls, so an answer may
 * arrive later than the call that asked for it.
 */
#include "hardware/serial_port_meters/serial/PowerSupplies.h"

#include "core/Globals.h"

#include <cmath>

namespace {

// Two values differ; two NaN are the same value, so a pin that carries no
// number sends its command once.
bool differs(Extended a, Extended b)
{
    // NaN compares unequal even to itself, so a plain != would report a change on every call and
    // repeat the command endlessly.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) != std::isnan(b);
    return a != b;
}

// A copy of the value within lo..hi; a value that is not at least lo gives lo.
Extended clamped(Extended value, Extended lo, Extended hi)
{
    // NaN has to be caught before the value reaches llrint in digitsCommand, whose result for NaN
    // is unspecified.
    if (std::isnan(value) || !(value >= lo))
        return lo;
    return value > hi ? hi : value;
}

// A letter, the value scaled and rounded (halves to the even neighbour) as
// at least three digits, CR, LF.
QByteArray digitsCommand(char letter, Extended value)
{
    // With the callers' scaling 5 V becomes 50 and then "V050", 1.25 V becomes 12.5 and then
    // "V012", and 2.5 A becomes "C250". The padding never shortens a number; the callers' clamping
    // to 350 and 250 is what keeps it at three digits and free of a minus sign.
    const long long n = std::llrint(double(value));
    return letter + QByteArray::number(n).rightJustified(3, '0') + "\r\n";
}

}  // namespace

// ------------------------------------------------------------ MOTECH control

TMotech_LPS305ControlPort::TMotech_LPS305ControlPort()
{
    Name = Lang3("Steuerregister", "Control register", "Registre contôle");
    const Extended vmax = Language == 0 ? 30.0L : 32.0L;
    // The order of the AddPin calls fixes the indexes 0 to 10 that MachEsJetzt uses as bare
    // numbers; a pin inserted in the middle would shift all later settings to the wrong command.
    AddPin(Lang3("Spannung V1(+)", "Voltage V1(+)", "Tension V1(+)"), QStringLiteral("V1+"), 0, vmax, false);
    AddPin(Lang3("Spannung V2(-)", "Voltage V2(-)", "Tension V2(-)"), QStringLiteral("V2-"), 0, vmax, false);
    AddPin(Lang3("Ausgänge ein/aus", "Output Enable", "Sortie activée"), QStringLiteral("OE"), 0, 5, false);
    AddPin(Lang3("Strom I1", "Current I1", "Courant I1"), QStringLiteral("I1+"), 0, 2.5L, false);
    AddPin(Lang3("Strom I2", "Current I2", "Courant I2"), QStringLiteral("I2-"), 0, 2.5L, false);
    AddPin(Lang3("Tracking K1", "Tracking CH1", "Tracking CH1"), QStringLiteral("TR1"), 0, 5, false);
    AddPin(Lang3("Tracking K2", "Tracking CH2", "Tracking CH2"), QStringLiteral("TR2"), 0, 5, false);
    AddPin(Lang3("Digitalausgang 3.3 V", "Digital voltage 3.3 V", "Tension digitale 3.3 V"), QStringLiteral("VD3"), 0,
           5, false);
    AddPin(Lang3("Digitalausgang 5 V", "Digital voltage 5 V", "Tension digitale 5 V"), QStringLiteral("VD5"), 0, 5,
           false);
    AddPin(Lang3("Signalton ein/aus", "Beeper enable", "Bip activé"), QStringLiteral("BPE"), 0, 5, false);
    AddPin(Lang3("CC Kompens. ein/aus", "CC output compensation", "Compensation sortie CC"), QStringLiteral("LOW"), 0,
           5, false);
    SetIsInput(false);
}

QByteArray TMotech_LPS305ControlPort::NumberText(Extended value)
{
    if (!std::isfinite(value))
        return {};
    // The 'g' format changes to an exponent for small or very large values: 12.5 gives "12.5", but
    // 0.00001 gives "1e-05" and therefore an empty text.
    const QByteArray text = QByteArray::number(double(value), 'g', 15);
    return text.contains('e') ? QByteArray() : text;
}

void TMotech_LPS305ControlPort::SimStart()
{
    TSerialPort::SimStart();
    if (!line::HasLine(*this))
        return;
    // This must come before the MachEsJetzt call below: only a memory that differs from the pin
    // makes a setting go out.
    V1 = V2 = I1 = I2 = kUnknownValue;
    OutputEnable = Tracking = DigitalVoltage = Beeper = Low = kUnknownState;
    MachEsJetzt();
}

void TMotech_LPS305ControlPort::command(const QByteArray& text, int pauseMs)
{
    line::Send(*this, text + '\r');
    Wait(pauseMs);
}

// Sends one numeric setting when its pin differs from the memory. The pin is read when this
// setting's turn comes, not at the start of the pass, because the pauses of earlier commands let
// the circuit step on.
bool TMotech_LPS305ControlPort::setValue(int pin, Extended& memory, const char* name)
{
    const Extended value = Pin(pin).Value;
    if (!differs(value, memory))
        return false;
    // Stored before the pause in command: if the pin changes during that pause, it differs from
    // the memory and goes out in the next pass.
    memory = value;
    command(QByteArray(name) + ' ' + NumberText(value), 100);
    return true;
}

// Only updates the memory and reports a change. Sending is left to the caller, since the command
// text may depend on two pins at once.
bool TMotech_LPS305ControlPort::setState(std::int32_t value, std::int32_t& memory)
{
    if (value == memory)
        return false;
    memory = value;
    return true;
}

void TMotech_LPS305ControlPort::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    const auto high = [this](int pin) { return Pin(pin).IsHigh() ? 1 : 0; };
    setValue(0, V1, "VSET1");
    setValue(1, V2, "VSET2");
    bool switchedOn = false;
    if (setState(high(2), OutputEnable)) {
        command(OutputEnable ? "OUT1" : "OUT0", 80);
        // The unknown memory at the start of a run counts as a change, so an output enable pin
        // that is high from the beginning also sets this flag.
        switchedOn = OutputEnable == 1;
    }
    setValue(3, I1, "ISET1");
    setValue(4, I2, "ISET2");
    // The two pins form a number from 0 to 3. Only TR2 high gives 2 and "TRACK2"; both high give
    // 3, which falls through to "TRACK0" like both low.
    if (setState(high(5) + 2 * high(6), Tracking))
        command(Tracking == 1 ? "TRACK1" : Tracking == 2 ? "TRACK2" : "TRACK0", 80);
    // setState stands left of the || so that it runs in every pass and the memory stays current.
    // Switching the outputs on repeats the digital voltage command even when its pins have not
    // changed.
    if (setState(high(7) + 2 * high(8), DigitalVoltage) || switchedOn)
        command(DigitalVoltage == 1 ? "VDD3" : DigitalVoltage == 2 ? "VDD5" : "VDD0", 80);
    if (setState(high(9), Beeper))
        command(Beeper ? "BEEP1" : "BEEP0", 80);
    if (setState(high(10), Low))
        command(Low ? "LOWA1" : "LOWA0", 80);
}

// ------------------------------------------------------------- MOTECH status

TMotech_LPS305StatusPort::TMotech_LPS305StatusPort()
{
    Name = Lang3("Statusregister", "Status register", "Registre état");
    const Extended vmax = Language == 0 ? 30.0L : 32.0L;
    AddPin(Lang3("Spannung V1(+)", "Voltage V1(+)", "Tension V1(+)"), QStringLiteral("V1+"), 0, vmax, false);
    AddPin(Lang3("Spannung V2(-)", "Voltage V2(-)", "Tension V2(-)"), QStringLiteral("V2-"), 0, vmax, false);
    const struct {
        const char *de, *en, *fr, *pin;
    } flags[] = {
        {"CC/CV Modus K1", "CC/CV Mode CH1", "CC/CV Mode CH1", "CC1"},
        {"CC/CV Modus K2", "CC/CV Mode CH2", "CC/CV Mode CH2", "CC2"},
        {"Tracking K1", "Tracking CH1", "Tracking CH1", "TR1"},
        {"Tracking K2", "Tracking CH2", "Tracking CH2", "TR2"},
        {"Digitalausgang ein/aus", "Digital output enabled", "Sortie digital activée", "VDE"},
        {"Digitalausgang 3.3 V/5 V", "Digital voltage 3.3 V/5 V", "Tension digitale 3.3 V/5 V", "VD3"},
        {"Ausgang ein/aus", "Output enabled", "Sortie activée", "OE"},
        {"Digital Überlast", "Digital overload", "Surcharge digitale", "DOL"},
        {"Lüfter ein/aus", "Fan on/off", "Ventilateur on/off", "FAN"},
        {"Signalton ein/aus", "Beeper enabled", "Bip activé", "BPE"},
        {"CC Kompens. ein/aus", "CC output compensation", "Compensation sortie CC", "CCC"},
    };
    // The table order gives these pins the indexes 2 to 12, and TakeStatus addresses them by those
    // numbers.
    for (const auto& f : flags)
        AddPin(Lang3(f.de, f.en, f.fr), QString::fromLatin1(f.pin), 0, 5, false);
    SetIsInput(true);
}

// Asks one query per turn. QueryIndex moves on only in takeLine, so a query without a usable
// answer is sent again at the next turn.
void TMotech_LPS305StatusPort::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    static const char* const queries[] = {"VOUT1\r", "VOUT2\r", "STATUS\r"};
    line::Send(*this, queries[QueryIndex]);
    Wait(150);
    ReplyAwaited = true;
    line::Receive(*this, Pending, 1000);
    while (std::optional<QByteArray> l = line::TakeLine(Pending, 50, 1))
        takeLine(*l);
    // A supply that never ends its line leaves only its newest characters.
    line::Bound(Pending, kPendingBound);
}

void TMotech_LPS305StatusPort::takeLine(const QByteArray& l)
{
    // Empty lines and those with "ERROR" or "OK" leave the query open, so the answer can still
    // follow them. Once a line has been accepted, further lines of the same batch are dropped.
    if (!ReplyAwaited || l.isEmpty() || l.contains("ERROR") || l.contains("OK"))
        return;
    ReplyAwaited = false;
    // A line that is no number leaves the pins as they were.
    if (QueryIndex < 2) {
        // QueryIndex also serves as the pin index here: query 0 fills V1+ and query 1 fills V2-.
        if (const std::optional<Extended> v = line::Number(l))
            line::SetPin(*this, QueryIndex, *v);
        ++QueryIndex;
        return;
    }
    // Reset before the number is parsed, so an unreadable status word also starts the next round
    // at VOUT1.
    QueryIndex = 0;
    bool ok = false;
    const int word = l.trimmed().toInt(&ok);
    if (ok)
        TakeStatus(std::uint32_t(word));
}

// Spreads the word over pins 2 to 12. Word 88 has bits 3, 4 and 6 set: the tracking field is 2, so
// TR1 goes high, bit 4 sets VDE and bit 6 sets OE.
void TMotech_LPS305StatusPort::TakeStatus(std::uint32_t word)
{
    const auto bit = [word](int b) { return ((word >> b) & 1u) != 0; };
    line::SetFlag(*this, 2, bit(0));   // CC1
    line::SetFlag(*this, 3, bit(1));   // CC2
    // Bits 2 and 3 are one number, not two flags; the values 0 and 1 leave both tracking pins low.
    const std::uint32_t tracking = (word >> 2) & 3u;
    line::SetFlag(*this, 4, tracking == 2);  // TR1
    line::SetFlag(*this, 5, tracking == 3);  // TR2
    // Two tracking bits feed two pins, so the offset of 2 between bit and pin also holds from bit
    // 4 onwards.
    for (int b = 4; b <= 10; ++b)      // VDE, VD3, OE, DOL, FAN, BPE, CCC
        line::SetFlag(*this, b + 2, bit(b));
}

// ------------------------------------------------------------ MOTECH supply

TMotech_LPS305::TMotech_LPS305()
{
    Name = Lang3("MOTECH LPS-300 Serie", "MOTECH LPS-300 Series", "Série MOTECH LPS-300");
    SetTexts(QStringLiteral("LPS"), Lang3("MOTECH LPS\r300 Serie", "MOTECH LPS\r300 Series", "Série 300\rMOTECH LPS"),
             Name);
    BaseAddress = 0;
    // Control must be added first and status second: Control() and Status() cast the sub-ports at
    // index 0 and 1 without a check, and m_turn starts with index 0.
    AddSubPort(std::make_unique<TMotech_LPS305ControlPort>());
    AddSubPort(std::make_unique<TMotech_LPS305StatusPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TMotech_LPS305::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k2400_8N1);
}

void TMotech_LPS305::MachEsJetzt()
{
    TIOPort& port = SubPort(m_turn);
    // The pauses let the circuit step on, so this method can be entered again while a port is
    // still inside its own call. Returning here leaves m_turn untouched until that call ends.
    if (port.Busy)
        return;
    // The turn passes once the port is done, so no port starts a command
    // while the other waits.
    port.MachEsJetzt();
    m_turn = 1 - m_turn;
}

TMotech_LPS305ControlPort& TMotech_LPS305::Control()
{
    return static_cast<TMotech_LPS305ControlPort&>(SubPort(0));
}

TMotech_LPS305StatusPort& TMotech_LPS305::Status()
{
    return static_cast<TMotech_LPS305StatusPort&>(SubPort(1));
}




// ------------------------------------------------------------------ DIGI 35

TVoltcraft_Digi35CPUStatusPort::TVoltcraft_Digi35CPUStatusPort()
{
    Name = Lang3("Steuerport", "Control port", "Contrôle port");
    AddPin(Lang3("Ausgangsspannung", "Output voltage", "Tension sortie"), QStringLiteral("U"), 0, 35, false);
    AddPin(Lang3("Strombegrenzung", "Current control", "Contrôle ampérage"), QStringLiteral("I"), 0, 2.5L, false);
    AddPin(Lang3("Tastaturentriegelung", "Keyboard enable", "Clavier actif"), QStringLiteral("EN"), 0, 5, false);
    SetIsInput(false);
}

void TVoltcraft_Digi35CPUStatusPort::SimStart()
{
    TSerialPort::SimStart();
    if (!line::HasLine(*this))
        return;
    line::SetOutputs(*this, false, false);
    Voltage = Current = kUnknownValue;
    Keyboard = kUnknownState;
    MachEsJetzt();
}

void TVoltcraft_Digi35CPUStatusPort::SimStop()
{
    if (line::HasLine(*this)) {
        // Sent whatever the EN pin or the Keyboard memory says, so a run that locked the keys does
        // not leave them locked.
        line::Send(*this, "E\r");
        // The base purges the transmit queue at stop: the command leaves the
        // line first (within 50 ms).
        for (int ms = 0; ms < 50 && Comm->OutQueCount() > 0; ++ms)
            Wait(-1);
    }
    TSerialPort::SimStop();
}

void TVoltcraft_Digi35CPUStatusPort::MachEsJetzt()
{
    if (!line::HasLine(*this))
        return;
    // Out-of-range set-points are clamped in the command only: the memory
    // keeps the pin value, so the command is not repeated.
    const Extended u = Pin(0).Value;
    if (differs(u, Voltage)) {
        // A pin at 40 V sends "V350" and stores 40. While it stays at 40 nothing more is sent; a
        // move to 50 V sends "V350" once more.
        line::Send(*this, digitsCommand('V', clamped(u, 0, 35) * 10));
        Voltage = u;
        Wait(75);
    }
    const Extended i = Pin(1).Value;
    if (differs(i, Current)) {
        line::Send(*this, digitsCommand('C', clamped(i, 0, 2.5L) * 100));
        Current = i;
        Wait(75);
    }
    // The result is 0 or 1 and never equals the unknown state, so the first pass always sends
    // either "E" or "L".
    const std::int32_t free = Pin(2).IsHigh() ? 1 : 0;
    if (free != Keyboard) {
        Keyboard = free;
        line::Send(*this, free ? "E\r" : "L\r");
        Wait(75);
    }
}

TVoltcraft_Digi35CPU::TVoltcraft_Digi35CPU()
{
    Name = QStringLiteral("Voltcraft DIGI 35 CPU");
    SetTexts(QStringLiteral("PS"), QStringLiteral("Voltcraft\rDIGI 35 CPU"), QStringLiteral("DIGI 35"));
    BaseAddress = 0;
    AddSubPort(std::make_unique<TVoltcraft_Digi35CPUStatusPort>());
    BuildPinList();
    UpdateSubPorts();
}

void TVoltcraft_Digi35CPU::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k9600_8N1);
    comm.SetBisteGDM(false);
    comm.SetFlowControl(TFlowControl::fcNone);
}

TVoltcraft_Digi35CPUStatusPort& TVoltcraft_Digi35CPU::Port()
{
    return static_cast<TVoltcraft_Digi35CPUStatusPort&>(SubPort(0));
}



