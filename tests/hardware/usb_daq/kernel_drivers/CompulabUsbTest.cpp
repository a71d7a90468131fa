// The CompuLAB USB on the fake CompuLAB bus: the turns of the analog
// groups, the raw formulas, the outputs, the absent box.

#include "FakeUsb.h"

#include "hardware/usb_daq/kernel_drivers/KernelDriverBoxes.h"

#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

class CompulabUsb : public ::testing::Test {
protected:
    void SetUp() override { box.BaseAddress = 2; }

    TSteppingClock clock;
    ScopedClock scopedClock{clock};
    TFakeCompulabBus bus;
    TCompulab_USB box;
};

TEST_F(CompulabUsb, GroupsTakeTurnsByAnalogHalves)
{
    struct Case {
        bool low;
        bool high;
        std::vector<int> groups;  // selected at the start and after three steps
    };
    const Case cases[] = {
        {true, false, {0x80, 0x00, 0x80, 0x00}},
        {true, true, {0x80, 0x00, 0x40, 0x80}},
        {false, true, {0x80, 0x40, 0x80, 0x40}},
        {false, false, {0x80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "low " << c.low << " high " << c.high);
        bus.Calls.clear();
        box.AnalogLow = c.low;
        box.AnalogHigh = c.high;
        box.SimStart();
        for (int i = 0; i < 3; ++i)
            box.MachEsJetzt();
        box.SimStop();
        EXPECT_EQ(bus.GroupsSelected(), c.groups);
        ASSERT_FALSE(bus.Calls.empty());
        EXPECT_EQ(bus.Calls[0].Input, (std::array<std::uint8_t, 4>{0x17, 0x34, 0x80, 0}));
    }
    EXPECT_EQ(bus.Opened, std::vector<int>({2, 2, 2, 2}));
}

TEST_F(CompulabUsb, AnswerFillsTheGroupItHolds)
{
    // r0 = 0x0F + 4 * 0xFF, r1 = 0x3F div 15 + 4 * 0x10, r2 = 0x0E + 4 * 1,
    // r3 = 0x1E div 15 + 4 * 2; the digital byte 0xA5.
    const std::array<std::uint8_t, 8> answer{0, 0xA5, 0xFF, 0x10, 0x3F, 0x01, 0x02, 0x1E};
    const auto volts = [](int raw) { return Extended(raw) / 1023 * 5; };
    bus.Answers.push_back(answer);
    box.AnalogLow = true;
    TIOPort& outputs = box.SubPort(0);
    TIOPort& inputs = box.SubPort(1);
    TIOPort& abc = box.SubPort(2);
    outputs.Pin(0).SetValue(5.0L);
    outputs.Pin(2).SetValue(2.6L);
    outputs.Pin(3).SetValue(2.5L);
    box.SimStart();
    box.MachEsJetzt();
    ASSERT_EQ(bus.Calls.size(), 3u);
    EXPECT_EQ(bus.Calls[1].Code, 8u);
    EXPECT_EQ(bus.Calls[1].Input, (std::array<std::uint8_t, 4>{0x06, 0x05, 0, 0}));
    // A, B, C from r0, r1, r2; DI4..DI7 from the digital byte; DI0..DI3
    // are analog and wait for their group.
    EXPECT_EQ(abc.Pin(0).Value, volts(1035));
    EXPECT_EQ(abc.Pin(1).Value, volts(68));
    EXPECT_EQ(abc.Pin(2).Value, volts(18));
    const Extended afterFirst[8] = {0, 0, 0, 0, 0, 5, 0, 5};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(inputs.Pin(n).Value, afterFirst[n]) << n;
    box.MachEsJetzt();
    const Extended afterSecond[8] = {volts(1035), volts(68), volts(18), volts(10), 0, 5, 0, 5};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(inputs.Pin(n).Value, afterSecond[n]) << n;
    box.SimStop();
}

TEST_F(CompulabUsb, AbsentBoxKeepsPins)
{
    box.SubPort(1).Pin(0).SetValue(5.0L);
    box.SubPort(2).Pin(1).SetValue(1.25L);
    box.BaseAddress = 0;
    box.SimStart();
    box.MachEsJetzt();
    box.SimStop();
    EXPECT_TRUE(bus.Opened.empty());
    InstallCompulabBus(nullptr);  // the program's case: no bus
    box.BaseAddress = 1;
    box.SimStart();
    box.MachEsJetzt();
    box.SimStop();
    InstallCompulabBus(&bus);
    EXPECT_TRUE(bus.Calls.empty());
    EXPECT_EQ(box.SubPort(1).Pin(0).Value, 5.0L);
    EXPECT_EQ(box.SubPort(2).Pin(1).Value, 1.25L);
}

TEST_F(CompulabUsb, RecordAndIniKeepModesAndDevice)
{
    box.AnalogLow = false;
    box.AnalogHigh = true;
    const QByteArray record = RecordOf(box);
    TCompulab_USB copy;
    ReadRecord(copy, record);
    EXPECT_FALSE(copy.AnalogLow);
    EXPECT_TRUE(copy.AnalogHigh);
    EXPECT_EQ(copy.BaseAddress, 2);
    EXPECT_EQ(RecordOf(copy), record);
}

}  // namespace
