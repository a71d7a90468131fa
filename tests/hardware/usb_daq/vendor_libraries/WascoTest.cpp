// The WASCO PCI card on a fake "Wasco.dll": transfers at falling clock
// edges only, the function and register chosen in the dialog, the board
// handles every interface shares, board numbers the handle table does not
// hold, the stream, and the card without its library.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/PinEdit.h"
#include "hardware/usb_daq/vendor_libraries/Wasco.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString wascoFake = QStringLiteral("wasco");
const QString wascoLinux = QStringLiteral("wasco.so");
// The handle the fake's wasco_openBoard gives when none is scripted.
constexpr int kHandle = 0x77;
// An index into the register list, not an offset: the offset of this register is 4. It is decimal
// and has nothing to do with kHandle, whose 0x77 appears as 119 in the log.
constexpr int kDaout3_16 = 77;

// Unlike the other fixtures this one leaves the folder empty. A test that needs the fake installs
// it itself, which lets the tests at the end run without a library.
class WascoTest : public ::testing::Test {
protected:
    WascoTest() { Language = 0; }
    ~WascoTest() override { Language = oldLanguage; }

    static QStringList calls(const QString& entry)
    {
        // Matches the entry name with its following space, so a longer name that begins the same
        // way is not counted.
        QStringList found;
        for (const QString& call : FakeVendor::CallsOf(wascoFake))
            if (call.startsWith(entry + QLatin1Char(' ')))
                found << call;
        return found;
    }
    // The clock pin's merged index: after the data pins of a writing
    // function, first of a reading one.
    static int clockIndex(const TWasco& wasco) { return wasco.OutputCount - 1; }
    // Looks the index up on each call because the clock moves with the function: 1 - 1 = 0 for a
    // read, 17 - 1 = 16 for a word write.
    static void setClock(TWasco& wasco, bool high) { wasco.SetPinValue(clockIndex(wasco), high ? 5.0L : 0.0L); }
    static std::unique_ptr<TWasco> onBoard(int board)
    {
        auto wasco = std::make_unique<TWasco>();
        // Sixteen bits wide, so a board number such as 300 arrives whole.
        wasco->BaseAddress = std::uint16_t(board);
        // Port has a BaseAddress of its own, so UpdateSubPorts follows a direct change of the
        // interface's address.
        wasco->UpdateSubPorts();
        return wasco;
    }

    // Initialized before the constructor body sets Language to 0, so it holds the value the
    // destructor puts back.
    std::uint8_t oldLanguage = Language;
    VendorFolder folder;
    RecordingMessages messages;
};

} // namespace

TEST_F(WascoTest, ANewInterfaceReadsOptoInAAtEveryFallOfTheClock)
{
    folder.Install(wascoFake, wascoLinux);
    auto wasco = onBoard(1);
    EXPECT_EQ(wasco->Name, QStringLiteral("WASCO PCI PORT"));
    EXPECT_EQ(wasco->Praefix(), QStringLiteral("WSCO-"));
    EXPECT_EQ(wasco->BiboName(), QStringLiteral("WASCO\rPCI PORT"));
    EXPECT_EQ(wasco->Port->Name, QStringLiteral("WASCO Port"));
    EXPECT_EQ(wasco->OutputCount, 1);
    EXPECT_EQ(wasco->GetOutputPinName(0), QStringLiteral("|CLK"));
    EXPECT_EQ(wasco->GetInputCount(), 8);
    EXPECT_EQ(wasco->GetInputPinName(7), QStringLiteral("RB7"));
    EXPECT_EQ(wasco->GetInputPinDescription(7), QStringLiteral("Read Bit7"));
    EXPECT_EQ(TWascoFunctionPort::RegisterNames().value(wasco->Port->RegisterIndex), QStringLiteral("OPTO_IN_A"));

    // Bit 8 is set on purpose: 0x1A5 is wider than the byte the function reads, and the pins must
    // show 0xA5.
    FakeVendor::Answer(wascoFake, QStringLiteral("wasco_inportB"), 0x1A5);
    // High before the start, since a low clock at the start would count as a fall in the first
    // step.
    setClock(*wasco, true);
    InterfaceRun run(*wasco);
    EXPECT_EQ(FakeVendor::CallsOf(wascoFake), QStringList({"wasco_getBoardInfo 1", "wasco_openBoard 1 119"}));
    FakeVendor::Clear();
    // Clear emptied the script together with the log, so the answer is given again.
    FakeVendor::Answer(wascoFake, QStringLiteral("wasco_inportB"), 0x1A5);
    // The levels fall twice, at the second and the sixth step. The repeated low and the rises must
    // not transfer.
    for (const bool level : {true, false, false, true, true, false, true}) {
        setClock(*wasco, level);
        run.Step();
    }
    EXPECT_EQ(calls(QStringLiteral("wasco_inportB")), QStringList({"wasco_inportB 119 0", "wasco_inportB 119 0"}));
    // 0xA5 puts bits 0, 2, 5 and 7 at 5 V and the others at 0 V.
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(wasco->GetInputValue(j), (0xA5 >> j) & 1 ? 5.0L : 0.0L) << j;
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(WascoTest, AClockLowAtTheStartTransfersOnceInTheFirstStep)
{
    folder.Install(wascoFake, wascoLinux);
    struct Case {
        bool level;  // held from the start
        int transfers;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.level);
        // Both cases run in one test, so the first one's transfer has to leave the log before the
        // second is counted.
        FakeVendor::Clear();
        auto wasco = onBoard(2);
        setClock(*wasco, c.level);
        InterfaceRun run(*wasco);
        run.Step();
        EXPECT_EQ(calls(QStringLiteral("wasco_inportB")).size(), c.transfers);
        // Three more steps at the same level: the low clock has had its one transfer and must not
        // repeat it.
        run.Step(3);
        EXPECT_EQ(calls(QStringLiteral("wasco_inportB")).size(), c.transfers);
    }
}

TEST_F(WascoTest, WriteWordToDaout3WritesSixteenBitsAtEveryFall)
{
    folder.Install(wascoFake, wascoLinux);
    TBTHardware hardware(std::make_unique<TWasco>());
    // The hardware object owns the interface; this reference is good only while it lives.
    auto& wasco = static_cast<TWasco&>(*hardware.Interface());
    CountingPresenter presenter;
    // Runs while EditProperties shows the dialog, so the presenter and this hook have to be in
    // place before that call.
    presenter.Edit = [](TDefault_Dlg& dialog) {
        EXPECT_EQ(DialogRow(dialog, QStringLiteral("Board")).Items,
                  QStringList({"Kein", "WASCO board 1", "WASCO board 2"}));
        EXPECT_EQ(DialogRow(dialog, Translate("Funktion")).Items.value(4), QStringLiteral("Write Port (WORD)"));
        // One item per register, index 0 to 128.
        EXPECT_EQ(DialogRow(dialog, QStringLiteral("Port")).Items.size(), 129);
        EXPECT_EQ(DialogRow(dialog, QStringLiteral("Port")).Items.value(kDaout3_16), QStringLiteral("DAOUT3_16"));
        DialogRow(dialog, QStringLiteral("Board")).Change(2);
        DialogRow(dialog, Translate("Funktion")).Change(4);
        DialogRow(dialog, QStringLiteral("Port")).Change(kDaout3_16);
    };
    EXPECT_EQ(hardware.EditProperties(), int(mrOk));
    // The hardware counts from the circuit's side: 16 data pins and the clock are its inputs,
    // although the interface calls the same pins outputs.
    EXPECT_EQ(hardware.InputCount(), 17);
    EXPECT_EQ(hardware.OutputCount(), 0);
    EXPECT_EQ(wasco.GetOutputPinName(15), QStringLiteral("WB15"));
    EXPECT_EQ(wasco.GetOutputPinName(16), QStringLiteral("|CLK"));
    EXPECT_EQ(wasco.BaseAddress, 2);
    EXPECT_EQ(wasco.Port->BaseAddress, 2);

    FakeVendor::Clear();
    // 0x8421 sets bits 0, 5, 10 and 15, one in each group of four, so swapped or missing bits
    // would change the number. In decimal it is 33825.
    const std::uint16_t word = 0x8421;
    for (int i = 0; i < 16; ++i)
        wasco.SetPinValue(i, (word >> i) & 1 ? 5.0L : 0.0L);
    setClock(wasco, true);
    InterfaceRun run(wasco);
    // Two falls, at the second and fourth step; the last step stays low and writes nothing.
    for (const bool level : {true, false, true, false, false}) {
        setClock(wasco, level);
        run.Step();
    }
    // The arguments are the handle 0x77, offset 4 of DAOUT3_16 and the word.
    EXPECT_EQ(calls(QStringLiteral("wasco_outportW")),
              QStringList({"wasco_outportW 119 4 33825", "wasco_outportW 119 4 33825"}));
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(WascoTest, EachFunctionTransfersItsWidth)
{
    folder.Install(wascoFake, wascoLinux);
    struct Case {
        int function;
        const char* entry;
        int dataPins;
    };
    const Case cases[] = {
        {0, "wasco_inportB", 8},   {1, "wasco_inportW", 16},   {2, "wasco_inportD", 32},
        {3, "wasco_outportB", 8},  {4, "wasco_outportW", 16},  {5, "wasco_outportD", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        auto wasco = onBoard(1);
        wasco->Port->SetFunction(std::uint8_t(c.function));
        // The offset is hexadecimal, so the calls below show it as 128.
        wasco->Port->RegisterIndex = 120;  // "TIMER_0_32", offset 80
        // Brings the pin list in line with the chosen function before the counts and the clock
        // index, which depend on it, are used.
        wasco->BuildPinList();
        const bool writing = c.function >= 3;
        EXPECT_EQ(wasco->OutputCount, writing ? c.dataPins + 1 : 1);
        EXPECT_EQ(wasco->GetInputCount(), writing ? 0 : c.dataPins);
        // Wider than the 8 and 16 bit reads; for a read, this is what drives each data pin high.
        FakeVendor::Answer(wascoFake, QString::fromLatin1(c.entry), 0xFFFFFFFFLL);
        // Every data pin high for a write; the clock falls in the first step.
        for (int i = 0; writing && i < c.dataPins; ++i)
            wasco->SetPinValue(i, 5.0L);
        setClock(*wasco, false);
        InterfaceRun run(*wasco);
        run.Step();
        // Shifted in 64 bits because a 32-bit shift by 32 is undefined. The 32 pins give
        // 4294967295, 8 pins give 255.
        const std::uint64_t all = (std::uint64_t(1) << c.dataPins) - 1;
        if (writing) {
            EXPECT_EQ(calls(QString::fromLatin1(c.entry)),
                      QStringList({QStringLiteral("%1 119 128 %2").arg(QLatin1String(c.entry)).arg(all)}));
        } else {
            EXPECT_EQ(calls(QString::fromLatin1(c.entry)),
                      QStringList({QStringLiteral("%1 119 128").arg(QLatin1String(c.entry))}));
            for (int j = 0; j < c.dataPins; ++j)
                EXPECT_EQ(wasco->GetInputValue(j), 5.0L) << j;
        }
        // The clock pin is the circuit's: a read leaves it low.
        EXPECT_EQ(wasco->GetPinValue(clockIndex(*wasco)), 0.0L);
        FakeVendor::Clear();
    }
}

TEST_F(WascoTest, RegisterOffsetsComeFromTheTable)
{
    // Offsets do not rise with the index, and several registers share one: index 0 and 15 are both
    // at 0x00. The last row lies outside the table, whose last index is 128, and gives 0 on either
    // side.
    const struct {
        int index;
        std::uint32_t offset;
    } cases[] = {
        {0, 0x00},   {4, 0x0E},   {15, 0x00},  {20, 0x21},  {21, 0x20}, {59, 0x2F}, {74, 0x26},
        {77, 0x04},  {78, 0x06},  {95, 0x20},  {105, 0xA0}, {106, 0xBE}, {110, 0x40}, {128, 0xC0},
        {129, 0},    {255, 0},    {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TWascoFunctionPort::RegisterOffset(c.index), c.offset) << c.index;
    EXPECT_EQ(TWascoFunctionPort::RegisterNames().value(128), QStringLiteral("DIGIN_RESET_32"));
}

TEST_F(WascoTest, TwoInterfacesOnOneBoardShareOneHandle)
{
    folder.Install(wascoFake, wascoLinux);
    // One handle for each open, so the log tells which of the two a later call uses.
    FakeVendor::Queue(wascoFake, QStringLiteral("wasco_openBoard.handle"), {0x10, 0x20});
    auto first = onBoard(1);
    auto second = onBoard(1);
    // Both clocks start high, so the first steps transfer nothing and the falls below cause the
    // two reads.
    setClock(*first, true);
    setClock(*second, true);
    InterfaceRun runFirst(*first);
    InterfaceRun runSecond(*second);
    EXPECT_EQ(calls(QStringLiteral("wasco_openBoard")), QStringList({"wasco_openBoard 1 16", "wasco_openBoard 1 32"}));
    // The table keeps one handle per board, and the second open replaced 0x10 with 0x20. The first
    // interface therefore reads with 32 as well, although its own open returned 16.
    EXPECT_EQ(WascoLibrary().BoardHandle(1), 0x20);
    runFirst.Step();
    runSecond.Step();
    setClock(*first, false);
    setClock(*second, false);
    runFirst.Step();
    runSecond.Step();
    EXPECT_EQ(calls(QStringLiteral("wasco_inportB")), QStringList({"wasco_inportB 32 0", "wasco_inportB 32 0"}));
}

TEST_F(WascoTest, ABoardNumberBeyondTheHandleTableOpensNothing)
{
    folder.Install(wascoFake, wascoLinux);
    // Reports enough boards for number 44 to be opened.
    FakeVendor::Answer(wascoFake, QStringLiteral("boards"), 255);
    // Board 44 is open: a number of 300 must not reach its handle.
    auto open = onBoard(300 % 256);
    setClock(*open, true);
    InterfaceRun runOpen(*open);
    ASSERT_EQ(WascoLibrary().BoardHandle(44), kHandle);

    struct Case {
        const char* from;
        std::function<void(TWasco&)> read;
    };
    // Stored whole, so its record brings 300 back in the first case. The INI case gets the same
    // number as hexadecimal 012C.
    auto stored = onBoard(300);
    const QByteArray record = RecordOf(*stored);
    const Case cases[] = {
        {"a project", [&record](TWasco& w) { EXPECT_EQ(ReadRecord(w, record), 0); }},
        {"the INI",
         [](TWasco& w) {
             IniFile ini;
             ini.writeString(QStringLiteral("HW1"), QStringLiteral("Basisadresse"), QStringLiteral("012C"));
             w.LoadFromIni(ini, QStringLiteral("HW1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        TWasco wasco;
        c.read(wasco);
        EXPECT_EQ(wasco.BaseAddress, 300);
        EXPECT_EQ(wasco.Port->BaseAddress, 300);
        FakeVendor::Clear();
        // A low clock would transfer in the first step if the board had a handle, so the empty log
        // means something.
        setClock(wasco, false);
        InterfaceRun run(wasco);
        run.Step(2);
        // Looks at the whole log, so an attempt to open the board at the run start would be seen
        // too.
        EXPECT_EQ(FakeVendor::Calls(), QStringList());
        // The number that cannot be used is still kept and stored again unchanged.
        EXPECT_EQ(RecordOf(wasco), record);
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(WascoTest, FunctionAndRegisterTravelInTheRecord)
{
    auto wasco = onBoard(3);
    wasco->Port->SetFunction(TWascoFunctionPort::WriteDWord);
    // The field can hold 200 though the table ends at 128, so it has to survive loading as it is.
    wasco->Port->RegisterIndex = 200;  // beyond the table: offset 0
    wasco->Port->Pin(5).Description = QStringLiteral("Valve 5");
    wasco->BuildPinList();
    const QByteArray record = RecordOf(*wasco);
    TWasco read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    // The pins the user described keep their descriptions.
    EXPECT_EQ(read.Port->Pin(5).Description, QStringLiteral("Valve 5"));
    EXPECT_TRUE(read.Port->ClockPin().IsOutput);
    EXPECT_FALSE(read.Port->IsInput);
    EXPECT_EQ(read.Port->FunctionType, TWascoFunctionPort::WriteDWord);
    EXPECT_EQ(read.Port->RegisterIndex, 200);
    // 32 data pins and the clock.
    EXPECT_EQ(read.OutputCount, 33);
    EXPECT_EQ(read.BaseAddress, 3);
    EXPECT_EQ(RecordOf(read), record);

    // A function or register its field cannot hold, or a record cut short.
    const auto withFields = [](std::int32_t function, std::int32_t index) {
        TWasco w;
        ByteStream s;
        StreamWriter writer(s);
        // Writes the base class part alone and then the two fields by hand, which allows values
        // the interface itself would not hold.
        w.TIOInterface::writeToStream(writer);
        writer.writeInteger(function);
        writer.writeInteger(index);
        return s.data();
    };
    // Each value is just past its range: functions run from 0 to 5 and the register field ends at
    // 255. Unlike register 200 above, these must fail to load.
    const struct {
        const char* what;
        QByteArray data;
    } damaged[] = {
        {"cut", record.left(record.size() - 1)},
        {"function 6", withFields(6, 15)},
        {"function -1", withFields(-1, 15)},
        {"register 256", withFields(0, 256)},
    };
    for (const auto& d : damaged) {
        TWasco back;
        EXPECT_THROW(ReadRecord(back, d.data), StreamError) << d.what;
    }
}

TEST_F(WascoTest, WithoutTheLibraryTheDialogOffersNoBoardAndTheRunCallsNothing)
{
    TBTHardware hardware(std::make_unique<TWasco>());
    auto& wasco = static_cast<TWasco&>(*hardware.Interface());
    EXPECT_TRUE(messages.entries().empty()) << "construction is silent";
    CountingPresenter presenter;
    presenter.Edit = [](TDefault_Dlg& dialog) {
        EXPECT_EQ(DialogRow(dialog, QStringLiteral("Board")).Items, QStringList({"Kein"}));
    };
    hardware.EditProperties();
    EXPECT_EQ(presenter.Shown, 1);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Wasco"));
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);

    // Set directly, because without the library the dialog offers "Kein" and no board.
    wasco.BaseAddress = 1;
    wasco.UpdateSubPorts();
    messages.clear();
    {
        setClock(wasco, false);
        InterfaceRun run(wasco);
        EXPECT_EQ(messages.entries().size(), 1u);
        // Installed in the middle of a run: the steps after it must still call nothing, since the
        // library is looked for when a run starts.
        folder.Install(wascoFake, wascoLinux);
        run.Step(2);
    }
    EXPECT_EQ(FakeVendor::Calls(), QStringList());
    {
        InterfaceRun run(wasco);
        run.Step();
    }
    // Still the one warning from the first run; the second start found the library and adds none.
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(calls(QStringLiteral("wasco_inportB")).size(), 1) << "found at the next run start";
}

TEST_F(WascoTest, ThePinEditorForgetsThePortOfAnInterfaceThatIsGone)
{
    {
        TWasco wasco;
        // Configuring puts the interface's port on the list of the shared pin editor. That list
        // outlives the interface, so destroying the interface has to take the port off again.
        wasco.Configure();
        EXPECT_EQ(ThePinEdit().Portliste().size(), 1u);
    }
    EXPECT_TRUE(ThePinEdit().Portliste().empty());
}
