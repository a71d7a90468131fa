/*
 * Combines several sub-ports into one device whose pins share a single numbering. BuildPinList
 * copies the sub-ports' pins into Pins, outputs first, and OutputCount marks where the inputs
 * begin; reading or setting a pin finds its entry there and forwards to the sub-port it names. The
 * settings are streamed as the device's own data followed by that of each sub-port, and
 * getKonfigData keeps such a stream so that RestoreConfig can undo a cancelled dialog. SimStart
 * and SimStop open and close the port access and pass the start and stop on to the sub-ports.
 */
#include "hardware/framework/IOInterface.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/NT40.h"

#include <optional>
#include <stdexcept>

namespace {

// The configuration snapshot: one for the program, as one settings dialog
// is open at a time.
std::optional<QByteArray>& snapshot()
{
    // Empty means there is nothing to restore.
    static std::optional<QByteArray> s;
    return s;
}

PinPortDialogFunction& pinPortDialog()
{
    // Empty until SetPinPortDialog fills it; ShowPinPortDialog does nothing until then.
    static PinPortDialogFunction f;
    return f;
}

const QString& missingPin()
{
    // The answer of the four pin name and description getters to a number outside the list.
    static const QString text = QStringLiteral("Pin nicht vorhanden!");
    return text;
}

} // namespace

TIOInterface::TIOInterface() = default;

TIOInterface::~TIOInterface()
{
    ClearSubPorts();
}

// Adds up the sub-ports themselves, so the result does not depend on BuildPinList having run.
int TIOInterface::PinCount() const
{
    int n = 0;
    for (const auto& s : SubPorts)
        n += s->PinCount();
    return n;
}

// A sub-port that is still busy is passed over in this round and not waited for; the others run.
void TIOInterface::MachEsJetzt()
{
    for (const auto& s : SubPorts)
        if (!s->Busy)
            s->MachEsJetzt();
}

void TIOInterface::SetPinValue(int i, Extended value)
{
    // The number i counts over the whole device, while PinIndex counts within the sub-port, so the
    // entry has to translate one into the other.
    const TPin& p = Pin(i);
    SubPorts[size_t(p.PortIndex)]->SetPinValue(p.PinIndex, value);
}

void TIOInterface::SetPinString(int i, const QString& text)
{
    const TPin& p = Pin(i);
    SubPorts[size_t(p.PortIndex)]->SetPinString(p.PinIndex, text);
}

Extended TIOInterface::GetPinValue(int i) const
{
    const TPin& p = Pin(i);
    return SubPorts[size_t(p.PortIndex)]->GetPinValue(p.PinIndex);
}

Extended TIOInterface::GetInputValue(int i) const
{
    // Inputs follow the outputs in Pins: with OutputCount 2, input 0 is entry 2.
    const int m = i + OutputCount;
    // A negative i needs its own check, because -1 with two outputs would give entry 1, which is
    // an output.
    if (i < 0 || m >= int(Pins.size()))
        return 0.0L;
    const TPin& p = *Pins[size_t(m)];
    return SubPorts[size_t(p.PortIndex)]->GetInputValue(p.PinIndex);
}

QString TIOInterface::GetInputString(int i) const
{
    const int m = i + OutputCount;
    if (i < 0 || m >= int(Pins.size()))
        return {};
    const TPin& p = *Pins[size_t(m)];
    return SubPorts[size_t(p.PortIndex)]->GetInputString(p.PinIndex);
}

std::int64_t TIOInterface::GetInputTime(int i) const
{
    const int m = i + OutputCount;
    if (i < 0 || m >= int(Pins.size()))
        return 0;
    const TPin& p = *Pins[size_t(m)];
    return SubPorts[size_t(p.PortIndex)]->GetInputTime(p.PinIndex);
}

void TIOInterface::ResetPins()
{
    for (const auto& s : SubPorts)
        s->ResetPins();
}

// Accepts the current settings: without the snapshot a later RestoreConfig has nothing to go back
// to.
void TIOInterface::setKonfigData()
{
    snapshot().reset();
}

void TIOInterface::getKonfigData()
{
    // The snapshot is made by the normal writing code, so it covers the same data as a saved
    // configuration.
    ByteStream buffer;
    StreamWriter writer(buffer);
    writeToStream(writer);
    snapshot() = buffer.data();
    BaseAddressEdit = BaseAddress;
    BaseAddressText = HexWord(BaseAddress);
}

void TIOInterface::writeToStream(StreamWriter& w)
{
    // readFromStream expects this order: the own data, then the sub-ports in sequence. This method
    // writes no sub-port count of its own, so the reader must already have the same sub-ports.
    TIOPort::writeToStream(w);
    for (const auto& s : SubPorts)
        s->writeToStream(w);
}

void TIOInterface::readFromStream(StreamReader& r)
{
    // Taken before reading, so that the errors below report where this device's data begins.
    const qint64 at = r.stream().position();
    TIOPort::readFromStream(r);
    // Must come before the PinIndex check, which uses PortIndex to reach into SubPorts.
    for (const auto& p : Pins)
        if (p->PortIndex >= int(SubPorts.size()))
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Teilport %1 von %2", "sub-port %1 of %2", "sous-port %1 sur %2")
                                  .arg(p->PortIndex)
                                  .arg(SubPorts.size()));
    // The sub-ports are read before PinIndex is checked, because the check needs their pin counts
    // as they are after reading.
    for (const auto& s : SubPorts)
        s->readFromStream(r);
    for (const auto& p : Pins)
        if (p->PinIndex >= SubPorts[size_t(p->PortIndex)]->PinCount())
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Pin %1 von Teilport %2", "pin %1 of sub-port %2", "broche %1 du sous-port %2")
                                  .arg(p->PinIndex)
                                  .arg(p->PortIndex));
    // The pins read above serve for the checks only; the final list is built afresh from the
    // sub-ports.
    BuildPinList();
}

void TIOInterface::SimStart()
{
    // A driver that asked for ports and did not get them runs on with
    // ports that read 0 and take nothing; the user is told which device
    // and which address.
    TNT40& access = NT40();
    access.OpenDevice();
    // Compared again after the request, so a driver that asked for no port range causes no notice,
    // whatever the two results are.
    const quint64 asked = access.RangesAsked();
    const int requested = RequestPortAccess();
    const quint32 activated = access.ActivateIOPM();
    if (access.RangesAsked() != asked && (requested != 0 || activated != 0))
        NoticeNoPortAccess(Name, access.LastRangeFirst());
    Active = true;
    for (const auto& s : SubPorts)
        s->SimStart();
}

void TIOInterface::SimStop()
{
    NT40().CloseDevice();
    Active = false;
    for (const auto& s : SubPorts)
        s->SimStop();
}

void TIOInterface::UpdateInfo()
{
    // Emptied first, or the lines would pile up with each call. Each sub-port refreshes its own
    // lines before they are taken over.
    InfoLines.clear();
    for (const auto& s : SubPorts) {
        s->UpdateInfo();
        InfoLines << s->InfoLines;
    }
}

void TIOInterface::Trigger()
{
    for (const auto& s : SubPorts)
        s->Trigger();
}

QString TIOInterface::GetInputPinDescription(int j) const
{
    const int m = j + OutputCount;
    return j >= 0 && m < int(Pins.size()) ? Pins[size_t(m)]->Description : missingPin();
}

QString TIOInterface::GetOutputPinDescription(int i) const
{
    return i >= 0 && i < int(Pins.size()) ? Pins[size_t(i)]->Description : missingPin();
}

QString TIOInterface::GetInputPinName(int j) const
{
    const int m = j + OutputCount;
    return j >= 0 && m < int(Pins.size()) ? Pins[size_t(m)]->ShortName : missingPin();
}

QString TIOInterface::GetOutputPinName(int i) const
{
    return i >= 0 && i < int(Pins.size()) ? Pins[size_t(i)]->ShortName : missingPin();
}

// Replaces all entries, so a reference to a pin obtained earlier must not be used afterwards.
void TIOInterface::BuildPinList()
{
    ClearPins();
    OutputCount = 0;
    // Two passes put all outputs before all inputs. Sub-port 0 with an output and an input and
    // sub-port 1 with one output give the entries (0,0), (1,0), (0,1) and OutputCount 2.
    for (const bool outputs : {true, false}) {
        for (size_t s = 0; s < SubPorts.size(); ++s) {
            const TIOPort& port = *SubPorts[s];
            for (int p = 0; p < port.PinCount(); ++p) {
                const TPin& own = *port.Pins[size_t(p)];
                if (own.IsOutput != outputs)
                    continue;
                auto copy = std::make_unique<TPin>();
                copy->PortIndex = std::int32_t(s);
                copy->PinIndex = p;
                copy->Assign(own);
                Pins.push_back(std::move(copy));
                if (outputs)
                    ++OutputCount;
            }
        }
    }
}

int TIOInterface::Configure()
{
    // A missing dialog counts as cancelled, so the settings are restored in that case too.
    const int result = Dialog ? Dialog->ShowModal() : int(mrCancel);
    if (result != mrOk)
        RestoreConfig();
    return result;
}

std::unique_ptr<TDefault_Dlg> TIOInterface::CreateDialog()
{
    auto dialog = std::make_unique<TDefault_Dlg>();
    dialog->Caption = Name;
    dialog->HelpContext = 0;
    dialog->PinButtonVisible = true;
    // The handler captures this, so the dialog must not outlive the interface.
    dialog->OnPinButton = [this](TDefault_Dlg& d) { ShowPinPortDialog(*this, d); };
    return dialog;
}

void TIOInterface::RestoreConfig()
{
    if (std::optional<QByteArray> kept = std::move(snapshot())) {
        // Moving from an optional leaves it engaged, so it must be emptied explicitly; otherwise a
        // second call would try to read the emptied data.
        snapshot().reset();
        ByteStream buffer(*kept, false);
        StreamReader reader(buffer);
        readFromStream(reader);
    }
    // Done without a snapshot as well, so the list matches the sub-ports either way.
    BuildPinList();
}

void TIOInterface::UpdateSubPorts()
{
    // Each sub-port keeps its own copy of the address, so this must follow every change of
    // BaseAddress that they should see.
    for (const auto& s : SubPorts)
        s->BaseAddress = BaseAddress;
}

void TIOInterface::ClearSubPorts()
{
    // The pins refer to sub-ports by index, so they go first.
    ClearPins();
    while (!SubPorts.empty())
        SubPorts.pop_back();
}

void TIOInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("Basisadresse"), HexWord(BaseAddress));
}

void TIOInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    // A missing entry gives address 0. The stored text is hexadecimal, as SaveToIni writes it.
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("Basisadresse"), QStringLiteral("0000")));
    UpdateSubPorts();
}

QString TIOInterface::Praefix() const
{
    return QStringLiteral("HW");
}

QString TIOInterface::BiboName() const
{
    return QStringLiteral("Hardware");
}

QString TIOInterface::Beschriftung() const
{
    return QStringLiteral("Interface");
}

int TIOInterface::GetInputCount()
{
    // Refreshes OutputCount before it is subtracted; the call therefore replaces the pin entries
    // as a side effect.
    BuildPinList();
    return PinCount() - OutputCount;
}

// ------------------------------------------------------------ free functions

void DriverRequiredMessage(const QString& deviceName)
{
    const QString text = Lang3("Für dieses Gerät ist der Treiber des Herstellers erforderlich.\r"
                               "Installieren Sie die Software des Geräteherstellers",
                               "This device needs a device driver.\r"
                               "Install the software delivered from the device manufacturer.",
                               "Installez le logiciel depuis le CD livré avec le module.");
    showMessage(text, Msg::Icon::Warning, Msg::OkOnly, deviceName);
}

void SetPinPortDialog(PinPortDialogFunction show)
{
    pinPortDialog() = std::move(show);
}

void ShowPinPortDialog(TIOInterface& iface, TDefault_Dlg& dialog)
{
    if (pinPortDialog())
        pinPortDialog()(iface, dialog);
}
