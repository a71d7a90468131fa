#pragma once
// The character LCD on a printer port: an HD44780 module with an 8-bit data
// bus, RS, R/W and E, wired to the data and control registers of the port
// at BaseAddress (the data register at B, the control register at B + 2).
// The circuit picks one of 256 screens (LCDScreen.h) with SC0..SC7, feeds
// eight values with strings ($IN0..$IN7) and switches the backlight (BL);
// the component's outputs D0..D7, RS, R/W and E show the bus whatever the
// port.
//
// All bus activity is a queue of single line changes: one per step, each
// followed by its wait, while the other components go on. When the queue is
// empty the screen is rendered and every display row whose text differs
// from the one written last is written again. A base address up to 255
// touches no port; the queue still runs and the pins show every change.
//
// Control register bits, each changed by a read, the bit, and a write:
// bit 0 E (inverted: cleared for E high), bit 1 R/W (inverted), bit 2 RS,
// bit 3 the backlight (cleared while it is on). On a PC printer port that
// puts E on the strobe line, R/W on auto-feed, RS on initialise and the
// backlight on select-in, each with its logical level.

#include "hardware/framework/IOInterface.h"
#include "hardware/framework/links/LCDScreen.h"

#include <QSize>

#include <functional>
#include <vector>

inline constexpr int kLcdScreens = 256;
inline constexpr int kLcdDisplayTypes = 13;
// The display type of a new LCD: "4x16".
inline constexpr std::uint8_t kLcdDefaultType = 11;

// "1x8" .. "4x20", as listed and stored.
const std::array<QString, kLcdDisplayTypes>& DisplayTypeNames();
// Rows and columns of a type; 1 and 1 for any other index.
int DisplayRows(int type);
int DisplayColumns(int type);
// The display memory address of the first character of row 1..4; 0 for any
// other row or type. Type "8+8" is one row whose halves lie at 0x00 and
// 0x40.
std::uint8_t RowAddress(int type, int row);

struct TOutputCommand {
    enum : std::uint8_t { E, RS, RW, Bus };
    std::uint8_t Line = E;
    // 0 or non-zero for a line, the byte for the data bus.
    std::uint8_t Data = 0;
    // Milliseconds to wait after the change.
    std::int32_t Delay = 0;
    bool operator==(const TOutputCommand&) const = default;
};

// The bus as component outputs: D0..D7, RS, R/W, E (pins 0..10), and the
// queue of bus commands with the rows written last.
class TLCDControlPort : public TDInPort {
    QX_CLASS(TLCDControlPort)
public:
    // The pins by index: reading a stream recreates them.
    static constexpr int kRSPin = 8;
    static constexpr int kRWPin = 9;
    static constexpr int kEPin = 10;
    static constexpr int kPins = 11;

    TLCDControlPort();

    // One command per step (none while waiting): the backlight bit, then
    // the command's line or data byte on the port and the pins, then its
    // wait. While Draining the wait keeps everything else still.
    void MachEsJetzt() override;
    // Queues InitDisplay and forgets the rows written.
    void SimStart() override;

    void QueueCommand(std::uint8_t line, std::uint8_t value, std::int32_t delay);
    // E high and low, 1 ms each.
    void PulseEnable();
    void WriteLcdByte(std::uint8_t b, std::int32_t delay);
    void SetCursorAddress(std::uint8_t address);
    // RS high, then every character's code (Latin-1; "?" beyond it).
    void WriteLcdText(QStringView text);
    // Function set 0x3C (10 ms, then four more), display off, clear, entry
    // mode, display on.
    void InitDisplay();
    // Removes the first command; false when there is none.
    bool NextCommand(TOutputCommand& command);
    bool QueueEmpty() const { return m_next >= m_commands.size(); }
    // The commands not yet sent, in order.
    std::vector<TOutputCommand> PendingCommands() const;
    // Renders the screen (values from `inputs`) and queues every display
    // row that differs from the one written last.
    void UpdateScreen(TLCDScreen& screen, const TIOPort* inputs);

    std::int32_t LastScreen = -1;
    std::uint8_t DisplayType = kLcdDefaultType;
    // Rows 1..4 as last written (index 0..3).
    TLCDScreen Shadow;
    bool Backlight = false;
    bool Draining = false;

private:
    void ChangeControlBit(int bit, bool set);

    // The queue: sent commands are skipped by m_next and dropped when it
    // runs empty, so a running queue keeps its memory.
    std::vector<TOutputCommand> m_commands;
    size_t m_next = 0;
};

// SC0..SC7: the screen number, SCi high giving bit i.
class TLCDSelectScreenPort : public TDOutPort {
    QX_CLASS(TLCDSelectScreenPort)
public:
    TLCDSelectScreenPort();
};

// $IN0..$IN7 (values with strings) and BL, the backlight (pin 8).
class TLCDAnalogPort : public TDOutPort {
    QX_CLASS(TLCDAnalogPort)
public:
    static constexpr int kBacklightPin = 8;
    TLCDAnalogPort();
};

// What the LCD's settings dialog edits: copies of the screens and the
// settings, taken by getKonfigData and given back by setKonfigData on OK.
struct TLCDSettings {
    std::vector<TLCDScreen> Screens;
    std::uint16_t BaseAddress = 0;
    std::uint8_t DisplayType = kLcdDefaultType;
    std::int32_t DialogScreen = 0;
    bool ClearOnStop = false;
};

class TLCD : public TIOInterface {
    QX_CLASS(TLCD)
public:
    TLCD();

    // Skipped while a sub-port waits; the backlight from BL, the sub-ports'
    // step, and when the queue is empty the screen chosen by SC0..SC7.
    void MachEsJetzt() override;
    void getKonfigData() override;
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    // A record whose ports lack the pins the LCD drives or reads raises
    // StreamError.
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    // With ClearOnStop the initialisation is queued and the backlight
    // switched off; the queue is then written out with busy waits (nothing
    // else steps), before the port closes.
    void SimStop() override;
    // The four ports B .. B + 3 when B is above 255.
    int RequestPortAccess() override;
    // The LCD's own dialog (ShowLCDDialog) over Settings.
    int Configure() override;
    bool HasOwnForm() const override { return true; }
    // The snapshot back, the dialog's copies dropped.
    void RestoreConfig() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TLCDControlPort* ControlPort = nullptr;
    TLCDSelectScreenPort* SelectPort = nullptr;
    TLCDAnalogPort* AnalogPort = nullptr;
    std::vector<TLCDScreen> Screens;
    std::int32_t DialogScreen = 0;
    bool ClearOnStop = false;
    // Stored, always 0.
    std::int32_t Reserved = 0;
    // The dialog's copies while it is open.
    TLCDSettings Settings;
};

// The LCD's settings dialog lives in the forms library, which installs it;
// with none installed the edit answers Cancel (mrCancel). It edits
// lcd.Settings and answers mrOk or mrCancel.
using LCDDialogFunction = std::function<int(TLCD& lcd)>;
void SetLCDDialog(LCDDialogFunction show);
int ShowLCDDialog(TLCD& lcd);

// The dialog's preview: the display panel's size in pixels (8 per column
// plus 8, 16 per row plus 4) and where each character of a screen's inserts
// is drawn (x = 8 x (Column - 1 + i), y = 16 x (Row - 1)); characters beyond
// the display's columns, and inserts outside rows 1..4, are left out.
struct TLCDGlyph {
    int X = 0;
    int Y = 0;
    QChar Char;
    // The insert's index in the screen's list.
    int Insert = 0;
};
QSize LcdPanelSize(int displayType);
std::vector<TLCDGlyph> LcdPreviewGlyphs(TLCDScreen& screen, int displayType);
