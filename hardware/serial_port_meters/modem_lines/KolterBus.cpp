/*
 * Moves the pins of the Kolter modules over the modem lines one bit at a time. The interface gives
 * each step to one sub-port, which either turns its pins into a bit pattern for WriteBits or
 * spreads the result of ReadBits over its pins. Output ports remember what they wrote last,
 * because a transfer costs several milliseconds per bit. The module classes at the end only put
 * ports together. The port must be open before the bus reset, since line calls on a closed port do
 * nothing.
 */
#include "hardware/serial_port_meters/modem_lines/KolterBus.h"

#include "core/Globals.h"
#include "hardware/framework/Comm.h"
#include "hardware/serial_port_meters/modem_lines/ComLine.h"

#include <memory>

namespace {

// Pins named prefix + n and described description + n, n = first..last.
void addNumberedPins(TIOPort& port, const QString& description, const QString& prefix, int first, int last)
{
    for (int n = first; n <= last; ++n)
        port.AddPin(description + QString::number(n), prefix + QString::number(n), 0.0L, 5.0L, false);
}

}  // namespace

// ------------------------------------------------------------------ bus port

TKolterUSBPort::TKolterUSBPort()
{
    SetIsInput(true);
}

void TKolterUSBPort::DataHigh()
{
    Dtr(true);
}

void TKolterUSBPort::DataLow()
{
    Dtr(false);
}

void TKolterUSBPort::ClockPulse()
{
    // The break state is cleared first so that setting it gives an edge even if it was left on.
    Break(false);
    Break(true);
    Wait(6.0);
    Break(false);
}

// Bits go out lowest first: value 5 with lastBit 3 puts DTR on, off, on, off, one clock pulse
// each. Bits above lastBit are not sent. A 16-bit write waits 1 + 16 * 6 + 1 = 98 ms in all.
void TKolterUSBPort::WriteBits(std::uint16_t value, int lastBit)
{
    Rts(true);
    Wait(1.0);
    for (int i = 0; i <= lastBit; ++i) {
        if (value & (1u << i))
            DataHigh();
        else
            DataLow();
        ClockPulse();
    }
    Rts(false);
    Wait(1.0);
}

// CTS on at bits 0 and 2 only gives 1 + 4 = 5. The first bit is sampled before any clock pulse, so
// the DTR pulse has to come first, and each later bit is sampled after the pulse of the one
// before. The weight is 32 bits wide because it reaches 65536 after bit 15.
std::uint16_t TKolterUSBPort::ReadBits(int lastBit)
{
    Dtr(true);
    Dtr(false);
    std::uint32_t weight = 1;
    std::uint32_t result = 0;
    for (int i = 0; i <= lastBit; ++i) {
        if (Cts())
            result += weight;
        ClockPulse();
        weight *= 2;
    }
    return std::uint16_t(result);
}

// ------------------------------------------------------------------ interface

TKolterUSBInterface::TKolterUSBInterface()
{
    Name = QStringLiteral("Kolter USB Interface");
    HelpContext = 38000;
}

void TKolterUSBInterface::MachEsJetzt()
{
    // All sub-ports share the same lines, so a transfer that is still waiting must not be mixed
    // with the bits of another port.
    for (const auto& port : SubPorts)
        if (port->Busy)
            return;
    if (SubPorts.empty())
        return;
    // Advancing before use makes the order 1, 0, 1, 0 with two ports; with one port the index
    // wraps back to 0 each time.
    ++RoundRobin;
    if (RoundRobin > int(SubPorts.size()) - 1)
        RoundRobin = 0;
    SubPorts[size_t(RoundRobin)]->MachEsJetzt();
}

void TKolterUSBInterface::SimStart()
{
    RoundRobin = 0;
    // The inherited start opens the port; a reset before it would switch no line.
    TSerialDevice::SimStart();
    ResetBus();
}

void TKolterUSBInterface::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    // Comes after the inherited defaults so that these settings replace theirs.
    comm.SetLine(k256000_7N1);
}

void TKolterUSBInterface::ResetBus()
{
    TKavo* comm = GetComm().get();
    // Any line value other than DTR or RTS falls to the break state, which the sequence passes as
    // 0. The raw pointer is used only while this call runs.
    LineResetSequence([comm](unsigned line, bool on) {
        if (line == SerialLine::kDTR)
            CommSetDTR(comm, on);
        else if (line == SerialLine::kRTS)
            CommSetRTS(comm, on);
        else
            CommSetBreak(comm, on);
    });
}

// ------------------------------------------------------------------ module ports

TOpto4InInPort::TOpto4InInPort()
{
    Name = Lang3("Eingänge", "Inputs", "Entrées");
    addNumberedPins(*this, QStringLiteral("Opto "), QStringLiteral("O"), 1, 4);
    SetIsInput(true);
}

void TOpto4InInPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    const std::uint16_t v = ReadBits(3);
    for (int i = 0; i < 4; ++i)
        Pin(i).SetBool(v & (1u << i));
}

void TKolterPatternPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    const std::uint16_t v = Pattern();
    // Both sides are compared as signed 16-bit numbers, so a pattern of 0x8000 matches a stored
    // -32768. An unchanged pattern costs no transfer.
    if (std::int16_t(v) == Last)
        return;
    Last = std::int16_t(v);
    WriteBits(v, m_lastBit);
}

void TKolterPatternPort::SimStart()
{
    TKolterUSBPort::SimStart();
    Last = -1;
}

// The base takes the index of the last bit, not the number of pins: 3 sends four bits, one for
// each pin added below.
TOpto4OutOutPort::TOpto4OutOutPort() : TKolterPatternPort(3)
{
    Name = Lang3("Ausgänge", "Outputs", "Sorties");
    addNumberedPins(*this, QStringLiteral("Opto "), QStringLiteral("O"), 1, 4);
    SetIsInput(false);
}

TMini_ProtoOutPort::TMini_ProtoOutPort() : TKolterPatternPort(15)
{
    Name = Lang3("TTL-Ausgänge", "TTL outputs", "Sorties TTL");
    addNumberedPins(*this, Lang3("TTL-Ausgang ", "TTL output ", "Sortie TTL "), QStringLiteral("O"), 0, 15);
    SetIsInput(false);
}

TMini_ProtoInPort::TMini_ProtoInPort()
{
    Name = Lang3("TTL-Eingänge", "TTL inputs", "Entrées TTL");
    addNumberedPins(*this, Lang3("TTL-Eingang ", "TTL input ", "Entrée TTL "), QStringLiteral("I"), 0, 15);
    SetIsInput(true);
}

void TMini_ProtoInPort::MachEsJetzt()
{
    if (LineOpen())
        SetBits16(ReadBits(15));
}

TMini_IOOutPort::TMini_IOOutPort() : TKolterPatternPort(1)
{
    Name = Lang3("Relaisausgänge", "Relay outputs", "Sorties relais");
    addNumberedPins(*this, QStringLiteral("Relais "), QStringLiteral("R"), 1, 2);
    SetIsInput(false);
}

TMini_IOInPort::TMini_IOInPort()
{
    Name = Lang3("Optoeingänge", "Opto inputs", "Entrées Opto");
    addNumberedPins(*this, QStringLiteral("Opto "), QStringLiteral("O"), 1, 2);
    SetIsInput(true);
}

void TMini_IOInPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    // Bit 0 is the first input and bit 1 the second; only two clock pulses are spent.
    const std::uint16_t v = ReadBits(1);
    Pin(0).SetBool(v & 1u);
    Pin(1).SetBool(v & 2u);
}

TMini_DACOutPort::TMini_DACOutPort()
{
    Name = Lang3("DAC-Ausgang", "DAC output", "Sortie DAC");
    TPin& dac = AddPin(QStringLiteral("DAC"), QStringLiteral("DAC"), -10.0L, 10.0L, false);
    dac.RawMax = 65535;
    SetIsInput(false);
}

void TMini_DACOutPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    TPin& dac = Pin(0);
    dac.Min = -10.0L;
    dac.Max = 10.0L;
    dac.RawMin = 0;
    dac.RawMax = 65535;
    // The code runs against the voltage: raw 65535 is sent as 0 and raw 0 as 65535.
    const std::uint16_t code = std::uint16_t(65535 - dac.ValueToRaw());
    if (std::int16_t(code) == Last)
        return;
    Last = std::int16_t(code);
    WriteBits(code, 15);
}

TMini_CounterInPort::TMini_CounterInPort()
{
    Name = Lang3("Zähler", "Counter", "Compteur");
    AddPin(Lang3("Zählerstand", "Count", "Compteur"), QStringLiteral("Z"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

// Each 16-bit select decides which half the next read returns. A high word of 2 and a low word of
// 5 give 2 * 65536 + 5 = 131077, and the largest result just fits 32 bits. The two writes and two
// reads wait 2 * 98 + 2 * 96 = 388 ms together.
std::uint32_t TMini_CounterInPort::ReadCounter()
{
    WriteBits(0x0000, 15);
    const std::uint32_t low = ReadBits(15);
    WriteBits(0x8000, 15);
    const std::uint32_t high = ReadBits(15);
    return high * 65536u + low;
}

void TMini_CounterInPort::MachEsJetzt()
{
    if (LineOpen())
        Pin(0).SetValue(Extended(ReadCounter()));
}

TMini_CounterOutPort::TMini_CounterOutPort()
{
    Name = QStringLiteral("Reset");
    AddPin(QStringLiteral("Reset"), QStringLiteral("RST"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TMini_CounterOutPort::MachEsJetzt()
{
    if (!LineOpen())
        return;
    const bool level = Pin(0).IsHigh();
    if (level == LastLevel)
        return;
    // A rising edge is only remembered; the reset words go out on the following fall. A pin that
    // is low from the start of the run therefore sends nothing.
    LastLevel = level;
    if (!level) {
        WriteBits(0x6000, 15);
        WriteBits(0x0000, 15);
    }
}

void TMini_CounterOutPort::SimStart()
{
    LastLevel = false;
    TKolterUSBPort::SimStart();
}

// ------------------------------------------------------------------ modules

TOpto4In::TOpto4In()
{
    AddSubPort(std::make_unique<TOpto4InInPort>());
    // The last argument of Finish equals the number of output pins in each module here: 0 for this
    // input module, 16 for the Proto module.
    Finish({QStringLiteral("Kolter USB Opto-4 In"), QStringLiteral("INP"),
            QStringLiteral("Kolter mini\rUSB OPTO-4 INP"),
            QStringLiteral("OPTO-4")},
           0);
}

TOpto4Out::TOpto4Out()
{
    AddSubPort(std::make_unique<TOpto4OutOutPort>());
    Finish({QStringLiteral("Kolter USB Opto-4 Out"), QStringLiteral("OUT"),
            QStringLiteral("Kolter mini\rUSB OPTO-4 OUT"),
            QStringLiteral("OPTO-4")},
           4);
}

TMini_Proto::TMini_Proto()
{
    AddSubPort(std::make_unique<TMini_ProtoOutPort>());
    AddSubPort(std::make_unique<TMini_ProtoInPort>());
    Finish({QStringLiteral("Kolter USB-Proto"), QStringLiteral("I/O"), QStringLiteral("Kolter mini\rVModul-Proto-USB"),
            QStringLiteral("USB-PROTO")},
           16);
}

TMini_IO::TMini_IO()
{
    AddSubPort(std::make_unique<TMini_IOOutPort>());
    AddSubPort(std::make_unique<TMini_IOInPort>());
    Finish({QStringLiteral("Kolter USB-IO"), QStringLiteral("I/O"), QStringLiteral("Kolter mini\rVModul-I/O-USB"),
            QStringLiteral("I/O")},
           2);
}

TMini_DAC::TMini_DAC()
{
    AddSubPort(std::make_unique<TMini_DACOutPort>());
    Finish({QStringLiteral("Kolter USB-DAC1"), QStringLiteral("DAC"), QStringLiteral("Kolter mini\rVModul-D/A-USB"),
            QStringLiteral("DAC")},
           1);
}

TMini_Counter::TMini_Counter()
{
    // The counter is sub-port 0 and the reset sub-port 1, so the first step of a run services the
    // reset pin and the second reads the count.
    AddSubPort(std::make_unique<TMini_CounterInPort>());
    AddSubPort(std::make_unique<TMini_CounterOutPort>());
    Finish({QStringLiteral("Kolter USB-Counter"), QStringLiteral("CNT"), QStringLiteral("Kolter mini\rUSB-Counter "),
            QStringLiteral("CNT")},
           1);
}
