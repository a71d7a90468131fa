/*
 * Drives an 8255 chip and the PIO32 card through their I/O registers, with the pin levels held in
 * sub-ports that each keep their own register address. For the 8255, ControlWord is the stored
 * form of the four directions: the settings decode it into Directions and encode it back, and
 * ResetPins sends it to the chip at simulation start. A new base address reaches the transfers
 * only through UpdateSubPorts, so that call has to follow a change of address. Without a card at
 * the address, no transfer touches the hardware.
 */
#include "hardware/serial_port_meters/port_cards/PPI8255.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

using namespace portcard;

// ------------------------------------------------------------ 8255 ports

namespace {

struct PartText {
    const char* Letter;
    int FirstBit;
    int Bits;
    const char* Suffix;
};

// Indexed by T8255Port::Part, so the rows must keep the order of that enum. The upper half of C
// shows bits 4 to 7 in its names but holds them as pins 0 to 3.
constexpr std::array<PartText, 4> kParts{{
    {"A", 0, 8, ""},
    {"B", 0, 8, ""},
    {"C", 0, 4, " (Bit 0..3)"},
    {"C", 4, 4, " (Bit 4..7)"},
}};

const PartText& textOf(T8255Port::Part part)
{
    return kParts[size_t(part)];
}

}  // namespace

T8255Port::T8255Port(Part part) : Which(part)
{
    const PartText& t = textOf(part);
    for (int i = t.FirstBit; i < t.FirstBit + t.Bits; ++i)
        AddDigitalPin(*this, QStringLiteral("Port %1 - Bit %2").arg(QLatin1String(t.Letter)).arg(i),
                      QStringLiteral("%1%2").arg(QLatin1String(t.Letter)).arg(i));
    // Sets the name as well as the direction. During construction this virtual call reaches the
    // version of this class, not an override in a derived one.
    SetOutput();
}

std::uint8_t T8255Port::InputBit() const
{
    switch (Which) {
    case Part::A: return 0x10;
    case Part::B: return 0x02;
    case Part::CL: return 0x01;
    case Part::CH: return 0x08;
    }
    // Reached only by a value outside the enum; 0 adds nothing to a control word.
    return 0;
}

void T8255Port::SetInput()
{
    SetIsInput(true);
    nameFor(true);
}

void T8255Port::SetOutput()
{
    SetIsInput(false);
    nameFor(false);
}

void T8255Port::readFromStream(StreamReader& reader)
{
    TIOPort::readFromStream(reader);
    // The name is built again from the restored direction, so the two cannot disagree after
    // loading.
    nameFor(IsInput);
}

void T8255Port::nameFor(bool input)
{
    const PartText& t = textOf(Which);
    const QString text = input ? Lang3("8255 Port %1 als Eingang", "8255 Port %1 as input", "8255 Port %1 comme entrée")
                               : Lang3("8255 Port %1 als Ausgang", "8255 Port %1 as output", "8255 Port %1 comme sortie");
    Name = text.arg(QLatin1String(t.Letter)) + QLatin1String(t.Suffix);
}

void T8255Port::MachEsJetzt()
{
    // The chip's base decides whether there is a card, not the register.
    static constexpr std::array<int, 4> kOffset{0, 1, 3, 3};
    // Signed, so a very small register address gives a negative number that fails the test instead
    // of wrapping round to a high one. A half of C at 0x0303 gives 0x0300.
    const int chip = int(BaseAddress) - kOffset[size_t(Which)];
    if (chip < kFirstCard)
        return;
    switch (Which) {
    case Part::A:
    case Part::B:
        if (IsInput)
            SetBits16(PortInByte(BaseAddress));
        else
            PortOutByte(BaseAddress, LowByte(*this));
        return;
    case Part::CL:
    case Part::CH: {
        const int first = Which == Part::CL ? 0 : 4;
        if (IsInput) {
            // The halves hold the address of the control register, and port C lies one below it.
            // The shift brings the port's own half down to pins 0 to 3: for c = 0xA5, CL gets 0x5
            // and CH gets 0xA.
            const std::uint8_t c = PortInByte(quint16(BaseAddress - 1));
            SetBits16(std::uint16_t((c >> first) & 0x0F));
            return;
        }
        // One command per bit leaves the other half of C alone, which a write to the whole port
        // would not. Pin 2 of CH set high gives 2 * (2 + 4) + 1 = 13. The largest value is 15, so
        // bit 7 stays clear and the chip does not take the byte for a new control word.
        for (int i = 0; i < 4; ++i)
            PortOutByte(BaseAddress, std::uint8_t(2 * (i + first) + (Pin(i).IsHigh() ? 1 : 0)));
        return;
    }
    }
}

// ------------------------------------------------------------ the 8255

T8255Interface::T8255Interface()
{
    Name = QStringLiteral("8255-Chip");
    // This order fixes the index used by Port(i), Directions and the settings rows.
    for (const auto part : {T8255Port::Part::A, T8255Port::Part::B, T8255Port::Part::CL, T8255Port::Part::CH})
        AddSubPort(std::make_unique<T8255Port>(part));
    Port(0).SetOutput();
    Port(1).SetInput();
    Port(2).SetOutput();
    Port(3).SetInput();
    OutputCount = 12;
    BaseAddress = 0;
    UpdateSubPorts();
    // Matches the directions set above: 0x80, plus 0x02 for B and 0x08 for CH as inputs. The
    // outputs A and CL give the 8 + 4 = 12 counted in OutputCount.
    ControlWord = 0x8A;
    BuildPinList();
    HelpContext = 18760;
}

// The stamp object has a name so that it lives until the base call has returned; an unnamed
// temporary would end before the first port is read.
void T8255Interface::MachEsJetzt()
{
    // The ports are read a few bus cycles apart, in one step.
    const TTransferStamp transfer;
    TIOInterface::MachEsJetzt();
}

void T8255Interface::ResetPins()
{
    // The directions go to the chip before the base class resets the pins, so later output meets
    // ports already switched to it.
    if (CardAt(BaseAddress))
        PortOutByte(quint16(BaseAddress + 3), ControlWord);
    TIOInterface::ResetPins();
}

void T8255Interface::applyDirections(const std::array<int, 4>& directions)
{
    for (int i = 0; i < 4; ++i) {
        if (directions[size_t(i)] == 0)
            Port(i).SetInput();
        else
            Port(i).SetOutput();
    }
}

void T8255Interface::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
    // Decoded before the early return, so that Directions agrees with the control word even when
    // no dialog is shown. 0x8A gives 1, 0, 1, 0.
    for (int i = 0; i < 4; ++i)
        Directions[size_t(i)] = (ControlWord & Port(i).InputBit()) ? 0 : 1;
    if (RunTimeMode || Running || !Dialog)
        return;
    if (DirectionItems.isEmpty())
        DirectionItems = {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))};
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddCaptionRow(Translate(QStringLiteral("Richtung")));
    static const std::array<const char*, 4> captions{"Port A", "Port B", "Port CL", "Port CH"};
    // All four row pointers are gathered first, because each handler reads every row and not just
    // the one that changed.
    std::array<TProp*, 4> combos{};
    for (size_t i = 0; i < 4; ++i) {
        rows.AddComboRow(QString::fromLatin1(captions[i]), Directions[i], DirectionItems, 100);
        combos[i] = &rows.LastRow();
    }
    for (TProp* combo : combos)
        combo->OnChange = [this, combos](const QVariant&) {
            std::array<int, 4> shown{};
            for (size_t i = 0; i < 4; ++i)
                shown[i] = combos[i]->Pending.toInt();
            // Changes the ports only; ControlWord keeps its value until setKonfigData.
            applyDirections(shown);
        };
    applyDirections(Directions);
}

void T8255Interface::setKonfigData()
{
    TIOInterface::setKonfigData();
    // Starts from bit 7, which marks a direction command, and adds the bit of each input.
    // Directions 0, 0, 1, 1 give 0x80 + 0x10 + 0x02 = 0x92. The word is only stored here;
    // ResetPins sends it.
    ControlWord = 0x80;
    TakeAddress(*this);
    for (int i = 0; i < 4; ++i)
        if (Directions[size_t(i)] == 0)
            ControlWord |= Port(i).InputBit();
    applyDirections(Directions);
    // Needs the address taken above. The pin list follows the directions, which decide what is an
    // input and what an output.
    UpdateSubPorts();
    BuildPinList();
}

void T8255Interface::writeToStream(StreamWriter& writer)
{
    TIOInterface::writeToStream(writer);
    writer.writeInteger(ControlWord);
}

void T8255Interface::readFromStream(StreamReader& reader)
{
    TIOInterface::readFromStream(reader);
    // Has to come right after the interface record, as in writeToStream; just the low byte is
    // kept.
    ControlWord = std::uint8_t(reader.readInteger());
}

void T8255Interface::SimStart()
{
    TIOInterface::SimStart();
    ResetPins();
}

int T8255Interface::RequestPortAccess()
{
    return RequestRange(BaseAddress, 3);
}

// The offsets must agree with kOffset in T8255Port::MachEsJetzt, which subtracts them to get back
// to the chip's base.
void T8255Interface::UpdateSubPorts()
{
    Port(0).BaseAddress = BaseAddress;
    Port(1).BaseAddress = quint16(BaseAddress + 1);
    Port(2).BaseAddress = quint16(BaseAddress + 3);
    Port(3).BaseAddress = quint16(BaseAddress + 3);
}

QString T8255Interface::Praefix() const
{
    return QStringLiteral("8255-");
}

QString T8255Interface::BiboName() const
{
    return Lang3("8255-Port", "8255 port", "Port 8255");
}

QString T8255Interface::Beschriftung() const
{
    return QStringLiteral("8255");
}

// ------------------------------------------------------------ PIO32

TPIO32DOutPort::TPIO32DOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    for (int n = 1; n <= 16; ++n)
        AddDigitalPin(*this, QStringLiteral("Bu 1 - Pin %1").arg(n), QStringLiteral("1A%1").arg(n));
    // These follow the first 16 pins, so 2A2 is pin 16 and 3A2 is pin 24. The order decides which
    // bit a pin gets in MachEsJetzt.
    for (int bu = 2; bu <= 3; ++bu)
        for (int n = 2; n <= 9; ++n)
            AddDigitalPin(*this, QStringLiteral("Bu %1 - Pin %2").arg(bu).arg(n), QStringLiteral("%1A%2").arg(bu).arg(n));
    SetIsInput(false);
}

void TPIO32DOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const std::uint32_t bits = GetBits32();
    PortOutWord(BaseAddress, quint16(bits & 0xFFFF));
    // Pins 16 to 31 move down to bits 0 to 15, so 3A2 leaves as bit 8 of this word.
    PortOutWord(quint16(BaseAddress + 2), quint16(bits >> 16));
}

TPIO32DInPort::TPIO32DInPort()
{
    ClearPins();
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    for (int n = 20; n <= 35; ++n)
        AddDigitalPin(*this, QStringLiteral("Bu 1 - Pin %1").arg(n), QStringLiteral("1E%1").arg(n));
    for (int bu = 2; bu <= 3; ++bu)
        for (int n = 15; n <= 22; ++n)
            AddDigitalPin(*this, QStringLiteral("Bu %1 - Pin %2").arg(bu).arg(n), QStringLiteral("%1E%2").arg(bu).arg(n));
    SetIsInput(true);
}

void TPIO32DInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    std::uint32_t word = 0;
    // Each byte is widened before the shift, so that the one from base+3 fits in bits 24 to 31. A
    // 0x01 from base+2 sets bit 16, which is the pin 2E15.
    for (int k = 0; k < 4; ++k)
        word |= std::uint32_t(PortInByte(quint16(BaseAddress + k))) << (8 * k);
    SetBits32(word);
}

TPIO32::TPIO32()
{
    Name = Lang3("ELV-PIO32-Karte", "ELV-PIO32 extension card", "Carte d´extension ELV-PIO32");
    AddSubPort(std::make_unique<TPIO32DOutPort>());
    AddSubPort(std::make_unique<TPIO32DInPort>());
    BuildPinList();
    OutputCount = 32;
    BaseAddress = 0;
    UpdateSubPorts();
}

void TPIO32::getKonfigData()
{
    TIOInterface::getKonfigData();
    AddAddressRow(*this);
}

void TPIO32::setKonfigData()
{
    // The address comes first, since UpdateSubPorts hands it on to the two ports.
    TakeAddress(*this);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

void TPIO32::UpdateInfo()
{
    // Emptied first, so repeated calls do not pile up lines.
    InfoLines.clear();
    if (!CardAt(BaseAddress)) {
        InfoLines << Name + QStringLiteral(": keine");
        return;
    }
    for (int k = 0; k < 4; ++k)
        InfoLines << Name + QStringLiteral(": $") + HexWord(quint16(BaseAddress + k));
}

int TPIO32::RequestPortAccess()
{
    return RequestRange(BaseAddress, 4);
}

QString TPIO32::Praefix() const
{
    return QStringLiteral("PIO-");
}

QString TPIO32::BiboName() const
{
    return QStringLiteral("ELV-PIO-32");
}

QString TPIO32::Beschriftung() const
{
    return BiboName();
}
