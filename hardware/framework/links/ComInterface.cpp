/*
 * Drives a serial port from a circuit simulation: a falling edge on a pin sends bytes or starts
 * waiting for them. TComInterface owns one sub-port that fits its mode; SetMode replaces that
 * port, and the settings, stream and pin methods all reach it through Port(). In a step,
 * MachEsJetzt detects the send edge itself and frames the port's payload with prefix and suffix,
 * while a receive port is armed earlier by SetPinValue and then polls the queue. LastLevel serves
 * both edge detections, and SkipStep delays the first read by one step. Settings travel through a
 * temporary TComDlgModel: getKonfigData, Configure, then setKonfigData or RestoreConfig.
 */
#include "hardware/framework/links/ComInterface.h"

#include "core/Format.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/links/ComDlgModel.h"

#include <QtGlobal>

namespace {

// The texts of a mode: the block's library line (after "COM" and a line
// break), and the ending of the settings form's caption, which differs in
// German only.
struct ModeText {
    const char* german;
    const char* germanCaption;
    const char* english;
    const char* french;
};

// Indexed by mode, so the order of the rows is fixed. The two German columns differ only for modes
// 2 and 4, where the caption says "Zahlenwert" instead of "Zahl".
constexpr ModeText kModeTexts[kComModes] = {
    {"Byte senden", "Byte senden", "Send byte", "Envoyer octet"},
    {"Bytefolge senden", "Bytefolge senden", "Send sequence", "Envoyer séquence"},
    {"Zahl senden", "Zahlenwert senden", "Send value", "Envoyer valeur"},
    {"Byte empfangen", "Byte empfangen", "Receive byte", "Recevoir octet"},
    {"Zahl empfangen", "Zahlenwert empfangen", "Receive value", "Recevoir valeur"},
    {"RTS / DTR", "RTS / DTR", "RTS / DTR", "RTS / DTR"},
    {"String senden", "String senden", "Send string", "Envoyer string"},
    {"String empfangen", "String empfangen", "Receive string", "Recevoir string"},
};

constexpr const char* kPraefixes[kComModes] = {"CBS", "CTS", "CVS", "CRB", "CRV", "OCTR", "$CS", "$CR"};

// Indexed by mode like the tables above. The spelling has to match the block classes declared in
// the header, where mode 5 is TComControl.
constexpr const char* kClassNames[kComModes] = {
    "TComByteSenden",    "TComBytefolgeSenden", "TComZahlSenden", "TComByteEmpfangen",
    "TComZahlEmpfangen", "TComControl",         "TComStringSenden", "TComStringEmpfangen",
};

// The index is not checked here, so the mode must lie in 0..7.
QString blockName(int mode)
{
    const ModeText& t = kModeTexts[mode];
    return Lang3(t.german, t.english, t.french);
}

QString captionEnding(int mode)
{
    const ModeText& t = kModeTexts[mode];
    return Lang3(t.germanCaption, t.english, t.french);
}

// The suffix modes 1, 2 and 6 start with: carriage return, line feed.
const QString& crLf()
{
    static const QString text = QStringLiteral("13 10");
    return text;
}

// Limits the typed text, not the bytes it stands for: "13 10" counts as five characters but gives
// two bytes.
constexpr int kMaxByteListText = 255;

// Must be called after the port's other pins are added, because SetMode takes the last pin of the
// port as the send pin.
void addSendPin(TIOPort& port)
{
    port.AddPin(Lang3("Senden bei neg. Flanke", "Send at neg. edge", "Envoyer sur front desc."),
                QStringLiteral("|SND"), 0.0L, 5.0L, false);
}

// Must be the last pin a receive port adds: BusyPin() finds it as PinCount() - 1. Only the German
// wording varies between the ports.
void addBusyPin(TIOPort& port, const char* german)
{
    port.AddPin(Lang3(german, "BSY - Wait for data", "BSY - Attente données"), QStringLiteral("BSY"), 0.0L, 5.0L,
                false);
}

// The eight bit pins of a digital port renamed: stem followed by 0..7.
void renameBits(TIOPort& port, const char* stem)
{
    for (int i = 0; i < 8; ++i)
        port.Pin(i).ShortName = QLatin1String(stem) + QString::number(i);
}

// An empty text writes no payload, but the prefix and suffix still go out, since
// TComInterface::MachEsJetzt writes them around this call.
void writeText(TKavo* comm, const QString& text)
{
    if (!comm || text.isEmpty())
        return;
    // Latin-1 takes at most one byte for a character, so cutting to 30 characters also limits the
    // write to 30 bytes.
    const QByteArray bytes = text.left(kComMaxText).toLatin1();
    comm->Write(bytes.constData(), int(bytes.size()));
}

// Reads an Integer that has to fit a byte field. The position is taken before reading, so the
// error points at the start of the bad value; 256 or -1 raises StreamError instead of being cut to
// a byte.
std::uint8_t readByteField(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const std::int32_t v = r.readInteger();
    if (v < 0 || v > 255)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Formatfeld %1", "format field %1", "champ de format %1").arg(v));
    return std::uint8_t(v);
}

} // namespace

bool IsComSendMode(int mode)
{
    // Mode 5 is neither a send nor a receive mode, so a false result here does not mean that the
    // block receives.
    return mode == 0 || mode == 1 || mode == 2 || mode == 6;
}

bool IsComReceiveMode(int mode)
{
    return mode == 3 || mode == 4 || mode == 7;
}

QString ComBlockClassName(int mode)
{
    return mode >= 0 && mode < kComModes ? QLatin1String(kClassNames[mode]) : QString();
}

// ------------------------------------------------------------ send ports

TComByteOutPort::TComByteOutPort()
{
    Name = blockName(0);
    addSendPin(*this);
    SetIsInput(false);
}

void TComByteOutPort::MachEsJetzt()
{
    // The mask leaves bits 0 to 7, so nothing above the eight data bits gets into the byte.
    const char byte = char(GetBits16() & 0xFF);
    if (Comm)
        Comm->Write(&byte, 1);
}

TComBytefolgeOutPort::TComBytefolgeOutPort()
{
    Name = blockName(1);
    renameBits(*this, "DS");
    addSendPin(*this);
    SetIsInput(false);
    // The list gets its full 257 entries here because readFromStream assigns entries by index and
    // does not extend the list.
    Sequences.reserve(kSequences);
    Sequences << QStringLiteral(" Definition");
    for (int i = 1; i < kSequences; ++i)
        Sequences << QString();
}

void TComBytefolgeOutPort::MachEsJetzt()
{
    // Entry 0 is the column header, so the selection is shifted by one: DS0 and DS2 high give v =
    // 5 and send entry 6. An entry without bytes gives n = 0 and writes nothing.
    const int v = GetBits16() & 0xFF;
    TByteListBuffer bytes;
    const int n = ParseByteList(Sequences.value(v + 1), bytes);
    if (Comm && n > 0)
        Comm->Write(bytes.data(), n);
}

void TComBytefolgeOutPort::writeToStream(StreamWriter& w)
{
    TComReservedPort::writeToStream(w);
    // The header entry is left out, and no count is written: the reader relies on exactly 256
    // strings following the reserved Integer.
    for (int i = 1; i < kSequences; ++i)
        w.writeString(Sequences.value(i));
}

void TComBytefolgeOutPort::readFromStream(StreamReader& r)
{
    TComReservedPort::readFromStream(r);
    for (int i = 1; i < kSequences; ++i)
        Sequences[i] = r.readString();
}

TComZahlOutPort::TComZahlOutPort()
{
    // The name is spelled out because blockName(2) would give the shorter German "Zahl senden".
    Name = Lang3("Zahlenwert senden", "Send value", "Envoyer valeur");
    // Removes the digital pins the base class created, so that Z becomes pin 0, which MachEsJetzt
    // reads, and the send pin becomes pin 1.
    Pins.clear();
    AddPin(Lang3("Zahlenwert", "Value", "Valeur"), QStringLiteral("Z"), -1e99L, 1e99L, false);
    addSendPin(*this);
    SetIsInput(false);
}

QString TComZahlOutPort::Text(double value) const
{
    // With the default Flags = 1 the float bit is clear and Digits (5) is used; with Flags = 4
    // SignificantDigits takes its place.
    const int digits = (Flags & 4) ? SignificantDigits : Digits;
    return FormatNumber(Flags, digits, Decimals, Extended(value)).left(kComMaxText);
}

void TComZahlOutPort::MachEsJetzt()
{
    writeText(Comm.get(), Text(double(Pin(0).Value)));
}

void TComZahlOutPort::writeToStream(StreamWriter& w)
{
    TComReservedPort::writeToStream(w);
    // The flags take one raw byte while the three counts are full Integers. The order, with
    // SignificantDigits before Digits, must stay the same as in readFromStream.
    w.writeRawByte(Flags);
    w.writeInteger(SignificantDigits);
    w.writeInteger(Digits);
    w.writeInteger(Decimals);
}

void TComZahlOutPort::readFromStream(StreamReader& r)
{
    TComReservedPort::readFromStream(r);
    Flags = r.readRawByte();
    SignificantDigits = readByteField(r);
    Digits = readByteField(r);
    Decimals = readByteField(r);
}

// This port derives directly from TSerialDOutPort, so its record has no reserved Integer. Changing
// the base class would shift everything that follows it in the stream.
TComStringOutPort::TComStringOutPort()
{
    Name = blockName(6);
    Pins.clear();
    AddPin(QStringLiteral("String"), QStringLiteral("$"), -1e99L, 1e99L, false);
    addSendPin(*this);
    SetIsInput(false);
}

void TComStringOutPort::MachEsJetzt()
{
    writeText(Comm.get(), Pin(0).StringValue);
}

TComControlPort::TComControlPort()
{
    Name = QStringLiteral("RTS / DTR");
    Pins.clear();
    AddPin(QStringLiteral("RTS"), QStringLiteral("RTS"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("DTR"), QStringLiteral("DTR"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

void TComControlPort::MachEsJetzt()
{
    // The lines are set only on an open port; the levels are written again in every step, so a
    // port opened later takes them over in the next one.
    if (!Comm || !Comm->IsOpen())
        return;
    CommSetRTS(Comm.get(), Pin(0).IsHigh());
    CommSetDTR(Comm.get(), Pin(1).IsHigh());
}

// ------------------------------------------------------------ receive ports

void TComInPort::Trigger()
{
    // A second trigger while waiting changes nothing. In particular it does not reach OnArmed,
    // which would throw away the text a text port has collected so far.
    if (Armed)
        return;
    Pin(BusyPin()).SetValue(kHigh);
    Armed = true;
    OnArmed();
}

TComByteInPort::TComByteInPort()
{
    Name = blockName(3);
    addBusyPin(*this, "BSY - Warten auf Byte");
    SetIsInput(true);
}

void TComByteInPort::MachEsJetzt()
{
    // With an empty queue the port simply stays armed and looks again in the next step, so the
    // simulation is not held up waiting for data.
    if (!Armed || !Comm || Comm->InQueCount() <= 0)
        return;
    char byte = 0;
    if (Comm->Read(&byte, 1) != 1)
        return;
    // Bit i goes to pin i: the byte 65 (binary 01000001) sets pins 0 and 6 high and the others
    // low. The cast to unsigned keeps a negative char from being sign-extended before the shift.
    for (int i = 0; i < 8; ++i)
        Pin(i).SetBool((std::uint8_t(byte) >> i) & 1u);
    // BSY falls only after the data pins are set, so its fall marks a complete byte. Further
    // queued bytes wait for the next arming.
    Pin(BusyPin()).SetValue(kLow);
    Armed = false;
}

void TComByteInPort::SimStart()
{
    TComReservedPort::SimStart();
    Armed = false;
    for (const auto& p : Pins)
        p->SetValue(kLow);
}

TComTextInPort::TComTextInPort()
{
    // The derived constructors start from an empty list and add the value pin first and BSY
    // second. Deliver relies on pin 0 being the value pin.
    Pins.clear();
    SetSyncString(QStringLiteral("13"));
    // Room for the longest text without a match, so receiving allocates
    // nothing.
    Buffer.reserve(kComMaxBuffer + 1);
}

void TComTextInPort::SetSyncString(const QString& text)
{
    // The text is kept as typed for the form and the stream, while m_sync holds the bytes that are
    // compared. Both change only here, so they cannot drift apart.
    m_syncString = text;
    TByteListBuffer bytes;
    ParseByteList(text, bytes);
    // Used as a zero-terminated byte string: the sync bytes end at the
    // first zero byte.
    m_sync = QByteArray(reinterpret_cast<const char*>(bytes.data()));
}

void TComTextInPort::MachEsJetzt()
{
    if (!Comm || Comm->Port() == NoPort)
        return;
    if (Armed) {
        // The count is taken once for the step, which bounds the loop even if bytes keep arriving;
        // later ones are read in the next step.
        int queued = Comm->InQueCount();
        while (Armed && queued > 0) {
            char byte = 0;
            if (Comm->Read(&byte, 1) != 1)
                break;
            --queued;
            Buffer.append(byte);
            // Checked after every byte, so a match first shows at the end.
            if (!m_sync.isEmpty() && Buffer.endsWith(m_sync)) {
                // With the sync text "13 10" and the received bytes "4", "2", 13, 10, two bytes
                // are chopped and "42" is delivered. Deliver gets a reference to Buffer itself, so
                // the clearing has to come after it.
                Buffer.chop(m_sync.size());
                Deliver(Buffer);
                Armed = false;
                Buffer.clear();
            } else if (Buffer.size() > kComMaxBuffer) {
                // At 251 bytes the oldest one is dropped. The end of the buffer is kept, so sync
                // bytes that are partly received can still complete.
                Buffer.remove(0, 1);
            }
        }
    }
    if (!Armed)
        Pin(BusyPin()).SetValue(kLow);
}

void TComTextInPort::writeToStream(StreamWriter& w)
{
    TComReservedPort::writeToStream(w);
    w.writeString(m_syncString);
}

void TComTextInPort::readFromStream(StreamReader& r)
{
    TComReservedPort::readFromStream(r);
    // Goes through SetSyncString so that the sync bytes are derived again from the loaded text.
    SetSyncString(r.readString());
}

TComZahlInPort::TComZahlInPort()
{
    Name = Lang3("Zahlenwert empfangen", "Receive value", "Valeur reçue");
    AddPin(Lang3("Zahlenwert", "Value", "Value"), QStringLiteral("Z"), -1e99L, 1e99L, false);
    addBusyPin(*this, "BSY - Warten auf Zahl");
    SetIsInput(true);
}

void TComZahlInPort::Deliver(const QByteArray& text)
{
    Pin(0).SetValue(ExtractNumber(QString::fromLatin1(text)));
}

// Buffer needs no reset here: the next Trigger clears it through OnArmed before any byte is
// collected.
void TComZahlInPort::SimStart()
{
    TComTextInPort::SimStart();
    Armed = false;
    Pin(0).SetValue(kLow);
    Pin(BusyPin()).SetValue(kLow);
}

TComStringInPort::TComStringInPort()
{
    Name = Lang3("String empfangen", "Receive String", "String reçue");
    AddPin(QStringLiteral("String"), QStringLiteral("$"), -1e99L, 1e99L, false);
    addBusyPin(*this, "BSY - Warten auf Zahl");
    SetIsInput(true);
}

// Sets only the pin's string, one character for a received byte; the numeric value of the pin is
// not touched.
void TComStringInPort::Deliver(const QByteArray& text)
{
    Pin(0).StringValue = QString::fromLatin1(text);
}

void TComStringInPort::SimStart()
{
    TComTextInPort::SimStart();
    Armed = false;
    Pin(BusyPin()).SetValue(kLow);
    Pin(0).StringValue.clear();
}

// ------------------------------------------------------------ the interface

TComInterface::TComInterface()
{
    Name = Lang3("serielle Schnittstelle", "Serial interface", "Interface série");
    // Creates the first sub-port, which Port() needs. The virtual calls made during construction
    // run this class's versions, even when a derived block is being built.
    SetMode(3);
    COM = 0;
    BuildPinList();
    UpdateSubPorts();
    HelpContext = kHelpContext;
}

// Defined here because the header only declares TComDlgModel, and the unique_ptr needs the
// complete type to delete it.
TComInterface::~TComInterface() = default;

// Clamps the mode (-1 becomes 0, 12 becomes 7) and discards the old port together with its
// sequences, number format or sync text. The prefix is kept, and so is the suffix in modes 3, 4, 5
// and 7.
void TComInterface::SetMode(int mode)
{
    m_mode = qBound(0, mode, kComModes - 1);
    ClearSubPorts();
    switch (m_mode) {
    case 0:
        AddSubPort(std::make_unique<TComByteOutPort>());
        SetSuffix(QString());
        break;
    case 1:
        AddSubPort(std::make_unique<TComBytefolgeOutPort>());
        SetSuffix(crLf());
        break;
    case 2:
        AddSubPort(std::make_unique<TComZahlOutPort>());
        SetSuffix(crLf());
        break;
    case 3: AddSubPort(std::make_unique<TComByteInPort>()); break;
    case 4: AddSubPort(std::make_unique<TComZahlInPort>()); break;
    case 5: AddSubPort(std::make_unique<TComControlPort>()); break;
    case 6:
        AddSubPort(std::make_unique<TComStringOutPort>());
        SetSuffix(crLf());
        break;
    default: AddSubPort(std::make_unique<TComStringInPort>()); break;
    }
    // The last pin is SND in the send modes: pin 8 in modes 0 and 1, pin 1 in modes 2 and 6. In
    // the other modes the index is set but not used.
    m_sendPin = Port().PinCount() - 1;
    BuildPinList();
    UpdateSubPorts();
}

// Text, bytes and count are replaced together, because MachEsJetzt sends the parsed bytes without
// looking at the text again.
void TComInterface::SetPrefix(const QString& text)
{
    m_prefix = text.left(kMaxByteListText);
    m_prefixCount = ParseByteList(m_prefix, m_prefixBytes);
}

void TComInterface::SetSuffix(const QString& text)
{
    m_suffix = text.left(kMaxByteListText);
    m_suffixCount = ParseByteList(m_suffix, m_suffixBytes);
}

int TComInterface::PinCount() const
{
    return TSerialInterface::PinCount() + (ReceiveMode() ? 1 : 0);
}

void TComInterface::BuildPinList()
{
    // The inherited list comes first and OutputCount is overwritten afterwards; in the other order
    // the inherited build could undo the clock's count.
    TSerialInterface::BuildPinList();
    if (ReceiveMode())
        OutputCount = 1;
}

// In the receive modes input pin j is merged pin j: the clock, counted in
// OutputCount, has no merged pin.

Extended TComInterface::GetInputValue(int i) const
{
    if (!ReceiveMode())
        return TSerialInterface::GetInputValue(i);
    // An index outside the merged list reads as 0 instead of raising an error; the string and time
    // accessors below answer with an empty string and 0.
    if (i < 0 || i >= int(Pins.size()))
        return 0.0L;
    // The merged pin tells which sub-port and which of its pins to read: in mode 3, i = 8 leads to
    // pin 8 of the port, BSY.
    const TPin& p = *Pins[size_t(i)];
    return SubPorts[size_t(p.PortIndex)]->GetInputValue(p.PinIndex);
}

QString TComInterface::GetInputString(int i) const
{
    if (!ReceiveMode())
        return TSerialInterface::GetInputString(i);
    if (i < 0 || i >= int(Pins.size()))
        return {};
    const TPin& p = *Pins[size_t(i)];
    return SubPorts[size_t(p.PortIndex)]->GetInputString(p.PinIndex);
}

std::int64_t TComInterface::GetInputTime(int i) const
{
    if (!ReceiveMode())
        return TSerialInterface::GetInputTime(i);
    if (i < 0 || i >= int(Pins.size()))
        return 0;
    const TPin& p = *Pins[size_t(i)];
    return SubPorts[size_t(p.PortIndex)]->GetInputTime(p.PinIndex);
}

QString TComInterface::GetInputPinName(int j) const
{
    // The port's pins stand at the head of the merged list, where the inherited code looks for
    // output pins. The qualified call matters: this class's own GetOutputPinName would answer
    // "|CK" for pin 0.
    return ReceiveMode() ? TSerialInterface::GetOutputPinName(j) : TSerialInterface::GetInputPinName(j);
}

QString TComInterface::GetInputPinDescription(int j) const
{
    return ReceiveMode() ? TSerialInterface::GetOutputPinDescription(j) : TSerialInterface::GetInputPinDescription(j);
}

QString TComInterface::GetOutputPinName(int i) const
{
    if (ReceiveMode() && i == 0)
        return QStringLiteral("|CK");
    return TSerialInterface::GetOutputPinName(i);
}

void TComInterface::SetPinValue(int i, Extended value)
{
    if (!ReceiveMode() || i != 0) {
        TSerialInterface::SetPinValue(i, value);
        return;
    }
    const bool level = value > kThreshold;
    if (level == LastLevel)
        return;
    // Stored before the test for an armed port, so a falling edge that comes while the port is
    // waiting is used up and does not arm it later.
    LastLevel = level;
    if (level || static_cast<TComInPort&>(Port()).Armed)
        return;
    // Makes the next MachEsJetzt pass without reading, so BSY stays high for at least one step
    // even if data is already queued.
    SkipStep = true;
    Trigger();
}

void TComInterface::writeBytes(const TByteListBuffer& bytes, int count)
{
    if (count > 0)
        GetComm()->Write(bytes.data(), count);
}

void TComInterface::MachEsJetzt()
{
    if (COM < 1)
        return;
    if (SendMode()) {
        // A send needs SND high in one step and low in a later one: 5.0 then 0.0 sends once, and
        // staying at 0.0 sends nothing more.
        const bool level = Port().Pin(m_sendPin).IsHigh();
        if (!level && LastLevel) {
            writeBytes(m_prefixBytes, m_prefixCount);
            Port().MachEsJetzt();
            writeBytes(m_suffixBytes, m_suffixCount);
        }
        LastLevel = level;
    } else if (ReceiveMode()) {
        if (SkipStep)
            SkipStep = false;
        else
            Port().MachEsJetzt();
    } else {
        Port().MachEsJetzt();
    }
}

void TComInterface::SimStart()
{
    // Starting from low means that SND or CK must first be seen high; a pin that is low from the
    // start does not count as a falling edge.
    LastLevel = false;
    SkipStep = false;
    TSerialInterface::SimStart();
    // Drops bytes that were queued before the start, so the first arming does not deliver old
    // data.
    GetComm()->PurgeIn();
}

QString TComInterface::DialogCaption() const
{
    return Lang3("Serielle Schnittstelle - ", "Serial interface - ", "Interface série - ") + captionEnding(m_mode);
}

void TComInterface::getKonfigData()
{
    // The snapshot Cancel restores, pin descriptions included (the form's
    // pin editor writes them into the pins as the user moves on). No
    // generic rows: the form is the dialog.
    TIOInterface::getKonfigData();
    m_dialog = std::make_unique<TComDlgModel>();
    TComDlgModel& d = *m_dialog;
    d.SetPinPorts(*this);
    // The model gets copies of the settings, so edits in the form do not reach the block before
    // setKonfigData.
    d.Mode = m_mode;
    d.Com = COM;
    d.Prefix = m_prefix;
    d.Suffix = m_suffix;
    if (m_mode == 1)
        d.Sequences = static_cast<TComBytefolgeOutPort&>(Port()).Sequences;
    if (m_mode == 2) {
        const auto& z = static_cast<TComZahlOutPort&>(Port());
        d.Format.Flags = z.Flags;
        d.Format.Digits = z.Digits;
        d.Format.Decimals = z.Decimals;
        d.Format.SignificantDigits = z.SignificantDigits;
    }
    if (m_mode == 4 || m_mode == 7)
        d.SyncText = static_cast<TComTextInPort&>(Port()).SyncString();
    const std::shared_ptr<TKavo> comm = GetComm();
    d.BaudIndex = BaudRateIndex(comm->BaudRate());
    // The baud rate is looked up in a table, while parity, data bits and stop bits use their enum
    // values directly as list indexes. Their lists must therefore keep the order of the enums.
    d.ParityIndex = int(comm->Parity());
    d.DataBitsIndex = int(comm->Databits());
    d.StopBitsIndex = int(comm->Stopbits());
}

int TComInterface::Configure()
{
    if (!m_dialog)
        getKonfigData();
    TComDlgModel& d = *m_dialog;
    d.Caption = DialogCaption();
    d.RuntimeEditVisible = RuntimeEditVisible;
    d.RuntimeEditChecked = RuntimeEditChecked;
    const int result = d.ShowModal();
    // OK takes over only the run-time check box here; the other values stay in the model until
    // setKonfigData is called. Any other answer drops the model through RestoreConfig.
    if (result == mrOk)
        RuntimeEditChecked = d.RuntimeEditChecked;
    else
        RestoreConfig();
    return result;
}

void TComInterface::setKonfigData()
{
    if (!m_dialog)
        return;
    // Taking the model out of m_dialog ends the edit: it is freed on return, and a second call
    // finds no model and does nothing.
    const std::unique_ptr<TComDlgModel> d = std::move(m_dialog);
    TIOInterface::setKonfigData();
    // The COM number is set before GetComm is called, so the line settings below go to the port
    // object of the chosen number.
    SetCom(d->Com);
    SetPrefix(d->Prefix);
    SetSuffix(d->Suffix);
    const std::shared_ptr<TKavo> comm = GetComm();
    comm->SetBaudRate(BaudRateAt(d->BaudIndex));
    comm->SetParity(TParity(d->ParityIndex));
    comm->SetDatabits(TDataBits(d->DataBitsIndex));
    comm->SetStopbits(TStopBits(d->StopBitsIndex));
    comm->SetBisteGDM(false);
    comm->SetMultimeter(true);
    // Replaces the whole list, header entry included. It must still have 257 entries, because
    // readFromStream assigns them by index.
    if (m_mode == 1)
        static_cast<TComBytefolgeOutPort&>(Port()).Sequences = d->Sequences;
    if (m_mode == 2) {
        auto& z = static_cast<TComZahlOutPort&>(Port());
        z.Flags = d->Format.Flags;
        // The form's spin fields reach at most 12, so narrowing to a byte loses nothing.
        z.Digits = std::uint8_t(d->Format.Digits);
        z.Decimals = std::uint8_t(d->Format.Decimals);
        z.SignificantDigits = std::uint8_t(d->Format.SignificantDigits);
    }
    if (m_mode == 4 || m_mode == 7)
        static_cast<TComTextInPort&>(Port()).SetSyncString(d->SyncText);
    BuildPinList();
    UpdateSubPorts();
}

void TComInterface::RestoreConfig()
{
    m_dialog.reset();
    TSerialInterface::RestoreConfig();
}

void TComInterface::writeToStream(StreamWriter& w)
{
    // The mode comes first because the reader must create the matching port before the inherited
    // record, which contains that port's own fields, can be read.
    w.writeInteger(m_mode);
    TSerialInterface::writeToStream(w);
    w.writeInteger(COM);
    const std::shared_ptr<TKavo> comm = GetComm();
    w.writeInteger(BaudRateIndex(comm->BaudRate()));
    w.writeInteger(std::int32_t(comm->Parity()));
    w.writeInteger(std::int32_t(comm->Databits()));
    w.writeInteger(std::int32_t(comm->Stopbits()));
    w.writeString(m_prefix);
    w.writeString(m_suffix);
}

void TComInterface::readFromStream(StreamReader& r)
{
    qint64 at = r.stream().position();
    const std::int32_t mode = r.readInteger();
    if (mode < 0 || mode >= kComModes)
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Betriebsart %1", "mode %1", "mode %1").arg(mode));
    SetMode(mode);
    TSerialInterface::readFromStream(r);
    at = r.stream().position();
    const std::int32_t com = r.readInteger();
    if (com < 0 || com >= TSerialPortTable::kSize)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("COM %1").arg(com));
    SetCom(com);
    // The list indexes of the line settings.
    std::int32_t line[4];
    // The number of valid indexes for baud rate, parity, data bits and stop bits, in stream order;
    // a stop bits index of 3 is already refused. All four are checked before the first one is
    // applied.
    const int lineItems[4] = {kBaudRateCount, 5, 5, 3};
    for (int k = 0; k < 4; ++k) {
        at = r.stream().position();
        line[k] = r.readInteger();
        if (line[k] < 0 || line[k] >= lineItems[k])
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Leitungseinstellung %1", "line setting %1", "paramètre de ligne %1").arg(line[k]));
    }
    const std::shared_ptr<TKavo> comm = GetComm();
    comm->SetBaudRate(BaudRateAt(line[0]));
    comm->SetParity(TParity(line[1]));
    comm->SetDatabits(TDataBits(line[2]));
    comm->SetStopbits(TStopBits(line[3]));
    // Read after SetMode, so the stored suffix, even an empty one, replaces the "13 10" that modes
    // 1, 2 and 6 start with.
    SetPrefix(r.readString());
    SetSuffix(r.readString());
    UpdateSubPorts();
}

// ------------------------------------------------------------ the blocks

TComBlock::TComBlock(int mode) : m_blockMode(mode)
{
    // The base constructor has already built a mode 3 port, which is replaced here. m_blockMode
    // keeps the mode of the class for the names below, even if SetMode is called again later.
    SetMode(mode);
}

QString TComBlock::Praefix() const
{
    return QLatin1String(kPraefixes[m_blockMode]);
}

QString TComBlock::BiboName() const
{
    return QStringLiteral("COM\r") + blockName(m_blockMode);
}

QString TComBlock::Beschriftung() const
{
    // Modes 0, 1 and 3 show the full two-line name, mode 5 its own short label, and modes 2, 4, 6
    // and 7 just "COM".
    switch (m_blockMode) {
    case 0:
    case 1:
    case 3: return BiboName();
    case 5: return QStringLiteral("OCTR");
    default: return QStringLiteral("COM");
    }
}

void TComControl::SetLineDefaults(TKavo&) {}
