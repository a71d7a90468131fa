// The port read and write blocks in a hardware component on the fake
// register map: the clock input, the falling edges that transfer, the data
// words, and the record.

#include "hardware/serial_port_meters/port_cards/PortBlocks.h"

#include "PortCardTestSupport.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// The blocks are driven in two ways: inside a TBTHardware under a ComponentBench, through the pins
// of the component, or directly with SetPinValue and CardBench::Step. Both ways keep one order:
// address, UpdateSubPorts, start, pin levels, step, stop. A write block is judged by the accesses
// in the log of the fake register map, a read block by the component's outputs after the registers
// have been preset.
constexpr quint16 kBlockBase = 0x0300;

TEST(PortBlocks, ClockAndDataPinsOfTheComponent)
{
    struct Case {
        std::function<std::unique_ptr<TPortBlock>()> make;
        int inputs, outputs;
    };
    const Case cases[] = {
        {[] { return std::make_unique<TwPort16>(); }, 17, 0},
        {[] { return std::make_unique<TwPort>(); }, 9, 0},
        {[] { return std::make_unique<TrPort16>(); }, 1, 16},
        {[] { return std::make_unique<TrPort>(); }, 1, 8},
    };
    for (const Case& c : cases) {
        auto block = c.make();
        // Taken before the block is moved into the component, which then owns it; the reference
        // stays good as long as hw lives.
        TPortBlock& b = *block;
        TBTHardware hw(std::move(block));
        EXPECT_EQ(hw.InputCount(), c.inputs) << b.Praefix().toStdString();
        EXPECT_EQ(hw.OutputCount(), c.outputs) << b.Praefix().toStdString();
        // An input of the component is an output pin of the interface, so the name lookups cross
        // over. The clock comes after the data pins: index 16 for TwPort16, 8 for TwPort and 0 for
        // the two read blocks.
        EXPECT_EQ(b.GetOutputPinName(c.inputs - 1), QStringLiteral("|CK"));
        EXPECT_EQ(b.HelpContext, 42000);
        if (c.outputs) {
            EXPECT_EQ(b.GetInputPinName(c.outputs - 1), QStringLiteral("D%1").arg(c.outputs - 1));
        }
    }
}

// A low level at the start is no edge, and neither is a rise. The sequence high, low, high, low
// holds two falls and gives two writes.
TEST(PortBlocks, OnlyFallingClockEdgesTransfer)
{
    struct Case {
        const char* what;
        std::vector<bool> clock;
        int transfers;
    };
    const Case cases[] = {
        {"high at start: nothing yet", {true, true}, 0},
        {"high at start, then falling", {true, false}, 1},
        {"held low", {false, false, false}, 0},
        {"rising only", {false, true, true}, 0},
        {"high, low, high, low", {true, false, true, false}, 2},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TBTHardware hw(std::make_unique<TwPort16>());
        hw.Interface()->BaseAddress = kBlockBase;
        hw.Interface()->UpdateSubPorts();
        ComponentBench run(hw);
        run.SetInputBool(0, true);
        run.Start();
        // One step follows each level, so every level of the row is seen by the block before the
        // next one replaces it.
        for (const bool level : c.clock) {
            run.SetInputBool(16, level);
            run.Step();
        }
        EXPECT_EQ(int(bench.WritesTo(kBlockBase).size()), c.transfers) << c.what;
        run.Stop();
    }
}

// The whole log is compared, so the 16 bit block has to make one word access and not two byte
// accesses. Pins 0 and 15 give 0x8001, pin 7 of the byte block gives 0x80.
TEST(PortBlocks, DataWordsOfEachWidth)
{
    struct Case {
        std::function<std::unique_ptr<TPortBlock>()> make;
        std::vector<int> high;
        TFakePortIo::Access written;
    };
    using D = TFakePortIo::Direction;
    const Case cases[] = {
        {[] { return std::make_unique<TwPort16>(); }, {0, 15}, {kBlockBase, 16, D::Out, 0x8001}},
        {[] { return std::make_unique<TwPort>(); }, {7}, {kBlockBase, 8, D::Out, 0x80}},
    };
    for (const Case& c : cases) {
        CardBench bench;
        auto block = c.make();
        TPortBlock& b = *block;
        b.BaseAddress = kBlockBase;
        b.UpdateSubPorts();
        b.SimStart();
        for (const int pin : c.high)
            b.SetPinValue(pin, 5.0L);
        b.SetPinValue(b.ClockIndex(), 5.0L);
        // Both levels are set before the one step, so the edge has to be remembered until then.
        // Step clears the log first, which shows that the transfer belongs to the step and not to
        // the pin change.
        b.SetPinValue(b.ClockIndex(), 0.0L);
        bench.Step(b);
        EXPECT_EQ(bench.Ports.Log(), std::vector<TFakePortIo::Access>{c.written});
        b.SimStop();
    }
}

TEST(PortBlocks, ReadBlockOutputsTheRegisterUntilTheNextEdge)
{
    CardBench bench;
    TBTHardware hw(std::make_unique<TrPort16>());
    hw.Interface()->BaseAddress = kBlockBase;
    hw.Interface()->UpdateSubPorts();
    ComponentBench run(hw);
    // The low byte lies at the base and the high byte one above it: 0x01 and 0x80 read as the word
    // 0x8001, so D0 and D15 are high.
    bench.Ports.SetRegister(kBlockBase, 0x01);
    bench.Ports.SetRegister(kBlockBase + 1, 0x80);
    run.Start();
    run.SetInputBool(0, true);
    run.Step();
    run.SetInputBool(0, false);
    run.Step();
    // The component's outputs are the readings reversed: output 15 is D0.
    EXPECT_TRUE(run.OutputHigh(15));
    EXPECT_TRUE(run.OutputHigh(0));
    EXPECT_FALSE(run.OutputHigh(1));
    // The register changes but the clock stays low, so three more steps must leave the old reading
    // on the outputs.
    bench.Ports.SetRegister(kBlockBase, 0x00);
    run.Step(3);
    EXPECT_TRUE(run.OutputHigh(15));
    run.Stop();

    // Without a card the edge reads nothing.
    CardBench none;
    TrPort off;
    off.BaseAddress = 0x00FE;
    off.UpdateSubPorts();
    off.SimStart();
    off.SetPinValue(0, 5.0L);
    off.SetPinValue(0, 0.0L);
    none.Step(off);
    EXPECT_TRUE(none.Ports.Log().empty());
    off.SimStop();
}

TEST(PortBlocks, RecordRoundTripsAndKeepsTheClock)
{
    TwPort16 block;
    block.BaseAddress = kBlockBase;
    const QByteArray record = RecordOf(block);
    TwPort16 loaded;
    EXPECT_EQ(ReadRecord(loaded, record), 0);
    EXPECT_EQ(loaded.BaseAddress, kBlockBase);
    // The clock is one of the 17 pins in the record; loading must neither lose it nor add a second
    // one.
    EXPECT_EQ(loaded.OutputCount, 17);
    EXPECT_EQ(loaded.GetInputCount(), 0);
    EXPECT_EQ(RecordOf(loaded), record);
}

}  // namespace
