// The ROBO Interface on its fake library: the device choice, the start and
// stop calls, and every pin group over the transfer area.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"

#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <limits>

namespace {

const QString kFt = QStringLiteral("ftlib");

class RoboTest : public ::testing::Test {
protected:
    // The fake must be in the folder before a driver starts, so every test of the fixture begins
    // with a library that can be loaded. The file name is one of the Linux names looked up for
    // FTLib.
    RoboTest() { Folder.Install(kFt, QStringLiteral("ftlib.so")); }

    VendorFolder Folder;
    RecordingMessages Messages;
    ManualClock Clock;
    // Takes Clock by reference, so Clock has to be declared above it: members are built in this
    // order and destroyed in reverse.
    ScopedClock UseClock{Clock};
};

}  // namespace

TEST(RoboPwm, ValuesBecomeEighthsRoundedHalfToEven)
{
    // The bytes follow value * 7 / 100, limited to 0..7. 50 gives 3.5 and rounds to the even 4;
    // 7.142857 gives just under 0.5 and becomes 0, while 7.15 gives 0.5005 and becomes 1. 150
    // would be 10.5 and stops at 7. NaN counts as 0.
    const struct {
        Extended value;
        int byte;
    } cases[] = {
        {50, 4}, {150, 7}, {-3, 0}, {0, 0}, {100, 7}, {7.142857L, 0}, {7.15L, 1}, {21.43L, 2},
        {std::numeric_limits<Extended>::quiet_NaN(), 0}, {std::numeric_limits<Extended>::infinity(), 7},
        {-std::numeric_limits<Extended>::infinity(), 0},
    };
    for (const auto& c : cases) {
        // The exception flags are sticky, so they are cleared for each case. Converting NaN or an
        // infinity straight to an integer would raise FE_INVALID.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(RoboPwmByte(c.value), c.byte) << double(c.value);
        EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << double(c.value);
    }
}

TEST_F(RoboTest, DeviceChoiceAsksForItsIndexOpensAndStartsTheTransferArea)
{
    // The index is the choice less one. Choice 0 has no device before it and asks for 255, which
    // is -1 in eight bits.
    const struct {
        std::uint16_t choice;
        int index;
    } cases[] = {{2, 1}, {1, 0}, {0, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        TRoboInterface robo;
        robo.BaseAddress = c.choice;
        FakeVendor::Clear();
        {
            // The run starts with this object and stops when the block ends, so the stop calls are
            // already in the log when it is compared below.
            InterfaceRun run(robo);
            EXPECT_TRUE(robo.Opened);
            EXPECT_NE(robo.TransferArea, nullptr);
        }
        // The fake's handle is 256 plus the index, logged in decimal: index 1 gives 257, index 255
        // gives 511.
        const QString h = QString::number(0x100 + c.index);
        EXPECT_EQ(FakeVendor::CallsOf(kFt),
                  (QStringList{QStringLiteral("InitFtLib"), QStringLiteral("InitFtUsbDeviceList"),
                               QStringLiteral("GetFtUsbDeviceHandle %1").arg(c.index),
                               QStringLiteral("OpenFtUsbDevice ") + h,
                               QStringLiteral("SetDistanceSensorMode ") + h + QStringLiteral(" 1 20 20 500 500 2 2"),
                               QStringLiteral("StartFtTransferArea ") + h + QStringLiteral(" 0"),
                               QStringLiteral("GetFtTransferAreaAddress ") + h,
                               QStringLiteral("StopFtTransferArea ") + h, QStringLiteral("CloseFtDevice ") + h}));
        EXPECT_EQ(robo.TransferArea, nullptr) << "given back at the stop";
    }
}

TEST_F(RoboTest, ADeviceThatDoesNotOpenLeavesTheRunWithoutSteps)
{
    // A result other than 0 means that the device did not open.
    FakeVendor::Answer(kFt, QStringLiteral("OpenFtUsbDevice"), 1);
    TRoboInterface robo;
    robo.BaseAddress = 1;
    {
        InterfaceRun run(robo);
        EXPECT_FALSE(robo.Opened);
        run.Step(3);
    }
    // Read after the run has ended, so the log covers the three steps and the stop as well. With
    // the open call still the last one, neither of them started, stopped or closed anything.
    const QStringList calls = FakeVendor::CallsOf(kFt);
    EXPECT_EQ(calls.last(), QStringLiteral("OpenFtUsbDevice 256"));
    EXPECT_TRUE(Messages.entries().empty());
}

TEST_F(RoboTest, StepsReadAndWriteTheTransferAreaOnly)
{
    TRoboInterface robo;
    robo.BaseAddress = 1;
    InterfaceRun run(robo);
    std::uint8_t* area = robo.TransferArea;
    // Fatal on purpose: the lines below write through this pointer.
    ASSERT_NE(area, nullptr);
    // Inputs that are not set below must read low or zero, as E2, E25 and A2 do.
    std::memset(area, 0, kRoboAreaBytes);
    area[0] = 0x81;                         // E1, E8
    // Byte 3 holds E25 to E32, so bit 1 is E26.
    area[3] = 0x02;                         // E26
    area[kRoboIrByte] = 0xFF;               // T0..T3 and C; the top bits ignored
    // Analog words lie low byte first: 0xFF and 0x03 make 0x03FF, 1023. A1 scales that to 10.0,
    // whereas AX hands on its raw 512.
    area[0x14] = 0xFF, area[0x15] = 0x03;   // A1 raw 1023
    area[0x10] = 0x00, area[0x11] = 0x02;   // AX raw 512
    // Bytes 50 and 51, low byte first, give 0x1234.
    area[48 + 2] = 0x34, area[49 + 2] = 0x12;  // the 10 ms timer
    // Outputs O9..O16 high, PW1 50, PW2 150, PW32 -3.
    for (int n = 8; n < 16; ++n)
        robo.SetPinValue(n, kHigh);
    auto pwm = [&](int n) { return 32 + n; };  // PW pins follow the 32 outputs
    robo.SetPinValue(pwm(0), 50);
    robo.SetPinValue(pwm(1), 150);
    robo.SetPinValue(pwm(31), -3);
    ASSERT_EQ(robo.GetOutputPinName(pwm(31)), QStringLiteral("PW32"));
    FakeVendor::Clear();
    run.Step();
    EXPECT_EQ(FakeVendor::CallsOf(kFt), QStringList()) << "a step makes no library call";

    // O9 to O16 fill the second output byte; the first stays 0 because O1 to O8 were not set.
    EXPECT_EQ(area[kRoboOutputFirst + 1], 0xFF);
    EXPECT_EQ(area[kRoboOutputFirst], 0x00);
    EXPECT_EQ(area[kRoboPwmFirst], 4);
    EXPECT_EQ(area[kRoboPwmFirst + 1], 7);
    EXPECT_EQ(area[kRoboPwmFirst + 31], 0);

    // Looks pins up by name, so the table below does not depend on their order. An unknown name is
    // reported and answered with -1, and the other pins are still checked.
    auto input = [&](const char* name) {
        for (int j = 0; j < robo.PinCount() - robo.OutputCount; ++j)
            if (robo.GetInputPinName(j) == QLatin1String(name))
                return robo.GetInputValue(j);
        ADD_FAILURE() << name;
        return Extended(-1);
    };
    const struct {
        const char* pin;
        Extended value;
    } inputs[] = {{"E1", kHigh}, {"E2", kLow},  {"E8", kHigh},  {"E26", kHigh}, {"E25", kLow}, {"T0", kHigh},
                  {"T3", kHigh}, {"C", kHigh},  {"A1", 10.0L},  {"AX", 512.0L}, {"A2", 0.0L},  {"10ms", 0x1234}};
    for (const auto& i : inputs)
        EXPECT_EQ(input(i.pin), i.value) << i.pin;
    // All eight bits of the IR byte were set, yet the port has pins for five of them only.
    EXPECT_EQ(robo.SubPort(9).PinCount(), 5) << "the IR port";
}

// The library fills the transfer area in one transfer: every reading of a
// step (bits, analog words, IR bits, timers) carries one stamp, taken
// within the step.
TEST_F(RoboTest, AStepStampsEveryReadingWithOneTime)
{
    TRoboInterface robo;
    robo.BaseAddress = 1;
    InterfaceRun run(robo);
    ASSERT_NE(robo.TransferArea, nullptr);
    // Two clock readings within one step would give two different stamps here, which a clock
    // standing still would hide.
    TSteppingClock stepping;  // every reading moves on
    ScopedClock scoped(stepping);
    // The readings before and after the step come from the same stepping clock, so they enclose
    // any stamp taken in between.
    const std::int64_t before = stepping.performanceCounter();
    run.Step();
    const std::int64_t after = stepping.performanceCounter();
    const int inputs = robo.PinCount() - robo.OutputCount;
    ASSERT_EQ(inputs, 32 + 16 + 5 + 6);
    const std::int64_t stamp = robo.GetInputTime(0);
    EXPECT_GT(stamp, before);
    EXPECT_LT(stamp, after);
    for (int j = 1; j < inputs; ++j)
        EXPECT_EQ(robo.GetInputTime(j), stamp) << robo.GetInputPinName(j).toStdString();
    run.Step();
    EXPECT_GT(robo.GetInputTime(0), after) << "the next step reads anew";
}

TEST_F(RoboTest, SettingsListTheDevicesByTheirLongNames)
{
    TRoboInterface robo;
    // The list holds "Kein" and two devices, items 0 to 2, so choice 3 matches none of them.
    robo.BaseAddress = 3;  // beyond the list
    TDefault_Dlg dialog;
    robo.Dialog = &dialog;
    robo.getKonfigData();
    const TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Gerät"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Items,
              (QStringList{QStringLiteral("Kein"), QStringLiteral("Interface #1-ROBO Interface"),
                           QStringLiteral("Interface #2-ROBO Interface")}));
    EXPECT_EQ(row->Width, 250);
    EXPECT_EQ(row->Pending.toInt(), -1);  // no item: the device stays until one is chosen
    dialog.Finish(mrCancel);
    robo.RestoreConfig();
    // The dialog is declared after robo and therefore destroyed first; the pointer must not
    // outlast it.
    robo.Dialog = nullptr;
    EXPECT_TRUE(Messages.entries().empty());
}
