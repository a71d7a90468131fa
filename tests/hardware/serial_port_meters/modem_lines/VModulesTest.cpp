// The V-modules on a COM device of their own behind the fake line driver:
// the channel requests, the readings and their range, the pacing across the
// wrap of the tick count, the relays' first pattern, the USB clock bytes and
// line settings, and a module without a port.

#include "hardware/serial_port_meters/modem_lines/VModules.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// Runs each module on COM 4 against the box. The box, its clock and the port table live as long as
// the fixture, so tests that loop over several modules stop each one before the next opens the
// same port.
class VModules : public ::testing::Test {
protected:
    template <class Iface>
    void start(Iface& iface, unsigned clockEdge)
    {
        // The edge is chosen before SimStart, and the record is emptied after it, so clock counts
        // in the tests begin at 0 with the first step. A failed ASSERT leaves only this helper,
        // not the test that called it.
        Line.Lines.ClockOn(clockEdge);
        iface.BaseAddress = BoxLine::kCom;
        iface.UpdateSubPorts();
        iface.SimStart();
        ASSERT_TRUE(iface.Line.IsOpen());
        Line.Lines.Forget();
    }

    ScopedLanguage German{0};
    BoxLine Line;
};

// Frames() keeps only clocks with RTS high, so the receptions in between add no words and the list
// holds the requests alone. Channel 0 is asked for as 1, channel 3 as 4.
TEST_F(VModules, EachChannelIsAskedForWithItsNumberPlusOne)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TVModulAD>()> Make;
        unsigned Clock;
        std::vector<unsigned> Requests;
    } cases[] = {
        {"RS232", [] { return std::make_unique<TVModulAD>(); }, 0, {1, 2, 3, 4}},
        {"USB", [] { return std::make_unique<TVModulADUSB>(); }, BoxLines::kWriteClock, {1, 2, 3, 4}},
        // One pin: always channel 0.
        {"mini", [] { return std::make_unique<TMini_AD>(); }, BoxLines::kWriteClock, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        auto ad = c.Make();
        start(*ad, c.Clock);
        // Four requests, each answered by a reception.
        StepFor(*ad, 400);
        auto frames = Line.Lines.Frames();
        ASSERT_GE(frames.size(), 4u) << c.Name;
        // More requests than four may have gone out by now, and the last of them may be
        // incomplete.
        frames.resize(4);
        EXPECT_EQ(frames, c.Requests) << c.Name;
        ad->SimStop();
    }
}

// Index 15 holds the request for the last channel, 15 + 1 = 16, and the next one must be 1 again.
// Seventeen requests within 1000 ms leave about 58 ms for each together with its reception.
TEST_F(VModules, TheRs232ScanWrapsAfterA15)
{
    TVModulAD ad;
    start(ad, 0);
    StepFor(ad, 1000);
    const auto frames = Line.Lines.Frames();
    ASSERT_GE(frames.size(), 17u);
    EXPECT_EQ(frames[15], 16u);
    EXPECT_EQ(frames[16], 1u);
    ad.SimStop();
}

// The reading is raw * span / 65535 plus the lower limit. Raw 32768 lies just above the middle, so
// range 0 gives about 0.00015 and not 0. The last case shows that the unlisted number 9 is treated
// like range 0.
TEST_F(VModules, AReadingIsScaledByTheJumperRange)
{
    const struct {
        std::uint8_t Range;
        double Value;  // of raw 32768
    } cases[] = {
        {0, 32768 * 20.0 / 65535 - 10}, {1, 32768 * 10.0 / 65535},    {2, 32768 * 10.0 / 65535 - 5},
        {3, 32768 * 5.0 / 65535},       {4, 32768 * 2.5 / 65535},     {5, 32768 * 25.0 / 65535},
        {9, 32768 * 20.0 / 65535 - 10},
    };
    for (const auto& c : cases) {
        TVModulAD ad;
        ad.Range = c.Range;
        ad.AdPort().SetRange(c.Range);
        start(ad, 0);
        // The request of channel 0 takes 8 clocks; bit 15 of the reception is
        // read before its sixteenth clock.
        Line.Lines.SetCts([](int clocks) { return clocks == 8 + 15; });
        StepFor(ad, 60);
        EXPECT_NEAR(double(ad.GetInputValue(0)), c.Value, 1e-9) << int(c.Range);
        ad.SimStop();
    }
    // Ties the formula of the table to a plain figure: half of the 25 V range.
    EXPECT_NEAR(32768 * 25.0 / 65535, 12.5, 0.001);
}

// Checks the settings twice: as the fake driver recorded them, and as the pty peer sees the speed
// on its own end.
TEST_F(VModules, TheUsbDataLineIsInvertedAndTheLineRunsAt256000Baud)
{
    TVModulADUSB ad;
    start(ad, BoxLines::kWriteClock);
    const SerialLineSettings line = Line.Lines.Configured();
    EXPECT_EQ(line.BaudRate, 256000);
    EXPECT_EQ(line.DataBits, 7);
    EXPECT_EQ(line.Parity, 0);
    EXPECT_EQ(line.StopBits, 0);
    EXPECT_EQ(Line.Peer.LineState().BaudRate, 256000);
    // CTS never on: every bit 1, the range maximum.
    StepFor(ad, 80);
    // Raw 65535 in the default range gives 65535 * 20 / 65535 - 10 = 10.
    EXPECT_DOUBLE_EQ(double(ad.GetInputValue(0)), 10.0);
    // Every clock is a byte 0x00 on the data line.
    const int clocks = Line.Lines.Clocks();
    // Taking as many bytes as there were clocks ties the two together: one byte written is one
    // clock, and its value is 0x00.
    EXPECT_EQ(Line.Peer.Take(clocks), QByteArray(clocks, '\0'));
    ad.SimStop();
}

// The pacing has to work on tick differences. A comparison of absolute ticks could hold a scan
// back for up to 49.7 days, the full span of the 32-bit count.
TEST_F(VModules, TheScansGoOnAfterTheTickCountWraps)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TOwnComInterface>()> Make;
        unsigned Clock;
        int Clocks;  // in 200 ms at the least
    } cases[] = {
        // Requests and receptions of 8 and 16 clocks, each about 50 ms.
        {"A/D", [] { return std::make_unique<TVModulAD>(); }, 0, 40},
        // Scans of 16 clocks, each about 130 ms.
        {"USB inputs", [] { return std::make_unique<TVModulUSB>(); }, BoxLines::kWriteClock, 16},
    };
    for (const auto& c : cases) {
        // Puts the count 101 ms before its wrap, ahead of the start, so that times noted at the
        // start are large. After 150 ms the count stands at about 49. It is set anew for each
        // case, as the one before has already wrapped.
        Line.Clock.SetTicks(0xFFFFFFFFu - 100);
        auto iface = c.Make();
        start(*iface, c.Clock);
        StepFor(*iface, 150);
        ASSERT_LT(Clock::instance().tickCount(), 1000u) << c.Name;
        // Past the wrap the scan goes on.
        Line.Lines.Forget();
        StepFor(*iface, 200);
        // Only clocks after the wrap are counted. For the inputs, 200 ms hold at least one whole
        // scan of 16.
        EXPECT_GE(Line.Lines.Clocks(), c.Clocks) << c.Name;
        iface->SimStop();
    }
}

// Pattern 0x0001 gives no frame at all, while 0x0000 is sent although every relay is off. Bit i
// belongs to pin i, so 0x8003 sets pins 0, 1 and 15.
TEST_F(VModules, TheRelaysSendAFirstPatternUnlessItIsRelayOneAlone)
{
    const struct {
        std::uint16_t Pattern;
        std::vector<unsigned> Frames;
    } cases[] = {
        {0x0001, {}},
        {0x0000, {0x0000}},
        {0x8003, {0x8003}},
    };
    for (const auto& c : cases) {
        TVModul io;
        start(io, 0);
        for (int i = 0; i < 16; ++i)
            io.SetPinValue(i, (c.Pattern & (1u << i)) ? 5.0L : 0.0L);
        // Two steps with the same pins must give one frame at most: an unchanged pattern is not
        // sent again.
        io.OutPort().MachEsJetzt();
        io.OutPort().MachEsJetzt();
        EXPECT_EQ(Line.Lines.Frames(), c.Frames) << c.Pattern;
        io.SimStop();
    }
}

// CTS is on only while 0 or 15 clocks have been counted, which are the moments before the first
// and the sixteenth clock. A module that sampled after its clock would miss the first and show the
// second at I15 instead of I16. One step makes the whole scan of 16 clocks.
TEST_F(VModules, TheInputsAreReadFromCtsBeforeEachClock)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TVModul>()> Make;
        unsigned Clock;
    } cases[] = {
        {"RS232", [] { return std::make_unique<TVModul>(); }, 0},
        {"USB", [] { return std::make_unique<TVModulUSB>(); }, BoxLines::kWriteClock},
        {"TTL", [] { return std::make_unique<TxcomUSB>(); }, BoxLines::kWriteClock},
    };
    for (const auto& c : cases) {
        auto io = c.Make();
        start(*io, c.Clock);
        Line.Lines.SetCts([](int clocks) { return clocks == 0 || clocks == 15; });
        Line.Clock.Advance(20);
        io->InPort().MachEsJetzt();
        EXPECT_EQ(Line.Lines.Clocks(), 16) << c.Name;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(io->GetInputValue(i), (i == 0 || i == 15) ? 5.0L : 0.0L) << c.Name << " I" << i + 1;
        io->SimStop();
    }
}

// No address is set on these modules. The line changes are not cleared between them, so a change
// made by one would also fail the checks of those after it.
TEST_F(VModules, WithoutAPortNothingIsOpened)
{
    std::vector<std::unique_ptr<TOwnComInterface>> modules;
    modules.push_back(std::make_unique<TVModulAD>());
    modules.push_back(std::make_unique<TVModulADUSB>());
    modules.push_back(std::make_unique<TMini_AD>());
    modules.push_back(std::make_unique<TVModul>());
    modules.push_back(std::make_unique<TVModulUSB>());
    modules.push_back(std::make_unique<TxcomUSB>());
    for (auto& module : modules) {
        module->SimStart();
        StepFor(*module, 50);
        EXPECT_FALSE(module->Line.IsOpen()) << module->Name.toStdString();
        EXPECT_TRUE(Line.Lines.Changes().empty()) << module->Name.toStdString();
        EXPECT_FALSE(SerialDeviceLayer().Held(BoxLine::kCom));
        module->SimStop();
    }
}

// The range and the address must both come back, which fails if reader and writer disagree on
// their order. The pin maximum of 25 shows that reading also applies the range to the A/D port,
// and writing the copy again must give the same bytes.
TEST_F(VModules, TheRangeTravelsBeforeTheInterfaceRecord)
{
    TVModulAD ad;
    ad.Range = 5;
    ad.AdPort().SetRange(5);
    ad.BuildPinList();
    ad.BaseAddress = 3;
    ad.UpdateSubPorts();
    const QByteArray record = RecordOf(ad);
    TVModulAD read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    EXPECT_EQ(read.Range, 5);
    EXPECT_EQ(read.BaseAddress, 3);
    EXPECT_EQ(read.AdPort().Pin(0).Max, 25.0L);
    EXPECT_EQ(RecordOf(read), record);
}

}  // namespace

namespace {

// The edit fields stand for what the user chose; setKonfigData() carries them into the module and
// on to its port. Pin 15 is checked because the new limits, 0 to 5 for range 3, must reach the
// last channel too.
TEST_F(VModules, TheDialogChoosesComAndJumperRange)
{
    TVModulAD ad;
    const std::unique_ptr<TDefault_Dlg> dialog = ad.CreateDialog();
    ad.Dialog = dialog.get();
    ad.getKonfigData();
    const TProp* com = dialog->PropScrollbox.FindRow(QStringLiteral("COM"));
    ASSERT_NE(com, nullptr);
    ASSERT_NE(dialog->PropScrollbox.FindRow(QStringLiteral("Bereich [Jumper]")), nullptr);
    ad.BaseAddressEdit = 4;
    ad.RangeEdit = 3;
    ad.setKonfigData();
    // Cleared while the dialog still exists, since the module does not own it.
    ad.Dialog = nullptr;
    EXPECT_EQ(ad.BaseAddress, 4);
    EXPECT_EQ(ad.AdPort().BaseAddress, 4);
    EXPECT_EQ(ad.Range, 3);
    EXPECT_EQ(ad.AdPort().Pin(15).Max, 5.0L);
    EXPECT_EQ(ad.AdPort().Pin(15).Min, 0.0L);
}

}  // namespace
