/*
 * Turns a message type, a device index and two filter flags into one MIDI port and the device
 * handles of a run. Dialog, project stream and ini file set these values, and a change of type
 * swaps the port and rebuilds the pins. The kind given at construction decides between sending,
 * receiving and forwarding. Starting a run opens the device and gives its handle to the port
 * before the base class starts; stopping goes the opposite way.
 */
#include "hardware/framework/links/MidiInterface.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <algorithm>

namespace {

constexpr int kMidiInterfaceHelpContext = 35991;

// The system-message codes of the types from index 6 on.
constexpr int kSystemCodes[] = {6, 8, 10, 11, 12, 14, 15, 3, 2};
// Splits the types: below it each has its own port class, from it on they share one and differ by
// code. It is also the offset into kSystemCodes.
constexpr int kFirstSystemType = 6;
// Types with a channel filter, and with a data filter.
constexpr int kChannelFilterTypes = 6;
// Types 0 to 3; the captions in UpdateFilterRows need one entry for each.
constexpr int kDataFilterTypes = 4;

} // namespace

// The position is the type number that the combo box returns and the stream stores, so the order
// must stay and the count must equal kMidiMessageTypes.
const QStringList& MidiMessageTypeNames()
{
    static const QStringList names{
        QStringLiteral("Note On/Off"),    QStringLiteral("Poly Aftertouch"), QStringLiteral("Control Change"),
        QStringLiteral("Program Change"), QStringLiteral("Channel Aftertouch"), QStringLiteral("Pitchwheel"),
        QStringLiteral("Tune Request"),   QStringLiteral("Timing Clock"),    QStringLiteral("Start"),
        QStringLiteral("Continue"),       QStringLiteral("Stop"),            QStringLiteral("Active Sensing"),
        QStringLiteral("System Reset"),   QStringLiteral("Song Select"),     QStringLiteral("Song Position"),
    };
    return names;
}

// Type 7, Timing Clock, takes entry 1 and gives 8, the low digit of its status byte 0xF8; type 14
// gives 2. Types 5 and 15 both give -1.
int MidiSystemCode(int type)
{
    return type >= kFirstSystemType && type < kMidiMessageTypes ? kSystemCodes[type - kFirstSystemType] : -1;
}

// -------------------------------------------------------------- MIDI OUT

TMIDIInterface::TMIDIInterface() : TMIDIInterface(Kind::Out) {}

TMIDIInterface::TMIDIInterface(Kind kind) : m_kind(kind)
{
    Name = kind == Kind::Out ? QStringLiteral("MIDI OUT message") : QStringLiteral("MIDI IN message");
    HelpContext = kMidiInterfaceHelpContext;
    // MessageType starts at 1, so this call is not taken for a repetition and builds the first
    // port. Within a constructor it runs this class's version, for THRU too.
    SetMessageType(0);
}

namespace {

// One instance per pair of classes, so the table below can hold plain function pointers. The
// sending class comes first.
template <class Send, class Receive>
std::unique_ptr<TMidiPort> makePort(bool receive)
{
    if (receive)
        return std::make_unique<Receive>();
    return std::make_unique<Send>();
}

// The ports of the types below the system messages.
using PortMaker = std::unique_ptr<TMidiPort> (*)(bool receive);
// Indexed by type, in the order of MidiMessageTypeNames.
constexpr PortMaker kPorts[kFirstSystemType] = {
    &makePort<TMidiSendNotePort, TMidiReceiveNotePort>,
    &makePort<TMidiSendPolyAftertouchPort, TMidiReceivePolyAftertouchPort>,
    &makePort<TMidiSendControlChangePort, TMidiReceiveControlChangePort>,
    &makePort<TMidiSendPrgChangePort, TMidiReceivePrgChangePort>,
    &makePort<TMidiSendChannelAftertouchPort, TMidiReceiveChannelAftertouchPort>,
    &makePort<TMidiSendPitchwheelPort, TMidiReceivePitchwheelPort>,
};

} // namespace

// Makes a receiving port for IN and a sending one for the other kinds. Types outside the table get
// the shared port class with their system code.
std::unique_ptr<TMidiPort> TMIDIInterface::createPort(int type) const
{
    const bool in = m_kind == Kind::In;
    if (type >= 0 && type < kFirstSystemType)
        return kPorts[type](in);
    if (in) {
        auto port = std::make_unique<TMidiReceiveOthersPort>();
        port->SetCode(MidiSystemCode(type));
        return port;
    }
    auto port = std::make_unique<TMidiSendOthersPort>();
    port->SetCode(MidiSystemCode(type));
    return port;
}

void TMIDIInterface::SetMessageType(int type)
{
    // The same type keeps the port, and with it the filters already set on it.
    if (type == MessageType)
        return;
    MessageType = std::uint8_t(type);
    ClearSubPorts();
    // MidiPort only points at the port handed to AddSubPort. It has to be set again right after
    // the clearing, before the pin list is built.
    MidiPort = &AddSubPort(createPort(type));
    BuildPinList();
}

void TMIDIInterface::OpenMidiDevice()
{
    // Reset first, so that without an administrator or a chosen device no handle of an earlier run
    // remains.
    Handle = kNoMidiHandle;
    ThruHandle = kNoMidiHandle;
    TMidiAdministrator* admin = MidiAdministrator();
    if (!admin)
        return;
    const int device = DeviceIndex();
    switch (m_kind) {
    case Kind::Thru:
        if (device != 0) {
            // List index 1 is device id 0. No port is passed, since what THRU forwards does not
            // enter the circuit.
            Handle = admin->OpenInput(this, device - 1, nullptr);
            ThruHandle = admin->OpenOutput(this, ThruOutput - 1);
            admin->Connect(Handle, ThruHandle);
        }
        break;
    case Kind::In:
        if (device != 0)
            Handle = admin->OpenInput(this, device - 1, MidiPort);
        break;
    case Kind::Out:
        // OUT asks the administrator even for index 0, which becomes id -1, whereas the input
        // kinds skip the call.
        Handle = admin->OpenOutput(this, device - 1);
        break;
    }
}

void TMIDIInterface::CloseMidiDevice()
{
    if (TMidiAdministrator* admin = MidiAdministrator()) {
        switch (m_kind) {
        case Kind::Thru:
            // Comes before the closing because it needs both handles; the close calls go by owner
            // instead.
            admin->Disconnect(Handle, ThruHandle);
            admin->CloseInput(this);
            admin->CloseOutput(this);
            break;
        case Kind::In:
            admin->CloseInput(this);
            break;
        case Kind::Out:
            admin->CloseOutput(this);
            break;
        }
    }
    Handle = kNoMidiHandle;
    ThruHandle = kNoMidiHandle;
}

void TMIDIInterface::SimStart()
{
    UpdateSubPorts();
    OpenMidiDevice();
    // The port needs the handle before the base class starts.
    if (MidiPort)
        MidiPort->Handle = Handle;
    TIOInterface::SimStart();
}

void TMIDIInterface::SimStop()
{
    // The base class stops first, while the port's handle is still open. CloseMidiDevice then
    // resets Handle, so the last assignment leaves the port without one.
    TIOInterface::SimStop();
    CloseMidiDevice();
    if (MidiPort)
        MidiPort->Handle = Handle;
}

void TMIDIInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    ListMidiDevices();
    // These point to rows of an earlier dialog. Null also tells UpdateFilterRows that there are no
    // filter rows, as with OUT.
    m_filterCaption = m_channelRow = m_dataRow = nullptr;
    // The copies are filled even without a dialog, so a following setKonfigData writes the same
    // flags back.
    ChannelFilterEdit = MidiPort && MidiPort->ChannelFilter;
    DataFilterEdit = MidiPort && MidiPort->DataFilter;
    if (!Dialog)
        return;
    const bool in = m_kind == Kind::In;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    Dialog->PinButtonVisible = true;
    rows.AddEditRow(Translate(QStringLiteral("Name")), Name, 0, 200);
    rows.AddCaptionRow(QStringLiteral("MIDI"));
    rows.AddComboRow(Translate(in ? QStringLiteral("Eingang") : QStringLiteral("Ausgang")), BaseAddressEdit,
                     in ? MidiInputDevices() : MidiOutputDevices(), 200);
    // During a run or in a compiled program only name and device are offered; TypeEdit then keeps
    // its old value, and setKonfigData leaves it alone under the same condition.
    if (Running || RunTimeMode)
        return;
    TypeEdit = MessageType;
    rows.AddComboRow(QStringLiteral("MSG"), TypeEdit, MidiMessageTypeNames(), 200);
    if (!in)
        return;
    // LastRow() is still the type's combo box here, so this must come before the next row is
    // added.
    rows.LastRow().OnChange = [this](const QVariant& value) { UpdateFilterRows(value.toInt()); };
    rows.AddCaptionRow(Translate(QStringLiteral("Filter")));
    m_filterCaption = &rows.LastRow();
    // The caption is left empty because it depends on the type; UpdateFilterRows fills it in.
    rows.AddCheckRow(QString(), ChannelFilterEdit);
    m_channelRow = &rows.LastRow();
    rows.AddCheckRow(QString(), DataFilterEdit);
    m_dataRow = &rows.LastRow();
    // Sets captions and visibility for the first display. The type is the current one, so the port
    // is not rebuilt.
    UpdateFilterRows(TypeEdit);
}

void TMIDIInterface::UpdateFilterRows(int type)
{
    if (Running || RunTimeMode || !m_filterCaption)
        return;
    // Swaps the port while the dialog is still open, so the pins follow the choice at once.
    SetMessageType(type);
    static const char* const kDataCaptions[kDataFilterTypes] = {"Note", "Note", "Control", "Program"};
    m_channelRow->Caption = QStringLiteral("Channel");
    // Type 2 is captioned "Control". Type 4 has a channel filter only, so its data row keeps the
    // old caption and is hidden below; from type 6 on all three rows are hidden.
    if (type >= 0 && type < kDataFilterTypes)
        m_dataRow->Caption = QLatin1String(kDataCaptions[type]);
    m_filterCaption->SetVisible(type >= 0 && type < kChannelFilterTypes);
    m_channelRow->SetVisible(type >= 0 && type < kChannelFilterTypes);
    m_dataRow->SetVisible(type >= 0 && type < kDataFilterTypes);
    if (Dialog)
        Dialog->AutoSize();
}

void TMIDIInterface::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    if (!Running && !RunTimeMode) {
        // The type goes first, since a change replaces the port and the filters must reach the new
        // one.
        SetMessageType(TypeEdit);
        if (MidiPort) {
            MidiPort->SetChannelFilter(ChannelFilterEdit);
            MidiPort->SetDataFilter(DataFilterEdit);
        }
    }
    m_filterCaption = m_channelRow = m_dataRow = nullptr;
    TIOInterface::setKonfigData();
    BuildPinList();
}

void TMIDIInterface::RestoreConfig()
{
    // Cleared before the snapshot returns, so that a call of UpdateFilterRows in between ends
    // early instead of using the dialog's rows.
    m_filterCaption = m_channelRow = m_dataRow = nullptr;
    TIOInterface::RestoreConfig();
}

// Type and ThruOutput are written for every kind, the two filter flags only when there is a port,
// so THRU's record ends earlier. readFromStream relies on the same order.
void TMIDIInterface::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    w.writeInteger(MessageType);
    w.writeInteger(ThruOutput);
    if (MidiPort) {
        w.writeBoolean(MidiPort->ChannelFilter);
        w.writeBoolean(MidiPort->DataFilter);
    }
}

void TMIDIInterface::readFromStream(StreamReader& r)
{
    // Kept for a second pass: the type is stored behind the base class's data, so it is known only
    // after that has been read once.
    const qint64 start = r.stream().position();
    TIOInterface::readFromStream(r);
    qint64 at = r.stream().position();
    std::int32_t type = r.readInteger();
    // Tested before the type is narrowed to eight bits, where 256 would pass as 0.
    if (type < 0 || type >= kMidiMessageTypes)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("MIDI-Nachrichtentyp %1", "MIDI message type %1", "type de message MIDI %1").arg(type));
    if (type != MessageType && m_kind != Kind::Thru) {
        // The port records belong to a port of the stored type.
        SetMessageType(type);
        // With a type 0 port and a stored 3, the first pass reads into the wrong port, so the port
        // is replaced and the base data read again. This counts on the first pass finding the type
        // even with a port of another type.
        r.stream().setPosition(start);
        TIOInterface::readFromStream(r);
        // Steps over the type, which is already known.
        r.readInteger();
    }
    // Matters for THRU, which skips the second pass and stores the type here; for the others it is
    // already set.
    SetMessageType(type);
    ThruOutput = r.readInteger();
    if (MidiPort) {
        MidiPort->SetChannelFilter(r.readBoolean());
        MidiPort->SetDataFilter(r.readBoolean());
    }
    BuildPinList();
}

// Writes list indexes, where 0 means no device, not device ids. THRU uses the keys of both
// directions.
void TMIDIInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    switch (m_kind) {
    case Kind::Out:
        ini.writeInteger(section, QStringLiteral("MIDIOUT"), DeviceIndex());
        break;
    case Kind::In:
        ini.writeInteger(section, QStringLiteral("MIDIIN"), DeviceIndex());
        break;
    case Kind::Thru:
        ini.writeInteger(section, QStringLiteral("MIDIIN"), DeviceIndex());
        ini.writeInteger(section, QStringLiteral("MIDIOUT"), ThruOutput);
        break;
    }
}

void TMIDIInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    const auto index = [&](const char* key) {
        // A missing key gives 0, no device. The value is limited before the 16-bit cast so that it
        // cannot wrap: -3 becomes 0, and 70000 becomes 65535 instead of 4464.
        return std::uint16_t(std::clamp(ini.readInteger(section, QLatin1String(key), 0), 0, 0xFFFF));
    };
    switch (m_kind) {
    case Kind::Out:
        BaseAddress = index("MIDIOUT");
        break;
    case Kind::In:
        BaseAddress = index("MIDIIN");
        break;
    case Kind::Thru:
        BaseAddress = index("MIDIIN");
        ThruOutput = index("MIDIOUT");
        break;
    }
    UpdateSubPorts();
}

QString TMIDIInterface::Praefix() const
{
    return QStringLiteral("MIDI-");
}

QString TMIDIInterface::BiboName() const
{
    switch (m_kind) {
    case Kind::In:
        return QStringLiteral("MIDI IN");
    case Kind::Thru:
        return QStringLiteral("MIDI THRU");
    default:
        return QStringLiteral("MIDI OUT");
    }
}

QString TMIDIInterface::Beschriftung() const
{
    return QStringLiteral("MIDI");
}

// --------------------------------------------------------------- MIDI IN

TMIDIReceiveInterface::TMIDIReceiveInterface() : TMIDIInterface(Kind::In) {}

// ------------------------------------------------------------- MIDI THRU

TMIDIThruInterface::TMIDIThruInterface() : TMIDIInterface(Kind::Thru)
{
    // The base constructor has built a sending port, as it cannot reach this class's
    // SetMessageType. It is removed here, and the name set there is replaced.
    ClearSubPorts();
    MidiPort = nullptr;
    BuildPinList();
    Name = QStringLiteral("MIDI THRU");
}

void TMIDIThruInterface::SetMessageType(int type)
{
    // Kept although it selects nothing here, so that a stored type is written back unchanged.
    MessageType = std::uint8_t(type);
    ClearSubPorts();
    BuildPinList();
    MidiPort = nullptr;
}

void TMIDIThruInterface::getKonfigData()
{
    // Set here because the version of TMIDIInterface, with its name, type and filter rows, is
    // passed over.
    BaseAddressEdit = BaseAddress;
    ListMidiDevices();
    if (!Dialog)
        return;
    TPropScrollbox& rows = Dialog->PropScrollbox;
    Dialog->PinButtonVisible = false;
    rows.AddCaptionRow(QStringLiteral("MIDI"));
    rows.AddComboRow(Translate(QStringLiteral("Eingang")), BaseAddressEdit, MidiInputDevices(), 200);
    // ThruOutput itself is handed to the row, without an edit copy, so setKonfigData has only the
    // input to take over.
    rows.AddComboRow(QStringLiteral("Thru to"), ThruOutput, MidiOutputDevices(), 200);
}

void TMIDIThruInterface::setKonfigData()
{
    BaseAddress = std::uint16_t(BaseAddressEdit);
    // Goes straight to TIOInterface: the type and filter steps of TMIDIInterface have nothing to
    // act on without a port.
    TIOInterface::setKonfigData();
}
