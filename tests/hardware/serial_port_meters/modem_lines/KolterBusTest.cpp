// The Kolter bus modules on fake modem lines: the bit frames of a write,
// the reads, the round robin over the ports, the DAC and the counter reset,
// a module without a port, and the record of the modem-line devices. (A
// line that refuses a change: ModemAdcTest.)

#include "hardware/serial_port_meters/modem_lines/KolterBus.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"
#include "hardware/framework/Comm.h"
#include "tests/hardware/serial_port_meters/modem_lines/ModemLineTestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class KolterBus : public ::testing::Test {
protected:
    KolterBus() { Line.Lines.ClockOn(0); }

    // Started on the box line, the reset sequence forgotten.
    void start(TKolterUSBInterface& iface)
    {
        iface.SetCom(BoxLine::kCom);
        iface.SimStart();
        ASSERT_TRUE(iface.GetComm()->IsOpen());
        Line.Lines.Forget();
    }

    ScopedLanguage German{0};
    BoxLine Line;
};

TEST_F(KolterBus, AWriteSendsEachBitOnDtrWithOneBreakPulseInsideOneRtsFrame)
{
    for (unsigned value : {0x0u, 0xFu, 0x5u, 0xAu, 0x9u}) {
        TOpto4Out opto;
        start(opto);
        auto& port = static_cast<TKolterUSBPort&>(opto.SubPort(0));
        port.WriteBits(std::uint16_t(value), 3);
        const std::vector<unsigned> clocks = Line.Lines.AtClocks();
        ASSERT_EQ(clocks.size(), 4u) << value;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(clocks[size_t(i)] & SerialLine::kRTS) << value;
            EXPECT_EQ(bool(clocks[size_t(i)] & SerialLine::kDTR), bool(value & (1u << i))) << value << " bit " << i;
        }
        EXPECT_EQ(Line.Lines.Frames(), std::vector<unsigned>{value});
        // The frame: RTS first and last, each break held for 6 ms, a
        // millisecond after RTS rises and after it falls.
        const auto changes = Line.Lines.Changes();
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front(), (FakeLineDriver::Change{SerialLine::kRTS, true, changes.front().Micros}));
        const FakeLineDriver::Change* breakOn = nullptr;
        int pulses = 0;
        for (const auto& c : changes) {
            if (c.Line != 0)
                continue;
            if (c.On) {
                breakOn = &c;
                continue;
            }
            ASSERT_NE(breakOn, nullptr);
            EXPECT_GE(c.Micros - breakOn->Micros, 6000);
            EXPECT_LT(c.Micros - breakOn->Micros, 6100);
            ++pulses;
        }
        EXPECT_EQ(pulses, 4);
        const auto rtsOff = std::find_if(changes.begin(), changes.end(),
                                         [](const auto& c) { return c.Line == SerialLine::kRTS && !c.On; });
        ASSERT_NE(rtsOff, changes.end());
        EXPECT_EQ(rtsOff + 1, changes.end());
        opto.SimStop();
        Line.Lines.Forget();
    }
}

TEST_F(KolterBus, AReadTakesCtsBeforeEachClockAfterALatchPulse)
{
    const struct {
        std::function<bool(int)> Cts;
        std::uint16_t Word;
    } cases[] = {
        {[](int) { return true; }, 65535},
        {[](int) { return false; }, 0},
        // The first bit is read before the first clock.
        {[](int clocks) { return clocks == 0; }, 0x0001},
        {[](int clocks) { return clocks == 15; }, 0x8000},
    };
    for (const auto& c : cases) {
        TMini_Proto proto;
        start(proto);
        Line.Lines.ClockOn(0);
        Line.Lines.SetCts(c.Cts);
        auto& in = static_cast<TKolterUSBPort&>(proto.SubPort(1));
        EXPECT_EQ(in.ReadBits(15), c.Word);
        // A DTR latch pulse without RTS, then sixteen clocks.
        const auto changes = Line.Lines.Changes();
        ASSERT_GE(changes.size(), 2u);
        EXPECT_EQ(changes[0].Line, SerialLine::kDTR);
        EXPECT_TRUE(changes[0].On);
        EXPECT_EQ(changes[1].Line, SerialLine::kDTR);
        EXPECT_FALSE(changes[1].On);
        EXPECT_EQ(Line.Lines.Clocks(), 16);
        EXPECT_TRUE(Line.Lines.Frames().empty());
        proto.SimStop();
        Line.Lines.Forget();
    }
}

TEST_F(KolterBus, TwoPortsAlternateStartingWithTheSecondAndOnePortIsServicedEveryStep)
{
    TMini_IO io;
    start(io);
    Line.Lines.SetCts([](int) { return true; });
    // The input port reads (no RTS frame), the output port writes its first
    // pattern in an RTS frame.
    const auto framed = [this] {
        const auto changes = Line.Lines.Changes();
        Line.Lines.Forget();
        return std::any_of(changes.begin(), changes.end(), [](const auto& c) { return c.Line == SerialLine::kRTS; });
    };
    io.MachEsJetzt();
    EXPECT_FALSE(framed());
    EXPECT_EQ(io.GetInputValue(0), 5.0L);
    io.MachEsJetzt();
    EXPECT_TRUE(framed());
    io.MachEsJetzt();
    EXPECT_FALSE(framed());
    io.SimStop();

    TOpto4In in;
    start(in);
    for (int step = 0; step < 3; ++step) {
        in.MachEsJetzt();
        EXPECT_EQ(Line.Lines.Clocks(), 4) << step;
        Line.Lines.Forget();
    }
    in.SimStop();
}

TEST_F(KolterBus, TheDacWritesTheComplementOnlyWhenTheCodeChanges)
{
    const struct {
        Extended Volts;
        std::vector<unsigned> Frames;
    } cases[] = {
        // Raw 65535, code 0: the code the port starts with, never written.
        {10.0L, {}},
        {-10.0L, {0xFFFF}},
        // Raw 32768 (32767.5 rounded to even), code 32767.
        {0.0L, {0x7FFF}},
    };
    for (const auto& c : cases) {
        TMini_DAC dac;
        start(dac);
        dac.SetPinValue(0, c.Volts);
        dac.MachEsJetzt();
        dac.MachEsJetzt();
        EXPECT_EQ(Line.Lines.Frames(), c.Frames) << double(c.Volts);
        dac.SimStop();
        Line.Lines.Forget();
    }
}

TEST_F(KolterBus, TheCounterResetsOnlyWhenResetFalls)
{
    TMini_Counter counter;
    start(counter);
    TIOPort& reset = counter.SubPort(1);
    const struct {
        bool High;
        std::vector<unsigned> Frames;
    } steps[] = {
        {false, {}},  // low at start: nothing
        {true, {}},
        {true, {}},
        {false, {0x6000, 0x0000}},
        {false, {}},
        {true, {}},
        {false, {0x6000, 0x0000}},
    };
    int n = 0;
    for (const auto& s : steps) {
        reset.Pin(0).SetBool(s.High);
        reset.MachEsJetzt();
        EXPECT_EQ(Line.Lines.Frames(), s.Frames) << "step " << n;
        Line.Lines.Forget();
        ++n;
    }
    counter.SimStop();
}

TEST_F(KolterBus, TheCounterSelectsEachHalfAndReadsIt)
{
    TMini_Counter counter;
    start(counter);
    // Each select writes 16 clocks, each half is read before the next 16:
    // low word 3 (reads at clocks 16, 17), high word 2 (read at clock 49).
    Line.Lines.SetCts([](int clocks) { return clocks == 16 || clocks == 17 || clocks == 49; });
    auto& in = static_cast<TMini_CounterInPort&>(counter.SubPort(0));
    EXPECT_EQ(in.ReadCounter(), 2u * 65536u + 3u);
    EXPECT_EQ(Line.Lines.Frames(), (std::vector<unsigned>{0x0000, 0x8000}));
    counter.SimStop();
}

TEST_F(KolterBus, StartingSetsTheLineAndResetsTheBus)
{
    TOpto4Out opto;
    opto.SetCom(BoxLine::kCom);
    opto.SimStart();
    const SerialLineSettings line = Line.Lines.Configured();
    EXPECT_EQ(line.BaudRate, 256000);
    EXPECT_EQ(line.DataBits, 7);
    EXPECT_EQ(line.Parity, 0);
    EXPECT_EQ(line.StopBits, 0);
    // Eight RTS pulses of 3 ms after 5 ms with every line low.
    int pulses = 0;
    qint64 rose = 0;
    for (const auto& c : Line.Lines.Changes()) {
        if (c.Line != SerialLine::kRTS)
            continue;
        if (c.On) {
            rose = c.Micros;
            continue;
        }
        EXPECT_GE(c.Micros - rose, 3000);
        ++pulses;
    }
    EXPECT_EQ(pulses, 8);
    EXPECT_EQ(Line.Lines.Outputs(), 0u);
    opto.SimStop();
}

TEST_F(KolterBus, WithoutAPortEveryModuleStaysIdle)
{
    std::vector<std::unique_ptr<TKolterUSBInterface>> modules;
    modules.push_back(std::make_unique<TOpto4In>());
    modules.push_back(std::make_unique<TOpto4Out>());
    modules.push_back(std::make_unique<TMini_Proto>());
    modules.push_back(std::make_unique<TMini_IO>());
    modules.push_back(std::make_unique<TMini_DAC>());
    modules.push_back(std::make_unique<TMini_Counter>());
    for (auto& module : modules) {
        module->SimStart();
        for (int i = 0; i < 4; ++i) {
            module->SetPinValue(0, 5.0L * (i % 2));
            module->MachEsJetzt();
        }
        EXPECT_TRUE(Line.Lines.Changes().empty()) << module->Name.toStdString();
        module->SimStop();
    }
}

TEST_F(KolterBus, TheRecordCarriesTheComNumberAndRefusesOneBeyondTheTable)
{
    const std::function<std::unique_ptr<TSerialDevice>()> makers[] = {
        [] { return std::make_unique<TMini_IO>(); },
        [] { return std::make_unique<TOpto4Out>(); },
        [] { return std::make_unique<TSerai812_API>(); },
        [] { return std::make_unique<TLTC2400>(); },
    };
    for (const auto& make : makers) {
        auto device = make();
        device->SetCom(7);
        QByteArray record = RecordOf(*device);
        EXPECT_EQ(record.back(), char(7));
        auto read = make();
        EXPECT_EQ(ReadRecord(*read, record), 0);
        EXPECT_EQ(read->COM, 7);
        EXPECT_EQ(RecordOf(*read), record);
        // A damaged COM byte is a damaged file, and the device keeps its port.
        record.back() = char(200);
        EXPECT_THROW(ReadRecord(*read, record), StreamError) << read->ClassName().toStdString();
        EXPECT_EQ(read->COM, 7);
    }
}

}  // namespace
