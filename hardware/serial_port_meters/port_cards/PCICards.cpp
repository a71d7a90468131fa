/*
 * Drives the Kolter PCI digital, analogue and counter cards by direct port I/O. The digital and
 * analogue cards cover several models: SetCardType throws the ports away and builds the set for a
 * type number, so the type has to be known before the inherited stream record is read. The ports'
 * MachEsJetzt methods then exchange pin values with registers at fixed offsets from the base, and
 * do nothing if CardAt refuses it. The A/D port spreads a conversion over several calls, and the
 * counter card depends on ResetPins to set up its clock source and counters.
 */
#include "hardware/serial_port_meters/port_cards/PCICards.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <array>

using namespace portcard;

namespace {

// Tells whether the card type may be changed now. A type change replaces the ports, so it is
// limited to an open dialog outside run-time mode and outside a run.
bool editMode(const TIOInterface& iface)
{
    return !iface.RunTimeMode && !iface.Running && iface.Dialog;
}

}  // namespace

// ------------------------------------------------------------ digital card

TPCIOutPort::TPCIOutPort(int pins, const QString& shortName, int firstNumber, const QString& description)
{
    ClearPins();
    for (int n = firstNumber; n < firstNumber + pins; ++n)
        AddDigitalPin(*this, description + QString::number(n), shortName + QString::number(n));
    SetIsInput(false);
}

void TPCIOutPort::MachEsJetzt()
{
    // Writes a full word in both cases. With eight relays the high byte goes out as 0.
    if (CardAt(BaseAddress))
        PortOutWord(BaseAddress, PinCount() == 8 ? LowByte(*this) : GetBits16());
}

TPCIInPort::TPCIInPort(bool inverted, const QString& shortName, const QString& description) : Inverted(inverted)
{
    ClearPins();
    for (int n = 0; n < 16; ++n)
        AddDigitalPin(*this, description + QString::number(n), shortName + QString::number(n));
    SetIsInput(true);
}

// Reads sixteen inputs as two bytes and, for inverted ports, flips them so that a line read as 0
// makes its pin high: 0xFFFE becomes 0x0001. The cast cuts the int result of ~ back to 16 bits.
void TPCIInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const std::uint8_t low = PortInByte(quint16(BaseAddress + 4));
    const std::uint8_t high = PortInByte(quint16(BaseAddress + 5));
    auto word = std::uint16_t(high << 8 | low);
    if (Inverted)
        word = std::uint16_t(~word);
    SetBits16(word);
}

namespace {

std::unique_ptr<TPCIOutPort> relayPort(int pins)
{
    auto port = std::make_unique<TPCIOutPort>(pins, pins == 8 ? QStringLiteral("Re") : QStringLiteral("R"), 1,
                                              Lang3("Relais ", "Relay ", "Relais "));
    port->Name = pins == 8 ? Lang3("8 Relaisausgänge", "8 Relay outputs", "8 sorties relais")
                           : Lang3("16 Relaisausgänge", "16 Relay outputs", "16 sorties relais");
    return port;
}

// Optocoupler inputs are built with inversion on, unlike the TTL inputs of type 3, which pass
// their bits unchanged.
std::unique_ptr<TPCIInPort> optoInPort()
{
    auto port = std::make_unique<TPCIInPort>(true, QStringLiteral("OI"), Lang3("Optokanal ", "Input ", "Entrée "));
    port->Name = Lang3("16 Optoeingänge", "16 Digital inputs", "16 entrées digitales");
    return port;
}

}  // namespace

TPCIDigitalkarte::TPCIDigitalkarte()
{
    Name = Lang3("Digitale Kolter PCI-Karte", "Digital Kolter PCI card", "Carte digitale PCI Kolter");
    SetCardType(CardType);
}

// Replaces all ports by those of the given type, so pointers to earlier ports or pins must not be
// kept across a call. The numbers are the indices of TypeItems in getKonfigData and are also
// stored in the stream, so their meaning must not shift. An unknown type leaves the card without
// ports. The method does not set CardType; callers do that.
void TPCIDigitalkarte::SetCardType(int type)
{
    ClearSubPorts();
    switch (type) {
    case 0: AddSubPort(relayPort(8)); break;
    case 1: AddSubPort(relayPort(16)); break;
    case 2:
        AddSubPort(relayPort(16));
        AddSubPort(optoInPort());
        break;
    case 3: {
        auto in = std::make_unique<TPCIInPort>(false, QStringLiteral("DI"), QStringLiteral("DATA-IN "));
        in->Name = Lang3("16 TTL-Eingänge", "16 TTL inputs", "16 entrées TTL");
        AddSubPort(std::move(in));
        auto out = std::make_unique<TPCIOutPort>(16, QStringLiteral("DO"), 0, QStringLiteral("DATA-OUT "));
        out->Name = Lang3("16 TTL-Ausgänge", "16 TTL outputs", "16 sorties TTL");
        AddSubPort(std::move(out));
        break;
    }
    case 4: {
        AddSubPort(optoInPort());
        auto out = std::make_unique<TPCIOutPort>(16, QStringLiteral("OA"), 0, Lang3("Optokanal ", "Output ", "Sortie "));
        out->Name = Lang3("16 Optoausgänge", "16 Digital outputs", "16 sorties digitales");
        AddSubPort(std::move(out));
        break;
    }
    default: break;
    }
    UpdateSubPorts();
    BuildPinList();
}

void TPCIDigitalkarte::getKonfigData()
{
    TIOInterface::getKonfigData();
    TypeChoice = CardType;
    if (editMode(*this)) {
        if (TypeItems.isEmpty())
            TypeItems = {QStringLiteral("8 REL"), QStringLiteral("16 REL"), QStringLiteral("16 REL / 16 OPTO-IN"),
                         QStringLiteral("16 IN  / 16 OUT (TTL)"), QStringLiteral("16 IN  / 16 OUT (OPTO)")};
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Typ")), TypeChoice, TypeItems, 160);
        // Rebuilds the ports as soon as another type is picked, before the dialog is confirmed.
        Dialog->PropScrollbox.LastRow().OnChange = [this](const QVariant& value) {
            CardType = std::uint8_t(value.toInt());
            SetCardType(CardType);
        };
    }
    AddAddressRow(*this);
}

void TPCIDigitalkarte::setKonfigData()
{
    TakeAddress(*this);
    // Rebuilds only when the type differs or no ports exist. The change handler may already have
    // set CardType to the chosen value, and an unchanged type keeps its present ports and pins.
    if (CardType != TypeChoice || SubPorts.empty()) {
        CardType = std::uint8_t(TypeChoice);
        SetCardType(CardType);
    }
    BuildPinList();
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

// The type goes ahead of the inherited record, because readFromStream needs it to create the ports
// before that record is read.
void TPCIDigitalkarte::writeToStream(StreamWriter& writer)
{
    writer.writeInteger(CardType);
    TIOInterface::writeToStream(writer);
}

void TPCIDigitalkarte::readFromStream(StreamReader& reader)
{
    CardType = std::uint8_t(reader.readInteger());
    SetCardType(CardType);
    TIOInterface::readFromStream(reader);
}

int TPCIDigitalkarte::RequestPortAccess()
{
    return RequestRange(BaseAddress, 5);
}

QString TPCIDigitalkarte::Praefix() const
{
    return QStringLiteral("PCI-D-");
}

QString TPCIDigitalkarte::BiboName() const
{
    return Lang3("Kolter\rPCI-Digitalkarte", "Kolter\rPCI-digital card", "Carte digitale PCI\rKolter");
}

QString TPCIDigitalkarte::Beschriftung() const
{
    return QStringLiteral("Kolter PCI-Digital");
}

// ------------------------------------------------------------ analog card

TPCIADInPort::TPCIADInPort(double settleTime) : SettleTime(settleTime)
{
    Name = Lang3("Analogeingänge", "Analogue inputs", "Entrées analogiques");
    for (int n = 0; n < 16; ++n)
        AddPin(Lang3("Analog ", "Analogue ", "Analogique ") + QString::number(n), QStringLiteral("A%1").arg(n), -10.0L,
               10.0L, false);
    SetIsInput(true);
    SetInputRange(0);
}

// Scales all pins by an index that follows the order of RangeItems in getKonfigData; index 3, for
// example, gives 0 to 5. An index outside the table falls back to -10..10. The last entry is in
// mA, not volts.
void TPCIADInPort::SetInputRange(int range)
{
    struct Range {
        Extended Min, Max;
    };
    static constexpr std::array<Range, 6> kRanges{{{-10, 10}, {0, 10}, {-5, 5}, {0, 5}, {0, 2.5L}, {0, 25}}};
    const Range r = range >= 0 && range < int(kRanges.size()) ? kRanges[size_t(range)] : Range{-10, 10};
    for (const auto& p : Pins) {
        p->Min = r.Min;
        p->Max = r.Max;
        p->RawMin = 0;
        p->RawMax = 65535;
    }
}

// Performs one step per call: select a channel, start the conversion, or fetch the result. If both
// flags are set but the card is not ready, the call ends after the status read and a later one
// tries again. A value is therefore renewed at most once in 48 calls for each of the sixteen
// channels.
void TPCIADInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // Here a set bit 0 means ready.
    const bool ready = PortInByte(quint16(BaseAddress + 1)) & 0x01;
    if (ready && Selected && Started) {
        Selected = false;
        Started = false;
        // The value written to the base register picks which half the next read returns: 1 for the
        // high byte, 3 for the low byte. Each write must directly precede its read. Bytes 0x80 and
        // 0x01 make 0x8001, or 32769.
        PortOutByte(BaseAddress, 1);
        const std::uint8_t high = PortInByte(BaseAddress);
        PortOutByte(BaseAddress, 3);
        const std::uint8_t low = PortInByte(BaseAddress);
        Pin(Channel).RawToValue(std::uint16_t(high << 8 | low));
    } else if (!Selected) {
        // The increment comes first, so channel 1 is converted before channel 0 after
        // construction.
        Channel = std::uint8_t((Channel + 1) % 16);
        PortOutByte(quint16(BaseAddress + 4), Channel);
        Selected = true;
        // Lets the input settle on the new channel; this is the only step of the cycle that waits.
        Wait(SettleTime);
    } else if (!Started) {
        Started = true;
        // Writing 1 and then 0 forms the start pulse, so the order matters.
        PortOutByte(BaseAddress, 1);
        PortOutByte(BaseAddress, 0);
    }
}

TPCIDAOutPort::TPCIDAOutPort()
{
    Name = Lang3("Analogausgänge", "Analogue outputs", "Sorties analogiques");
    for (const char c : {'A', 'B', 'C', 'D'}) {
        TPin& p = AddPin(QStringLiteral("DAC %1 out").arg(QChar(c)), QStringLiteral("DA%1").arg(QChar(c)), -10.0L,
                         10.0L, false);
        // The converters take 12 bits, so full scale must be raw 4095 for the byte split in
        // MachEsJetzt to fit.
        p.RawMax = 4095;
    }
    SetIsInput(false);
}

// Sends each 12-bit value as two bytes, four addresses apart, with eight addresses per channel.
// For DAC C (i = 2) the raw value 0x0ABC puts 0xBC at base + 48 and 0x0A at base + 52. The final
// read comes after all channels; its result is dropped, but the access is part of the sequence.
void TPCIDAOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    for (int i = 0; i < 4; ++i) {
        const std::uint16_t raw = Pin(i).ValueToRaw();
        PortOutByte(quint16(BaseAddress + 32 + 8 * i), std::uint8_t(raw & 0xFF));
        PortOutByte(quint16(BaseAddress + 36 + 8 * i), std::uint8_t(raw >> 8));
    }
    PortInByte(quint16(BaseAddress + 29));
}

TPCIDigitalOutPort::TPCIDigitalOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgang", "Digital output", "Sortie digitale");
    AddDigitalPin(*this, QStringLiteral("Digital Out"), QStringLiteral("DO"));
    SetIsInput(false);
}

void TPCIDigitalOutPort::MachEsJetzt()
{
    if (CardAt(BaseAddress))
        PortOutByte(quint16(BaseAddress + 16), Pin(0).IsHigh() ? 1 : 0);
}

TPCIDigitalInPort::TPCIDigitalInPort()
{
    ClearPins();
    Name = Lang3("Digitaleingang", "Digital input", "Entrée digitale");
    AddDigitalPin(*this, QStringLiteral("Digital In"), QStringLiteral("DI"));
    SetIsInput(true);
}

void TPCIDigitalInPort::MachEsJetzt()
{
    // Only bit 1 of the register carries the input; the other bits are ignored.
    if (CardAt(BaseAddress))
        Pin(0).SetBool(PortInByte(quint16(BaseAddress + 17)) & 0x02);
}

TPCIAnalogkarte::TPCIAnalogkarte()
{
    Name = Lang3("Analoge Kolter PCI-Karte", "Analogue Kolter PCI card", "Carte analogique PCI Kolter");
    SetCardType(CardType);
}

// Types 0 and 1 have the A/D port, types 1 and 2 the D/A port, all three the two digital ports,
// and type 3 only an A/D port with a longer settle time. The A/D port must be added first, as
// ADPort looks only at the front. A new A/D port starts with range 0, so setKonfigData and
// readFromStream call applyRange afterwards.
void TPCIAnalogkarte::SetCardType(int type)
{
    ClearSubPorts();
    if (type == 0 || type == 1)
        AddSubPort(std::make_unique<TPCIADInPort>(0.05));
    if (type == 1 || type == 2)
        AddSubPort(std::make_unique<TPCIDAOutPort>());
    if (type >= 0 && type <= 2) {
        AddSubPort(std::make_unique<TPCIDigitalOutPort>());
        AddSubPort(std::make_unique<TPCIDigitalInPort>());
    }
    if (type == 3)
        AddSubPort(std::make_unique<TPCIADInPort>(0.3));
    UpdateSubPorts();
    BuildPinList();
}

// Returns null for a card without ports and for type 2, whose first port is the D/A port; callers
// have to check.
TPCIADInPort* TPCIAnalogkarte::ADPort() const
{
    return SubPorts.empty() ? nullptr : dynamic_cast<TPCIADInPort*>(SubPorts.front().get());
}

void TPCIAnalogkarte::applyRange()
{
    if (CardType != 2)
        if (TPCIADInPort* ad = ADPort())
            ad->SetInputRange(InputRange);
}

// Builds the rows and links them: the type decides whether the range row can be used, and both
// handlers act on the ports while the dialog is open. The type row exists only in edit mode, so
// typeRow may be null.
void TPCIAnalogkarte::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (RangeItems.isEmpty()) {
        RangeItems = {QStringLiteral("+/- 10,0 V"), QStringLiteral("0...10,0 V"), QStringLiteral("+/-  5,0 V"),
                      QStringLiteral("0 .. 5,0 V"), QStringLiteral("0 .. 2,5 V"), QStringLiteral("0 .. 25 mA (Shunt)")};
        TypeItems = {QStringLiteral("PCI-AD"), QStringLiteral("PCI-AD/DA"), QStringLiteral("PCI-DA"),
                     QStringLiteral("PCI-ADGVT")};
    }
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    TypeChoice = CardType;
    TProp* typeRow = nullptr;
    if (editMode(*this)) {
        rows.AddComboRow(Translate(QStringLiteral("Typ")), TypeChoice, TypeItems, 130);
        typeRow = &rows.LastRow();
    }
    AddAddressRow(*this);
    RangeChoice = InputRange;
    rows.AddComboRow(Translate(QStringLiteral("Bereich")) + QStringLiteral(" [Jumper]"), RangeChoice, RangeItems, 130);
    TProp* rangeRow = &rows.LastRow();
    // Tests editMode again, since the handler runs later than the dialog was built. After new
    // ports are made it reapplies InputRange and puts that value back into the range row, which is
    // disabled for type 2 because that card has no A/D port.
    auto typeChanged = [this, typeRow, rangeRow](const QVariant&) {
        if (typeRow && editMode(*this)) {
            CardType = std::uint8_t(typeRow->Pending.toInt());
            SetCardType(CardType);
        }
        applyRange();
        rangeRow->Pending = int(InputRange);
        rangeRow->SetEnabled(CardType != 2);
    };
    auto rangeChanged = [this, rangeRow](const QVariant&) {
        // Keeps the stored range untouched while a card without A/D port is selected, so it is
        // still there on switching back.
        if (CardType == 2)
            return;
        InputRange = std::uint8_t(rangeRow->Pending.toInt());
        applyRange();
    };
    if (typeRow)
        typeRow->OnChange = typeChanged;
    rangeRow->OnChange = rangeChanged;
    // Run once by hand to bring rows and ports into agreement from the start. The type handler
    // goes first: it sets the range row to InputRange, which the range handler then reads back
    // unchanged.
    typeChanged({});
    rangeChanged({});
}

void TPCIAnalogkarte::setKonfigData()
{
    TakeAddress(*this);
    if (CardType != TypeChoice || SubPorts.empty()) {
        CardType = std::uint8_t(TypeChoice);
        SetCardType(CardType);
    }
    // For type 2 the previous InputRange stays stored, although nothing uses it.
    if (CardType != 2) {
        InputRange = std::uint8_t(RangeChoice);
        applyRange();
    }
    BuildPinList();
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TPCIAnalogkarte::writeToStream(StreamWriter& writer)
{
    writer.writeInteger(CardType);
    writer.writeInteger(InputRange);
    TIOInterface::writeToStream(writer);
}

// Follows a fixed order: the type creates the ports, the range is applied to the new A/D port, and
// only then is the inherited record read. Reading the range before SetCardType would also be out
// of step with nothing but its effect: the new port would begin at range 0 again.
void TPCIAnalogkarte::readFromStream(StreamReader& reader)
{
    CardType = std::uint8_t(reader.readInteger());
    SetCardType(CardType);
    InputRange = std::uint8_t(reader.readInteger());
    applyRange();
    TIOInterface::readFromStream(reader);
}

int TPCIAnalogkarte::RequestPortAccess()
{
    return RequestRange(BaseAddress, 60);
}

QString TPCIAnalogkarte::Praefix() const
{
    return QStringLiteral("PCI-A-");
}

QString TPCIAnalogkarte::BiboName() const
{
    return Lang3("Kolter\rPCI-Analogkarte", "Kolter\rPCI-AD/DA card", "Carte PCI-AN/NA\rKolter");
}

QString TPCIAnalogkarte::Beschriftung() const
{
    return Lang3("Kolter PCI-Analog", "Kolter PCI-AD/DA", "Kolter PCI-AN/NA");
}

// ------------------------------------------------------------ counter card

TCounter1CounterPort::TCounter1CounterPort()
{
    ClearPins();
    Name = Lang3("Zählereingänge", "Counter inputs", "Entrées compteur");
    for (int n = 1; n <= 3; ++n)
        AddDigitalPin(*this, Lang3("Zähler ", "Counter ", "Compteur ") + QString::number(n), QStringLiteral("Z%1").arg(n));
    SetIsInput(true);
}

// Reads three signed counts from register blocks 32 addresses apart. The first read of each block
// drops its value but has to stay ahead of the byte reads.
void TCounter1CounterPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    for (int i = 0; i < 3; ++i) {
        const auto counter = quint16(BaseAddress + 32 * i);
        PortInByte(counter);
        const std::int32_t b0 = PortInByte(quint16(counter + 4));
        const std::int32_t b1 = PortInByte(quint16(counter + 8));
        const std::int32_t b2 = PortInByte(quint16(counter + 12));
        // Three bytes form a 24-bit magnitude, at most 16777215, so it fits the signed 32-bit type
        // and can be negated without overflow. Bytes 16, 2 and 0 give 16 + 512 = 528, or -528 if
        // the sign register is not 0.
        std::int32_t value = b0 + 256 * b1 + 65536 * b2;
        if (PortInByte(quint16(counter + 16)) != 0)
            value = -value;
        Pin(i).SetValue(value);
    }
}

TCounter1DigitalPort::TCounter1DigitalPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    for (int n = 1; n <= 3; ++n)
        AddDigitalPin(*this, QStringLiteral("Out %1").arg(n), QStringLiteral("DIO%1").arg(n));
    SetIsInput(false);
}

void TCounter1DigitalPort::MachEsJetzt()
{
    // The mask keeps the three output bits and writes the rest as 0.
    if (CardAt(BaseAddress))
        PortOutByte(quint16(BaseAddress + 252), std::uint8_t(GetBits16() & 0x07));
}

TCounter1::TCounter1()
{
    Name = QStringLiteral("Kolter PCI-COUNTER");
    AddSubPort(std::make_unique<TCounter1CounterPort>());
    AddSubPort(std::make_unique<TCounter1DigitalPort>());
    BuildPinList();
    BaseAddress = 0xC000;
    UpdateSubPorts();
}

// Programs the clock source first, then writes 0 to the first register of each counter, at base,
// base + 32 and base + 64. The source is written as Oscillator + 1, so the dialog indices 0 to 2
// become 1 to 3. The inherited reset runs even if no card is accepted.
void TCounter1::ResetPins()
{
    if (CardAt(BaseAddress)) {
        PortOutByte(quint16(BaseAddress + 248), std::uint8_t(Oscillator + 1));
        for (int i = 0; i < 3; ++i)
            PortOutByte(quint16(BaseAddress + 32 * i), 0);
    }
    TIOInterface::ResetPins();
}

// The counters are set up again at each start through ResetPins, which is also where a changed
// oscillator choice reaches the card.
void TCounter1::SimStart()
{
    TIOInterface::SimStart();
    ResetPins();
}

void TCounter1::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    if (OscillatorItems.isEmpty())
        OscillatorItems = {QStringLiteral("Ext. via [21]"), QStringLiteral("4 MHz (Option)"), QStringLiteral("20MHz")};
    OscillatorChoice = Oscillator;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Oszillator")), OscillatorChoice, OscillatorItems, 100);
}

void TCounter1::setKonfigData()
{
    TakeAddress(*this);
    // Only stores the choice; the register is written by ResetPins.
    Oscillator = std::uint8_t(OscillatorChoice);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TCounter1::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeInteger(Oscillator);
}

// The oscillator comes after the inherited record here, unlike the type fields of the other two
// cards, because no port depends on it.
void TCounter1::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    Oscillator = std::uint8_t(reader.readInteger());
}

int TCounter1::RequestPortAccess()
{
    return RequestRange(BaseAddress, 255);
}

QString TCounter1::Praefix() const
{
    return QStringLiteral("CNT");
}

QString TCounter1::BiboName() const
{
    return QStringLiteral("Kolter\rPCI-Counter");
}

QString TCounter1::Beschriftung() const
{
    return QStringLiteral("CNT");
}
