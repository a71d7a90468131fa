/*
 * Maps the pins of several Kolter cards onto direct port reads and writes. A card's constructor
 * builds its ports, and each port's MachEsJetzt then exchanges pin values with the registers,
 * doing nothing while CardAt refuses the base address. Output ports send their complete state in
 * one call, while the ADGVT and AD12LC inputs advance a select, start and read cycle held in
 * Selected, Started and Channel. Where a card has range or mode settings, getKonfigData copies
 * them into the Choice fields for the dialog and setKonfigData carries them back into the ports.
 * Stored fields must be read in the order in which they were written.
 */
#include "hardware/serial_port_meters/port_cards/KolterCards.h"

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <array>

using namespace portcard;

namespace {

// Gives every pin of a port the same scale: raw 0 stands for min and rawMax for max. It works on
// the pins that exist at the time, so a constructor has to add its pins before calling it.
void setRanges(TIOPort& port, Extended min, Extended max, std::uint16_t rawMax)
{
    for (const auto& p : port.Pins) {
        p->Min = min;
        p->Max = max;
        p->RawMin = 0;
        p->RawMax = rawMax;
    }
}

}  // namespace

// ------------------------------------------------------------ PCI-DAC 416

TDAC416AOutPort::TDAC416AOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    for (int n = 1; n <= 4; ++n)
        AddPin(QStringLiteral("DAC %1 out").arg(n), QStringLiteral("DA%1").arg(n), -2.5L, 2.5L, true);
    SetIsInput(false);
    SetRange();
}

void TDAC416AOutPort::SetRange()
{
    const Extended max = Range == 0 ? 2.5L : Range == 1 ? 5.0L : 10.0L;
    setRanges(*this, Unipolar ? 0.0L : -max, max, 65535);
}

// Rewrites all four outputs on every call, whether or not a pin has changed. The closing byte
// write comes after the last channel word and belongs to the sequence, so it must stay behind the
// loop.
void TDAC416AOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    for (int i = 0; i < 4; ++i)
        PortOutWord(quint16(BaseAddress + 4 * i), Pin(i).ValueToRaw());
    PortOutByte(quint16(BaseAddress + 56), 0);
}

void TDAC416AOutPort::writeToStream(StreamWriter& writer)
{
    TAOutPort::writeToStream(writer);
    writer.writeInteger(Range);
    writer.writeBoolean(Unipolar);
}

// Restores the two fields without calling SetRange, so this method itself does not rescale the
// pins. The inherited record has to be consumed first, as writeToStream puts it first.
void TDAC416AOutPort::readFromStream(StreamReader& reader)
{
    TAOutPort::readFromStream(reader);
    Range = std::uint8_t(reader.readInteger());
    Unipolar = reader.readBoolean();
}

TDAC416DigitalOutPort::TDAC416DigitalOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    AddDigitalPin(*this, QStringLiteral("Digital 0 out"), QStringLiteral("D0"));
    AddDigitalPin(*this, QStringLiteral("Digital 1 out"), QStringLiteral("D1"));
    SetIsInput(false);
}

void TDAC416DigitalOutPort::MachEsJetzt()
{
    // The mask limits the byte to the port's two pins, so the upper six bits are always written as
    // 0.
    if (CardAt(BaseAddress))
        PortOutByte(quint16(BaseAddress + 60), std::uint8_t(GetBits16() & 0x03));
}

TDAC416::TDAC416()
{
    Name = QStringLiteral("Kolter PCI-DAC 416/412");
    // The analogue port has to be added first: AnalogPort casts SubPorts[0] to it without a check.
    AddSubPort(std::make_unique<TDAC416AOutPort>());
    AddSubPort(std::make_unique<TDAC416DigitalOutPort>());
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

void TDAC416::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    if (!Dialog)
        return;
    // The lists are filled once and then kept. Their order is the meaning of the stored index:
    // RangeItems follows the cases in SetRange, and ModeItems puts unipolar at 0, the reverse of
    // the Unipolar flag.
    if (RangeItems.isEmpty()) {
        RangeItems = {QStringLiteral("2,5 Volt"), QStringLiteral("5 Volt"), QStringLiteral("10 Volt")};
        ModeItems = {Translate(QStringLiteral("Unipolar")), Translate(QStringLiteral("Bipolar"))};
    }
    TDAC416AOutPort& port = AnalogPort();
    RangeChoice = port.Range;
    ModeChoice = port.Unipolar ? 0 : 1;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddComboRow(Translate(QStringLiteral("Bereich")), RangeChoice, RangeItems, 100);
    TProp* rangeRow = &rows.LastRow();
    rows.AddComboRow(Translate(QStringLiteral("Modus")), ModeChoice, ModeItems, 100);
    TProp* modeRow = &rows.LastRow();
    // Applies a pending choice to the port while the dialog is still open. Both rows share this
    // handler and it reads both, because the pin limits depend on range and mode together;
    // switching to unipolar at 5 V changes the limits from -5..5 to 0..5.
    const auto changed = [this, rangeRow, modeRow](const QVariant&) {
        TDAC416AOutPort& p = AnalogPort();
        p.Range = std::uint8_t(rangeRow->Pending.toInt());
        p.Unipolar = modeRow->Pending.toInt() == 0;
        p.SetRange();
    };
    rangeRow->OnChange = changed;
    modeRow->OnChange = changed;
}

// Takes the Choice fields over into the port, then rescales the pins before the pin list is
// rebuilt. ModeChoice 0 means unipolar, matching the conversion in getKonfigData.
void TDAC416::setKonfigData()
{
    TakeAddress(*this);
    TDAC416AOutPort& port = AnalogPort();
    port.Range = std::uint8_t(RangeChoice);
    port.Unipolar = ModeChoice == 0;
    port.SetRange();
    BuildPinList();
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

int TDAC416::RequestPortAccess()
{
    return RequestRange(BaseAddress, 80);
}

QString TDAC416::Praefix() const
{
    return QStringLiteral("DA");
}

QString TDAC416::BiboName() const
{
    return QStringLiteral("Kolter\rPCI-DAC 416/412");
}

QString TDAC416::Beschriftung() const
{
    return QStringLiteral("PCI-DAC 416/412");
}

// ------------------------------------------------------------ DAC-4

TDAC4AOutPort::TDAC4AOutPort()
{
    Name = Lang3("DAC4 Analogausgänge", "DAC4 Analogue outputs", "Sorties analogiques DAC4");
    for (int n = 1; n <= 4; ++n)
        AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n), QStringLiteral("K%1").arg(n), -10.0L, 10.0L,
               false);
    setRanges(*this, -10.0L, 10.0L, 4095);
    SetIsInput(false);
}

// Sends four 12-bit values as words, two addresses apart, so channel 4 goes to base + 6. The byte
// read at the end is dropped; the access itself closes the sequence and must not be removed as an
// unused result.
void TDAC4AOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    for (int i = 0; i < 4; ++i)
        PortOutWord(quint16(BaseAddress + 2 * i), Pin(i).ValueToRaw());
    PortInByte(BaseAddress);
}

TDAC4::TDAC4()
{
    Name = QStringLiteral("Kolter DAC4");
    AddSubPort(std::make_unique<TDAC4AOutPort>());
    BuildPinList();
    BaseAddress = 0x0300;
    UpdateSubPorts();
}

// Nothing can be edited here, so no property rows are built and no field changes. The method still
// reports mrOk, which a caller sees as a confirmed dialog.
int TDAC4::Configure()
{
    const QString text = Lang3("4 Analogausgänge\rAusgangsspannung: -10V..+10V\rAuflösung: 12 Bit\r"
                               "Basisadresse:   $300 (fest)",
                               "4 Anlogue outputs\rOutput range: -10V..+10V\rResolution: 12 Bit\r"
                               "Port address:   $300 (fixed)",
                               "4 sorties analogiques\rPlage sortie: -10V..+10V\rRésolution: 12 Bits\r"
                               "Adresse port:   $300 (fixed)");
    showMessage(text, Msg::Icon::None, Msg::OkOnly, QStringLiteral("Kolter DAC-4"));
    return mrOk;
}

// Does not call TakeAddress as the other cards do, since this card offers no address row and keeps
// the base set in the constructor.
void TDAC4::setKonfigData()
{
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TDAC4::SimStart()
{
    TIOInterface::SimStart();
    ResetPins();
}

int TDAC4::RequestPortAccess()
{
    return RequestRange(BaseAddress, 8);
}

QString TDAC4::Praefix() const
{
    return QStringLiteral("DAC4-");
}

QString TDAC4::BiboName() const
{
    return QStringLiteral("Kolter\rDAC-4");
}

QString TDAC4::Beschriftung() const
{
    return QStringLiteral("DAC-4");
}

// ------------------------------------------------------------ ADGVT

TADGVTAInPort::TADGVTAInPort()
{
    Name = Lang3("ADGVT Analogeingänge", "ADGVT analogue inputs", "Entrées analogiques ADGVT");
    for (int n = 1; n <= 16; ++n)
        AddPin(Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n), QStringLiteral("K%1").arg(n), -10.0L, 10.0L,
               false);
    SetIsInput(true);
    // Applies the default of Range, 2, so a new port starts with -10 to 10 V.
    SetRange(Range);
}

void TADGVTAInPort::SetRange(int range)
{
    Range = std::uint8_t(range);
    // The smallest range is exactly ten thirds, about 3.333 V, although the dialog shows it
    // rounded as 3.3. Scaling uses the exact figure.
    const Extended x = range == 0 ? Extended(10.0 / 3.0) : range == 1 ? 5.0L : 10.0L;
    setRanges(*this, -x, x, 65535);
}

void TADGVTAInPort::out(int offset, std::uint8_t value)
{
    for (int i = 0; i < 6; ++i)
        PortOutByte(quint16(BaseAddress + offset), value);
}

// Does at most one step of the cycle per call: select the next channel, start the conversion, or
// read the result. The steps lie in separate calls, so the simulation is not held up waiting. With
// both flags set and the card still busy, no branch applies and the call only polls. Sixteen
// channels thus need at least 48 calls for one full scan.
void TADGVTAInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // On this card bit 0 of the base register is clear when a result is ready.
    const bool ready = !(PortInByte(BaseAddress) & 0x01);
    if (ready && Selected && Started) {
        // Clearing both flags makes the next call select a new channel.
        Selected = false;
        Started = false;
        out(1, 1);
        out(1, 3);
        out(1, 1);
        std::uint16_t word = 0;
        // Shifts the result in from the highest bit down, one pulse of bit 1 in the control
        // register per data bit. The data bit is sampled while that pulse is high and counts as 1
        // only if the whole byte reads 0xFF. A single 1 followed by fifteen 0s gives 0x8000, which
        // is about 0 V in a symmetric range.
        for (int i = 0; i < 16; ++i) {
            out(1, 3);
            word = std::uint16_t(word << 1 | (PortInByte(BaseAddress) == 0xFF ? 1 : 0));
            out(1, 1);
        }
        Pin(Channel).RawToValue(word);
    } else if (!Selected) {
        // Advances before use, so a fresh port begins with channel 1 and reaches channel 0 after
        // channel 15.
        Channel = std::uint8_t((Channel + 1) % 16);
        out(0, Channel);
        Selected = true;
    } else if (!Started) {
        Started = true;
        // The start pulse has bit 0 low (0, 2, 0), whereas the read-out pulses hold it high (1, 3,
        // 1).
        out(1, 0);
        out(1, 2);
        out(1, 0);
    }
}

void TADGVTAInPort::writeToStream(StreamWriter& writer)
{
    TAInPort::writeToStream(writer);
    writer.writeInteger(Range);
}

void TADGVTAInPort::readFromStream(StreamReader& reader)
{
    TAInPort::readFromStream(reader);
    Range = std::uint8_t(reader.readInteger());
}

TADGVT::TADGVT()
{
    Name = QStringLiteral("Kolter ADGVT");
    AddSubPort(std::make_unique<TADGVTAInPort>());
    BuildPinList();
    BaseAddress = 0x0300;
    UpdateSubPorts();
}

// Abandons a conversion in progress, so the next step selects a channel instead of reading an old
// result. Channel is kept, and the scan goes on with the one after it.
void TADGVT::ResetPins()
{
    InputPort().Selected = false;
    InputPort().Started = false;
    TIOInterface::ResetPins();
}

void TADGVT::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    if (RangeItems.isEmpty())
        RangeItems = {QStringLiteral("+/- 3.3 Volt"), QStringLiteral("+/- 5 Volt"), QStringLiteral("+/- 10 Volt")};
    // Set even without a dialog, so that a following setKonfigData puts the present range back
    // unchanged.
    RangeChoice = InputPort().Range;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Bereich")), RangeChoice, RangeItems, 160);
}

void TADGVT::setKonfigData()
{
    TakeAddress(*this);
    InputPort().SetRange(RangeChoice);
    TIOInterface::setKonfigData();
    UpdateSubPorts();
    BuildPinList();
}

void TADGVT::SimStart()
{
    TIOInterface::SimStart();
    if (CardAt(BaseAddress))
        ResetPins();
}

int TADGVT::RequestPortAccess()
{
    return RequestRange(BaseAddress, 1);
}

QString TADGVT::Praefix() const
{
    return QStringLiteral("ADGVT-");
}

QString TADGVT::BiboName() const
{
    return QStringLiteral("Kolter\rADGVT 12/16 (ISA)");
}

QString TADGVT::Beschriftung() const
{
    return QStringLiteral("Kolter - ADGVT 12/16 Bit");
}

// ------------------------------------------------------------ Opto-3

TOpto3DOutPort::TOpto3DOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    // The table order ties each connector label to its output: the first entry labels OA0 as "Pin
    // 11", the second labels OA1 as "Pin 30". Reordering it would mislabel the pins without any
    // error.
    static constexpr std::array<int, 16> kPins{11, 30, 12, 31, 13, 32, 14, 33, 34, 16, 35, 17, 36, 18, 37, 19};
    for (int n = 0; n < 16; ++n)
        AddDigitalPin(*this, QStringLiteral("Pin %1").arg(kPins[size_t(n)]), QStringLiteral("OA%1").arg(n));
    SetIsInput(false);
}

void TOpto3DOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // This write of 0 precedes the data word here and the data reads in TOpto3DInPort; both ports
    // use the same register.
    PortOutByte(quint16(BaseAddress + 4), 0);
    PortOutWord(quint16(BaseAddress + 2), GetBits16());
}

TOpto3DInPort::TOpto3DInPort()
{
    ClearPins();
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    static constexpr std::array<int, 16> kPins{2, 21, 3, 22, 4, 23, 5, 24, 25, 7, 26, 8, 27, 9, 28, 10};
    for (int n = 0; n < 16; ++n)
        AddDigitalPin(*this, QStringLiteral("Pin %1").arg(kPins[size_t(n)]), QStringLiteral("OI%1").arg(n));
    SetIsInput(true);
}

// Joins two byte reads into one word and inverts it, so a line read as 0 makes its pin high. Bytes
// 0xFF (high) and 0xFE (low) form 0xFFFE and reach the pins as 0x0001. The cast after the
// inversion is needed because ~ works on int and would set the upper bits too.
void TOpto3DInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    PortOutByte(quint16(BaseAddress + 4), 0);
    const std::uint8_t low = PortInByte(BaseAddress);
    const std::uint8_t high = PortInByte(quint16(BaseAddress + 1));
    const auto word = std::uint16_t(high << 8 | low);
    SetBits16(std::uint16_t(~word));
}

TOpto3::TOpto3()
{
    Name = Lang3("Kolter Opto-3 Karte", "Kolter Opto-3 card", "Carte Kolter Opto-3");
    AddSubPort(std::make_unique<TOpto3DOutPort>());
    AddSubPort(std::make_unique<TOpto3DInPort>());
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

void TOpto3::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
}

void TOpto3::setKonfigData()
{
    TakeAddress(*this);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

int TOpto3::RequestPortAccess()
{
    return RequestRange(BaseAddress, 6);
}

QString TOpto3::Praefix() const
{
    return QStringLiteral("Opto3-");
}

QString TOpto3::BiboName() const
{
    return QStringLiteral("Kolter\rOpto3");
}

QString TOpto3::Beschriftung() const
{
    return QStringLiteral("Kolter - Opto3");
}

// ------------------------------------------------------------ AD12LC

TAD12AInPort::TAD12AInPort()
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 0; n < 16; ++n)
        AddPin(Lang3("Analog ", "Analogue ", "Analogique ") + QString::number(n), QStringLiteral("A%1").arg(n), 0.0L,
               5.0L, false);
    SetIsInput(true);
    SetUnipolar(true);
}

// Keeps the flag and the pin limits in step; setting Unipolar directly would leave the old scale
// on the pins. Both modes span 5 V, so a raw step is the same size and only the zero point moves.
void TAD12AInPort::SetUnipolar(bool unipolar)
{
    Unipolar = unipolar;
    if (unipolar)
        setRanges(*this, 0.0L, 5.0L, 4095);
    else
        setRanges(*this, -2.5L, 2.5L, 4095);
}

// Runs the same three-step cycle as the ADGVT port, one step per call, but here readiness is bit 7
// of base + 2 being clear. While the card is busy after a start, the call changes nothing.
void TAD12AInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const bool ready = !(PortInByte(quint16(BaseAddress + 2)) & 0x80);
    if (ready && Selected && Started) {
        Selected = false;
        Started = false;
        const int high = PortInByte(quint16(BaseAddress + 6));
        const int low = PortInByte(quint16(BaseAddress + 7));
        // The 12 bits arrive left-aligned: eight in the high byte, four in the upper half of the
        // low byte. High 0x80 and low 0x50 give 128 * 16 + 80 / 16 = 2053.
        Pin(Channel).RawToValue(std::uint16_t(high * 16 + low / 16));
    } else if (!Selected) {
        Channel = std::uint8_t((Channel + 1) % 16);
        PortOutByte(quint16(BaseAddress + 1), Channel);
        Selected = true;
    } else if (!Started) {
        Started = true;
        // The read starts the conversion, and its value has no use.
        PortInByte(quint16(BaseAddress + 4));
    }
}

void TAD12AInPort::writeToStream(StreamWriter& writer)
{
    TAInPort::writeToStream(writer);
    writer.writeBoolean(Unipolar);
}

void TAD12AInPort::readFromStream(StreamReader& reader)
{
    TAInPort::readFromStream(reader);
    Unipolar = reader.readBoolean();
}

TAD12DigitalPort::TAD12DigitalPort() : T8255Port(Part::A)
{
    for (int i = 0; i < PinCount(); ++i)
        Pin(i).ShortName = QStringLiteral("P%1").arg(i + 1);
    // Called here because a virtual call made while the T8255Port constructor runs cannot reach
    // this class's override.
    nameFor(IsInput);
}

void TAD12DigitalPort::nameFor(bool)
{
    Name = QStringLiteral("IO-Port");
}

TAD12LC::TAD12LC()
{
    Name = QStringLiteral("Kolter AD12LC");
    AddSubPort(std::make_unique<TAD12AInPort>());
    AddSubPort(std::make_unique<TAD12DigitalPort>());
    // Matches the initial control word 0x98, in which bit 4 makes port A of the 8255 an input.
    // Pins and control word must agree on the direction.
    DigitalPort().SetInput();
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

void TAD12LC::ResetPins()
{
    if (Active && CardAt(BaseAddress)) {
        AnalogPort().Selected = false;
        AnalogPort().Started = false;
        PortOutByte(quint16(BaseAddress + 3), ControlWord);
    }
    TIOInterface::ResetPins();
}

void TAD12LC::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    if (AnalogItems.isEmpty()) {
        AnalogItems = {Translate(QStringLiteral("Unipolar")), Translate(QStringLiteral("Bipolar"))};
        DigitalItems = {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
    }
    AnalogChoice = AnalogPort().Unipolar ? 0 : 1;
    // Bit 4 of the control word is the port A direction, 1 for input, so the dialog choice is
    // derived from it and not stored separately.
    DigitalChoice = (ControlWord & 0x10) ? 0 : 1;
    if (!Dialog)
        return;
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Analog")), AnalogChoice, AnalogItems, 100);
    Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Digital")), DigitalChoice, DigitalItems, 100);
}

void TAD12LC::setKonfigData()
{
    // Rebuilt from a fixed start each time, so that adding 0x10 below cannot accumulate over
    // several calls. 0x88 sets the 8255 to mode 0 with port A as output; the input choice makes it
    // 0x98.
    ControlWord = 0x88;
    TakeAddress(*this);
    AnalogPort().SetUnipolar(AnalogChoice == 0);
    if (DigitalChoice == 0) {
        ControlWord += 0x10;
        DigitalPort().SetInput();
    } else {
        DigitalPort().SetOutput();
    }
    BuildPinList();
    UpdateSubPorts();
    TIOInterface::setKonfigData();
    // Comes last, so that a running card receives the new control word at once.
    ResetPins();
}

void TAD12LC::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeInteger(ControlWord);
}

void TAD12LC::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    ControlWord = std::uint8_t(reader.readInteger());
}

void TAD12LC::SimStart()
{
    TIOInterface::SimStart();
    ResetPins();
}

int TAD12LC::RequestPortAccess()
{
    return RequestRange(BaseAddress, 7);
}

QString TAD12LC::Praefix() const
{
    return QStringLiteral("AD12-");
}

QString TAD12LC::BiboName() const
{
    return QStringLiteral("Kolter\rAD12LC");
}

QString TAD12LC::Beschriftung() const
{
    return QStringLiteral("Kolter - AD12LC");
}
