/*
 * Polls three kinds of serial acquisition boxes in small transfers, one simulation step at a time,
 * without waiting for an answer. The H-TRONIC port sends a request and collects its block over as
 * many steps as it takes. The SIOS and the CompuLAB share oneByteStep, which writes an output and
 * a request and passes a received byte to the input port being served. An answer byte does not say
 * what it answers, so the served index, the port's outstanding flag and its channel state are what
 * tie it to its request and must change together.
 */
#include "hardware/serial_port_meters/serial/DaqBoxes.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialLine.h"

#include <algorithm>

namespace {

QString digitalOutputsName()
{
    return Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
}

QString digitalInputsName()
{
    return Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
}

QString analogInputsName()
{
    return Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
}

// A scalable analog pin, raw 0..255.
void addAnalogPin(TIOPort& port, const QString& description, const QString& shortName, Extended max)
{
    // Raw 255 stands for the upper limit, so a 5 V pin resolves about 20 mV and a 2.5 V pin about
    // 10 mV.
    TPin& pin = port.AddPin(description, shortName, 0.0L, max, true);
    pin.RawMin = 0;
    pin.RawMax = 255;
}

// One step of a box whose every answer is one byte: with an empty transmit
// queue the output transfer (only while no answer is outstanding) and the
// request; a byte received answers the served port, and the other one is
// served next.
void oneByteStep(TKavo& comm, bool idle, TIOPort& output, TByteRequestPort& served, std::int32_t& servedIndex,
                 std::int32_t other)
{
    // Nothing is written while earlier bytes still wait in the transmit queue, so steps that come
    // faster than the line can send do not pile up output.
    if (idle) {
        if (!served.RequestSent)
            output.MachEsJetzt();
        // Request() writes nothing while an answer is outstanding, so calling it in every idle
        // step does not send the request twice.
        served.Request();
    }
    // Without a byte the index stays as it is, and the same port is served again in the next step.
    // The flag is cleared here because the Answer methods of the ports do not touch it.
    if (const auto byte = ReadOne(comm)) {
        served.Answer(*byte);
        served.RequestSent = false;
        servedIndex = other;
    }
}

}  // namespace

// ------------------------------------------------------------ H-TRONIC

THTronic_USB_ModulAInPort::THTronic_USB_ModulAInPort()
{
    Name = analogInputsName();
    for (int k = 0; k < 8; ++k) {
        TPin& pin = AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(k), QStringLiteral("IN%1").arg(k),
                           0.0L, 2.047L, false);
        // 1023 stands for 2.047 V, so one step is about 2 mV.
        pin.RawMin = 0;
        pin.RawMax = 1023;
    }
    SetIsInput(true);
}

void THTronic_USB_ModulAInPort::SimStart()
{
    TSerialPort::SimStart();
    // The values are found only by their place in the block. A partial block or bytes left from an
    // earlier run would shift all channels of the next one.
    Block.clear();
    if (Comm && Comm->IsOpen())
        Comm->PurgeIn();
    RequestSent = false;
}

void THTronic_USB_ModulAInPort::MachEsJetzt()
{
    if (!Comm || !Comm->IsOpen())
        return;
    // Request and reading fall into different steps: this step only sends, and later steps collect
    // the answer.
    if (!RequestSent) {
        WriteAll(*Comm, QByteArray("s9"));
        RequestSent = true;
        return;
    }
    const int n = std::min(Waiting(*Comm), kBlockBytes);
    if (n == 0)
        return;
    QByteArray bytes(n, '\0');
    const int got = Comm->Read(bytes.data(), n);
    // A failed read (negative count) adds nothing, and bytes beyond the block are cut off: with 12
    // bytes stored and 10 read, only 5 are added.
    Block.append(bytes.left(std::max(got, 0)).left(kBlockBytes - Block.size()));
    if (Block.size() != kBlockBytes)
        return;
    // Each channel takes two bytes, high part first, and only the low two bits of the high byte
    // count: 0xFE 0x58 gives 2 * 256 + 88 = 600. The 17th byte is not evaluated.
    for (int k = 0; k < 8; ++k) {
        const auto high = std::uint8_t(Block[2 * k]) & 0x03u;
        const auto low = std::uint8_t(Block[2 * k + 1]);
        Pin(k).RawToValue(std::uint16_t(high * 256 + low));
    }
    Block.clear();
    RequestSent = false;
}

THTronic_USB_Modul::THTronic_USB_Modul()
{
    Name = QStringLiteral("H-TRONIC");
    SetTexts(QStringLiteral("HTR"), QStringLiteral("H-TRONIC"), QStringLiteral("H-TRONIC"));
    // The sub port list owns the port; m_in only points to it and must not outlive its entry
    // there.
    m_in = &AddSubPort(std::make_unique<THTronic_USB_ModulAInPort>());
    OutputCount = 0;
    BuildPinList();
    UpdateSubPorts();
}

void THTronic_USB_Modul::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k115200_8N1);
}

// ------------------------------------------------------------ one-byte answers

void TByteRequestPort::Request()
{
    if (!RequestSent && Comm)
        WriteAll(*Comm, {RequestByte()});
    RequestSent = true;
}

// ------------------------------------------------------------ SIOS

TSiosDOutPort::TSiosDOutPort()
{
    Name = digitalOutputsName();
}

void TSiosDOutPort::MachEsJetzt()
{
    if (Comm)
        WriteAll(*Comm, {0x10, std::uint8_t(GetBits16() & 0xFF)});
}

void TSiosDOutPort::ResetPins()
{
    if (Comm)
        WriteAll(*Comm, {0x10, 0x00});
}

TSiosAOutPort::TSiosAOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    for (const char channel : {'A', 'B'})
        addAnalogPin(*this,
                     Lang3("Analog Ausgang ", "Analogue output ", "Sortie analogique ") + QLatin1Char(channel),
                     QStringLiteral("AO") + QLatin1Char(channel), 5.0L);
    SetIsInput(false);
}

void TSiosAOutPort::MachEsJetzt()
{
    if (!Comm)
        return;
    // One call writes one channel, so it takes two calls until both outputs are up to date.
    if (ChannelA)
        WriteAll(*Comm, {0x40, std::uint8_t(Pin(0).ValueToRaw())});
    else
        WriteAll(*Comm, {0x41, std::uint8_t(Pin(1).ValueToRaw())});
    ChannelA = !ChannelA;
}

void TSiosAOutPort::ResetPins()
{
    if (Comm) {
        // Both channels are set to zero at once, whichever of them is next in turn; the turn
        // itself is left alone.
        WriteAll(*Comm, {0x40, 0x00});
        WriteAll(*Comm, {0x41, 0x00});
    }
}

TSiosDInPort::TSiosDInPort()
{
    Name = digitalInputsName();
    // This class does not derive from TSerialDInPort, so it takes over the pins that a temporary
    // object of that class has built.
    Pins = std::move(TSerialDInPort().Pins);
    SetIsInput(true);
}

void TSiosDInPort::Answer(std::uint8_t byte)
{
    SetBits16(byte);
}

void TSiosDInPort::ResetPins()
{
    RequestSent = false;
    TByteRequestPort::ResetPins();
}

TSiosAInPort::TSiosAInPort()
{
    Name = analogInputsName();
    const char* german = "Analogeingang ";
    // Channels A and B measure up to 5 V, C and D up to 2.5 V.
    for (int n = 0; n < 4; ++n) {
        const QChar channel(u'A' + n);
        addAnalogPin(*this, Lang3(german, "Analogue input ", "Entrée analogique ") + channel,
                     QStringLiteral("AI") + channel, n < 2 ? 5.0L : 2.5L);
    }
    SetIsInput(true);
}

void TSiosAInPort::Answer(std::uint8_t byte)
{
    // Channel moves on only after the answer is stored. RequestByte() uses the same index, so
    // request '2' and its answer both belong to pin 2, and the next request is '3'.
    Pin(Channel).RawToValue(byte);
    Channel = (Channel + 1) % 4;
}

void TSiosAInPort::ResetPins()
{
    // Channel is kept, so polling goes on with the input whose turn it was.
    RequestSent = false;
    TByteRequestPort::ResetPins();
}

TSios::TSios()
{
    Name = QStringLiteral("SIOS-Interface");
    SetTexts(QStringLiteral("SIOS"), QStringLiteral("SIOS"), QStringLiteral("SIOS"));
    // The order is fixed: MachEsJetzt and ResetPins address the ports by index, 0 and 1 for the
    // outputs, 2 and 3 for the inputs, and cast the last two to TByteRequestPort.
    AddSubPort(std::make_unique<TSiosDOutPort>());
    AddSubPort(std::make_unique<TSiosAOutPort>());
    AddSubPort(std::make_unique<TSiosDInPort>());
    AddSubPort(std::make_unique<TSiosAInPort>());
    // Eight digital and two analog outputs, which stand before the inputs in the port order.
    OutputCount = 10;
    BuildPinList();
}

void TSios::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k19200_8N2);
}

void TSios::SimStart()
{
    ResetPins();
    TSerialInterface::SimStart();
}

void TSios::ResetPins()
{
    ServedInput = 2;
    AnalogOutputNext = false;
    static_cast<TByteRequestPort&>(SubPort(2)).RequestSent = false;
    static_cast<TByteRequestPort&>(SubPort(3)).RequestSent = false;
    TSerialInterface::ResetPins();
}

void TSios::MachEsJetzt()
{
    // The shared pointer is held for the whole step, so the line object stays alive until the
    // transfer is done.
    const std::shared_ptr<TKavo> comm = GetComm();
    if (!HasCom(comm))
        return;
    const bool idle = comm->OutQueCount() == 0;
    // The port is chosen before the turn changes, so this step still works with the old turn.
    TIOPort& output = SubPort(AnalogOutputNext ? 1 : 0);
    if (idle)
        AnalogOutputNext = !AnalogOutputNext;
    auto& served = static_cast<TByteRequestPort&>(SubPort(ServedInput));
    oneByteStep(*comm, idle, output, served, ServedInput, ServedInput == 2 ? 3 : 2);
}

// ------------------------------------------------------------ CompuLAB

void TCompuLabDOutPort::MachEsJetzt()
{
    if (Comm)
        WriteAll(*Comm, {'H', std::uint8_t(GetBits16() & 0xFF)});
}

TCompuLabDInPort::TCompuLabDInPort()
{
    Name = digitalInputsName();
    Pins = std::move(TSerialDInPort().Pins);
    SetIsInput(true);
}

void TCompuLabDInPort::Answer(std::uint8_t byte)
{
    SetBits16(byte);
}

TCompuLabAInPort::TCompuLabAInPort()
{
    Name = analogInputsName();
    for (const char channel : {'A', 'B'})
        addAnalogPin(*this, Lang3("Analog ", "Analogue ", "Analogique ") + QLatin1Char(channel),
                     QStringLiteral("AI") + QLatin1Char(channel), 5.0L);
    SetIsInput(true);
}

void TCompuLabAInPort::Answer(std::uint8_t byte)
{
    // The request depends on the same flag: while ChannelA is false, ':' is sent and the answer
    // goes to pin 1 (AIB). Only then does the flag change, and '<' asks for pin 0.
    Pin(ChannelA ? 0 : 1).RawToValue(byte);
    ChannelA = !ChannelA;
}

TCompuLab::TCompuLab()
{
    Name = QStringLiteral("CompuLAB-Interface");
    SetTexts(QStringLiteral("CLAB"), QStringLiteral("CompuLAB\r(RS232)"), QStringLiteral("CompuLAB (RS232)"));
    // The output port class has no constructor of its own, so it gets its name here. The order
    // matters: port 0 is the output, 1 and 2 are the inputs that ServedInput selects.
    AddSubPort(std::make_unique<TCompuLabDOutPort>()).Name = digitalOutputsName();
    AddSubPort(std::make_unique<TCompuLabDInPort>());
    AddSubPort(std::make_unique<TCompuLabAInPort>());
    OutputCount = 8;
    BuildPinList();
    UpdateSubPorts();
}

void TCompuLab::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k19200_8N2);
}

void TCompuLab::SimStart()
{
    ResetPins();
    TSerialInterface::SimStart();
}

void TCompuLab::ResetPins()
{
    ServedInput = 1;
    static_cast<TByteRequestPort&>(SubPort(1)).RequestSent = false;
    static_cast<TByteRequestPort&>(SubPort(2)).RequestSent = false;
    TSerialInterface::ResetPins();
}

void TCompuLab::MachEsJetzt()
{
    const std::shared_ptr<TKavo> comm = GetComm();
    if (!HasCom(comm))
        return;
    auto& served = static_cast<TByteRequestPort&>(SubPort(ServedInput));
    // There is a single output port, so no output turn is needed; only the two inputs alternate,
    // between index 1 and 2.
    oneByteStep(*comm, comm->OutQueCount() == 0, SubPort(0), served, ServedInput, ServedInput == 1 ? 2 : 1);
}

