/*
 * Connects one multi-function card to pins: analog inputs are polled into volts, changed analog
 * and digital outputs are sent, and each digital port reads or writes by its direction. The card
 * object owns the sub-ports, and each holds a reference back to ask Ready() before a step calls
 * the library. A run start copies the base address into the ports, starts them so that they work
 * out their codes, and sets the ready flag last. While the dialog is open, SettingsChanged applies
 * its rows at once; setKonfigData applies the edit copies. All cards share one pin editor, and
 * hookedCard remembers whose events it holds.
 */
#include "hardware/usb_daq/vendor_libraries/ME4600.h"

#include "hardware/framework/PinEdit.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cmath>

TME4000CardLibrary& ME4000CardLibrary()
{
    return ModuleBinding<TME4000CardLibrary>(true);
}

namespace {

// Serves twice, as the limit of the analog input count and as the number of cards the dialog
// offers, so a change moves both.
constexpr int kMaxChannels = 32;
constexpr Extended kOutputLimit = 10.0L;
// A value no output takes: the first step of a run writes every channel.
constexpr Extended kNotWritten = -111.0L;

// Loads the card binding silently: true when every entry point the card
// calls is there.
bool loadME4000()
{
    TME4000CardLibrary& l = ME4000CardLibrary();
    // An entry point called by the ports belongs in this list, because they rely on this one
    // result and do not test entries singly.
    return LoadWith(l, l.me4000AISingle, l.me4000AIDigitToVolt, l.me4000AOVoltToDigit, l.me4000AOSingle,
                    l.me4000DIOConfig, l.me4000DIOGetByte, l.me4000DIOSetByte);
}

// The library is loaded with every entry point, without trying to load it.
bool me4000Loaded()
{
    // The order matters: && stops at a binding that is not loaded, so loadME4000 is reached only
    // when the library is already in.
    return ME4000CardLibrary().IsLoaded() && loadME4000();
}

QString channelDescription(int n)
{
    return Lang3("Kanal ", "Channel ", "Canal ") + QString::number(n);
}

// The card whose pin editor events are set.
const TME4600* hookedCard = nullptr;

} // namespace

std::int32_t ME4000::RangeCode(const TPin& pin)
{
    // Anything but 0 counts as 10 V here and as bipolar below. Config[0] = 1 with Spare2 = 0 gives
    // UnipolarRange10V, 131587.
    const bool tenVolts = pin.Config[0] != 0;
    if (pin.Spare2 == 0)
        return tenVolts ? UnipolarRange10V : UnipolarRange2V5;
    return tenVolts ? BipolarRange10V : BipolarRange2V5;
}

std::int32_t ME4000::InputModeCode(const TPin& pin)
{
    return pin.Spare1 == 0 ? SingleEnded : Differential;
}

// ------------------------------------------------------------ analog inputs

TME4600AInPort::TME4600AInPort(const TME4600& owner) : m_owner(owner)
{
    SetCount(4);
}

// Works at the end of the list only, so channels that stay keep their pin objects with range,
// polarity and mode. The card's pin list has to be rebuilt afterwards, as SetChannelCount does.
void TME4600AInPort::SetCount(int n)
{
    while (int(Pins.size()) > n)
        Pins.pop_back();
    while (int(Pins.size()) < n) {
        // Read before AddPin makes the list longer, so the number equals the new pin's index:
        // going from 4 to 6 channels adds AD4 and AD5.
        const int i = int(Pins.size());
        TPin& pin = AddPin(channelDescription(i), QStringLiteral("AD%1").arg(i), 0.0L, 0.0L, true);
        // Values come in volts from the library.
        pin.RawMin = 0;
        pin.RawMax = 0;
        pin.IsOutput = false;
    }
}

void TME4600AInPort::SimStart()
{
    TAInPort::SimStart();
    if (!me4000Loaded())
        return;
    // The codes are worked out once per run, not per conversion. A range, polarity or mode edited
    // during a run therefore takes effect at the next start.
    for (const auto& pin : Pins) {
        pin->Config[1] = ME4000::RangeCode(*pin);
        pin->Config[2] = ME4000::InputModeCode(*pin);
    }
}

void TME4600AInPort::MachEsJetzt()
{
    if (!m_owner.Ready())
        return;
    TME4000CardLibrary& l = ME4000CardLibrary();
    // Active is tested before each channel, so a scan can end between two inputs. With 32 channels
    // the waits alone add up to 160 ms.
    for (int i = 0; i < PinCount() && Active; ++i) {
        TPin& pin = Pin(i);
        std::int16_t raw = 0;
        l.me4000AISingle(BaseAddress, i, pin.Config[1], pin.Config[2], ME4000::AITriggerSoftware, 0, 0, &raw);
        // A conversion that writes nothing leaves the pin as it was.
        double volts = double(pin.Value);
        // The conversion needs the range code the sample was taken with, because the same raw
        // number means another voltage in another range.
        l.me4000AIDigitToVolt(raw, pin.Config[1], &volts);
        // std::isfinite raises no floating-point flag.
        if (std::isfinite(volts))
            pin.SetValue(Extended(volts));
        Wait(5.0);
    }
}

void TME4600AInPort::readFromStream(StreamReader& r)
{
    // Taken before the inherited read, so an error about the channel count points at the start of
    // the port's record.
    const qint64 at = r.stream().position();
    TAInPort::readFromStream(r);
    if (PinCount() < 1 || PinCount() > kMaxChannels)
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("ME-4600-Kanäle %1", "ME-4600 channels %1", "canaux ME-4600 %1").arg(PinCount()));
}

// ------------------------------------------------------------ analog outputs

TME4600AOutPort::TME4600AOutPort(const TME4600& owner) : m_owner(owner)
{
    for (int i = 0; i < 4; ++i) {
        TPin& pin = AddPin(channelDescription(i), QStringLiteral("DA%1").arg(i), -kOutputLimit, kOutputLimit, false);
        pin.RawMin = 0;
        // The raw limits play no part in MachEsJetzt, where the library turns volts into the raw
        // value.
        pin.RawMax = 4095;
    }
    SetIsInput(false);
}

void TME4600AOutPort::readFromStream(StreamReader& r)
{
    const qint64 at = r.stream().position();
    TAOutPort::readFromStream(r);
    // The card has four outputs; no other channel is ever sent to it.
    if (PinCount() != 4)
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("ME-4600-Ausgänge %1", "ME-4600 outputs %1", "sorties ME-4600 %1").arg(PinCount()));
}

void TME4600AOutPort::SimStart()
{
    TAOutPort::SimStart();
    // MachEsJetzt limits a value before comparing it, so the marker cannot be met by accident: a
    // circuit that drives -111 V arrives at the comparison as -10.
    for (const auto& pin : Pins)
        pin->LastValue = kNotWritten;
}

void TME4600AOutPort::MachEsJetzt()
{
    if (!m_owner.Ready())
        return;
    TME4000CardLibrary& l = ME4000CardLibrary();
    for (int i = 0; i < PinCount(); ++i) {
        TPin& pin = Pin(i);
        // The limited value goes back into the pin; a circuit that keeps
        // driving the same value beyond the range is written once.
        if (std::isgreater(pin.Value, kOutputLimit))
            pin.SetValue(kOutputLimit);
        else if (std::isless(pin.Value, -kOutputLimit))
            pin.SetValue(-kOutputLimit);
        // With 12.5 V and then 13 V at the pin, both become 10 and the second step ends here. A
        // NaN passes both limits, since isgreater and isless are false for it, and is dropped here
        // without touching LastValue.
        if (pin.Value == pin.LastValue || std::isnan(pin.Value))
            continue;
        std::uint16_t raw = 0;
        l.me4000AOVoltToDigit(double(pin.Value), &raw);
        l.me4000AOSingle(BaseAddress, i, ME4000::AOTriggerSoftware, 0, 0, raw);
        pin.LastValue = pin.Value;
    }
}

// ------------------------------------------------------------ digital ports

TME4600DPort::TME4600DPort(const TME4600& owner) : m_owner(owner) {}

// Builds the whole name anew from PortLetter, so the letter has to be set first; SetPortLetter
// leaves the name alone. A direction other than 0 counts as output.
void TME4600DPort::SetDirection(std::uint8_t direction)
{
    Direction = direction;
    SetIsInput(direction == 0);
    Name = QStringLiteral("Port ") + QLatin1Char(PortLetter) +
           (direction == 0 ? Lang3(" (Eingang)", " (Input)", " (Entrée)")
                           : Lang3(" (Ausgang)", " (Output)", " (Sortie)"));
}

void TME4600DPort::SetPortLetter(char letter)
{
    PortLetter = letter;
    // Clearing first keeps the port at eight pins when the letter is set again.
    ClearPins();
    for (int n = 0; n < 8; ++n)
        AddPin(QStringLiteral("Port %1 - Bit%2").arg(QLatin1Char(letter)).arg(n),
               QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(n), 0.0L, 5.0L, false);
    SetIsInput(Direction == 0);
}

void TME4600DPort::SimStart()
{
    TIOPort::SimStart();
    if (!me4000Loaded())
        return;
    // The letter gives the card's port index, 'C' - 'A' = 2, which the reads and writes of the run
    // then use. The direction is sent to the card from here alone, so a later change reaches it at
    // the next run start.
    PortNumber = std::int32_t(PortLetter - 'A');
    ME4000CardLibrary().me4000DIOConfig(BaseAddress, PortNumber,
                                        Direction == 0 ? ME4000::PortInput : ME4000::PortOutput);
}

void TME4600DPort::MachEsJetzt()
{
    if (!m_owner.Ready())
        return;
    TME4000CardLibrary& l = ME4000CardLibrary();
    if (Direction == 0) {
        // A read that writes nothing leaves the pins as they are.
        std::uint32_t value = GetBits16();
        l.me4000DIOGetByte(BaseAddress, PortNumber, &value);
        // The port has eight pins, so the upper bits of the 32-bit cell are cut off: 0x1A5 becomes
        // 0xA5.
        SetBits16(std::uint16_t(value & 0xFF));
        Wait(1.0);
        return;
    }
    const std::uint16_t value = GetBits16();
    if (value == LastWritten)
        return;
    LastWritten = value;
    l.me4000DIOSetByte(BaseAddress, PortNumber, value);
}

void TME4600DPort::writeToStream(StreamWriter& w)
{
    TIOPort::writeToStream(w);
    // Follows the inherited record; readFromStream depends on this order.
    w.writeInteger(Direction);
}

void TME4600DPort::readFromStream(StreamReader& r)
{
    TIOPort::readFromStream(r);
    // Taken after the inherited part, so an error points at the direction value itself.
    const qint64 at = r.stream().position();
    const std::int32_t direction = r.readInteger();
    if (direction < 0 || direction > 0xFF)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Portrichtung %1", "port direction %1", "direction du port %1").arg(direction));
    // Going through SetDirection brings the pins and the name in line with the stored value.
    // Stored values from 1 to 255 all mean output.
    SetDirection(std::uint8_t(direction));
}

// ------------------------------------------------------------ the card

TME4600::TME4600()
{
    // The result is not needed here, as Configure and SimStart check again and give the warning.
    loadME4000();
    Name = Lang3("Meilhaus ME-4600-Karte", "Meilhaus ME-4600 card", "Carte d´extension Meilhaus ME-4600");
    // AddSubPort takes over ownership. AIn, AOut and DPorts are plain pointers to ports held in
    // SubPorts and must not be deleted through.
    AIn = &AddSubPort(std::make_unique<TME4600AInPort>(*this));
    AOut = &AddSubPort(std::make_unique<TME4600AOutPort>(*this));
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (size_t k = 0; k < DPorts.size(); ++k) {
        auto port = std::make_unique<TME4600DPort>(*this);
        // The letter comes before the direction, because SetDirection puts the letter into the
        // port's name.
        port->SetPortLetter(letters[k]);
        port->SetDirection(0);
        DPorts[k] = &AddSubPort(std::move(port));
    }
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

TME4600::~TME4600()
{
    // Another card may have hooked the editor since, and its events must stay. When this card was
    // the last to hook, the events capture its this pointer and must go before the object does.
    if (hookedCard == this) {
        ThePinEdit().ClearEvents();
        hookedCard = nullptr;
    }
    // The pin editor keeps the ports the dialog gave it: not these.
    const auto& shown = ThePinEdit().Portliste();
    // A port belongs to one card, so comparing the first port is enough to tell whose list is
    // shown. This has to run in the destructor body, while SubPorts still holds the ports.
    if (!shown.empty() && shown.front() == SubPorts.front().get())
        ThePinEdit().Detach();
}

bool TME4600::CheckLibrary() const
{
    return ReportMissingLibrary(loadME4000(), QStringLiteral("ME4600"));
}

void TME4600::SetChannelCount(int n)
{
    // 0 becomes 1 and 40 becomes 32, so the card keeps at least one input.
    AIn->SetCount(n < 1 ? 1 : n > kMaxChannels ? kMaxChannels : n);
    BuildPinList();
}

void TME4600::getKonfigData()
{
    TIOInterface::getKonfigData();
    // Filled at the first opening and then kept. The items count from 1 but the row's index from
    // 0, so "#1" stands for card number 0.
    if (m_cards.isEmpty()) {
        for (int n = 1; n <= kMaxChannels; ++n)
            m_cards << Translate("Karte") + QStringLiteral(" #") + QString::number(n);
        m_directions = {Translate("Eingang"), Translate("Ausgang")};
    }
    // The edit copies take the present settings before the rows are built on them.
    ChannelEdit = ChannelCount();
    for (size_t k = 0; k < DPorts.size(); ++k)
        DirectionEdit[k] = DPorts[k]->Direction;
    ThePinEdit().SetPortliste(SubPorts);
    if (Dialog) {
        TPropScrollbox& rows = Dialog->PropScrollbox;
        const auto changed = [this](const QVariant&) { SettingsChanged(); };
        rows.AddComboRow(Translate("Karte"), BaseAddressEdit, m_cards, 130);
        rows.AddCaptionRow(Translate("A/D"));
        rows.AddSpinRow(Translate("Kanäle"), ChannelEdit, 1, kMaxChannels, 50);
        rows.LastRow().OnChange = changed;
        // Taken right after the row is added, while it is the last one. SettingsChanged finds the
        // row's pending value by this index.
        m_channelRow = int(rows.Rows().size()) - 1;
        rows.AddCaptionRow(Translate("Richtung"));
        for (size_t k = 0; k < DPorts.size(); ++k) {
            rows.AddComboRow(QStringLiteral("Port ") + QLatin1Char(DPorts[k]->PortLetter), DirectionEdit[k],
                             m_directions, 130);
            rows.LastRow().OnChange = changed;
            m_directionRows[k] = int(rows.Rows().size()) - 1;
        }
        // Called once all row indices are known; an index still at -1 would read as 0 and turn its
        // port into an input.
        SettingsChanged();
    }
    hookPinEditor();
}

void TME4600::SettingsChanged()
{
    // Without an open dialog, or after the row indices were cleared, there is nothing to read and
    // the ports stay as they are.
    if (!Dialog || m_channelRow < 0)
        return;
    const auto& rows = Dialog->PropScrollbox.Rows();
    const auto pending = [&rows](int row) {
        return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)]->Pending.toInt() : 0;
    };
    // Uses the rows' pending values, not ChannelEdit and DirectionEdit. A row that is not found
    // yields 0, which SetChannelCount raises to 1.
    SetChannelCount(pending(m_channelRow));
    for (size_t k = 0; k < DPorts.size(); ++k)
        DPorts[k]->SetDirection(pending(m_directionRows[k]) == 1 ? 1 : 0);
    // The channel count may have added or removed pins, so the editor is given the ports again.
    ThePinEdit().SetPortliste(SubPorts);
    BuildPinList();
}

void TME4600::setKonfigData()
{
    if (BaseAddressEdit >= 0 && BaseAddressEdit < kMaxChannels)
        BaseAddress = std::uint16_t(BaseAddressEdit);
    SetChannelCount(ChannelEdit);
    for (size_t k = 0; k < DPorts.size(); ++k)
        DPorts[k]->SetDirection(DirectionEdit[k] == 1 ? 1 : 0);
    // From here on SettingsChanged returns at once, so a late row event cannot overwrite the
    // settings just taken.
    m_channelRow = -1;
    m_directionRows.fill(-1);
    TIOInterface::setKonfigData();
    BuildPinList();
    // Carries the new card number into the ports, which use their own copy of BaseAddress.
    UpdateSubPorts();
}

int TME4600::Configure()
{
    CheckLibrary();
    const int result = TIOInterface::Configure();
    // Cleared here as well, so the indices do not outlive the dialog however it was closed.
    m_channelRow = -1;
    m_directionRows.fill(-1);
    return result;
}

void TME4600::SimStart()
{
    // The ports start with the card number and, when it is there, the
    // library; the check that warns comes after them.
    UpdateSubPorts();
    // The ports' SimStart asks whether the library is in but does not load it. If it were not in
    // yet, they would skip their codes and port directions.
    loadME4000();
    // A flag left over from an earlier run would let the ports call the card before the check
    // below is made.
    m_ready = false;
    TIOInterface::SimStart();
    UpdateSubPorts();
    m_ready = CheckLibrary();
}

bool TME4600::ownsInput(const TPin* pin) const
{
    if (!pin)
        return false;
    // Compares addresses, so output pins and the inputs of another card are refused.
    for (const auto& own : AIn->Pins)
        if (own.get() == pin)
            return true;
    return false;
}

void TME4600::hookPinEditor()
{
    // The last card to hook the editor wins; a card that hooked it earlier no longer receives its
    // events.
    hookedCard = this;
    TPinEdit& editor = ThePinEdit();
    editor.OnConfigurePin = [this] { EditAInPin(); };
    editor.OnPinChange = [this] { ShowAInRange(); };
}

void TME4600::EditAInPin()
{
    TPin* pin = ThePinEdit().CurrentPin();
    if (!ownsInput(pin))
        return;
    TDefault_Dlg& dialog = the_Default_Dlg();
    dialog.HelpContext = 0;
    dialog.Caption = pin->Description;
    dialog.PinButtonVisible = false;
    // Polarity and mode are edited in local copies and go back to the pin on OK alone.
    int polarity = pin->Spare2;
    int mode = pin->Spare1;
    TPropScrollbox& rows = dialog.PropScrollbox;
    rows.AddComboRow(Translate("Bereich"), pin->Config[0], {QStringLiteral("2,5 V"), QStringLiteral("10 V")}, 120);
    rows.AddComboRow(Translate("Polarität"), polarity, {Translate("Unipolar"), Translate("Bipolar")}, 120);
    rows.AddComboRow(Translate("Modus"), mode, {QStringLiteral("Single-ended"), QStringLiteral("Differential")},
                     120);
    if (dialog.ShowModal() == mrOk) {
        pin->Spare2 = polarity == 1 ? 1 : 0;
        pin->Spare1 = mode == 1 ? 1 : 0;
    }
    // Freeing a dialog drops the pin editor's events.
    hookPinEditor();
}

QString TME4600::RangeLine(const TPin& pin)
{
    // Makes the same tests against 0 as RangeCode and InputModeCode, so the text agrees with the
    // codes the next run start picks.
    return QLatin1String(pin.Config[0] != 0 ? "10 Volt, " : "2.5 Volt, ") +
           QLatin1String(pin.Spare2 != 0 ? "bipolar, " : "unipolar, ") +
           QLatin1String(pin.Spare1 != 0 ? "differential" : "single-ended");
}

void TME4600::ShowAInRange()
{
    TPin* pin = ThePinEdit().CurrentPin();
    if (pin && pin->Scalable)
        ThePinEdit().SetRangeText(RangeLine(*pin));
}

QString TME4600::Praefix() const
{
    return QStringLiteral("ME4600-");
}

QString TME4600::BiboName() const
{
    return QStringLiteral("Meilhaus\rME-4600");
}

QString TME4600::Beschriftung() const
{
    return QStringLiteral("ME-4600");
}
