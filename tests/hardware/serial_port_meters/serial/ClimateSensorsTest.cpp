// The HYGROSENS systems on a pseudo terminal: one line a step, the
// weather station's channels (the pressure as a single-precision number
// whose NaN leaves the pin without a fault flag), the temperature system's
// sensors and identifications, the sensor count row acting at once, the
// humidity sensor.

#include "hardware/serial_port_meters/serial/ClimateSensors.h"

#include "core/FloatGuard.h"
#include "core/PropertyDlg.h"
#include "tests/hardware/serial_port_meters/serial/LineDeviceBench.h"

namespace {

using Climate = LineDeviceTest;

}  // namespace

// A line is a letter, two hex digits for the channel and the value in hex. Most channels carry
// hundredths: FF38 is -200 as a signed word and gives -2.00, while absolute humidity takes FFFF
// unsigned and gives 655.35. The pressure is the bit pattern of a float: 47C35000 is 100000, and
// one step of its last bit is 1/128. So 47C35040 is 100000.5 and rounds to the even 100000, and
// 47C350C0 is 100001.5 and rounds to 100002.
TEST_F(Climate, WeatherStationChannels)
{
    // The pins stand in channel order, so channel n is pin n - 1 and the pressure of channel 9 is
    // pin 8.
    enum { TA, RH, TD, AH, L1, L2, L3, L4, PA };
    const struct {
        const char* what;
        QByteArray line;
        int pin;
        Extended expected;  // the pin was 7 before
    } cases[] = {
        {"air temperature", "V01FF38", TA, -2.00L},
        {"humidity", "V023A98", RH, 75.0L},
        {"dew point", "V0303E8", TD, 10.0L},
        {"absolute humidity, unsigned", "V04FFFF", AH, 655.35L},
        {"light, as it is", "V08FFFF", L4, 65535},
        {"pressure", "V0947C35000", PA, 100000},
        {"pressure, a half to the even neighbour", "V0947C35040", PA, 100000},
        {"pressure, another half", "V0947C350C0", PA, 100002},
        {"pressure NaN", "V097FC00000", PA, 7},
        {"pressure, a signalling NaN", "V097F800001", PA, 7},
        {"pressure infinite", "V09FF800000", PA, 7},
        {"pressure line too short", "V0947C350", PA, 7},
        {"channel 10", "V0A0001", PA, 7},
        {"an I line", "I010001", TA, 7},
        {"too short", "V01FF3", TA, 7},
        {"a line of another letter", "X01FF38", TA, 7},
        {"a lower-case hex value", "V01ff38", TA, -2.00L},
    };
    for (const auto& c : cases) {
        auto d = Host<THT_Wetter>();
        d->bench.Start();
        // No line of the table yields 7, so a pin that still holds it was left alone, which a
        // start value of 0 could not show as clearly.
        d->iface().Port().Pin(c.pin).SetValue(7);
        Arrive(d->iface(), c.line + '\r');
        // Created after the line has arrived, so it watches the step alone: a NaN or an infinite
        // value must be sorted out without raising a floating-point fault.
        FloatGuard guard;
        d->bench.Step();
        EXPECT_FALSE(guard.faulted()) << c.what;
        EXPECT_DOUBLE_EQ(double(d->iface().Port().Pin(c.pin).Value), double(c.expected)) << c.what;
        d->bench.Stop();
    }
}

TEST_F(Climate, OneLineIsTakenPerStep)
{
    auto d = Host<THT_Wetter>();
    d->bench.Start();
    Arrive(d->iface(), "V010064\rV010190\rV01");
    THT_WetterAInPort& port = d->iface().Port();
    // 0064 is 100 and gives 1, 0190 is 400 and gives 4. The third step finds no complete line, so
    // the pin keeps its value.
    const Extended after[] = {1, 4, 4};
    for (const Extended t : after) {
        d->bench.Step();
        EXPECT_EQ(port.Pin(0).Value, t);
    }
    EXPECT_EQ(port.Received, "V01") << "text without a CR waits";
    d->bench.Stop();
}

TEST_F(Climate, AReceiveTextWithoutCrKeepsOnlyItsNewestCharacters)
{
    auto d = Host<THT_Temp16>();
    d->bench.Start();
    // 3000 characters arrive without a CR. No line is ever complete, so only the bound keeps the
    // text from growing with each step.
    for (int i = 0; i < 3; ++i) {
        Arrive(d->iface(), QByteArray(1000, 'x'));
        d->bench.Step();
    }
    EXPECT_LE(d->iface().Port().Received.size(), THT_LinePort::kReceiveBound);
    d->bench.Stop();
}

// The rows run on one device and build on each other. Channels are hex, so 14 is sensor 20 and 15
// is already beyond the last pin; a dropped line must leave the values of earlier rows as they
// were. An identification has four characters after the channel that are not shown and then the
// twelve that go into the description; a second one for the same sensor changes nothing.
TEST_F(Climate, TemperatureSystemSensorsAndIdentifications)
{
    auto d = Host<THT_Temp16>();
    THT_Temp16& temp = d->iface();
    ASSERT_EQ(temp.Port().PinCount(), 20);
    d->bench.Start();
    const struct {
        const char* what;
        QByteArray line;
        int pin;
        Extended value;
        QString description;
    } lines[] = {
        {"sensor 1", "V01FF38", 0, -2.0L, "Sensor 1"},
        {"sensor 20", "V1409C4", 19, 25.0L, "Sensor 20"},
        {"channel 21 is dropped", "V1509C4", 19, 25.0L, "Sensor 20"},
        {"channel 0 is dropped", "V0009C4", 0, -2.0L, "Sensor 1"},
        {"an identification", "I03xxxx28A1B2C3D4E5", 2, 0, "Sensor 3 #28A1B2C3D4E5"},
        {"only once", "I03xxxx999999999999", 2, 0, "Sensor 3 #28A1B2C3D4E5"},
    };
    for (const auto& l : lines) {
        Arrive(temp, l.line + '\r');
        d->bench.Step();
        EXPECT_EQ(temp.Port().Pin(l.pin).Value, l.value) << l.what;
        EXPECT_EQ(temp.Port().Pin(l.pin).Description, l.description) << l.what;
    }
    // The merged list the pin editor and the component show follows.
    EXPECT_EQ(temp.GetInputPinDescription(2), "Sensor 3 #28A1B2C3D4E5");
    d->bench.Stop();
}

TEST_F(Climate, SensorCountRowRebuildsThePinsAtOnce)
{
    const struct {
        const char* what;
        std::vector<int> changes;  // values the user sets while the dialog is open
        bool ok;
        int pins;
    } cases[] = {
        {"down to 4, OK", {4}, true, 4},
        {"up to 64, OK", {64}, true, 64},
        {"to 4, then Cancel", {4}, false, 20},
        {"to 4 and back to 20, OK", {4, 20}, true, 20},
    };
    for (const auto& c : cases) {
        THT_Temp16 temp;
        TDefault_Dlg dialog;
        temp.Dialog = &dialog;
        temp.getKonfigData();
        TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Kanäle"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Pending.toInt(), 20);
        for (const int n : c.changes) {
            // Takes effect before OK is pressed: the port and the merged pin list of the device
            // both have to follow here.
            row->Change(n);
            EXPECT_EQ(temp.Port().PinCount(), n) << c.what << ": at once";
            EXPECT_EQ(temp.GetInputCount(), n) << c.what;
        }
        if (c.ok) {
            // OK writes the rows back first and then lets the device take them over; Cancel skips
            // both and restores the 20 pins through RestoreConfig.
            dialog.PropScrollbox.WriteBack();
            temp.setKonfigData();
        } else {
            temp.RestoreConfig();
        }
        temp.Dialog = nullptr;
        EXPECT_EQ(temp.Port().PinCount(), c.pins) << c.what;
        // The last pin is checked by name as well, as T64 after growing to 64, so the pins have to
        // be numbered on and not just counted.
        EXPECT_EQ(temp.Port().Pin(c.pins - 1).ShortName, QStringLiteral("T%1").arg(c.pins)) << c.what;
    }
}

TEST_F(Climate, SensorCountComesBackWithThePins)
{
    THT_Temp16 temp;
    temp.SetSensorCount(5);
    temp.SetCom(3);
    temp.Port().Pin(4).Description = "Sensor 5 #ABCDEF012345";
    temp.BuildPinList();
    const QByteArray record = RecordOf(temp);
    THT_Temp16 fresh;
    EXPECT_EQ(ReadRecord(fresh, record), 0);
    EXPECT_EQ(fresh.Port().PinCount(), 5);
    EXPECT_EQ(fresh.COM, 3);
    // Comparing the whole record also covers what is not checked one by one, such as the
    // description given to the fifth pin.
    EXPECT_EQ(RecordOf(fresh), record);
}

TEST_F(Climate, HumiditySensor)
{
    auto d = Host<THT_Feuchte>();
    THT_Feuchte& sensor = d->iface();
    EXPECT_EQ(sensor.Name, "HYGROSENS");
    ASSERT_EQ(sensor.GetInputCount(), 2);
    d->bench.Start();
    const struct {
        const char* what;
        QByteArray line;
        Extended t, h;
    } lines[] = {
        {"temperature", "V0109C4", 25.0L, 0},
        {"humidity", "V023A98", 25.0L, 75.0L},
        {"channel 3 is ignored", "V033A98", 25.0L, 75.0L},
        {"I lines are ignored", "I01FFFF", 25.0L, 75.0L},
    };
    // Both pins are checked after every line, so a humidity line that disturbed the temperature,
    // or an ignored line that changed either, would show.
    for (const auto& l : lines) {
        Arrive(sensor, l.line + '\r');
        d->bench.Step();
        EXPECT_EQ(sensor.SubPort(0).Pin(0).Value, l.t) << l.what;
        EXPECT_EQ(sensor.SubPort(0).Pin(1).Value, l.h) << l.what;
    }
    d->bench.Stop();
    // Its dialog shows the count disabled; OK keeps both pins.
    TDefault_Dlg dialog;
    sensor.Dialog = &dialog;
    sensor.getKonfigData();
    TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Kanäle"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->Enabled);
    // The disabled row is written back like any other, and this must not change the number of
    // pins.
    dialog.PropScrollbox.WriteBack();
    sensor.setKonfigData();
    sensor.Dialog = nullptr;
    EXPECT_EQ(sensor.GetInputCount(), 2);
    EXPECT_EQ(sensor.GetInputPinName(0), "T");
    EXPECT_EQ(sensor.GetInputPinName(1), "F");
}
