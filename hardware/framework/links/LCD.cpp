/*
 * Drives an HD44780 character display from the circuit, through a parallel port or on the pins
 * alone. Text becomes a queue of single line changes, each with a delay, and
 * TLCDControlPort::MachEsJetzt carries out one per step. TLCD::MachEsJetzt renders the selected
 * screen only once that queue is empty, and UpdateScreen queues just the rows that differ from
 * Shadow. SimStart queues the initialisation and SimStop drains what is left. Configuration works
 * on a copy in Settings, which setKonfigData takes over and RestoreConfig drops.
 */
#include "hardware/framework/links/LCD.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIo.h"

namespace {

// One display layout. Addresses holds the start address of each row, except that the split type
// uses its second entry for the right half of its only row.
struct DisplayType {
    const char* Name;
    int Rows;
    int Columns;
    std::array<std::uint8_t, 4> Addresses;
};

constexpr std::array<std::uint8_t, 4> kOneRow{0x00, 0x00, 0x00, 0x00};
constexpr std::array<std::uint8_t, 4> kTwoRows{0x00, 0x40, 0x00, 0x40};

// The index is the display type written to the stream, so existing entries must keep their places,
// and kSplitType must keep pointing at "8+8". In the four-row types, row 3 continues the memory of
// row 1: for "4x20" it starts at 0x14, which is 20.
constexpr DisplayType kTypes[kLcdDisplayTypes] = {
    {"1x8", 1, 8, kOneRow},    {"1x16", 1, 16, kOneRow},  {"8+8", 1, 16, kTwoRows},
    {"1x20", 1, 20, kOneRow},  {"1x40", 1, 40, kOneRow},  {"2x8", 2, 8, kTwoRows},
    {"2x12", 2, 12, kTwoRows}, {"2x16", 2, 16, kTwoRows}, {"2x20", 2, 20, kTwoRows},
    {"2x24", 2, 24, kTwoRows}, {"2x40", 2, 40, kTwoRows}, {"4x16", 4, 16, {0x00, 0x40, 0x10, 0x50}},
    {"4x20", 4, 20, {0x00, 0x40, 0x14, 0x54}},
};

// Type "8+8": one row written as two halves.
constexpr int kSplitType = 2;

// Gives nullptr outside the table; the callers then fall back to one row, one column and address
// 0.
const DisplayType* typeOf(int type)
{
    return type >= 0 && type < kLcdDisplayTypes ? &kTypes[type] : nullptr;
}

// A local static is built on first use, so SetLCDDialog works even when called during the start-up
// of another source file.
LCDDialogFunction& lcdDialog()
{
    static LCDDialogFunction f;
    return f;
}

// A base address below this means no port: the pins still follow the commands, but nothing is
// written to hardware.
constexpr std::uint16_t kFirstPort = 256;

} // namespace

const std::array<QString, kLcdDisplayTypes>& DisplayTypeNames()
{
    static const std::array<QString, kLcdDisplayTypes> names = [] {
        std::array<QString, kLcdDisplayTypes> n;
        for (int i = 0; i < kLcdDisplayTypes; ++i)
            n[size_t(i)] = QLatin1String(kTypes[i].Name);
        return n;
    }();
    return names;
}

int DisplayRows(int type)
{
    const DisplayType* t = typeOf(type);
    return t ? t->Rows : 1;
}

int DisplayColumns(int type)
{
    const DisplayType* t = typeOf(type);
    return t ? t->Columns : 1;
}

std::uint8_t RowAddress(int type, int row)
{
    const DisplayType* t = typeOf(type);
    return t && row >= 1 && row <= 4 ? t->Addresses[size_t(row - 1)] : 0;
}

// ------------------------------------------------------------ control port

TLCDControlPort::TLCDControlPort()
{
    Name = QStringLiteral("LCD control");
    for (int i = 0; i < 8; ++i) {
        TPin& p = Pin(i);
        p.ShortName = QStringLiteral("D%1").arg(i);
        p.Description = QStringLiteral("LCD data %1").arg(i);
    }
    // MachEsJetzt finds these three pins through kRSPin, kRWPin and kEPin, so the order of the
    // calls must agree with those constants.
    AddPin(QStringLiteral("LCD register select"), QStringLiteral("RS"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("LCD read/write"), QStringLiteral("R/W"), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("LCD enable/clk"), QStringLiteral("E"), 0.0L, 5.0L, false);
    SetIsInput(true);
}

void TLCDControlPort::ChangeControlBit(int bit, bool set)
{
    // A PC parallel port has its control register two above the data register, for example 0x37A
    // for base 0x378.
    const auto control = quint16(BaseAddress + 2);
    // The register is read first so that the other control lines keep their levels when one bit
    // changes.
    quint8 value = PortInByte(control);
    value = set ? quint8(value | 1u << bit) : quint8(value & ~(1u << bit));
    PortOutByte(control, value);
}

void TLCDControlPort::MachEsJetzt()
{
    if (Busy)
        return;
    TOutputCommand c;
    const bool any = NextCommand(c);
    const bool port = BaseAddress >= kFirstPort;
    // Done before the empty-queue return, so the backlight follows its input even while no text is
    // being sent. The parallel port inverts control bits 0, 1 and 3 at the connector but not bit
    // 2; that is why backlight, E and R/W are negated here and RS is not.
    if (port)
        ChangeControlBit(3, !Backlight);
    if (!any)
        return;
    const bool on = c.Data != 0;
    switch (c.Line) {
    case TOutputCommand::E:
        if (port)
            ChangeControlBit(0, !on);
        Pin(kEPin).SetBool(on);
        break;
    case TOutputCommand::RS:
        if (port)
            ChangeControlBit(2, on);
        Pin(kRSPin).SetBool(on);
        break;
    case TOutputCommand::RW:
        if (port)
            ChangeControlBit(1, !on);
        Pin(kRWPin).SetBool(on);
        break;
    default:
        // Bit i goes to pin Di: 0x41 sets D0 and D6 and clears the rest.
        for (int i = 0; i < 8; ++i)
            Pin(i).SetBool((c.Data >> i) & 1u);
        if (port)
            PortOutByte(BaseAddress, c.Data);
        break;
    }
    // A negative time is a busy wait: nothing else steps meanwhile.
    if (c.Delay > 0)
        Wait(Draining ? -double(c.Delay) : double(c.Delay));
}

void TLCDControlPort::SimStart()
{
    TDInPort::SimStart();
    // Commands left from an earlier run must go before InitDisplay queues its own. Shadow is
    // emptied as well, so the first update sends each row whose text is not empty.
    m_commands.clear();
    m_next = 0;
    InitDisplay();
    for (QString& row : Shadow.Rows)
        row.clear();
    LastScreen = -1;
}

void TLCDControlPort::QueueCommand(std::uint8_t line, std::uint8_t value, std::int32_t delay)
{
    m_commands.push_back(TOutputCommand{line, value, delay});
}

// The display takes over the bus when E falls, so both edges are queued, each with a delay of 1.
void TLCDControlPort::PulseEnable()
{
    QueueCommand(TOutputCommand::E, 1, 1);
    QueueCommand(TOutputCommand::E, 0, 1);
}

// Queues three commands. The byte comes first because it must be on the bus before E falls.
void TLCDControlPort::WriteLcdByte(std::uint8_t b, std::int32_t delay)
{
    QueueCommand(TOutputCommand::Bus, b, delay);
    PulseEnable();
}

void TLCDControlPort::SetCursorAddress(std::uint8_t address)
{
    QueueCommand(TOutputCommand::RS, 0, 0);
    // The top bit marks the command as an address: row 2 of "2x16" starts at 0x40, so 0xC0 is
    // sent.
    WriteLcdByte(std::uint8_t(0x80 + (address & 0x7F)), 1);
}

// RS high makes the display take the bytes as characters. A character of code 256 or above has no
// single byte and is sent as a question mark.
void TLCDControlPort::WriteLcdText(QStringView text)
{
    QueueCommand(TOutputCommand::RS, 1, 1);
    for (const QChar ch : text)
        WriteLcdByte(ch.unicode() < 256 ? std::uint8_t(ch.unicode()) : std::uint8_t('?'), 0);
}

// Nine bytes at three commands each plus the two line settings make 29 commands, so a run spends
// its first 29 executed commands here.
void TLCDControlPort::InitDisplay()
{
    QueueCommand(TOutputCommand::RW, 0, 0);
    QueueCommand(TOutputCommand::RS, 0, 0);
    WriteLcdByte(0x3C, 10);
    for (int i = 0; i < 4; ++i)
        WriteLcdByte(0x3C, 1);
    for (const std::uint8_t b : {0x08, 0x01, 0x06, 0x0C})
        WriteLcdByte(b, 1);
}

bool TLCDControlPort::NextCommand(TOutputCommand& command)
{
    if (m_next >= m_commands.size())
        return false;
    // The entry has to be copied out before the clear below, which destroys it. Reading by index
    // avoids shifting the vector for each command, and the reset after the last one lets its
    // storage be reused.
    command = m_commands[m_next++];
    if (m_next == m_commands.size()) {
        m_commands.clear();
        m_next = 0;
    }
    return true;
}

std::vector<TOutputCommand> TLCDControlPort::PendingCommands() const
{
    return {m_commands.begin() + std::ptrdiff_t(m_next), m_commands.end()};
}

void TLCDControlPort::UpdateScreen(TLCDScreen& screen, const TIOPort* inputs)
{
    RenderScreen(screen, inputs);
    const int columns = DisplayColumns(DisplayType);
    for (int r = 1; r <= DisplayRows(DisplayType); ++r) {
        // Rows are rendered 50 wide, more than any display has.
        const QStringView text = QStringView(screen.Rows[size_t(r - 1)]).left(columns);
        QString& shadow = Shadow.Rows[size_t(r - 1)];
        // Skipping unchanged rows matters because sending is slow: a changed row of "2x16" queues
        // 4 commands for the address and 49 for the text.
        if (text == shadow)
            continue;
        if (DisplayType == kSplitType) {
            // For "8+8" the 16 columns split into 8 and 8: the left half goes to address 0x00, the
            // right half to 0x40, the second entry of the table row.
            const qsizetype half = columns / 2;
            SetCursorAddress(RowAddress(DisplayType, r));
            WriteLcdText(text.left(half));
            SetCursorAddress(RowAddress(DisplayType, r + 1));
            WriteLcdText(text.mid(half));
        } else {
            SetCursorAddress(RowAddress(DisplayType, r));
            WriteLcdText(text);
        }
        // The row counts as shown once it is queued. The view does not own its characters, so a
        // real copy is stored.
        shadow = text.toString();
    }
}

// ------------------------------------------------------------ circuit ports

TLCDSelectScreenPort::TLCDSelectScreenPort()
{
    Name = QStringLiteral("Screen select");
    for (int i = 0; i < 8; ++i) {
        TPin& p = Pin(i);
        p.ShortName = QStringLiteral("SC%1").arg(i);
        p.Description = QStringLiteral("Screen select %1").arg(i);
    }
    SetIsInput(false);
}

TLCDAnalogPort::TLCDAnalogPort()
{
    Name = QStringLiteral("Analogue channels");
    // Starting from no pins fixes the indices: the inputs take 0 to 7 and the backlight 8, which
    // kBacklightPin has to match.
    ClearPins();
    for (int i = 0; i < 8; ++i)
        AddPin(QStringLiteral("Input %1").arg(i), QStringLiteral("$IN%1").arg(i), 0.0L, 5.0L, false);
    AddPin(QStringLiteral("Backlight"), QStringLiteral("BL"), 0.0L, 5.0L, false);
    SetIsInput(false);
}

// ------------------------------------------------------------ the interface

TLCD::TLCD() : Screens(kLcdScreens)
{
    Name = QStringLiteral("LCD");
    HelpContext = 18835;
    ControlPort = &AddSubPort(std::make_unique<TLCDControlPort>());
    SelectPort = &AddSubPort(std::make_unique<TLCDSelectScreenPort>());
    AnalogPort = &AddSubPort(std::make_unique<TLCDAnalogPort>());
    // front() needs a new screen to hold at least one insert already. Screen 5, for example,
    // starts with the text "[#5]".
    for (int n = 0; n < kLcdScreens; ++n)
        Screens[size_t(n)].Inserts.front().Text = QStringLiteral("[#%1]").arg(n);
    BuildPinList();
}

void TLCD::MachEsJetzt()
{
    // While one port waits, the whole interface pauses, so no new text is rendered in the middle
    // of a delay.
    for (const auto& s : SubPorts)
        if (s->Busy)
            return;
    ControlPort->Backlight = AnalogPort->Pin(TLCDAnalogPort::kBacklightPin).IsHigh();
    TIOInterface::MachEsJetzt();
    // Waiting for an empty queue keeps it from growing when inputs change faster than the display
    // can be written; values in between are skipped and the latest one is shown.
    if (ControlPort->QueueEmpty()) {
        // The mask limits the number to 0 to 255. The access to Screens below is unchecked, so
        // kLcdScreens must cover that range.
        const int screen = SelectPort->GetBits16() & 0xFF;
        ControlPort->LastScreen = screen;
        ControlPort->UpdateScreen(Screens[size_t(screen)], AnalogPort);
    }
}

void TLCD::getKonfigData()
{
    TIOInterface::getKonfigData();
    Settings.Screens.clear();
    Settings.Screens.resize(Screens.size());
    // The dialog gets copies, so edits that are cancelled never touch the live screens.
    for (size_t i = 0; i < Screens.size(); ++i)
        Settings.Screens[i].Assign(Screens[i]);
    Settings.BaseAddress = BaseAddress;
    Settings.DisplayType = ControlPort->DisplayType;
    Settings.DialogScreen = DialogScreen;
    Settings.ClearOnStop = ClearOnStop;
}

void TLCD::setKonfigData()
{
    TIOInterface::setKonfigData();
    BaseAddress = Settings.BaseAddress;
    // The sizes differ when Settings holds no screens, as after the reset at the end; the live
    // screens are then kept.
    if (Settings.Screens.size() == Screens.size())
        for (size_t i = 0; i < Screens.size(); ++i)
            Screens[i].Assign(Settings.Screens[i]);
    ControlPort->DisplayType = Settings.DisplayType;
    DialogScreen = Settings.DialogScreen;
    ClearOnStop = Settings.ClearOnStop;
    UpdateSubPorts();
    Settings = {};
}

void TLCD::writeToStream(StreamWriter& w)
{
    // readFromStream reads these fields in exactly this order, so both methods have to change
    // together.
    TIOInterface::writeToStream(w);
    w.writeInteger(ControlPort->DisplayType);
    for (const TLCDScreen& s : Screens)
        s.WriteToStream(w);
    w.writeBoolean(ClearOnStop);
    w.writeInteger(Reserved);
}

void TLCD::readFromStream(StreamReader& r)
{
    // Remembered before reading so that an error about the pins can name where this interface's
    // data begins.
    const qint64 start = r.stream().position();
    TIOInterface::readFromStream(r);
    // The bus and the circuit's inputs are reached by pin index.
    if (ControlPort->PinCount() != TLCDControlPort::kPins || SelectPort->PinCount() < 8 || AnalogPort->PinCount() <= TLCDAnalogPort::kBacklightPin)
        throw StreamError(StreamError::Kind::BadLength, start, Lang3("LCD-Pins", "LCD pins", "broches LCD"));
    const qint64 at = r.stream().position();
    const std::int32_t type = r.readInteger();
    // The type is kept in one byte, hence the limit of 255. A value past the end of the table is
    // accepted and gets the fallback of typeOf.
    if (type < 0 || type > 255)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Anzeigetyp %1", "display type %1", "type d´afficheur %1").arg(type));
    ControlPort->DisplayType = std::uint8_t(type);
    for (TLCDScreen& s : Screens)
        s.ReadFromStream(r);
    ClearOnStop = r.readBoolean();
    Reserved = r.readInteger();
}

void TLCD::SimStart()
{
    ControlPort->Draining = false;
    TIOInterface::SimStart();
}

void TLCD::SimStop()
{
    if (ClearOnStop) {
        // These commands line up behind the pending ones, so a half-sent text is finished first.
        // The backlight is not queued and goes off with the next executed step.
        ControlPort->InitDisplay();
        ControlPort->Backlight = false;
    }
    // The components are being stopped: every wait of the drain is a busy
    // one, so no step of the circuit runs meanwhile.
    ControlPort->Draining = true;
    while (!ControlPort->QueueEmpty()) {
        // A wait begun by the circuit may have left Busy set; MachEsJetzt would then return
        // without taking a command and the loop would not end.
        ControlPort->Busy = false;
        ControlPort->Wait(-5.0);
        ControlPort->MachEsJetzt();
    }
    ControlPort->Draining = false;
    TIOInterface::SimStop();
}

int TLCD::RequestPortAccess()
{
    // Without a port there is nothing to request, and 0 is returned. Otherwise the range covers
    // the data register and the control register at base + 2.
    if (BaseAddress < kFirstPort)
        return 0;
    return int(NT40().SetPortRange(BaseAddress, quint16(BaseAddress + 3), true));
}

int TLCD::Configure()
{
    // With no dialog installed, ShowLCDDialog returns mrCancel, so the configuration is restored
    // just as after a cancel.
    const int result = ShowLCDDialog(*this);
    if (result != mrOk)
        RestoreConfig();
    return result;
}

void TLCD::RestoreConfig()
{
    TIOInterface::RestoreConfig();
    Settings = {};
}

QString TLCD::Praefix() const
{
    return QStringLiteral("LCD");
}

QString TLCD::BiboName() const
{
    return Lang3("LCD-Display", "LCD display", "LCD");
}

QString TLCD::Beschriftung() const
{
    return BiboName();
}

// ------------------------------------------------------------ dialog seam

void SetLCDDialog(LCDDialogFunction show)
{
    lcdDialog() = std::move(show);
}

int ShowLCDDialog(TLCD& lcd)
{
    return lcdDialog() ? lcdDialog()(lcd) : int(mrCancel);
}

QSize LcdPanelSize(int displayType)
{
    // Each character cell is 8 by 16 with a fixed margin added: "2x16" gives 136 by 36.
    return {8 * DisplayColumns(displayType) + 8, 16 * DisplayRows(displayType) + 4};
}

std::vector<TLCDGlyph> LcdPreviewGlyphs(TLCDScreen& screen, int displayType)
{
    std::vector<TLCDGlyph> glyphs;
    const int columns = DisplayColumns(displayType);
    for (size_t n = 0; n < screen.Inserts.size(); ++n) {
        TInsert& in = screen.Inserts[n];
        if (in.Row < 1 || in.Row > kLcdRows)
            continue;
        const QString text = FormatInsert(in);
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Column counts from 1 and may lie off the display, so characters are tested one by
            // one: with Column -2, "ABCDE" loses three letters and D lands in the first cell. The
            // 64-bit type keeps extreme columns from overflowing.
            const qint64 column = qint64(in.Column) - 1 + i;
            if (column < 0 || column >= columns)
                continue;
            // The index n ties the glyph to its insert. Where inserts overlap, each adds its own
            // glyph, later inserts after earlier ones.
            glyphs.push_back({int(8 * column), 16 * (in.Row - 1), text[i], int(n)});
        }
    }
    return glyphs;
}
