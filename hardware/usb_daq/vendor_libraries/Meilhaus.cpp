/*
 * Moves digital levels between simulation pins and Meilhaus cards through one vendor library per
 * card family. A card object owns its sub-ports and holds the card number in BaseAddress;
 * UpdateSubPorts must follow a change of that number, because the ports pass their own copy to the
 * library. For settings, getKonfigData copies the state into edit fields and dialog rows, and
 * setKonfigData takes the edits back. For a run, SimStart prepares card and ports, then each
 * MachEsJetzt call handles one step of one port. The steps test IsLoaded themselves, so a run
 * without the library goes on with the pins untouched.
 */
#include "hardware/usb_daq/vendor_libraries/Meilhaus.h"

#include "hardware/usb_daq/vendor_libraries/MeilhausBindings.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

namespace {

// Card numbers run from 0 to kCards - 1, while the combo labels count from 1: card 0 is shown as
// "Karte #1", card 31 as "Karte #32".
constexpr int kCards = 32;
constexpr int kRowWidth = 130;

// "Karte #1" .. "Karte #32"; the index is the card number.
QStringList cardItems()
{
    QStringList items;
    for (int n = 1; n <= kCards; ++n)
        items << Translate(QStringLiteral("Karte")) + QStringLiteral(" #%1").arg(n);
    return items;
}

// The eight pins of a fixed port or relay-card input: prefix + n, text + n.
void addBitPins(TIOPort& port, int count, const QString& prefix, const QString& text)
{
    // Numbering starts at 0, so the prefix "REL" with a count of 16 gives REL0 to REL15.
    for (int n = 0; n < count; ++n)
        port.AddPin(text + QString::number(n), prefix + QString::number(n), 0.0L, 5.0L, false);
}

// The card number from the dialog's row; a number the row cannot show
// (from the connection settings) stays while the row is left alone.
std::uint16_t cardNumber(int edit, std::uint16_t present)
{
    // The range test comes before the narrowing cast: -1 (no row selected) keeps the present
    // number, and 65536 does too instead of wrapping to card 0. A value such as 40 is accepted
    // although the list ends at 31.
    return edit >= 0 && edit <= 0xFFFF ? std::uint16_t(edit) : present;
}

} // namespace

// ------------------------------------------------------------ every card

int TMeilhausCard::Configure()
{
    if (!CheckLibrary())
        return mrCancel;
    return TIOInterface::Configure();
}

// ------------------------------------------------------------ selectable ports

TMEDIOPort::TMEDIOPort(const char* card, std::vector<std::int32_t> codes, int bits)
    : m_card(card), m_codes(std::move(codes)), m_bits(bits)
{
}

// The letter is an index into m_codes: on the ME-1400 'D' gives index 3 and so code 8. A letter
// outside the table falls back to the first code, which requires that m_codes is never empty.
std::int32_t TMEDIOPort::PortCode() const
{
    const int i = PortLetter - 'A';
    return i >= 0 && i < LetterCount() ? m_codes[size_t(i)] : m_codes.front();
}

// The letter is not checked here; callers keep it within LetterCount. The old pins go first, or
// the new ones would be appended to them, and SetIsInput comes last so that it acts on the new
// pins. Calling this with the present letter is therefore a way to rebuild the pins after a
// direction change.
void TMEDIOPort::SetPortLetter(char letter)
{
    PortLetter = letter;
    Name = QString::fromLatin1(m_card) + QStringLiteral(" Port ") + QLatin1Char(letter);
    ClearPins();
    addPins();
    SetIsInput(IsInput);
}

// The derived constructors reach this through SetPortLetter. By then the derived type is in place,
// so the ME-8100 override already takes part in building the first pins.
void TMEDIOPort::addPins()
{
    const QString letter = QString(QChar(QLatin1Char(PortLetter)));
    for (int n = 0; n < m_bits; ++n)
        AddPin(QStringLiteral("Port %1 Bit %2").arg(letter).arg(n), letter + QString::number(n), 0.0L, 5.0L, false);
}

void TMEDIOPort::writeToStream(StreamWriter& w)
{
    TIOPort::writeToStream(w);
    w.writeString(QString(QChar(QLatin1Char(PortLetter))));
}

void TMEDIOPort::readFromStream(StreamReader& r)
{
    TIOPort::readFromStream(r);
    // The position is noted before the string is read, so the error points at the start of the
    // letter. An empty or longer string becomes -1 and is refused, as is a lower-case letter: 'a'
    // gives 32, beyond every table.
    const qint64 at = r.stream().position();
    const QString letter = r.readString();
    const int i = letter.size() == 1 ? letter[0].unicode() - u'A' : -1;
    if (i < 0 || i >= LetterCount())
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Portbuchstabe \"%1\"", "port letter \"%1\"", "lettre de port \"%1\"")
                              .arg(QuotedFileText(letter)));
    // Letter and name are set directly, because SetPortLetter would throw away the pins that the
    // port record has just restored.
    PortLetter = char('A' + i);
    Name = QString::fromLatin1(m_card) + QStringLiteral(" Port ") + QLatin1Char(PortLetter);
}

TME1400DIOPort::TME1400DIOPort() : TMEDIOPort("ME-1400", {0, 1, 2, 8, 9, 10}, 8)
{
    SetPortLetter('A');
}

void TME1400DIOPort::SimStart()
{
    TME1400Library& l = ME1400Library();
    if (!l.IsLoaded())
        return;
    // The library takes 1 for output and 0 for input.
    l.me1400DIOSetPortDirection(BaseAddress, PortCode(), IsInput ? 0 : 1);
    TIOPort::SimStart();
    // The pin word is never negative, so -1 differs from whatever the first step finds and forces
    // a write.
    LastWritten = -1;
}

void TME1400DIOPort::MachEsJetzt()
{
    TME1400Library& l = ME1400Library();
    if (!l.IsLoaded())
        return;
    if (IsInput) {
        std::int32_t v = 0;
        l.me1400DIGetByte(BaseAddress, PortCode(), &v);
        SetBits16(std::uint16_t(v & 0xFF));
        Wait(1.0);
        return;
    }
    const std::int32_t v = GetBits16();
    if (v != LastWritten) {
        l.me1400DOSetByte(BaseAddress, PortCode(), v);
        LastWritten = v;
    }
}

TME1000DIOPort::TME1000DIOPort() : TMEDIOPort("ME-1000", {0, 1, 2, 3}, 32)
{
    SetPortLetter('A');
}

void TME1000DIOPort::SimStart()
{
    TIOPort::SimStart();
    TME1000Library& l = ME1000Library();
    if (l.IsLoaded())
        l.me1000DIOSetPortDirection(BaseAddress, PortCode(), IsInput ? 0 : 1);
}

void TME1000DIOPort::MachEsJetzt()
{
    TME1000Library& l = ME1000Library();
    if (!l.IsLoaded())
        return;
    if (IsInput) {
        std::int32_t v = 0;
        l.me1000DIGetLong(BaseAddress, PortCode(), &v);
        SetBits32(std::uint32_t(v));
        return;
    }
    // With all 32 pins high the word converts to -1, so on this port -1 is an ordinary value and
    // cannot serve as a "nothing written yet" mark.
    const auto v = std::int32_t(GetBits32());
    if (v != LastWritten) {
        l.me1000DOSetLong(BaseAddress, PortCode(), v);
        LastWritten = v;
    }
}

TME8100DIOPort::TME8100DIOPort() : TMEDIOPort("ME-8100", {0, 1}, 16)
{
    SetPortLetter('A');
}

void TME8100DIOPort::addPins()
{
    // The sixteen data pins must come first: MachEsJetzt finds OE at index m_bits, right behind
    // them.
    TMEDIOPort::addPins();
    if (!IsInput)
        AddPin(QStringLiteral("Output enable"), QStringLiteral("OE"), 0.0L, 5.0L, false);
}

void TME8100DIOPort::SimStart()
{
    TIOPort::SimStart();
    TME8100Library& l = ME8100Library();
    if (!l.IsLoaded())
        return;
    LastWritten = -1;
    if (!IsInput)
        l.me8100SetSinkSourceMode(BaseAddress, PortCode(), SinkSource);
}

void TME8100DIOPort::MachEsJetzt()
{
    TME8100Library& l = ME8100Library();
    if (!l.IsLoaded())
        return;
    if (IsInput) {
        std::int32_t v = 0;
        l.me8100DIGetWord(BaseAddress, PortCode(), &v);
        // A negative result leaves the pins at the levels of the step before.
        if (v >= 0)
            SetBits16(std::uint16_t(v));
        return;
    }
    // The count is tested first, so a port that has no OE pin reads as not enabled.
    const bool level = PinCount() > m_bits && Pin(m_bits).IsHigh();
    // The order around the word write keeps a new word off the outputs while they are being
    // disabled, and has it in place before they are enabled. If OE rises together with a new word,
    // the word is sent first and tristate is lifted afterwards; if OE falls, tristate comes first.
    // OELevel limits both calls to the step in which the level changes.
    if (!level && level != OELevel) {
        OELevel = level;
        l.me8100DIOSetTristateON(BaseAddress, PortCode());
    }
    const std::int32_t v = GetBits16();
    if (v != LastWritten) {
        l.me8100DOSetWord(BaseAddress, PortCode(), v);
        LastWritten = v;
    }
    if (level && level != OELevel) {
        OELevel = level;
        l.me8100DIOSetTristateOFF(BaseAddress, PortCode());
    }
}

void TME8100DIOPort::writeToStream(StreamWriter& w)
{
    TMEDIOPort::writeToStream(w);
    w.writeInteger(SinkSource);
}

void TME8100DIOPort::readFromStream(StreamReader& r)
{
    TMEDIOPort::readFromStream(r);
    // Reading follows the order of writeToStream: the base record with the letter, then the mode.
    // The position is kept for the error message.
    const qint64 at = r.stream().position();
    const std::int32_t mode = r.readInteger();
    if (mode != 0 && mode != 1)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Sink/Source-Betrieb %1", "sink/source mode %1", "mode sink/source %1").arg(mode));
    SinkSource = std::uint8_t(mode);
}

// ------------------------------------------------------------ selectable-port cards

TMEPortCard::TMEPortCard(const char* card, std::unique_ptr<TMEDIOPort> port) : m_card(card)
{
    Name = QStringLiteral("Meilhaus ") + QString::fromLatin1(card) + QStringLiteral(" Port");
    // The card takes ownership of the port; m_port is only a typed reference to it and must not be
    // deleted.
    m_port = &AddSubPort(std::move(port));
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TMEPortCard::CheckLibrary() const
{
    return ReportMissingLibrary(LoadLibrary(), Name);
}

void TMEPortCard::getKonfigData()
{
    TIOInterface::getKonfigData();
    // The edit fields are filled before the rows are made, since the rows take their start values
    // from them.
    CardEdit = BaseAddress;
    PortEdit = m_port->PortLetter - 'A';
    DirectionEdit = m_port->IsInput ? 0 : 1;
    // Rows of an earlier dialog must not be used again, so the pointers are cleared even when no
    // dialog is open now.
    m_portRow = m_directionRow = m_modeRow = nullptr;
    if (Dialog) {
        static const char* const letters = "ABCDEF";
        QStringList ports;
        for (int i = 0; i < m_port->LetterCount(); ++i)
            ports << QStringLiteral("Port ") + QLatin1Char(letters[i]);
        TPropScrollbox& rows = Dialog->PropScrollbox;
        rows.AddComboRow(Translate(QStringLiteral("Karte")), CardEdit, cardItems(), kRowWidth);
        rows.AddComboRow(QStringLiteral("Port"), PortEdit, ports, kRowWidth);
        m_portRow = &rows.LastRow();
        m_portRow->OnChange = [this](const QVariant&) { PortChanged(); };
        rows.AddComboRow(Translate(QStringLiteral("Richtung")), DirectionEdit,
                         {Translate(QStringLiteral("Eingang")), Translate(QStringLiteral("Ausgang"))}, kRowWidth);
        m_directionRow = &rows.LastRow();
        addRows(rows);
    }
    PortChanged();
}

void TMEPortCard::PortChanged()
{
    // While the dialog is open the choice is still only in the row's Pending value; without a row
    // PortEdit holds it. An index outside the card's letters leaves the port as it is.
    const int index = m_portRow ? m_portRow->Pending.toInt() : PortEdit;
    if (index >= 0 && index < m_port->LetterCount())
        m_port->SetPortLetter(char('A' + index));
    BuildPinList();
}

void TMEPortCard::setKonfigData()
{
    BaseAddress = cardNumber(CardEdit, BaseAddress);
    // The direction has to be set before SetPortLetter, which applies IsInput to the pins it
    // builds. That is also why the other branch calls it with the unchanged letter: a new
    // direction alone still needs new pins.
    m_port->IsInput = DirectionEdit == 0;
    if (PortEdit >= 0 && PortEdit < m_port->LetterCount())
        m_port->SetPortLetter(char('A' + PortEdit));
    else
        m_port->SetPortLetter(m_port->PortLetter);
    TIOInterface::setKonfigData();
    m_portRow = m_directionRow = m_modeRow = nullptr;
    BuildPinList();
    UpdateSubPorts();
}

void TMEPortCard::SimStart()
{
    // The library is loaded before the port starts, so a library that came
    // after construction still gets the port's direction in this run.
    UpdateSubPorts();
    // The result can be ignored, because the port tests IsLoaded before it calls the library.
    CheckLibrary();
    TIOInterface::SimStart();
}

QString TMEPortCard::Praefix() const
{
    // Every hyphen is removed and one appended: "ME-1400" becomes "ME1400-".
    return QString::fromLatin1(m_card).remove(QLatin1Char('-')) + QLatin1Char('-');
}

QString TMEPortCard::BiboName() const
{
    return QStringLiteral("Meilhaus\r") + QString::fromLatin1(m_card) + QStringLiteral(" Port");
}

QString TMEPortCard::Beschriftung() const
{
    return QString::fromLatin1(m_card);
}

TME1400::TME1400() : TMEPortCard("ME-1400", std::make_unique<TME1400DIOPort>())
{
    // Loading is left to the derived constructor because LoadLibrary is still pure virtual while
    // TMEPortCard is being built. A failure is not reported here; CheckLibrary tries again and
    // warns later.
    LoadLibrary();
}

bool TME1400::LoadLibrary() const
{
    return ME1400Library().Load();
}

TME1000::TME1000() : TMEPortCard("ME-1000", std::make_unique<TME1000DIOPort>())
{
    LoadLibrary();
}

bool TME1000::LoadLibrary() const
{
    return ME1000Library().Load();
}

void TME1000::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("Device"), HexWord(BaseAddress));
}

void TME1000::LoadFromIni(const IniFile& ini, const QString& section)
{
    // A missing entry counts as card 0. The text is hexadecimal, so "0010" means card 16, and the
    // port needs UpdateSubPorts to receive the number.
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("Device"), QStringLiteral("0000")));
    UpdateSubPorts();
}

TME8100::TME8100() : TMEPortCard("ME-8100", std::make_unique<TME8100DIOPort>())
{
    LoadLibrary();
}

bool TME8100::LoadLibrary() const
{
    return ME8100Library().Load();
}

void TME8100::addRows(TPropScrollbox& rows)
{
    // getKonfigData has stored the direction row before it calls addRows, so the pointer is valid
    // here. The cast below holds because the constructor always passes a TME8100DIOPort.
    m_directionRow->OnChange = [this](const QVariant&) { PortChanged(); };
    ModeEdit = static_cast<TME8100DIOPort&>(Port()).SinkSource;
    rows.AddComboRow(Translate(QStringLiteral("Modus")), ModeEdit, {QStringLiteral("Sink"), QStringLiteral("Source")},
                     kRowWidth);
    m_modeRow = &rows.LastRow();
}

void TME8100::PortChanged()
{
    TMEPortCard::PortChanged();
    // Without a dialog both rows are null, and getKonfigData still calls this method.
    if (!m_modeRow || !m_directionRow)
        return;
    m_modeRow->SetVisible(m_directionRow->Pending.toInt() == 1);
    if (Dialog)
        Dialog->AutoSize();
}

void TME8100::setKonfigData()
{
    // Anything but 1 becomes 0, which keeps to the two values that readFromStream accepts.
    static_cast<TME8100DIOPort&>(Port()).SinkSource = ModeEdit == 1 ? 1 : 0;
    TMEPortCard::setKonfigData();
}

// ------------------------------------------------------------ ME-94, ME-95, ME-96

TME9xDIOPort::TME9xDIOPort(ME9xModel model, Role role) : Model(model), PortRole(role)
{
    switch (role) {
    case Role::AIn:
    case Role::AOut:
        Name = QStringLiteral("Port A");
        addBitPins(*this, 8, QStringLiteral("A"), QStringLiteral("Port A, Bit "));
        break;
    case Role::BIn:
    case Role::BOut:
        Name = QStringLiteral("Port B");
        addBitPins(*this, 8, QStringLiteral("B"), QStringLiteral("Port B, Bit "));
        break;
    case Role::CIn:
        Name = QStringLiteral("Port C");
        // Only two bits of port C become pins, so pin index and bit number differ: index 0 is bit
        // 2 and index 1 is bit 4. MachEsJetzt relies on this order.
        AddPin(QStringLiteral("Port C, Bit 2"), QStringLiteral("C2"), 0.0L, 5.0L, false);
        AddPin(QStringLiteral("Port C, Bit 4"), QStringLiteral("C4"), 0.0L, 5.0L, false);
        break;
    }
    SetIsInput(role != Role::AOut && role != Role::BOut);
}

void TME9xDIOPort::SimStart()
{
    TIOPort::SimStart();
    LastWritten = -1;
}

void TME9xDIOPort::MachEsJetzt()
{
    TME9xLibrary& l = ME9xLibrary();
    if (!l.IsLoaded())
        return;
    const bool me96 = Model == ME9xModel::ME96;
    std::int32_t v = 0;
    switch (PortRole) {
    case Role::AIn:
        // Only the ME-94 is given port A as input, so no choice by model is needed.
        l.me94DIGetByte(BaseAddress, 0, &v);
        SetBits16(std::uint16_t(v & 0xFF));
        break;
    case Role::BIn:
        (me96 ? l.me96DIGetByte : l.me94DIGetByte)(BaseAddress, 1, &v);
        SetBits16(std::uint16_t(v & 0xFF));
        break;
    case Role::CIn:
        (me96 ? l.me96DIGetByte : l.me94DIGetByte)(BaseAddress, 2, &v);
        // The masks pick bits 2 and 4: a reading of 0x10 sets C2 low and C4 high.
        Pin(0).SetBool((v & 0x04) != 0);
        Pin(1).SetBool((v & 0x10) != 0);
        break;
    // Output ports exist on the ME-95 and ME-96 only, so whatever is not an ME-96 is written
    // through the ME-95 call.
    case Role::AOut:
    case Role::BOut:
        v = GetBits16();
        if (v != LastWritten) {
            const std::int32_t port = PortRole == Role::AOut ? 0 : 1;
            (me96 ? l.me96DOSetByte : l.me95DOSetByte)(BaseAddress, port, v);
            LastWritten = v;
        }
        break;
    }
    Wait(2.0);
}

TME9x::TME9x(ME9xModel model) : Model(model)
{
    ME9xLibrary().Load();
    using R = TME9xDIOPort::Role;
    std::vector<R> roles;
    switch (model) {
    case ME9xModel::ME94:
        Name = QStringLiteral("Meilhaus ME-94");
        roles = {R::AIn, R::BIn, R::CIn};
        break;
    case ME9xModel::ME95:
        Name = QStringLiteral("Meilhaus ME-95");
        roles = {R::AOut, R::BOut};
        break;
    case ME9xModel::ME96:
        Name = QStringLiteral("Meilhaus ME-96");
        roles = {R::AOut, R::BIn, R::CIn};
        break;
    }
    // The order of the roles is the order of the sub-ports. BuildPinList and UpdateSubPorts follow
    // once all of them exist.
    for (R role : roles)
        AddSubPort(std::make_unique<TME9xDIOPort>(model, role));
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TME9x::CheckLibrary() const
{
    return ReportMissingLibrary(ME9xLibrary().Load(), Name);
}

void TME9x::getKonfigData()
{
    TIOInterface::getKonfigData();
    CardEdit = BaseAddress;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(Translate(QStringLiteral("Karte")), CardEdit, cardItems(), kRowWidth);
}

void TME9x::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = cardNumber(CardEdit, BaseAddress);
    UpdateSubPorts();
}

void TME9x::SimStart()
{
    TIOInterface::SimStart();
    UpdateSubPorts();
    if (!CheckLibrary())
        return;
    // The ME-95 has only outputs and no such call in the binding, so it is left out.
    if (Model == ME9xModel::ME94)
        ME9xLibrary().me94DisableInt(BaseAddress);
    else if (Model == ME9xModel::ME96)
        ME9xLibrary().me96DisableInt(BaseAddress);
}

QString TME9x::Praefix() const
{
    // The enum value is the index, so this table and the one in Beschriftung must keep the order
    // of ME9xModel.
    static const char* const prefixes[] = {"ME94-", "ME95-", "ME96-"};
    return QString::fromLatin1(prefixes[int(Model)]);
}

QString TME9x::BiboName() const
{
    return QStringLiteral("Meilhaus\r") + Beschriftung();
}

QString TME9x::Beschriftung() const
{
    static const char* const captions[] = {"ME-94", "ME-95", "ME-96"};
    return QString::fromLatin1(captions[int(Model)]);
}

// ------------------------------------------------------------ ME-630

TME630Relais::TME630Relais()
{
    ClearPins();
    Name = Lang3("Relais", "Relays", "Relais");
    addBitPins(*this, 16, QStringLiteral("REL"), QStringLiteral("Relais "));
    SetIsInput(false);
}

void TME630Relais::MachEsJetzt()
{
    TME630Library& l = ME630Library();
    if (!l.IsLoaded())
        return;
    const std::uint16_t v = GetBits16();
    // A read-back the library leaves unwritten counts as another word.
    std::int32_t held = std::uint16_t(~v);
    l.DIGetRelayWord(BaseAddress, &held);
    // For the word 0x0005 held starts as 0xFFFA, so a silent read-back leads to a write, while a
    // read-back of 0x0005 skips it. Only the low 16 bits are compared. No LastWritten is needed,
    // as the card itself is the reference.
    if (std::uint16_t(held) != v)
        l.DOSetRelayWord(BaseAddress, v);
    Wait(50.0);
}

TME630In::TME630In(bool opto) : m_opto(opto)
{
    ClearPins();
    Name = opto ? QStringLiteral("Port B (Opto)") : QStringLiteral("Port A (TTL)");
    if (opto)
        addBitPins(*this, 8, QStringLiteral("B"), QStringLiteral("OPTO "));
    else
        addBitPins(*this, 8, QStringLiteral("A"), QStringLiteral("TTL "));
    SetIsInput(true);
}

void TME630In::MachEsJetzt()
{
    TME630Library& l = ME630Library();
    if (!l.IsLoaded())
        return;
    // The pins' present levels: a call that writes nothing leaves them.
    std::int32_t v = GetBits16();
    if (m_opto)
        l.DIGetOptoByte(BaseAddress, &v);
    else
        l.DIGetTTLByte(BaseAddress, &v);
    // Only the low byte belongs to the eight inputs; higher bits of the result are dropped.
    SetBits16(std::uint16_t(v & 0xFF));
    Wait(1.0);
}

TME630::TME630()
{
    ME630Library().Load();
    Name = QStringLiteral("Meilhaus ME-630");
    AddSubPort(std::make_unique<TME630Relais>());
    AddSubPort(std::make_unique<TME630In>(false));
    AddSubPort(std::make_unique<TME630In>(true));
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

bool TME630::CheckLibrary() const
{
    return ReportMissingLibrary(ME630Library().Load(), QStringLiteral("ME630"));
}

void TME630::getKonfigData()
{
    TIOInterface::getKonfigData();
    CardEdit = BaseAddress;
    // The spin row shows the card number itself from 0, unlike the combo rows of the other cards,
    // which label card 0 as #1.
    if (Dialog)
        Dialog->PropScrollbox.AddSpinRow(QStringLiteral("Board number"), CardEdit, 0, kCards - 1, 50);
}

void TME630::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = cardNumber(CardEdit, BaseAddress);
    UpdateSubPorts();
}

void TME630::SimStart()
{
    TIOInterface::SimStart();
    UpdateSubPorts();
    // The relay and input steps test IsLoaded on their own, so the run continues after a failed
    // check.
    CheckLibrary();
}

QString TME630::Praefix() const
{
    return QStringLiteral("ME630-");
}

QString TME630::BiboName() const
{
    return QStringLiteral("Meilhaus\rME-630");
}

QString TME630::Beschriftung() const
{
    return QStringLiteral("ME-630");
}
