/*
 * Moves values between pins and the registers of two ELV converter cards by byte port I/O relative
 * to the base address; where CardAt refuses the address, the ports do nothing. Each port remembers
 * its channel between calls and handles at most one per call, except the ADA8 inputs, which scan
 * all eight. The ADA8's outputs and inputs keep their bits in one control byte, so both ports
 * point to the same TADA8Control: PrepareDevice swaps in the run's shared one, and SimStop goes
 * back to the interface's own.
 */
#include "hardware/serial_port_meters/port_cards/ELVCards.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <array>

using namespace portcard;

namespace {

void addChannelPins(TIOPort& port, const char* prefix, Extended min, Extended max, std::uint16_t rawMax, bool scalable)
{
    for (int n = 0; n < 8; ++n) {
        TPin& p = port.AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n),
                              QLatin1String(prefix) + QString::number(n), min, max, scalable);
        // The converter's top code, which stands for the pin's Max: 4095 for 2.0 on the ADA16-2
        // outputs.
        p.RawMax = rawMax;
    }
}

QString analogOutputs()
{
    return Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
}

QString analogInputs()
{
    return Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
}

}  // namespace

// ------------------------------------------------------------ ADA16-2

TADA162AOutPort::TADA162AOutPort()
{
    Name = analogOutputs();
    addChannelPins(*this, "DA", -2.0L, 2.0L, 4095, false);
    SetIsInput(false);
}

void TADA162AOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const std::uint16_t raw = Pin(Channel).ValueToRaw();
    // The channel and the top four bits share a byte: channel 3 with raw 0x0ABC sends 0x3A here
    // and 0xBC next. With one channel per call, a changed pin may wait eight calls.
    PortOutByte(quint16(BaseAddress + 2), std::uint8_t(Channel * 16 + ((raw >> 8) & 0x0F)));
    PortOutByte(quint16(BaseAddress + 1), std::uint8_t(raw & 0xFF));
    Channel = std::uint8_t((Channel + 1) % 8);
}

void TADA162AOutPort::SimStart()
{
    TAOutPort::SimStart();
    Channel = 0;
}

TADA162AInPort::TADA162AInPort()
{
    Name = analogInputs();
    addChannelPins(*this, "AD", 0.0L, 2.0L, 65535, false);
    SetIsInput(true);
    SetResolution(0);
}

void TADA162AInPort::SetResolution(int resolution)
{
    Resolution = std::uint8_t(resolution);
    if (resolution < 0 || resolution > 7)
        return;
    for (const auto& p : Pins) {
        p->RawMin = 0;
        // Each step takes one bit away: 0 gives 65535, 4 gives 4095 and 7 gives 511, that is 9
        // bits.
        p->RawMax = std::uint16_t(0xFFFFu >> resolution);
    }
}

void TADA162AInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // The first call for a channel only sends the command, resolution in the upper half and
    // channel in the lower: resolution 4 and channel 3 give 0x43. The status is read from the next
    // call on.
    if (!Started) {
        PortOutByte(BaseAddress, std::uint8_t(Resolution * 16 + Channel));
        Wait(2.0);
        Started = true;
        return;
    }
    LastStatus = PortInByte(quint16(BaseAddress + 2));
    // No result yet. Started stays true, so the next call looks at the status again without a new
    // command.
    if (!(LastStatus & 0x01))
        return;
    TPin& pin = Pin(Channel);
    std::uint16_t raw = pin.RawMax;
    // With bit 1 set the data bytes are not read and the pin gets the full-scale code of the
    // current resolution. A data word of 0xFFFF, by contrast, counts as 0.
    if (!(LastStatus & 0x02)) {
        const int high = PortInByte(quint16(BaseAddress + 1));
        const int low = PortInByte(BaseAddress);
        raw = std::uint16_t(high * 256 + low);
        if (raw == 0xFFFF)
            raw = 0;
    }
    pin.RawToValue(raw);
    // The raw code holds only the magnitude; bit 2 off makes it negative, so the value can reach
    // -2 although the pin's Min is 0.
    if (!(LastStatus & 0x04))
        pin.Value = -pin.Value;
    Channel = std::uint8_t((Channel + 1) % 8);
    Started = false;
    // The next channel's command goes out at once. As Started is false, the next call sends it
    // again and waits 2 ms before a later one reads the status.
    PortOutByte(BaseAddress, std::uint8_t(Resolution * 16 + Channel));
    Wait(1.0);
}

void TADA162AInPort::SimStart()
{
    TAInPort::SimStart();
    Channel = 0;
    // A conversion begun in an earlier run must not be taken for channel 0's.
    Started = false;
}

void TADA162AInPort::writeToStream(StreamWriter& writer)
{
    TAInPort::writeToStream(writer);
    writer.writeInteger(Resolution);
}

void TADA162AInPort::readFromStream(StreamReader& reader)
{
    TAInPort::readFromStream(reader);
    // Goes through SetResolution, not the field, so that the pins' raw ranges follow the loaded
    // value.
    SetResolution(reader.readInteger());
}

TADA162::TADA162()
{
    Name = Lang3("ELV ADA16-2 Karte", "ELV ADA16-2 card", "Carte ELV ADA16-2");
    AddSubPort(std::make_unique<TADA162AOutPort>());
    AddSubPort(std::make_unique<TADA162AInPort>());
    BuildPinList();
    BaseAddress = 0x0300;
    UpdateSubPorts();
}

void TADA162::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    // Filled only once, or the entries would double each time the dialog opens. The index is 16 -
    // bits, the shift SetResolution expects: "12 Bit" is item 4.
    if (ResolutionItems.isEmpty())
        for (int bits = 16; bits >= 9; --bits)
            ResolutionItems << (bits >= 10 ? QStringLiteral("%1 Bit").arg(bits) : QStringLiteral("  %1 Bit").arg(bits));
    ResolutionChoice = InputPort().Resolution;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Auflösung")), ResolutionChoice, ResolutionItems,
                                          90);
}

void TADA162::setKonfigData()
{
    TakeAddress(*this);
    InputPort().SetResolution(ResolutionChoice);
    BuildPinList();
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TADA162::SimStart()
{
    TIOInterface::SimStart();
    UpdateSubPorts();
}

int TADA162::RequestPortAccess()
{
    return RequestRange(BaseAddress, 6);
}

QString TADA162::Praefix() const
{
    return QStringLiteral("ADA16-");
}

QString TADA162::BiboName() const
{
    return QStringLiteral("ELV ADA 16-2");
}

QString TADA162::Beschriftung() const
{
    return BiboName();
}

// ------------------------------------------------------------ ADA8

TADA8AOutPort::TADA8AOutPort()
{
    Name = analogOutputs();
    addChannelPins(*this, "DA", 0.0L, 2.55L, 255, true);
    SetIsInput(false);
}

void TADA8AOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    std::uint8_t& control = Control->Value;
    const auto controlPort = quint16(BaseAddress + 3);
    // A write takes two calls: the first sets bit 6, the channel and the data, the second only
    // clears bit 6. All eight channels thus need sixteen calls.
    if (WritePending) {
        control &= std::uint8_t(~0x40);
        PortOutByte(controlPort, control);
        WritePending = false;
        return;
    }
    const std::uint16_t raw = Pin(Channel).ValueToRaw();
    control |= 0x40;
    PortOutByte(controlPort, control);
    // Only bits 0 to 2 change, as bits 3 to 5 hold the input port's channel. From 0x28 and channel
    // 3 the port sees 0x68, then 0x6B, and 0x2B on the next call.
    control = std::uint8_t((control & ~0x07) | Channel);
    PortOutByte(controlPort, control);
    PortOutByte(quint16(BaseAddress + 2), std::uint8_t(raw));
    Channel = std::uint8_t((Channel + 1) % 8);
    WritePending = true;
}

void TADA8AOutPort::SimStart()
{
    TAOutPort::SimStart();
    Channel = 0;
    WritePending = false;
}

TADA8AInPort::TADA8AInPort()
{
    Name = analogInputs();
    addChannelPins(*this, "AD", 0.0L, 2.55L, 255, true);
    SetIsInput(true);
}

void TADA8AInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    std::uint8_t& control = Control->Value;
    for (int i = 0; i < 8; ++i) {
        // The input channel sits in bits 3 to 5, the output's bits stay: control 0x43 and channel
        // 5 give 0x6B. After eight steps Channel is back where it began.
        control = std::uint8_t((control & ~0x38) | Channel << 3);
        PortOutByte(quint16(BaseAddress + 3), control);
        Wait(-0.1);
        PortOutByte(BaseAddress, 0);
        Wait(-0.3);
        Pin(Channel).RawToValue(PortInByte(BaseAddress));
        Channel = std::uint8_t((Channel + 1) % 8);
    }
}

void TADA8AInPort::SimStart()
{
    TAInPort::SimStart();
    Channel = 0;
}

TADA8::TADA8()
{
    Name = Lang3("ELV ADA8 Wandlerkarte", "ELV ADA8 extension card", "Carte d´exetension ELV ADA8");
    AddSubPort(std::make_unique<TADA8AOutPort>());
    AddSubPort(std::make_unique<TADA8AInPort>());
    BuildPinList();
    BaseAddress = 0x0300;
    UpdateSubPorts();
    // The ports use Control without a null check, so it has to be set before their first
    // MachEsJetzt.
    useControl(&m_own);
}

void TADA8::useControl(TADA8Control* control)
{
    m_control = control;
    // The casts rely on the constructor's order, outputs first and inputs second.
    static_cast<TADA8AOutPort&>(*SubPorts[0]).Control = control;
    static_cast<TADA8AInPort&>(*SubPorts[1]).Control = control;
}

void TADA8::PrepareDevice(TRunContext& run)
{
    // Copied before useControl changes m_control, so that a control byte made for this run starts
    // from the interface's last value. The key is the base address, which ties the byte to the
    // card and not to the interface.
    const std::uint8_t start = m_control->Value;
    useControl(run.Shared<TADA8Control>(HexWord(BaseAddress), [start] {
        auto made = std::make_unique<TADA8Control>();
        made->Value = start;
        return made;
    }));
}

void TADA8::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
}

void TADA8::setKonfigData()
{
    TIOInterface::setKonfigData();
    TakeAddress(*this);
    UpdateSubPorts();
}

void TADA8::SimStart()
{
    TIOInterface::SimStart();
    UpdateSubPorts();
}

void TADA8::SimStop()
{
    TIOInterface::SimStop();
    // The last value is saved before the pointers leave the run's object, so the next
    // PrepareDevice can start from it and no port keeps a pointer into a finished run.
    m_own.Value = m_control->Value;
    useControl(&m_own);
}

int TADA8::RequestPortAccess()
{
    return RequestRange(BaseAddress, 6);
}

QString TADA8::Praefix() const
{
    return QStringLiteral("ADA8-");
}

QString TADA8::BiboName() const
{
    return QStringLiteral("ELV - ADA 8");
}

QString TADA8::Beschriftung() const
{
    return BiboName();
}
