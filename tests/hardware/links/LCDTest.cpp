// The character LCD on the fake port map: the bus commands it queues, what
// a display listening on the printer port's lines receives, the pins, the
// end of a run, settings changes while running, and its record.

#include "hardware/framework/links/LCD.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIoFake.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <map>
#include <optional>

namespace {

using Cmd = TOutputCommand;
// The printer port's first register takes the data byte; the control lines are at base + 2, here
// 0x37A.
constexpr quint16 kBase = 0x378;

// An HD44780 listening on the printer port: it latches on the falling edge
// of E (control bit 0 going from cleared to set) and keeps its display
// memory and the command bytes it was sent.
class TDisplay {
public:
    // Only writes to this base and to base + 2 count for the display; other ports are passed over.
    explicit TDisplay(quint16 base) : m_base(base) {}

    // Follows the port writes of the log from `from` on.
    void Follow(const std::vector<TFakePortIo::Access>& log, size_t from = 0)
    {
        // Starting behind the part already seen matters, because replaying old writes would latch
        // their bytes a second time.
        for (size_t i = from; i < log.size(); ++i) {
            const auto& a = log[i];
            // The control register is read before it is written, and those reads must not count as
            // changes of the lines.
            if (a.Dir != TFakePortIo::Direction::Out)
                continue;
            if (a.Port == m_base) {
                // The byte is just held here. It reaches the display only when E falls.
                m_data = quint8(a.Value);
            } else if (a.Port == m_base + 2) {
                // The E line is inverted at the port: a cleared bit 0 means E is high, so setting
                // the bit is the falling edge. The backlight bit 3 is inverted too, while RS on
                // bit 2 is not.
                const bool eHigh = !(a.Value & 1);
                if (m_eHigh && !eHigh)
                    Latch(a.Value & 4);
                m_eHigh = eHigh;
                Backlight = !(a.Value & 8);
            }
        }
    }
    // With RS high the byte is a character, stored at the current address, which then moves on by
    // one and wraps from 0x7F to 0. With RS low it is a command: 0x80 and above set the address,
    // so 0xC0 means address 0x40, and 0x01 empties the memory.
    void Latch(bool rs)
    {
        if (rs) {
            Memory[m_address] = QChar(m_data);
            m_address = quint8((m_address + 1) & 0x7F);
        } else {
            Commands.push_back(m_data);
            if (m_data & 0x80)
                m_address = m_data & 0x7F;
            else if (m_data == 0x01)
                Memory.clear();
        }
    }
    // The characters from the address on.
    QString Text(quint8 address, int n) const
    {
        QString t;
        for (int i = 0; i < n; ++i) {
            const auto it = Memory.find(quint8(address + i));
            // A cell never written reads as U+0000, which keeps it apart from a cell where a blank
            // was written.
            t += it == Memory.end() ? QChar(u'\0') : it->second;
        }
        return t;
    }

    std::map<quint8, QChar> Memory;
    std::vector<quint8> Commands;
    bool Backlight = false;

private:
    quint16 m_base;
    quint8 m_data = 0;
    quint8 m_address = 0;
    // E starts low, so the first write that leaves it low is not taken for a falling edge.
    bool m_eHigh = false;
};

// The port map, the permission service and a clock that moves by itself.
struct Bench {
    TFakePortIo ports;
    TNT40 nt{QStringLiteral("/opt/qx/")};
    TSteppingClock clock{100};
    ScopedClock scope{clock};
    // The service is installed as a global pointer and taken out in the destructor, before nt
    // itself is destroyed. Tests declare the bench ahead of the LCD so that it outlives the LCD.
    Bench() { InstallNT40(&nt); }
    ~Bench() { InstallNT40(nullptr); }
};

// Steps until the queue has run empty after a step, at most n: the LCD
// queues the rows that differ whenever its queue runs empty, so then the
// display shows the screen.
void runUntilIdle(TLCD& lcd, int n = 5000)
{
    // The step comes before the look at the queue, so that a pin changed just before the call is
    // noticed even if the queue was empty. The limit turns an endless queue into a failure.
    for (int i = 0; i < n; ++i) {
        lcd.MachEsJetzt();
        if (lcd.ControlPort->QueueEmpty())
            return;
    }
    FAIL() << "the queue does not run empty";
}

// The row counts from 1 while the screen counts from 0. The insert is added behind those already
// there and keeps the default column 1.
void setScreenText(TLCD& lcd, int screen, int row, const QString& text)
{
    TInsert in;
    in.Row = row;
    in.Text = text;
    lcd.Screens[size_t(screen)].Inserts.push_back(in);
}

TEST(LCD, PortsPinsAndNames)
{
    TLCD lcd;
    EXPECT_EQ(lcd.Name, QStringLiteral("LCD"));
    EXPECT_EQ(lcd.Praefix(), QStringLiteral("LCD"));
    EXPECT_EQ(lcd.HelpContext, 18835);
    ASSERT_EQ(lcd.SubPorts.size(), 3u);
    EXPECT_EQ(lcd.SubPorts[0]->Name, QStringLiteral("LCD control"));
    EXPECT_EQ(lcd.SubPorts[1]->Name, QStringLiteral("Screen select"));
    EXPECT_EQ(lcd.SubPorts[2]->Name, QStringLiteral("Analogue channels"));
    QStringList outputs, inputs;
    for (int i = 0; i < lcd.OutputCount; ++i)
        outputs << lcd.GetOutputPinName(i);
    // Input pins are numbered from 0 again, although in the merged list they stand behind the
    // outputs.
    for (int j = 0; j < lcd.PinCount() - lcd.OutputCount; ++j)
        inputs << lcd.GetInputPinName(j);
    // The ports' pins are merged in this order: eight select pins, eight value inputs and the
    // backlight. $IN2 is therefore output 10, a number other tests use.
    EXPECT_EQ(outputs.join(u' '), QStringLiteral("SC0 SC1 SC2 SC3 SC4 SC5 SC6 SC7 $IN0 $IN1 $IN2 $IN3 $IN4 $IN5 $IN6 "
                                                 "$IN7 BL"));
    EXPECT_EQ(inputs.join(u' '), QStringLiteral("D0 D1 D2 D3 D4 D5 D6 D7 RS R/W E"));
    EXPECT_EQ(lcd.ControlPort->Pin(TLCDControlPort::kEPin).Description, QStringLiteral("LCD enable/clk"));
    EXPECT_EQ(lcd.Screens[255].Inserts.front().Text, QStringLiteral("[#255]"));
}

TEST(LCD, DisplayTypes)
{
    struct Case {
        int type;
        const char* name;
        int rows, columns;
        std::array<int, 4> addresses;
    };
    // Each case lists the addresses of rows 1 to 4. On the four-row types row 3 goes on where row
    // 1 ends: 0x10 is 16 columns, 0x14 is 20. "8+8" is one row whose second half lies at 0x40.
    const Case cases[] = {
        {0, "1x8", 1, 8, {0, 0, 0, 0}},          {2, "8+8", 1, 16, {0, 0x40, 0, 0x40}},
        {10, "2x40", 2, 40, {0, 0x40, 0, 0x40}}, {11, "4x16", 4, 16, {0, 0x40, 0x10, 0x50}},
        {12, "4x20", 4, 20, {0, 0x40, 0x14, 0x54}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayTypeNames()[size_t(c.type)], QLatin1String(c.name));
        EXPECT_EQ(DisplayRows(c.type), c.rows) << c.name;
        EXPECT_EQ(DisplayColumns(c.type), c.columns) << c.name;
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(RowAddress(c.type, r), c.addresses[size_t(r - 1)]) << c.name << r;
    }
    // A type outside the table on either side gives one row and one column, and a row beyond 4
    // gives address 0, so no caller reads past the tables.
    EXPECT_EQ(DisplayRows(13), 1);
    EXPECT_EQ(DisplayColumns(-1), 1);
    EXPECT_EQ(RowAddress(12, 5), 0);
}

TEST(LCD, ARunStartsWithTheInitialisationOnTheBus)
{
    Bench b;
    TLCD lcd;
    lcd.BaseAddress = kBase;
    // Comes after the address is set and before the start, so that the run begins with the ports
    // on the new address.
    lcd.UpdateSubPorts();
    lcd.SimStart();
    // Looked at before the first step, while the queue still holds the commands from the
    // beginning.
    const std::vector<Cmd> pending = lcd.ControlPort->PendingCommands();
    ASSERT_GE(pending.size(), 3u);
    EXPECT_EQ(pending[0], (Cmd{Cmd::RW, 0, 0}));
    EXPECT_EQ(pending[1], (Cmd{Cmd::RS, 0, 0}));
    EXPECT_EQ(pending[2], (Cmd{Cmd::Bus, 0x3C, 10}));

    // Step by step on the port: the backlight bit first, then R/W low (bit
    // 1 set), RS low (bit 2 cleared), then the byte, which waits 10 ms.
    using A = TFakePortIo::Access;
    const auto in = [](quint16 p, quint8 v) { return A{p, 8, TFakePortIo::Direction::In, v}; };
    const auto out = [](quint16 p, quint8 v) { return A{p, 8, TFakePortIo::Direction::Out, v}; };
    lcd.MachEsJetzt();
    lcd.MachEsJetzt();
    // Each step makes two read and write pairs, the backlight first and then its own command. The
    // first sets bit 3 (0x08, light off) and adds bit 1 for R/W (0x0A). In the second the
    // backlight and RS change nothing, so 0x0A is written twice more.
    EXPECT_EQ(b.ports.Log(), (std::vector<A>{in(0x37A, 0), out(0x37A, 0x08), in(0x37A, 0x08), out(0x37A, 0x0A),
                                             in(0x37A, 0x0A), out(0x37A, 0x0A), in(0x37A, 0x0A), out(0x37A, 0x0A)}));
    b.ports.ClearLog();
    const std::int64_t before = b.clock.Micros();
    lcd.MachEsJetzt();
    // The step itself waits out the 10 ms of the command, measured on the stepping clock in
    // microseconds, with less than 1 ms on top.
    EXPECT_GE(b.clock.Micros() - before, 10'000);
    EXPECT_LT(b.clock.Micros() - before, 11'000);
    EXPECT_EQ(b.ports.Log().back(), out(kBase, 0x3C));
    // The pins of the control port carry the same byte as the data register.
    EXPECT_EQ(lcd.ControlPort->GetBits16() & 0xFF, 0x3C);
    lcd.SimStop();
}

TEST(LCD, WithoutPortAccessTheStartSaysWhichDisplayAtWhichAddress)
{
    Bench b;
    // The fake refuses port access with the error a process without the rights would get.
    b.ports.FailGrants(EPERM);
    RecordingMessages messages;
    const std::uint8_t savedLanguage = Language;
    // The message is compared in English, so the language is switched for this test and put back
    // at its end.
    Language = 1;
    TLCD lcd;
    lcd.BaseAddress = 0x3BC;
    lcd.UpdateSubPorts();
    lcd.SimStart();
    // The message is looked for only after the waiting events have run.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.entries().size(), 1u);
    const QString text = messages.entries()[0].text;
    // The address is written with four hex digits, so 0x3BC appears as 03BCh.
    EXPECT_TRUE(text.contains(lcd.Name + QStringLiteral(", address 03BCh"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("root or the CAP_SYS_RAWIO capability"))) << text.toStdString();
    lcd.SimStop();
    Language = savedLanguage;
}

TEST(LCD, ANewLCDShowsItsScreenNumber)
{
    Bench b;
    TLCD lcd;
    lcd.BaseAddress = kBase;
    lcd.UpdateSubPorts();
    TDisplay display(kBase);
    lcd.SimStart();
    runUntilIdle(lcd);
    display.Follow(b.ports.Log());
    // The start sequence of an HD44780: 0x3C, the function set, five times, then display off,
    // clear, entry mode with rising address, and display on. The rows follow after these nine.
    EXPECT_EQ(std::vector<quint8>(display.Commands.begin(), display.Commands.begin() + 9),
              (std::vector<quint8>{0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x08, 0x01, 0x06, 0x0C}));
    // Rows are written in full width, so the text is followed by blanks and not by cells left
    // unwritten.
    EXPECT_EQ(display.Text(0x00, 16), QStringLiteral("[#0]            "));
    EXPECT_EQ(display.Text(0x40, 16), QString(16, QLatin1Char(' ')));
    EXPECT_EQ(display.Text(0x50, 16), QString(16, QLatin1Char(' ')));
    // BL was never set and is low, so the light stays off.
    EXPECT_FALSE(display.Backlight);
    lcd.SimStop();
}

TEST(LCD, RowsGoToTheirDisplayAddresses)
{
    struct Case {
        const char* what;
        std::uint8_t type;
        std::vector<std::pair<int, QString>> rows;  // screen rows
        std::vector<quint8> cursor;                 // cursor commands sent
        std::vector<std::pair<quint8, QString>> memory;
    };
    // The cursor commands are 0x80 plus the address: row 3 of a 4x20 at 0x14 is 0x94, row 4 at
    // 0x54 is 0xD4. The 8+8 needs a second cursor command for its ninth character. The blank rows
    // of the 4x20 are written as well. On the 2x8 the "9" is cut, so address 0x48 is never
    // written.
    const Case cases[] = {
        {"8+8 in halves", 2, {{1, QStringLiteral("ABCDEFGHIJKLMNOP")}}, {0x80, 0xC0},
         {{0x00, QStringLiteral("ABCDEFGH")}, {0x40, QStringLiteral("IJKLMNOP")}}},
        {"4x20 rows 3 and 4", 12, {{3, QStringLiteral("third")}, {4, QStringLiteral("fourth")}},
         {0x80, 0xC0, 0x94, 0xD4},
         {{0x14, QStringLiteral("third").leftJustified(20)}, {0x54, QStringLiteral("fourth").leftJustified(20)}}},
        {"2x8 cut to the columns", 5, {{2, QStringLiteral("123456789")}}, {0x80, 0xC0},
         {{0x40, QStringLiteral("12345678")}, {0x48, QString(1, QChar(u'\0'))}}},
    };
    for (const Case& c : cases) {
        Bench b;
        TLCD lcd;
        lcd.BaseAddress = kBase;
        lcd.UpdateSubPorts();
        lcd.ControlPort->DisplayType = c.type;
        // Removes the "[#0]" of a new screen, so that row 1 holds nothing but the text of the
        // case.
        lcd.Screens[0].Inserts.clear();
        for (const auto& [row, text] : c.rows)
            setScreenText(lcd, 0, row, text);
        lcd.SimStart();
        runUntilIdle(lcd);
        TDisplay display(kBase);
        display.Follow(b.ports.Log());
        std::vector<quint8> cursor;
        // Bit 7 marks the commands that set the address; the nine of the initialisation are all
        // below 0x80.
        for (const quint8 command : display.Commands)
            if (command & 0x80)
                cursor.push_back(command);
        EXPECT_EQ(cursor, c.cursor) << c.what;
        for (const auto& [address, text] : c.memory)
            EXPECT_EQ(display.Text(address, int(text.size())), text) << c.what;
        lcd.SimStop();
    }
}

TEST(LCD, OnlyChangedRowsAreWritten)
{
    Bench b;
    TLCD lcd;
    lcd.BaseAddress = kBase;
    lcd.UpdateSubPorts();
    TInsert value;
    value.Kind = ikInt;
    value.Row = 2;
    value.Places = 3;
    lcd.Screens[0].Inserts.push_back(value);
    // The number of screen 5 goes to row 4, so the later switch changes some rows and leaves row 3
    // blank on both screens.
    lcd.Screens[5].Inserts.front().Row = 4;
    lcd.SimStart();
    runUntilIdle(lcd);
    b.ports.ClearLog();
    // Unchanged: every step sets the backlight bit, nothing else.
    for (int i = 0; i < 200; ++i)
        lcd.MachEsJetzt();
    EXPECT_TRUE(lcd.ControlPort->QueueEmpty());
    // One read and one write for each of the 200 steps.
    EXPECT_EQ(b.ports.Log().size(), 400u);
    for (const auto& a : b.ports.Log())
        EXPECT_EQ(a.Port, kBase + 2);

    // A new value rewrites row 2 alone; another screen every row differing.
    TDisplay display(kBase);
    lcd.AnalogPort->Pin(0).SetValue(42);
    lcd.MachEsJetzt();
    runUntilIdle(lcd);
    display.Follow(b.ports.Log());
    // Row 2 starts at 0x40, so its cursor command is 0xC0. The value is four wide, a column for
    // the sign and three places: "  42".
    EXPECT_EQ(display.Commands, std::vector<quint8>{0xC0});
    EXPECT_EQ(display.Text(0x40, 4), QStringLiteral("  42"));
    display.Commands.clear();
    const size_t seen = b.ports.Log().size();
    // The select pins are the bits of the screen number: pins 0 and 2 give 1 + 4 = 5.
    lcd.SelectPort->Pin(0).SetBool(true);
    lcd.SelectPort->Pin(2).SetBool(true);
    lcd.MachEsJetzt();
    runUntilIdle(lcd);
    display.Follow(b.ports.Log(), seen);
    // Row 1 loses "[#0]", row 2 loses the 42 and row 4 gains "[#5]" at 0x50. Row 3 is blank before
    // and after, so 0x90 is not sent.
    EXPECT_EQ(display.Commands, (std::vector<quint8>{0x80, 0xC0, 0xD0}));
    EXPECT_EQ(display.Text(0x50, 4), QStringLiteral("[#5]"));
    // The backlight follows BL.
    lcd.AnalogPort->Pin(TLCDAnalogPort::kBacklightPin).SetValue(5);
    lcd.MachEsJetzt();
    // The whole log is replayed here, which is harmless because only the last state of the
    // backlight is checked.
    display.Follow(b.ports.Log());
    EXPECT_TRUE(display.Backlight);
    lcd.SimStop();
}

TEST(LCD, ClearOnStopWritesTheQueueOutWithoutSteppingTheCircuit)
{
    // Both ways of stopping must empty the queue; they differ in whether the display is cleared
    // and its light put out.
    for (const bool clear : {false, true}) {
        Bench b;
        TLCD lcd;
        lcd.BaseAddress = kBase;
        lcd.UpdateSubPorts();
        lcd.ClearOnStop = clear;
        int idleSteps = 0;
        for (const auto& port : lcd.SubPorts)
            port->OnIdle = [&] { ++idleSteps; };
        lcd.AnalogPort->Pin(TLCDAnalogPort::kBacklightPin).SetValue(5);
        lcd.SimStart();
        // Stopped in the middle of writing the screen: 32 steps of
        // initialisation, 20 of the first row.
        for (int i = 0; i < 52; ++i)
            lcd.MachEsJetzt();
        // If the queue were already empty, the stop would have nothing left to write and the
        // checks below would prove nothing.
        ASSERT_FALSE(lcd.ControlPort->QueueEmpty());
        TDisplay display(kBase);
        display.Follow(b.ports.Log());
        ASSERT_TRUE(display.Backlight);
        const size_t seen = b.ports.Log().size();
        display.Commands.clear();
        // Steps counted during the run are dropped, so what remains was caused by SimStop. A count
        // above 0 would mean that the circuit was stepped while stopping.
        idleSteps = 0;
        lcd.SimStop();
        EXPECT_EQ(idleSteps, 0) << clear;
        EXPECT_TRUE(lcd.ControlPort->QueueEmpty()) << clear;
        EXPECT_FALSE(lcd.Active);
        display.Follow(b.ports.Log(), seen);
        if (clear) {
            EXPECT_FALSE(display.Backlight);
            // The stop sends the initialisation again as its last nine commands, and the clear
            // among them leaves the memory empty.
            EXPECT_EQ(std::vector<quint8>(display.Commands.end() - 9, display.Commands.end()),
                      (std::vector<quint8>{0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0x08, 0x01, 0x06, 0x0C}));
            EXPECT_TRUE(display.Memory.empty());
        } else {
            EXPECT_TRUE(display.Backlight);
            // The run ended within this row, so the full text is there only because the rest of
            // the queue was written out.
            EXPECT_EQ(display.Text(0x00, 4), QStringLiteral("[#0]"));
        }
    }
}

TEST(LCD, BaseZeroTouchesNoPortWhileThePinsShowTheBus)
{
    Bench b;
    TLCD lcd;
    // BaseAddress is left at 0, the value for no port. The queue is worked off all the same, and
    // the pins follow it.
    lcd.SimStart();
    std::vector<quint8> bytes;
    int enablePulses = 0;
    bool e = false;
    for (int i = 0; i < 2000 && (i < 10 || !lcd.ControlPort->QueueEmpty()); ++i) {
        lcd.MachEsJetzt();
        const bool nowE = lcd.ControlPort->Pin(TLCDControlPort::kEPin).IsHigh();
        // A byte counts when E falls, the same edge on which TDisplay latches. With RS high it is
        // a character and is kept; commands are only counted.
        if (e && !nowE) {
            ++enablePulses;
            if (lcd.ControlPort->Pin(TLCDControlPort::kRSPin).IsHigh())
                bytes.push_back(quint8(lcd.ControlPort->GetBits16() & 0xFF));
        }
        e = nowE;
    }
    EXPECT_TRUE(b.ports.Log().empty());
    // Nine commands of the initialisation, then four rows of one cursor command and 16 characters:
    // 9 + 4 * 17 = 77.
    EXPECT_EQ(enablePulses, 9 + 4 * 17);
    EXPECT_EQ(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), 4)),
              QStringLiteral("[#0]"));
    // The merged pins show the same: E is the last component output.
    EXPECT_EQ(lcd.GetInputPinName(10), QStringLiteral("E"));
    lcd.SimStop();
}

TEST(LCD, SettingsChangesWhileRunningKeepTheInsertsWorking)
{
    Bench b;
    TLCD lcd;
    TInsert value;
    value.Kind = ikString;
    value.Channel = 2;
    value.Places = 4;
    value.RightAligned = false;
    // Replaces the default text, so row 1 shows just the string of input 2.
    lcd.Screens[0].Inserts = {value};
    lcd.SimStart();
    lcd.AnalogPort->Pin(2).StringValue = QStringLiteral("one");
    runUntilIdle(lcd);
    // With the base at 0 there is no port log to follow, so the rows the control port keeps in
    // Shadow are checked. "one" is filled to its 4 places on the right because the insert is
    // left-aligned.
    EXPECT_EQ(lcd.ControlPort->Shadow.Rows[0].left(4), QStringLiteral("one "));
    // Cancel reads the snapshot back, OK takes the dialog's copies: both
    // make the pins anew.
    for (const bool ok : {false, true}) {
        lcd.getKonfigData();
        // Changes the copy only, so the live value afterwards tells whether the copies were taken
        // or dropped.
        lcd.Settings.ClearOnStop = true;
        if (ok)
            lcd.setKonfigData();
        else
            lcd.RestoreConfig();
        EXPECT_EQ(lcd.ClearOnStop, ok);
        const QString text = ok ? QStringLiteral("four") : QStringLiteral("two");
        // The string is set by pin number, so the new pins must stand at their old places: eight
        // select pins, then $IN0 and $IN1, make $IN2 number 10.
        ASSERT_EQ(lcd.GetOutputPinName(10), QStringLiteral("$IN2"));
        lcd.SetPinString(10, text);
        lcd.MachEsJetzt();
        runUntilIdle(lcd);
        // The new string arrives only if the merged list and the insert both use the pins made
        // anew.
        EXPECT_EQ(lcd.ControlPort->Shadow.Rows[0].left(4), text.leftJustified(4)) << ok;
    }
    lcd.SimStop();
}

TEST(LCD, ReadingARecordRecreatesTheBusPins)
{
    Bench b;
    TLCD lcd;
    const QByteArray record = RecordOf(lcd);
    EXPECT_EQ(ReadRecord(lcd, record), 0);
    // Eight data pins, RS, R/W and E. Reading must replace the pins, since adding to them would
    // give more than 11.
    ASSERT_EQ(lcd.ControlPort->PinCount(), 11);
    // The pins read are the ones the bus drives: R/W, RS, the byte, E.
    lcd.SimStart();
    // The four steps are R/W, RS, the byte and E going high, so the byte is on the pins and E has
    // not fallen yet.
    for (int i = 0; i < 4; ++i)
        lcd.MachEsJetzt();
    EXPECT_EQ(lcd.ControlPort->GetBits16() & 0xFF, 0x3C);
    EXPECT_TRUE(lcd.ControlPort->Pin(TLCDControlPort::kEPin).IsHigh());
    // The merged list must refer to the same new pin: it reads the 5 V that the bus has just put
    // on E.
    EXPECT_EQ(lcd.GetPinValue(lcd.OutputCount + TLCDControlPort::kEPin), 5.0L);
    lcd.SimStop();
}

TEST(LCD, RecordRoundTripAndCuts)
{
    TLCD lcd;
    lcd.ControlPort->DisplayType = 12;
    lcd.ClearOnStop = true;
    lcd.BaseAddress = 0x278;
    TInsert bar;
    bar.Kind = ikBar;
    bar.Places = 12;
    bar.Row = 4;
    lcd.Screens[7].Inserts.push_back(bar);
    // An emptied screen must come back empty and not with the default text of a new one.
    lcd.Screens[9].Inserts.clear();
    const QByteArray record = RecordOf(lcd);

    TLCD read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    EXPECT_EQ(read.ControlPort->DisplayType, 12);
    EXPECT_TRUE(read.ClearOnStop);
    EXPECT_EQ(read.BaseAddress, 0x278);
    EXPECT_EQ(read.Screens[7].Inserts.size(), 2u);
    EXPECT_TRUE(read.Screens[9].Inserts.empty());
    EXPECT_EQ(RecordOf(read), record);
    // A record whose ports lack pins the LCD drives or reads.
    for (TIOPort* port : {static_cast<TIOPort*>(lcd.ControlPort), static_cast<TIOPort*>(lcd.SelectPort),
                          static_cast<TIOPort*>(lcd.AnalogPort)}) {
        TLCD fewer;
        // The port in the loop belongs to lcd and is used just to pick the port of the same place
        // in the new LCD, so lcd stays whole.
        TIOPort& same = fewer.SubPort(port == lcd.ControlPort ? 0 : port == lcd.SelectPort ? 1 : 2);
        same.Pins.pop_back();
        same.Pins.pop_back();
        // Builds the merged list again after the pins are gone, so that it no longer holds the
        // removed ones when the record is written.
        fewer.BuildPinList();
        TLCD target;
        EXPECT_THROW(ReadRecord(target, RecordOf(fewer)), StreamError) << port->Name.toStdString();
    }
    // Cut anywhere, the record fails with a stream error.
    for (qsizetype cut = 0; cut < record.size(); cut += cut < 64 || cut > record.size() - 64 ? 1 : 37) {
        // The cuts go byte by byte through the first and last 64 bytes and in steps of 37 between
        // them, because trying each cut of a record with 256 screens would take long. Each one
        // gets a new LCD.
        TLCD target;
        EXPECT_THROW(ReadRecord(target, record.left(cut)), StreamError) << cut;
    }
}

TEST(LCD, TheDialogAnswersCancelWithoutAForm)
{
    TLCD lcd;
    lcd.getKonfigData();
    // Set in the copies alone. With no form installed Configure answers Cancel, and the live
    // ClearOnStop stays false.
    lcd.Settings.ClearOnStop = true;
    EXPECT_EQ(lcd.Configure(), int(mrCancel));
    EXPECT_FALSE(lcd.ClearOnStop);
    // An installed form edits the copies; OK takes them.
    SetLCDDialog([](TLCD& l) {
        // The form changes Settings and nothing else; setKonfigData below carries the values over
        // into the LCD and its control port.
        l.Settings.DisplayType = 3;
        l.Settings.BaseAddress = 0x278;
        l.Settings.Screens[4].Inserts.front().Text = QStringLiteral("four");
        return int(mrOk);
    });
    lcd.getKonfigData();
    EXPECT_EQ(lcd.Configure(), int(mrOk));
    lcd.setKonfigData();
    // The installed form is shared by all LCDs, so it is removed again and later tests find none.
    SetLCDDialog({});
    EXPECT_EQ(lcd.ControlPort->DisplayType, 3);
    EXPECT_EQ(lcd.ControlPort->BaseAddress, 0x278);
    EXPECT_EQ(lcd.Screens[4].Inserts.front().Text, QStringLiteral("four"));
}

TEST(LCD, PreviewPositions)
{
    TLCDScreen screen;
    screen.Inserts.front().Text = QStringLiteral("abc");
    screen.Inserts.front().Column = 7;
    TInsert second;
    second.Row = 2;
    second.Column = 2;
    second.Text = QStringLiteral("x");
    screen.Inserts.push_back(second);
    TInsert outside;
    // The largest row number there is: it must be sorted out before a pixel position is worked out
    // from it, since the product would not fit an int.
    outside.Row = std::numeric_limits<std::int32_t>::max();
    screen.Inserts.push_back(outside);
    // A character cell is 8 by 16, with 8 added to the width and 4 to the height: 8 columns give
    // 72, 20 columns 168, and four rows 68.
    EXPECT_EQ(LcdPanelSize(0), QSize(72, 20));
    EXPECT_EQ(LcdPanelSize(12), QSize(168, 68));
    const std::vector<TLCDGlyph> glyphs = LcdPreviewGlyphs(screen, 0);  // 1x8
    // Column 7 of 8 leaves room for "a" at 6 * 8 = 48 and "b" at 56, while "c" is cut. The "x" in
    // row 2, column 2 is still listed at (8, 16), although the display has one row. With the
    // outside insert dropped, three remain.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].X, 48);
    EXPECT_EQ(glyphs[0].Y, 0);
    EXPECT_EQ(glyphs[0].Char, QChar(u'a'));
    EXPECT_EQ(glyphs[1].X, 56);
    EXPECT_EQ(glyphs[2].X, 8);
    EXPECT_EQ(glyphs[2].Y, 16);
    // Each glyph carries the index of its insert, so the preview can be traced back to the program
    // line.
    EXPECT_EQ(glyphs[2].Insert, 1);
}

} // namespace
