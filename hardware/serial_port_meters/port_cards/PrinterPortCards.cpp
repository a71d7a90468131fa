/*
 * Drives the printer-port cards, each an interface that owns an output port as sub-port 0 and,
 * where it has inputs, an input port as sub-port 1. setKonfigData turns the dialog's entry into
 * BaseAddress and calls UpdateSubPorts, because the ports work from their own members. In a step,
 * an output port's MachEsJetzt turns pin levels into register writes, and an input port's reads
 * the status register and sets its pins in one word. The last card differs: its BaseAddress is a
 * printer number, and its byte leaves through the printer device.
 */
#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

#include "core/Clock.h"
#include "core/ForeignFloat.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "hardware/framework/PrinterDevice.h"

#include <QByteArray>

#include <algorithm>

using namespace portcard;

namespace {

const QString kStrobePin = QStringLiteral("STR");

void dropStrobePins(TIOPort& port)
{
    auto& pins = port.Pins;
    // remove_if keeps the order of the remaining pins, which matters because a pin's index is its
    // bit number and the bare port finds AF, IT and SLI by fixed index.
    pins.erase(std::remove_if(pins.begin(), pins.end(), [](const auto& p) { return p->ShortName == kStrobePin; }),
               pins.end());
}

// Names count from 1 but pins from 0: "R1" is pin 0 and so bit 0 of the port's word.
void addNumberedPins(TIOPort& port, int count, const QString& shortName, const QString& description)
{
    for (int n = 1; n <= count; ++n)
        AddDigitalPin(port, description + QString::number(n), shortName + QString::number(n));
}

// The address rows of the printer-port cards.
void addLptRows(TIOInterface& iface)
{
    // AddAddressRow tests Dialog itself, but the caption row uses the pointer before that call.
    if (!iface.Dialog)
        return;
    iface.Dialog->PropScrollbox.AddCaptionRow(QStringLiteral("LPT1=0378 LPT2=0278 LPT3=03BC"));
    AddAddressRow(iface, "Adresse", " [LPT]");
}

}  // namespace

// ------------------------------------------------------------ the bare port

TLPTInterfaceDOutPort::TLPTInterfaceDOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    // The order of adding is the register layout: D0..D7 must be pins 0 to 7, and AF, IT and SLI
    // must land on kAF, kIT and kSLI, 8 to 10.
    for (int i = 0; i < 8; ++i)
        AddDigitalPin(*this, QStringLiteral("Pin %1  - DATA %2").arg(i + 2).arg(i), QStringLiteral("D%1").arg(i));
    AddDigitalPin(*this, QStringLiteral("Pin 14 - AUTOFEED"), QStringLiteral("AF"));
    AddDigitalPin(*this, QStringLiteral("Pin 16 - INIT"), QStringLiteral("IT"));
    AddDigitalPin(*this, QStringLiteral("Pin 17 - SELECT IN"), QStringLiteral("SLI"));
    SetIsInput(false);
}

void TLPTInterfaceDOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    PortOutByte(BaseAddress, LowByte(*this));
    const auto control = quint16(BaseAddress + 2);
    std::uint8_t c = PortInByte(control) & 0xF0;
    // AF and SLI are inverted by the port, so a low pin sets its bit, while IT is passed straight.
    // All three high add 0x04 to c, all three low add 0x0A.
    if (!Pin(kAF).IsHigh())
        c |= 0x02;
    if (Pin(kIT).IsHigh())
        c |= 0x04;
    if (!Pin(kSLI).IsHigh())
        c |= 0x08;
    PortOutByte(control, c);
}

void TLPTInterfaceDOutPort::readFromStream(StreamReader& reader)
{
    TDOutPort::readFromStream(reader);
    // Must follow the base reader, which may bring the strobe pin back from the file; left in
    // front of AF it would shift the three control pins off their indexes.
    dropStrobePins(*this);
}

TLPTInterfaceDInPort::TLPTInterfaceDInPort()
{
    ClearPins();
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    AddDigitalPin(*this, QStringLiteral("Pin 15 - ERROR"), QStringLiteral("ERR"));
    AddDigitalPin(*this, QStringLiteral("Pin 13 - SELECT"), QStringLiteral("SLT"));
    AddDigitalPin(*this, QStringLiteral("Pin 12 - PE"), QStringLiteral("PE"));
    AddDigitalPin(*this, QStringLiteral("Pin 10 - ACK"), QStringLiteral("ACK"));
    AddDigitalPin(*this, QStringLiteral("Pin 11 - BUSY"), QStringLiteral("BSY"));
    SetIsInput(true);
}

void TLPTInterfaceDInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // ERR, SLT, PE and ACK are status bits 3-6; BUSY is bit 7 inverted.
    // One word, so the five inputs take one time stamp.
    const std::uint8_t s = PortInByte(quint16(BaseAddress + 1));
    // For s = 0x78 the shift gives 0x0F and the clear bit 7 adds 0x10, so all five pins are high;
    // s = 0x80 gives 0.
    SetBits16(std::uint16_t(((s >> 3) & 0x0F) | ((s & 0x80) ? 0 : 0x10)));
}

TLPTInterface::TLPTInterface()
{
    Name = Lang3("LPT-Port", "LPT port", "Port LPT");
    AddSubPort(std::make_unique<TLPTInterfaceDOutPort>());
    AddSubPort(std::make_unique<TLPTInterfaceDInPort>());
    finish(11, 18750);
}

// Call it once the sub-ports are in place, since the merged pin list is built from them. Base
// address 0 means no card, so a new interface touches no port until an address is set.
void TLPTInterface::finish(int outputs, int helpContext)
{
    BuildPinList();
    OutputCount = outputs;
    BaseAddress = 0;
    UpdateSubPorts();
    HelpContext = helpContext;
}

void TLPTInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    addLptRows(*this);
}

void TLPTInterface::setKonfigData()
{
    TIOInterface::setKonfigData();
    TakeAddress(*this);
    // Has to come after TakeAddress, or the ports would go on with the previous address.
    UpdateSubPorts();
}

void TLPTInterface::UpdateInfo()
{
    InfoLines.clear();
    QString word;
    if (!CardAt(BaseAddress))
        word = QStringLiteral("keine");
    else if (BaseAddress == 0x0378)
        word = QStringLiteral("LPT 1");
    else if (BaseAddress == 0x0278)
        word = QStringLiteral("LPT 2");
    else if (BaseAddress == 0x03BC)
        word = QStringLiteral("LPT 3");
    if (!word.isEmpty())
        InfoLines << Name + QStringLiteral(": ") + word;
}

void TLPTInterface::readFromStream(StreamReader& reader)
{
    // The record holds the interface's own part and then the sub-ports in list order, so the order
    // of the AddSubPort calls is part of the file format.
    TIOPort::readFromStream(reader);
    for (const auto& s : SubPorts)
        s->readFromStream(reader);
    BuildPinList();
}

int TLPTInterface::RequestPortAccess()
{
    // Offset 3 covers four ports, for example 0x0378 to 0x037B.
    return RequestRange(BaseAddress, 3);
}

QString TLPTInterface::Praefix() const
{
    return QStringLiteral("LPT");
}

QString TLPTInterface::BiboName() const
{
    return Lang3("LPT-Port", "LPT port", "Port LPT");
}

QString TLPTInterface::Beschriftung() const
{
    return BiboName();
}

// ------------------------------------------------------------ ELV-CSI 7001

TCSI7001DOutPort::TCSI7001DOutPort()
{
    ClearPins();
    Name = Lang3("Relaisaugänge", "Relay outputs", "Sorties relais");
    addNumberedPins(*this, 8, QStringLiteral("R"), Lang3("Relais ", "Relay ", "Relais "));
    SetIsInput(false);
}

void TCSI7001DOutPort::MachEsJetzt()
{
    if (CardAt(BaseAddress))
        PortOutByte(BaseAddress, LowByte(*this));
}

void TCSI7001DOutPort::readFromStream(StreamReader& reader)
{
    TDOutPort::readFromStream(reader);
    dropStrobePins(*this);
}

TCSI7001DInPort::TCSI7001DInPort()
{
    ClearPins();
    Name = Lang3("Optoeingänge", "Opto inputs", "Entrées opto");
    addNumberedPins(*this, 8, QStringLiteral("IN"), Lang3("Optoeingang ", "Input ", "Entrée "));
    SetIsInput(true);
}

void TCSI7001DInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const auto status = quint16(BaseAddress + 1);
    const auto control = quint16(BaseAddress + 2);
    // Bit 1 goes up and down again to load the inputs. The mask 0x0D clears that bit and also bits
    // 4-7, and keeps the other low bits as read.
    PortOutByte(control, PortInByte(control) | 0x02);
    PortOutByte(control, PortInByte(control) & 0x0D);
    std::uint16_t word = 0;
    for (int i = 0; i < 8; ++i) {
        // Each bit is read before the clock pulse that brings the next one, so the first is there
        // right after the load. It is shifted seven more times: if only the first read finds ACK
        // low, the word is 0x80, which is IN8.
        word = std::uint16_t(word << 1);
        if (!(PortInByte(status) & 0x40))
            word |= 1;
        PortOutByte(control, PortInByte(control) | 0x01);
        PortOutByte(control, PortInByte(control) & 0x0E);
    }
    SetBits16(word);
}

TCSI7001::TCSI7001()
{
    Name = QStringLiteral("ELV-CSI 7001");
    // The base constructor has already added the bare port's two sub-ports and finished with 11
    // outputs; they are dropped here, and finish then rebuilds the pin list and the count for this
    // card.
    ClearSubPorts();
    AddSubPort(std::make_unique<TCSI7001DOutPort>());
    AddSubPort(std::make_unique<TCSI7001DInPort>());
    finish(8, 18750);
}

QString TCSI7001::Praefix() const
{
    return QStringLiteral("CSI");
}

QString TCSI7001::BiboName() const
{
    return QStringLiteral("ELV-CSI-7001");
}

QString TCSI7001::Beschriftung() const
{
    return BiboName();
}

// ------------------------------------------------------------ ELV analyser

TELVAnalyserDOutPort::TELVAnalyserDOutPort()
{
    ClearPins();
    Name = Lang3("Digitalausgänge", "Digital outputs", "Sorties digitales");
    addNumberedPins(*this, 12, QStringLiteral("A"), Lang3("Ausgang A", "Output A", "Sortie A"));
    SetIsInput(false);
}

void TELVAnalyserDOutPort::MachEsJetzt()
{
    if (Active)
        WriteOutputs(GetBits16());
}

// Does not test Active, so SimStart can clear the latches with it directly. The word goes out in
// two halves over the same data register: 0x0A05 puts 0x05 on the lines for the control steps 0
// and 6, then 0x0A for 5 and 6. Each half must be on the data lines before its control steps.
void TELVAnalyserDOutPort::WriteOutputs(std::uint16_t word)
{
    if (!CardAt(BaseAddress))
        return;
    const auto control = quint16(BaseAddress + 2);
    PortOutByte(BaseAddress, std::uint8_t(word & 0xFF));
    PortOutByte(control, 0);
    PortOutByte(control, 6);
    PortOutByte(BaseAddress, std::uint8_t(word >> 8));
    PortOutByte(control, 5);
    PortOutByte(control, 6);
    Wait(1.0);
    PortOutByte(BaseAddress, 0);
}

TELVAnalyserDInPort::TELVAnalyserDInPort()
{
    ClearPins();
    Name = Lang3("Digitaleingänge", "Digital inputs", "Entrées digitales");
    addNumberedPins(*this, 12, QStringLiteral("E"), Lang3("Eingang E", "Input E", "Entrée E"));
    SetIsInput(true);
}

void TELVAnalyserDInPort::MachEsJetzt()
{
    if (!Active || !CardAt(BaseAddress))
        return;
    const auto control = quint16(BaseAddress + 2);
    std::uint16_t word = 0;
    for (int n = 11; n >= 0; --n) {
        // Channels 7 to 0 select with 0x87 down to 0x80; channels 11 to 8 use 0x38, 0x28, 0x18 and
        // 0x08.
        const int select = n < 8 ? 0x80 + n : 0x08 + 16 * (n - 8);
        PortOutByte(BaseAddress, std::uint8_t(select));
        PortOutByte(control, 0);
        PortOutByte(control, 6);
        Wait(1.0);
        // Channel 11 comes first and is shifted eleven more times, so channel n ends in bit n and
        // pin n. The pins are set after the loop, so a half-finished scan never shows on them.
        word = std::uint16_t(word << 1);
        if (!(PortInByte(quint16(BaseAddress + 1)) & 0x40))
            word |= 1;
        PortOutByte(BaseAddress, 0);
    }
    SetBits16(word);
}

TELVAnalyser::TELVAnalyser()
{
    Name = QStringLiteral("ELV-Analyzer");
    ClearSubPorts();
    AddSubPort(std::make_unique<TELVAnalyserDOutPort>());
    AddSubPort(std::make_unique<TELVAnalyserDInPort>());
    finish(12, 18750);
}

// Both ports drive the same data and control registers, so their sequences must not mix. The turn
// passes on only after the port's call has returned; leaving early on Busy keeps it where it is.
void TELVAnalyser::MachEsJetzt()
{
    TIOPort& port = *SubPorts[OutputTurn ? 0 : 1];
    if (port.Busy)
        return;
    port.MachEsJetzt();
    OutputTurn = !OutputTurn;
}

void TELVAnalyser::ResetPins()
{
    // Remembered before SimStart so that the card ends in the state it was found in: a running one
    // keeps running, a stopped one is stopped again.
    const bool wasActive = Active;
    if (!wasActive)
        SimStart();
    TIOInterface::ResetPins();
    if (!wasActive)
        SimStop();
}

void TELVAnalyser::SimStart()
{
    TLPTInterface::SimStart();
    static_cast<TELVAnalyserDOutPort&>(*SubPorts[0]).WriteOutputs(0);
}

void TELVAnalyser::SimStop()
{
    // A repeated stop ends here and does not write the control register again. The 4 written below
    // leaves INIT as the one control bit set.
    if (!Active)
        return;
    TLPTInterface::SimStop();
    if (CardAt(BaseAddress))
        PortOutByte(quint16(BaseAddress + 2), 4);
}

QString TELVAnalyser::Praefix() const
{
    return QStringLiteral("Analyzer");
}

QString TELVAnalyser::BiboName() const
{
    return QStringLiteral("ELV-Analyzer");
}

QString TELVAnalyser::Beschriftung() const
{
    return BiboName();
}

// ------------------------------------------------------------ watchdog relays

TWatchdogRelOutPort::TWatchdogRelOutPort()
{
    ClearPins();
    Name = Lang3("Relais", "Relays", "Relais");
    addNumberedPins(*this, 8, QStringLiteral("R"), Lang3("Relais ", "Relay ", "Relais "));
    SetIsInput(false);
}

void TWatchdogRelOutPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    // The difference stays right when the tick count wraps.
    const std::uint32_t now = Clock::instance().tickCount();
    // With LastWrite at 0xFFFFFFFE and now at 4 the difference is 6, so the byte is written; 5 or
    // less waits for a later step.
    if (std::int32_t(now - LastWrite) <= 5)
        return;
    // Noted before the pulse, so the interval counts from the start of a write. The byte is not
    // compared with the last one: it goes out again even when no relay changed.
    LastWrite = now;
    PortOutByte(BaseAddress, LowByte(*this));
    PortOutByte(quint16(BaseAddress + 2), 1);
    Wait(2.0);
    PortOutByte(quint16(BaseAddress + 2), 0);
}

void TWatchdogRelOutPort::SimStart()
{
    TDOutPort::SimStart();
    // Counts the interval from the start of the run, so the first write comes more than 5 ticks
    // later.
    LastWrite = Clock::instance().tickCount();
}

TWatchdogRelInPort::TWatchdogRelInPort()
{
    ClearPins();
    Name = Lang3("Eingänge (220V!)", "Inputs (220V!)", "Entrées (220V!)");
    const QString shortName = Lang3("E", "I", "I");
    addNumberedPins(*this, 4, shortName, Lang3("Eingang ", "Input ", "Entrée "));
    SetIsInput(true);
}

void TWatchdogRelInPort::MachEsJetzt()
{
    if (!CardAt(BaseAddress))
        return;
    const std::uint8_t s = PortInByte(quint16(BaseAddress + 1));
    // The status bits are not in pin order: 0x20 is pin 0, 0x10 pin 1, 0x80 inverted pin 2 and
    // 0x08 pin 3. So s = 0xA0 gives 0x01, and s = 0 gives 0x04.
    SetBits16(std::uint16_t(((s & 0x20) ? 0x01 : 0) | ((s & 0x10) ? 0x02 : 0) | ((s & 0x80) ? 0 : 0x04) |
                            ((s & 0x08) ? 0x08 : 0)));
}

TWatchdogRel::TWatchdogRel()
{
    Name = Lang3("Relaiskarte mit Watchdog", "Relay card with watchdog", "Carte relais avec watchdog");
    AddSubPort(std::make_unique<TWatchdogRelOutPort>());
    AddSubPort(std::make_unique<TWatchdogRelInPort>());
    BuildPinList();
    OutputCount = 8;
    BaseAddress = 0;
    UpdateSubPorts();
    HelpContext = 37000;
}

void TWatchdogRel::getKonfigData()
{
    TIOInterface::getKonfigData();
    addLptRows(*this);
}

void TWatchdogRel::setKonfigData()
{
    // The address is taken and handed to the ports before the base class runs, so that call
    // already finds the new one.
    TakeAddress(*this);
    UpdateSubPorts();
    TIOInterface::setKonfigData();
}

int TWatchdogRel::RequestPortAccess()
{
    return RequestRange(BaseAddress, 3);
}

QString TWatchdogRel::Praefix() const
{
    return QStringLiteral("Rel-");
}

QString TWatchdogRel::BiboName() const
{
    return Lang3("HYGROSENS-Relais\rmit Watchdog", "HYGROSENS-Relay\rwith Watchdog", "Relais HYGROSENS\ravec Watchdog");
}

QString TWatchdogRel::Beschriftung() const
{
    return Lang3("HYGROSENS Relais", "HYGROSENS relay", "Relais HYGROSENS");
}

// ------------------------------------------------------------ relay card (LPT)

TRelaiskarteOutPort::TRelaiskarteOutPort()
{
    ClearPins();
    Name = Lang3("Relais der Relaiskarte", "Relay outputs", "Sorties relais");
    // The description counts data lines from 0 and the short name from 1: RL1 is the relay at D0,
    // bit 0 of the byte.
    for (int n = 1; n <= 8; ++n)
        AddDigitalPin(*this, Lang3("Relais an D", "Relay at D", "Relais en D") + QString::number(n - 1),
                      QStringLiteral("RL%1").arg(n));
    SetIsInput(false);
}

void TRelaiskarteOutPort::MachEsJetzt()
{
    if (Lpt < 1 || Lpt > 3)
        return;
    const std::uint8_t b = LowByte(*this);
    // LastByte is wider than a byte so that -1 can mean nothing written; it equals no value from 0
    // to 255, so even a first byte of 0 is sent.
    if (b == LastByte)
        return;
    if (PrinterDevices().Write(QStringLiteral("LPT%1").arg(Lpt), QByteArray(1, char(b))))
        LastByte = b;
    // Reached after each attempt, failed ones included, but not when the byte is unchanged.
    TurnEventLoopInStep();
}

void TRelaiskarteOutPort::ResetPins()
{
    LastByte = -1;
    TDOutPort::ResetPins();
}

TRelaiskarte::TRelaiskarte()
{
    Name = Lang3("LPT-Relaiskarte", "Relay card (LPT)", "Carte relais (LPT)");
    AddSubPort(std::make_unique<TRelaiskarteOutPort>());
    BuildPinList();
    OutputCount = 8;
    BaseAddress = 0;
    // The virtual call already reaches this class's own UpdateSubPorts, which uses SubPorts[0], so
    // the port must have been added before.
    UpdateSubPorts();
    HelpContext = 37000;
}

// A running card is stopped first so that it gets a real restart, and one that was idle is stopped
// again at the end.
void TRelaiskarte::ResetPins()
{
    const bool wasActive = Active;
    if (wasActive)
        SimStop();
    SimStart();
    TIOInterface::ResetPins();
    if (!wasActive)
        SimStop();
}

void TRelaiskarte::getKonfigData()
{
    TIOInterface::getKonfigData();
    if (LptItems.isEmpty())
        LptItems = {Translate(QStringLiteral("Kein")), QStringLiteral("LPT 1"), QStringLiteral("LPT 2"),
                    QStringLiteral("LPT 3")};
    // The value doubles as the index into LptItems, where entry 0 is "none" and entry n is LPT n;
    // a number above 3, which LoadFromIni lets through, shows as entry 0.
    BaseAddressEdit = BaseAddress <= 3 ? BaseAddress : 0;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(QStringLiteral("LPT"), BaseAddressEdit, LptItems, 130);
}

void TRelaiskarte::setKonfigData()
{
    // Keeps the number in range before the cast to unsigned: -1 becomes 0, not 0xFFFF.
    BaseAddress = std::uint16_t(std::clamp(BaseAddressEdit, 0, 3));
    TIOInterface::setKonfigData();
    UpdateSubPorts();
}

void TRelaiskarte::UpdateInfo()
{
    InfoLines.clear();
    if (BaseAddress == 0)
        InfoLines << Name + QStringLiteral(": keine");
    else if (BaseAddress <= 3)
        InfoLines << Name + QStringLiteral(": LPT %1").arg(BaseAddress);
}

void TRelaiskarte::UpdateSubPorts()
{
    TIOInterface::UpdateSubPorts();
    // The base version knows nothing of Lpt, so the number is passed on here; without it the port
    // would stay at 0 and write nothing.
    static_cast<TRelaiskarteOutPort&>(*SubPorts[0]).Lpt = BaseAddress;
}

void TRelaiskarte::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeInteger(section, QStringLiteral("LPT"), BaseAddress);
}

void TRelaiskarte::LoadFromIni(const IniFile& ini, const QString& section)
{
    // Clamped before the narrowing, or 65537 would turn into LPT 1. A missing entry reads as 0,
    // and a number above 3 is kept, but the port writes nothing for it.
    BaseAddress = std::uint16_t(std::clamp(ini.readInteger(section, QStringLiteral("LPT"), 0), 0, 0xFFFF));
    UpdateSubPorts();
}

QString TRelaiskarte::Praefix() const
{
    return QStringLiteral("PREL");
}

QString TRelaiskarte::BiboName() const
{
    return Lang3("Relaiskarte\ran LPT", "Relay card\r(parallel)", "Carte relais\r(parallèle)");
}

QString TRelaiskarte::Beschriftung() const
{
    return Lang3("Relaiskarte an LPT", "Relay card (LPT)", "Carte relais (LPT)");
}
