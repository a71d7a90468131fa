// The printer-port devices on the fake register map: the bare port's
// control and status bits, the address rule and its info line, the strobe
// pin of older files, the CSI board's shift register, the ELV analyser's
// turns, the watchdog card's throttle, and the relay card that writes
// through the printer device; the printer devices' [LPT] map.

#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

#include "PortCardTestSupport.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/PrinterDevice.h"
#include "hardware/framework/SerialDevice.h"
#include "tests/support/hardware/TestInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Most tests set this base address, call UpdateSubPorts and then run either the whole device or
// one of its sub ports: SubPort(0) drives the outputs, SubPort(1) reads the inputs. The fake
// register map holds the data byte at the base, the status at base + 1 and the control bits at
// base + 2. Inputs are preset there, and outputs are checked as the exact sequence of writes in
// the log. The relay card uses none of these registers: it hands its bytes to the printer device
// service, which RecordingPrinters stands in for.
constexpr quint16 kLptBase = 0x0378;

// The limit lies between 0x00FE, which counts as no port, and 0x00FF, which transfers. An address
// that is usable but is none of the three known ones gets no info line at all.
TEST(PrinterPort, AddressDecidesInfoLineAndTransfers)
{
    struct Case {
        quint16 base;
        const char* info;  // nullptr: no line
        bool transfers;
    };
    const Case cases[] = {
        {0x0000, "LPT-Port: keine", false},
        {0x00FE, "LPT-Port: keine", false},
        {0x00FF, nullptr, true},
        {0x0378, "LPT-Port: LPT 1", true},
        {0x0278, "LPT-Port: LPT 2", true},
        {0x03BC, "LPT-Port: LPT 3", true},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TLPTInterface lpt;
        lpt.BaseAddress = c.base;
        lpt.UpdateSubPorts();
        lpt.UpdateInfo();
        EXPECT_EQ(lpt.InfoLines, c.info ? QStringList{QString::fromUtf8(c.info)} : QStringList{}) << c.base;
        lpt.SimStart();
        // Step clears the log first, so an access made by SimStart does not count as a transfer.
        bench.Step(lpt);
        EXPECT_EQ(!bench.Ports.Log().empty(), c.transfers) << c.base;
        lpt.SimStop();
    }
}

// AF is control bit 1, IT bit 2 and SLI bit 3. With all three pins low the inverted bits 1 and 3
// are set, which gives 0x0A; AF high clears bit 1 and leaves 0x08. In the last row 0xF1 was read:
// the upper half stays, bit 0 is cleared and both inverted bits are 0, so 0xF0 is written.
TEST(PrinterPort, OutputsFollowTheConnectorLevels)
{
    struct Case {
        const char* what;
        bool af, it, sli;
        quint8 controlBefore;
        quint8 controlWritten;
    };
    // Bits 0, 1 and 3 are inverted on their pins, bit 2 is not; bits 4-7
    // keep what was read, STROBE is always written 0.
    const Case cases[] = {
        {"all low", false, false, false, 0x00, 0x0A},
        {"AF high", true, false, false, 0x00, 0x08},
        {"IT high", false, true, false, 0x00, 0x0E},
        {"SLI high", false, false, true, 0x00, 0x02},
        {"upper bits kept, strobe cleared", true, false, true, 0xF1, 0xF0},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TLPTInterface lpt;
        lpt.BaseAddress = kLptBase;
        lpt.UpdateSubPorts();
        TIOPort& out = lpt.SubPort(0);
        out.Pin(0).SetBool(true);
        out.Pin(7).SetBool(true);
        out.Pin(TLPTInterfaceDOutPort::kAF).SetBool(c.af);
        out.Pin(TLPTInterfaceDOutPort::kIT).SetBool(c.it);
        out.Pin(TLPTInterfaceDOutPort::kSLI).SetBool(c.sli);
        // Must be in place before the step, because the port reads the control register to keep
        // its bits 4-7.
        bench.Ports.SetRegister(kLptBase + 2, c.controlBefore);
        out.MachEsJetzt();
        // Pins 0 and 7 make 0x81. The comparison takes the whole list, so a second write to the
        // port in the same step would fail too.
        EXPECT_EQ(bench.WritesTo(kLptBase), (std::vector<quint16>{0x81})) << c.what;
        EXPECT_EQ(bench.WritesTo(kLptBase + 2), (std::vector<quint16>{c.controlWritten})) << c.what;
    }
}

// Status bits 3 to 6 become levels 0 to 3 unchanged, and bit 7 becomes level 4 inverted. So 0x08
// gives 0b10001: level 0 from bit 3, and level 4 because bit 7 is clear.
TEST(PrinterPort, StatusBitsBecomeInputs)
{
    struct Case {
        quint8 status;
        std::uint32_t levels;  // ERR SLT PE ACK BSY, bit 0 first
    };
    const Case cases[] = {
        {0x00, 0b10000},  // BUSY pin high reads as a clear bit 7
        {0x80, 0b00000},
        {0x08, 0b10001},
        {0x10, 0b10010},
        {0x20, 0b10100},
        {0x40, 0b11000},
        {0xF8, 0b01111},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TLPTInterface lpt;
        lpt.BaseAddress = kLptBase;
        lpt.UpdateSubPorts();
        bench.Ports.SetRegister(kLptBase + 1, c.status);
        lpt.SubPort(1).MachEsJetzt();
        EXPECT_EQ(Levels(lpt.SubPort(1)), c.levels) << int(c.status);
    }
}

TEST(PrinterPort, StrobePinOfOlderFilesIsDropped)
{
    // The CSI board's outputs are read the same way.
    const auto make = [](bool csi) -> std::unique_ptr<TLPTInterface> {
        if (csi)
            return std::make_unique<TCSI7001>();
        return std::make_unique<TLPTInterface>();
    };
    for (const bool csi : {false, true}) {
        const auto old = make(csi);
        // Counted before the extra pin is added, as this is the number the loaded port must come
        // back to.
        const int pins = old->SubPort(0).PinCount();
        // Builds the pin set of an older file by hand; the record written from it then carries one
        // output more than the device has today.
        old->SubPort(0).AddPin(QStringLiteral("Pin 1 - STROBE"), QStringLiteral("STR"), 0.0L, 5.0L, false);
        old->SubPort(0).SetIsInput(false);
        old->BuildPinList();
        const QByteArray record = RecordOf(*old);

        const auto loaded = make(csi);
        EXPECT_EQ(ReadRecord(*loaded, record), 0);
        ASSERT_EQ(loaded->SubPort(0).PinCount(), pins) << csi;
        for (int i = 0; i < loaded->OutputCount; ++i)
            EXPECT_NE(loaded->GetOutputPinName(i), QStringLiteral("STR"));
        // The merged pin list has to shrink along with the sub port, or the device would still
        // offer the dropped pin.
        EXPECT_EQ(loaded->OutputCount, pins);
    }
}

TEST(PrinterPort, SettingsRowsTakeTheAddress)
{
    TLPTInterface lpt;
    TDefault_Dlg dialog;
    lpt.Dialog = &dialog;
    lpt.getKonfigData();
    const auto& rows = dialog.PropScrollbox.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Caption, QStringLiteral("LPT1=0378 LPT2=0278 LPT3=03BC"));
    EXPECT_EQ(rows[1]->MaxLength, 6);  // four digits after "$" or "0x"
    // Text without a prefix is read as hexadecimal: "278" becomes 0x0278 and not decimal 278,
    // which would be 0x0116.
    lpt.BaseAddressText = QStringLiteral("278");
    lpt.setKonfigData();
    EXPECT_EQ(lpt.BaseAddress, 0x0278);
    // setKonfigData passes the new address on to the sub ports itself; no UpdateSubPorts call is
    // needed after it.
    EXPECT_EQ(lpt.SubPort(1).BaseAddress, 0x0278);
    // The dialog is declared after the device and destroyed before it, so the pointer is taken
    // back while both still exist.
    lpt.Dialog = nullptr;
}

TEST(CSI7001, InputsArriveThroughTheShiftRegister)
{
    CardBench bench;
    TCSI7001 csi;
    EXPECT_EQ(csi.OutputCount, 8);
    EXPECT_EQ(csi.GetInputPinName(7), QStringLiteral("IN8"));
    csi.BaseAddress = kLptBase;
    csi.UpdateSubPorts();
    // Upper bits are preset so that the log shows when they go: the first write still has them
    // (0xF2), the next one is 0x00.
    bench.Ports.SetRegister(kLptBase + 2, 0xF0);
    bench.Ports.SetRegister(kLptBase + 1, 0x00);  // ACK low: every bit a 1
    csi.SubPort(1).MachEsJetzt();
    EXPECT_EQ(Levels(csi.SubPort(1)), 0xFFu);
    // A load pulse on AUTOFEED, then eight clocks on STROBE; bits 4-7 of
    // the control register are cleared with the load pulse.
    std::vector<quint16> control{0xF2, 0x00};
    for (int i = 0; i < 8; ++i)
        control.insert(control.end(), {0x01, 0x00});
    // 18 writes in exactly this order: two for the load pulse and two for each of the eight
    // clocks.
    EXPECT_EQ(bench.WritesTo(kLptBase + 2), control);

    // Status bit 6 is ACK and arrives inverted. The fake register does not shift, so all eight
    // clocks read the same level and the result is 0.
    bench.Ports.SetRegister(kLptBase + 1, 0x40);
    csi.SubPort(1).MachEsJetzt();
    EXPECT_EQ(Levels(csi.SubPort(1)), 0u);
}

// Each step serves one direction, and OutputTurn tells which is next. The first step reads the
// inputs; the output step that follows is held back while its port is busy, and the turn must not
// pass on meanwhile.
TEST(ELVAnalyser, InputsFirstThenOutputsAndABusyPortKeepsTheTurn)
{
    CardBench bench;
    TELVAnalyser elv;
    elv.BaseAddress = kLptBase;
    elv.UpdateSubPorts();
    elv.SimStart();
    // The start clears the outputs.
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kLptBase, 0}, {kLptBase + 2, 0}, {kLptBase + 2, 6}, {kLptBase, 0},
                                                       {kLptBase + 2, 5}, {kLptBase + 2, 6}, {kLptBase, 0}}));
    bench.Ports.SetRegister(kLptBase + 1, 0x00);
    bench.Step(elv);
    const auto selects = bench.WritesTo(kLptBase);
    // The channels run downwards, so channel n is selected at index 2 * (11 - n): channel 8 at 6,
    // channel 7 at 8. In the values checked, the upper channels have bit 3 set and n - 8 in the
    // upper half (11 gives 0x38), the lower ones have bit 7 set and n in the lower bits (7 gives
    // 0x87).
    ASSERT_EQ(selects.size(), 24u);  // select and release for each channel
    EXPECT_EQ(selects[0], 0x38);     // channel 11 first
    EXPECT_EQ(selects[6], 0x08);     // channel 8
    EXPECT_EQ(selects[8], 0x87);     // channel 7
    EXPECT_EQ(selects[22], 0x80);    // channel 0 last
    EXPECT_EQ(Levels(elv.SubPort(1)), 0x0FFFu);

    elv.SubPort(0).Pin(0).SetBool(true);
    elv.SubPort(0).Pin(11).SetBool(true);
    elv.SubPort(0).Busy = true;
    bench.Step(elv);
    EXPECT_TRUE(bench.Ports.Log().empty());
    EXPECT_TRUE(elv.OutputTurn);
    elv.SubPort(0).Busy = false;
    bench.Step(elv);
    // The twelve outputs go out in two parts: pin 0 is bit 0 of the first byte (0x01), pin 11 is
    // bit 3 of the second (0x08). The data lines then return to 0.
    EXPECT_EQ(bench.WritesTo(kLptBase), (std::vector<quint16>{0x01, 0x08, 0x00}));
    EXPECT_FALSE(elv.OutputTurn);

    // SimStop does not go through Step, so the log is cleared by hand to leave only the write of
    // the stop.
    bench.Ports.ClearLog();
    elv.SimStop();
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kLptBase + 2, 4}}));
}

// The interval counts from SimStart and more than five ticks have to pass: no write at +5, one at
// +6, none at +11, the next at +12. The card writes again at +12 although no pin has changed, so
// this is a repeated signal and not a write on change.
TEST(WatchdogRel, WritesAtMostOnceInFiveTicksAcrossTheWrap)
{
    // From 0xFFFFFFFD the limit start + 5 wraps to 2. At +1 the count is 0xFFFFFFFE, and a plain
    // greater-than comparison with 2 would write too early; the difference of the two unsigned
    // counts stays right.
    for (const std::uint32_t start : {1000u, 0xFFFFFFFDu}) {
        CardBench bench;
        TWatchdogRel rel;
        rel.BaseAddress = kLptBase;
        rel.UpdateSubPorts();
        bench.Time.Ticks = start;
        rel.SimStart();
        rel.SubPort(0).Pin(2).SetBool(true);
        struct Step {
            std::uint32_t after;
            bool writes;
        };
        // Near the wrap the last write plus 5 is a small number while the
        // tick count is not yet.
        for (const Step s : {Step{1, false}, Step{5, false}, Step{6, true}, Step{11, false}, Step{12, true}}) {
            bench.Time.Ticks = start + s.after;
            bench.Step(rel);
            // Pin 2 gives the data byte 0x04, and a pulse on control bit 0 follows it.
            const auto expected = s.writes ? std::vector<PortWrite>{{kLptBase, 0x04}, {kLptBase + 2, 1}, {kLptBase + 2, 0}}
                                           : std::vector<PortWrite>{};
            EXPECT_EQ(bench.Writes(), expected) << start << " +" << s.after;
        }
        rel.SimStop();
    }
}

TEST(WatchdogRel, InputsAndLanguageNames)
{
    CardBench bench;
    TWatchdogRel rel;
    rel.BaseAddress = kLptBase;
    rel.UpdateSubPorts();
    bench.Ports.SetRegister(kLptBase + 1, 0x00);
    rel.SubPort(1).MachEsJetzt();
    EXPECT_EQ(Levels(rel.SubPort(1)), 0b0100u);  // input 3 high while status bit 7 is clear
    // 0xB8 sets bits 3, 4, 5 and 7. Bit 7 is the inverted one, so input 3 goes low while the other
    // three are high.
    bench.Ports.SetRegister(kLptBase + 1, 0xB8);
    rel.SubPort(1).MachEsJetzt();
    EXPECT_EQ(Levels(rel.SubPort(1)), 0b1011u);
    EXPECT_EQ(rel.SubPort(1).Pin(0).ShortName, QStringLiteral("E1"));
    const auto saved = Language;
    // Set before the second card is made, because its pin names are checked straight after
    // construction.
    Language = 1;
    TWatchdogRel english;
    EXPECT_EQ(english.SubPort(1).Pin(0).ShortName, QStringLiteral("I1"));
    Language = saved;
}

// The printer devices as a record of what was written where.
class RecordingPrinters final : public PrinterDeviceService {
public:
    // The object installs itself for its own lifetime and takes itself out again at the end, so it
    // is declared before the card that writes through it.
    RecordingPrinters() { InstallPrinterDevices(this); }
    ~RecordingPrinters() override { InstallPrinterDevices(nullptr); }
    bool Write(const QString& port, const QByteArray& data) override
    {
        // Recorded before the result is returned, so a write that fails still counts as an
        // attempt.
        Written.push_back({port, data});
        return !Fail;
    }
    std::vector<std::pair<QString, QByteArray>> Written;
    bool Fail = false;
};

// The counts in the table are totals since the start. The fourth step attempts 0x83 and fails (3),
// the fifth sends the same byte again although no pin has changed (4), and the last one sends
// nothing because that write succeeded. Only a successful write may become the remembered byte.
TEST(RelayCardLpt, WritesOnlyChangesAndRetriesAFailedWrite)
{
    CardBench bench;
    RecordingPrinters printers;
    TRelaiskarte card;
    // For this card the value is the number of the printer port, not an I/O address: 2 stands for
    // LPT2.
    card.BaseAddress = 2;
    card.UpdateSubPorts();
    card.SimStart();
    TIOPort& relays = card.SubPort(0);
    relays.Pin(0).SetBool(true);
    relays.Pin(7).SetBool(true);
    struct Step {
        const char* what;
        std::function<void()> before;
        int written;  // device writes after the step
    };
    const Step steps[] = {
        {"first byte", [] {}, 1},
        {"unchanged", [] {}, 1},
        {"after ResetPins the byte goes again",
         [&] {
             // The same pins are set again afterwards, so the byte equals the last one sent. That
             // it goes out a second time shows that ResetPins also makes the card forget what it
             // wrote.
             card.ResetPins();
             relays.Pin(0).SetBool(true);
             relays.Pin(7).SetBool(true);
         },
         2},
        {"a failed write", [&] { 
             relays.Pin(1).SetBool(true);
             printers.Fail = true;
          }, 3},
        {"is tried again", [&] { printers.Fail = false; }, 4},
        {"and then stands", [] {}, 4},
    };
    for (const Step& s : steps) {
        s.before();
        card.MachEsJetzt();
        EXPECT_EQ(int(printers.Written.size()), s.written) << s.what;
    }
    EXPECT_EQ(printers.Written.front(), std::make_pair(QStringLiteral("LPT2"), QByteArray("\x81", 1)));
    EXPECT_EQ(printers.Written.back().second, QByteArray("\x83", 1));
    EXPECT_TRUE(bench.Ports.Log().empty());
    card.SimStop();
}

TEST(RelayCardLpt, NoLptOpensNothingAndTheChoiceRoundTrips)
{
    CardBench bench;
    RecordingPrinters printers;
    TRelaiskarte card;
    card.UpdateInfo();
    EXPECT_EQ(card.InfoLines, QStringList{QStringLiteral("LPT-Relaiskarte: keine")});
    // A pin is set so that there would be something to write if the card had a port.
    card.SubPort(0).Pin(3).SetBool(true);
    card.MachEsJetzt();
    EXPECT_TRUE(printers.Written.empty());

    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("links.ini")));
    card.BaseAddress = 2;
    card.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("HW1"), QStringLiteral("LPT"), -1), 2);
    TRelaiskarte loaded;
    // Loads from the same IniFile object that was written, so no save is needed in between.
    loaded.LoadFromIni(ini, QStringLiteral("HW1"));
    TDefault_Dlg dialog;
    loaded.Dialog = &dialog;
    loaded.getKonfigData();
    ASSERT_EQ(dialog.PropScrollbox.Rows().size(), 1u);
    const TProp& row = *dialog.PropScrollbox.Rows()[0];
    // The pending value of the row is an index into its item list, not the text, so it is looked
    // up there.
    EXPECT_EQ(row.Items.value(row.Pending.toInt()), QStringLiteral("LPT 2"));
    loaded.Dialog = nullptr;
}

TEST(PrinterDevices, LptNamesMapThroughThePortsFile)
{
    QTemporaryDir dir;
    const QString saved = ExeFolder;
    // Points the program folder at an empty temporary one, so that the defaults are tested without
    // a ports file and no real settings are read or changed.
    ExeFolder = dir.path() + QLatin1Char('/');
    struct Case {
        const char* port;
        const char* path;
    };
    // Without an entry LPTn maps to /dev/lp(n-1) for n from 1 to 3, in upper or lower case. Other
    // names give an empty path.
    const Case defaults[] = {{"LPT1", "/dev/lp0"}, {"lpt3", "/dev/lp2"}, {"LPT4", ""}, {"COM1", ""}, {"LPT", ""}};
    for (const Case& c : defaults)
        EXPECT_EQ(PrinterDevicePath(QString::fromLatin1(c.port)), QString::fromLatin1(c.path)) << c.port;

    QDir(dir.path()).mkpath(QStringLiteral("Settings"));
    const QString device = dir.filePath(QStringLiteral("printer"));
    {
        IniFile ports(PortsFileName());
        ports.writeString(QStringLiteral("LPT"), QStringLiteral("LPT2"), device);
        ports.writeString(QStringLiteral("COM"), QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0"));
        ports.save();
    }
    // An entry replaces the default of its own port only; LPT1 keeps /dev/lp0.
    EXPECT_EQ(PrinterDevicePath(QStringLiteral("LPT2")), device);
    EXPECT_EQ(PrinterDevicePath(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
    // The device must exist: nothing is created.
    EXPECT_FALSE(PrinterDevices().Write(QStringLiteral("LPT2"), QByteArray(1, '\x55')));
    EXPECT_FALSE(QFile::exists(device));
    {
        // Creates the empty device file and closes it at the end of the block, before the service
        // opens it.
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(PrinterDevices().Write(QStringLiteral("LPT2"), QByteArray(1, '\x55')));
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(1, '\x55'));
    ExeFolder = saved;
}

}  // namespace
