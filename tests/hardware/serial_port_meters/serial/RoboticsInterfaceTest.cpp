// The fischertechnik Intelligent Interface with and without its extension
// on a pseudo terminal: the frames (command byte alternating, motor bytes),
// their 21 ms spacing on a ManualClock, the replies of fixed length and
// where their analogue value goes.

#include "hardware/serial_port_meters/serial/RoboticsInterface.h"

#include "core/Clock.h"
#include "tests/hardware/serial_port_meters/serial/LineDeviceBench.h"

namespace {

class Robotics : public LineDeviceTest {
protected:
    // Motor lines (component inputs) high by index, the rest low.
    template <class T>
    void SetMotors(HostedDevice<T>& d, std::initializer_list<int> high)
    {
        for (int i = 0; i < d.iface().OutputCount; ++i)
            d.bench.SetInputBool(i, std::find(high.begin(), high.end(), i) != high.end());
    }
    // The clock moves on, then one step.
    template <class T>
    void StepAfter(HostedDevice<T>& d, int ms)
    {
        clock.advanceMilliseconds(ms);
        d.bench.Step();
    }

    ManualClock clock;
    ScopedClock useClock{clock};
};

enum { M1L, M1R, M2L, M2R, M3L, M3R, M4L, M4R, M5L, M5R, M6L, M6R, M7L, M7R, M8L, M8R };

}  // namespace

TEST_F(Robotics, FramesAlternateTheCommandByteAndCarryTheMotorByte)
{
    auto d = Host<TFT_Intelligent>();
    SetMotors(*d, {M1L, M2R});
    d->bench.Start();
    const QByteArray frames[] = {QByteArray("\xC9\x09", 2), QByteArray("\xC5\x09", 2), QByteArray("\xC9\x09", 2)};
    for (const QByteArray& frame : frames) {
        StepAfter(*d, 21);
        EXPECT_EQ(Heard(d->iface(), 2), frame);
    }
    d->bench.Stop();
}

TEST_F(Robotics, AFrameGoesOutAtMostEvery21Ms)
{
    const struct {
        const char* what;
        std::vector<int> gaps;  // ms before each step
        int frames;
    } cases[] = {
        {"two steps 10 ms apart", {21, 10}, 1},
        {"20 ms is not enough", {21, 20}, 1},
        {"21 ms is", {21, 21}, 2},
        {"the first step at once", {0, 21}, 1},
    };
    for (const auto& c : cases) {
        auto d = Host<TFT_Intelligent>();
        SetMotors(*d, {});
        d->iface().LastTransfer = clock.tickCount();
        d->bench.Start();
        for (const int gap : c.gaps)
            StepAfter(*d, gap);
        EXPECT_EQ(Heard(d->iface(), 2 * c.frames).size(), 2 * c.frames) << c.what;
        d->bench.Stop();
    }
}

TEST_F(Robotics, TheTickCountMayWrap)
{
    clock.setTickBase(0xFFFFFFF0u);
    auto d = Host<TFT_Intelligent>();
    SetMotors(*d, {});
    d->iface().LastTransfer = clock.tickCount();
    d->bench.Start();
    StepAfter(*d, 21);  // across the wrap
    EXPECT_EQ(Heard(d->iface(), 2).size(), 2);
    d->bench.Stop();
}

TEST_F(Robotics, AReplySetsTheInputsAndTheAnalogueInputOfTheLastCommand)
{
    const struct {
        const char* what;
        int framesBefore;  // frames sent before the reply is read
        int analogPin;     // 0 EX, 1 EY
    } cases[] = {
        {"after a C9 frame", 0, 0},
        {"after a C5 frame", 1, 1},
    };
    for (const auto& c : cases) {
        auto d = Host<TFT_Intelligent>();
        SetMotors(*d, {});
        d->bench.Start();
        for (int i = 0; i < c.framesBefore; ++i) {
            StepAfter(*d, 21);
            Heard(d->iface(), 2);
        }
        Arrive(d->iface(), QByteArray("\x81\x01\xFF", 3));
        StepAfter(*d, 21);
        TFT_Intelligent& ft = d->iface();
        EXPECT_EQ(ft.Inputs().GetBits16(), 0x81) << c.what;
        EXPECT_DOUBLE_EQ(double(ft.Analog().Pin(c.analogPin).Value), 511 * 100.0 / 1024) << c.what;
        EXPECT_EQ(ft.Analog().Pin(1 - c.analogPin).Value, 0) << c.what;
        // The frame of that step is taken here, so none is left on the
        // line for the next case to hear.
        EXPECT_EQ(Heard(ft, 2).size(), 2) << c.what;
        d->bench.Stop();
    }
}

TEST_F(Robotics, ExtensionFramesCarryBothMotorBytes)
{
    auto d = Host<TFT_IntelligentExtension>();
    SetMotors(*d, {M1R, M5L, M8R});
    d->bench.Start();
    StepAfter(*d, 21);
    EXPECT_EQ(Heard(d->iface(), 3), QByteArray("\xCA\x02\x81", 3));
    StepAfter(*d, 21);
    EXPECT_EQ(Heard(d->iface(), 3), QByteArray("\xC6\x02\x81", 3));
    d->bench.Stop();
}

TEST_F(Robotics, ExtensionReadsAReplyAsSoonAsItsFourBytesWait)
{
    auto d = Host<TFT_IntelligentExtension>();
    SetMotors(*d, {});
    d->bench.Start();
    TFT_IntelligentExtension& ft = d->iface();
    Arrive(ft, QByteArray("\x01\x80\x02", 3));
    StepAfter(*d, 21);
    Heard(ft, 3);
    EXPECT_EQ(ft.Inputs().GetBits16(), 0) << "three bytes are no reply yet";
    Arrive(ft, QByteArray("\x00", 1));
    StepAfter(*d, 21);
    Heard(ft, 3);
    EXPECT_EQ(ft.Inputs().GetBits16(), 0x01);
    EXPECT_EQ(ft.ExtensionInputs().GetBits16(), 0x80);
    // The last command byte was 0xC6: EX.
    EXPECT_DOUBLE_EQ(double(ft.Analog().Pin(0).Value), 512 * 100.0 / 1024);
    // The last reply is read in the step after it came, with nothing behind it.
    Arrive(ft, QByteArray("\x02\x40\x01\x00", 4));
    StepAfter(*d, 21);
    Heard(ft, 3);
    EXPECT_EQ(ft.Inputs().GetBits16(), 0x02);
    EXPECT_EQ(ft.ExtensionInputs().GetBits16(), 0x40);
    // The last command byte was 0xCA: EY.
    EXPECT_DOUBLE_EQ(double(ft.Analog().Pin(1).Value), 256 * 100.0 / 1024);
    d->bench.Stop();
}

TEST_F(Robotics, ThePinsOfBothInterfacesInOrder)
{
    TFT_IntelligentExtension ext;
    EXPECT_EQ(ext.OutputCount, 16);
    QStringList inputs;
    for (int j = 0; j < ext.PinCount() - ext.OutputCount; ++j)
        inputs << ext.GetInputPinName(j);
    EXPECT_EQ(inputs.join(' '), "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 E11 E12 E13 E14 E15 E16 EX EY");
    EXPECT_EQ(ext.GetOutputPinName(8), "M5L");
    TFT_Intelligent base;
    EXPECT_EQ(base.OutputCount, 8);
    EXPECT_EQ(base.PinCount(), 18);
}
