/*
 * Drives three kinds of relay cards by packing eight relay pins into one byte. The K8056 and the
 * cascaded cards write a short frame with a check byte when that byte differs from the last one
 * written successfully. The CSI 7002 instead runs a dialogue through ElvDialogueStep, for which
 * its two ports supply the relay frame, the input request and the decoding of the reply. Card
 * address and card count pass through clamping setters, whether they come from the dialog or from
 * a stream. The stream order is the card's own number, the base record, then the COM number, and
 * reading must keep to it.
 */
#include "hardware/serial_port_meters/serial/RelayCards.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/PinEdit.h"
#include "hardware/framework/SerialLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The K8056's pause after a frame; the cascaded cards' pause after a card.
constexpr double kK8056PauseMs = 400.0;
constexpr auto kCardPause = std::chrono::milliseconds(10);

QString relayText()
{
    return Lang3("Relais ", "Relay ", "Relais ");
}

// Eight relay pins R1..R8, circuit-driven.
void addRelayPins(TIOPort& port)
{
    port.ClearPins();
    for (int n = 1; n <= 8; ++n)
        port.AddPin(relayText() + QString::number(n), QStringLiteral("R%1").arg(n), 0.0L, 5.0L, false);
    port.SetIsInput(false);
}

// The pins-and-ports dialog shows the interface's ports again when it has
// a port list (the ports were made anew).
}  // namespace

// ------------------------------------------------------------ K8056

TK8056OutPort::TK8056OutPort()
{
    Name = Lang3("Relais", "Relays", "Relais");
    addRelayPins(*this);
}

void TK8056OutPort::MachEsJetzt()
{
    if (!Comm || Comm->Port() == NoPort)
        return;
    // LastStatus is compared with and stores this mirrored byte, the form that goes out on the
    // line, not the pin order.
    const std::uint8_t status = MirrorByte(std::uint8_t(GetBits16() & 0xFF));
    if (status == LastStatus)
        return;
    SetBaud(*Comm, TBaudRate::Baud2400);
    // The check byte brings the sum of all five bytes to 0 modulo 256. For address 1 and status
    // 0x80 the first four add up to 0xD0, so it is 0x30.
    const auto check = std::uint8_t(-(0x0D + CardAddress + 0x42 + status));
    // A failed write leaves LastStatus alone, so the next call tries the same state again.
    if (!WriteAll(*Comm, {0x0D, CardAddress, 0x42, status, check}))
        return;
    LastStatus = status;
    Wait(kK8056PauseMs);
}

TK8056::TK8056()
{
    Name = QStringLiteral("Velleman K8056");
    HelpContext = 37000;
    // m_port must be set before SetKartenAdresse, which writes through it.
    m_port = &AddSubPort(std::make_unique<TK8056OutPort>());
    SetKartenAdresse(1);
    OutputCount = 8;
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

void TK8056::SetKartenAdresse(std::int32_t address)
{
    // The range 1 to 255 makes the cast to one byte below lossless. The port holds its own copy
    // because it builds the frame.
    m_address = std::clamp(address, 1, 255);
    m_port->CardAddress = std::uint8_t(m_address);
}

void TK8056::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k2400_8N1);
    comm.SetBisteGDM(false);
}

void TK8056::getKonfigData()
{
    TSerialInterface::getKonfigData();
    // The row edits this copy, and the address itself changes only in setKonfigData. The copy is
    // filled even without a dialog, so applying it then changes nothing.
    AddressEdit = m_address;
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(Translate(QStringLiteral("Adresse")) + QStringLiteral(" (")
                                             + Translate(QStringLiteral("Karte")) + QStringLiteral(")"),
                                         AddressEdit, 1, 255, 90);
}

void TK8056::setKonfigData()
{
    TSerialInterface::setKonfigData();
    SetKartenAdresse(AddressEdit);
    UpdateSubPorts();
}

void TK8056::SimStart()
{
    SetKartenAdresse(m_address);
    TSerialInterface::SimStart();
}

void TK8056::writeToStream(StreamWriter& w)
{
    w.writeInteger(m_address);
    TSerialInterface::writeToStream(w);
    w.writeInteger(COM);
}

void TK8056::readFromStream(StreamReader& r)
{
    // The setter clamps what was stored, so an out-of-range number in a stream still gives a
    // usable address.
    SetKartenAdresse(r.readInteger());
    TSerialInterface::readFromStream(r);
    SetCom(ReadComInteger(r));
    UpdateSubPorts();
}

QString TK8056::Praefix() const
{
    return QStringLiteral("VREL");
}

QString TK8056::BiboName() const
{
    return Lang3("Velleman K8056\rRelaiskarte", "Velleman K8056\rRelay card", "Carte relais\rVelleman K8056");
}

QString TK8056::Beschriftung() const
{
    return QStringLiteral("Velleman K8056");
}

// ------------------------------------------------------------ cascaded cards

TSerRelaisOutPort::TSerRelaisOutPort(int card)
{
    SetCard(card);
}

// Gives the port its card number and rebuilds its pins to match; relay 3 on card 2 gets the pin
// name "2K3". Clearing first keeps a second call from adding eight more pins.
void TSerRelaisOutPort::SetCard(int card)
{
    m_card = std::clamp(card, 1, TSerRelais::kMaxCards);
    Name = Lang3("Relaiskarte ", "Relay card ", "Carte relais ") + QString::number(m_card);
    ClearPins();
    for (int n = 1; n <= 8; ++n)
        AddPin(relayText() + QString::number(n), QStringLiteral("%1K%2").arg(m_card).arg(n), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TSerRelaisOutPort::MachEsJetzt()
{
    if (!Comm || Comm->Port() == NoPort)
        return;
    const auto relays = std::uint8_t(GetBits16() & 0xFF);
    if (relays == LastRelays)
        return;
    SetBaud(*Comm, TBaudRate::Baud19200);
    const auto card = std::uint8_t(m_card);
    // The last byte is the XOR of the first three: card 2 with relays 0x05 gives 0x03 ^ 0x02 ^
    // 0x05 = 0x04. As LastRelays is set only after a successful write, a failed frame is tried
    // again.
    if (!WriteAll(*Comm, {0x03, card, relays, std::uint8_t(0x03 ^ card ^ relays)}))
        return;
    LastRelays = relays;
    // This blocks the thread, unlike the Wait of the K8056, so cards served one after another keep
    // their distance on the shared line. Four changed cards take at least 40 ms.
    std::this_thread::sleep_for(kCardPause);
}

TSerRelais::TSerRelais()
{
    Name = Lang3("serielle Relaiskarten", "Relay cards (COM)", "Carte relais (COM)");
    HelpContext = 37000;
    SetKartenAnz(1);
    BaseAddress = 0;
    UpdateSubPorts();
}

// Throws away all card ports and makes new ones, so references from CardPort do not survive a
// call, nor does a port's memory of the relays it sent. Output count and pin list are rebuilt from
// the new ports: 3 cards give 24 outputs.
void TSerRelais::SetKartenAnz(std::int32_t cards)
{
    m_cards = std::clamp(cards, 1, kMaxCards);
    ClearSubPorts();
    for (int card = 1; card <= m_cards; ++card)
        AddSubPort(std::make_unique<TSerRelaisOutPort>(card));
    OutputCount = 8 * m_cards;
    BuildPinList();
    UpdateSubPorts();
}

TSerRelaisOutPort& TSerRelais::CardPort(int index) const
{
    // The index counts from 0 while card numbers count from 1, so index 0 is card 1.
    return static_cast<TSerRelaisOutPort&>(*SubPorts.at(size_t(index)));
}

void TSerRelais::SetLineDefaults(TKavo& comm)
{
    TSerialInterface::SetLineDefaults(comm);
    SetDeviceLine(comm, k19200_8N1);
    comm.SetBisteGDM(false);
}

void TSerRelais::getKonfigData()
{
    TSerialInterface::getKonfigData();
    CardsEdit = m_cards;
    // Without the row the count cannot be changed here, which keeps the ports from being replaced
    // during a run.
    if (!Dialog || Running || RunTimeMode)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    rows.AddSpinRow(Translate(QStringLiteral("Karten")), CardsEdit, 1, kMaxCards, 90);
    // The count takes effect while the dialog is still open. The pin display has to be refreshed
    // afterwards because the port objects it showed have been replaced.
    rows.LastRow().OnChange = [this](const QVariant& value) {
        SetKartenAnz(value.toInt());
        RefreshPinPorts(*this);
    };
}

void TSerRelais::setKonfigData()
{
    // CardsEdit is compared with the current count below so that confirming an unchanged count
    // does not replace the ports.
    TSerialInterface::setKonfigData();
    // The row's changes set the count at once; a count the row holds that
    // was never applied is applied now.
    if (!Running && !RunTimeMode && CardsEdit != m_cards)
        SetKartenAnz(CardsEdit);
    UpdateSubPorts();
}

void TSerRelais::SimStart()
{
    TSerialInterface::SimStart();
    // Has the same four-byte layout as a relay frame, including the check byte: 0x01 ^ 0x01 ^ 0x00
    // = 0x00.
    WriteAll(*GetComm(), {0x01, 0x01, 0x00, 0x00});
}

void TSerRelais::writeToStream(StreamWriter& w)
{
    // The count leads the record because readFromStream needs it to create the ports before the
    // base reads their data.
    w.writeInteger(m_cards);
    TSerialInterface::writeToStream(w);
    w.writeInteger(COM);
}

void TSerRelais::readFromStream(StreamReader& r)
{
    // The cards first: their ports must be there before their records.
    SetKartenAnz(r.readInteger());
    TSerialInterface::readFromStream(r);
    SetCom(ReadComInteger(r));
    UpdateSubPorts();
}

QString TSerRelais::Praefix() const
{
    return QStringLiteral("SREL");
}

QString TSerRelais::BiboName() const
{
    return Lang3("Relaiskarte\rseriell (CONRAD)", "Relay card\r(serial)", "Carte relais\r(série)");
}

QString TSerRelais::Beschriftung() const
{
    return Lang3("Relaiskarte an COM", "Relay card (COM)", "Carte relais (COM)");
}

// ------------------------------------------------------------ CSI 7002

namespace {

constexpr std::uint8_t kCsiEscape = 0x10;

}  // namespace

TCSI7002DOutPort::TCSI7002DOutPort()
{
    Name = Lang3("Relais 1-8", "Relay 1-8", "Relais 1-8");
    addRelayPins(*this);
}

QByteArray TCSI7002DOutPort::Frame(std::uint16_t relays) const
{
    // The mask keeps relays 1 to 8. 0x10 is the escape byte in both directions: Decode hands the
    // same constant to TakeEscaped.
    return EscapedFrame('A', QByteArray(1, char(relays & 0xFF)), kCsiEscape);
}

TCSI7002DInPort::TCSI7002DInPort()
{
    Name = Lang3("Optoeingänge 1-8", "Inputs 1-8", "Entrées 1-8");
    ClearPins();
    for (int n = 1; n <= 8; ++n)
        AddPin(Lang3("Optoeingang ", "Input ", "Entrée ") + QString::number(n), QStringLiteral("IN%1").arg(n), 0.0L,
               5.0L, false);
    SetIsInput(true);
}

QByteArray TCSI7002DInPort::Request() const
{
    // The literal is split because D and E are hex digits and would otherwise be read as part of
    // the \x01 escape. The four bytes are 0x01, 'D', 'E' and 0x04.
    return QByteArray("\x01" "DE" "\x04", 4);
}

void TCSI7002DInPort::Decode(const QByteArray& reply)
{
    // The input byte follows the first byte.
    qsizetype pos = 1;
    // If no input byte can be taken from the reply, the pins keep their levels. A byte of 0x05
    // sets IN1 and IN3 high and the other six low.
    if (const auto inputs = TakeEscaped(reply, pos, kCsiEscape))
        for (int bit = 0; bit < 8; ++bit)
            Pin(bit).SetBool(*inputs & (1u << bit));
}

TCSI7002::TCSI7002()
{
    Name = QStringLiteral("ELV-CSI 7002");
    SetTexts(QStringLiteral("CSI"), QStringLiteral("ELV-CSI-7002"), QStringLiteral("ELV-CSI-7002"));
    m_out = &AddSubPort(std::make_unique<TCSI7002DOutPort>());
    m_in = &AddSubPort(std::make_unique<TCSI7002DInPort>());
    OutputCount = 8;
    BuildPinList();
    UpdateSubPorts();
}

void TCSI7002::SetLineDefaults(TKavo& comm)
{
    SetDeviceLine(comm, k38400_8O2);
}

void TCSI7002::SimStart()
{
    TSerialInterface::SimStart();
    ResetPins();
}

void TCSI7002::ResetPins()
{
    // No relay byte equals -1, so the value stands for nothing sent yet.
    m_out->LastOutput = -1;
    m_out->AwaitingAck = false;
    m_in->RequestSent = false;
    m_in->Reply.clear();
    // Phase is reset together with the flags and the reply text, so a dialogue cut off by the end
    // of one run is not continued in the next.
    Phase = 0;
}

void TCSI7002::MachEsJetzt()
{
    ElvDialogueStep(Phase, *m_out, *m_in);
}

