// The ELV weather receiver: records assembled per COM number from the
// bytes several components take in turn, each component taking the records
// of its own sensor; the readings of every sensor kind; the kind and
// address rows acting while the dialog is open; the stored sensor code.

#include "hardware/serial_port_meters/serial/WeatherReceiver.h"

#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "tests/hardware/serial_port_meters/serial/LineDeviceBench.h"

namespace {

using Weather = LineDeviceTest;

// A record as the receiver sends it: STX, code, R3..R7, ETX.
QByteArray record(std::uint8_t code, std::uint8_t r3, std::uint8_t r4, std::uint8_t r5 = 0, std::uint8_t r6 = 0,
                  std::uint8_t r7 = 0)
{
    // The length is passed explicitly because code 0 and readings of 0 are zero bytes, at which a
    // plain C string would end.
    const char bytes[] = {2, char(code), char(r3), char(r4), char(r5), char(r6), char(r7), 3};
    return QByteArray(bytes, 8);
}

std::vector<Extended> pinValues(const TIOPort& port)
{
    std::vector<Extended> values;
    for (const auto& p : port.Pins)
        values.push_back(p->Value);
    return values;
}

using Sensor = HostedDevice<TWettersensor>;

// Steps every sensor's component in turn, n rounds.
void rounds(std::initializer_list<Sensor*> sensors, int n)
{
    // With several sensors the order of the list decides who calls first in a round, and n rounds
    // make n calls for each of them.
    for (int i = 0; i < n; ++i)
        for (Sensor* s : sensors)
            s->hw.Calculate();
}

}  // namespace

TEST_F(Weather, RecordsGiveTheReadingsOfEachKind)
{
    // Two bytes join as R3 * 128 + R4, in tenths for temperatures: 0x01, 0x05 is 133, so 13.3. Bit
    // 6 of R3 is the sign of the 14-bit number: 0x41, 0x05 is 8325 - 16384 = -8059, so -805.9.
    // Pressure joins R6 and R7 alike: 10132 splits into 79 and 20 and returns as 1013.2. For
    // brightness and pyranometer R5 fits a power of ten: 128 * 10^3 = 128000 and 5 * 10 = 50. The
    // remote control's values are the low three bits of each byte.
    const struct {
        const char* what;
        std::uint8_t code;
        QByteArray bytes;
        std::vector<Extended> pins;
    } cases[] = {
        {"outdoor, negative", 0, record(0, 0x41, 0x05), {-805.9L}},
        {"outdoor", 3, record(3, 0x01, 0x05), {13.3L}},
        {"outdoor with humidity", 20, record(20, 0x01, 0x05, 55), {13.3L, 55}},
        {"rain: the low nibble of R3", 40, record(40, 0x7F, 0x10), {15 * 128 + 16}},
        {"wind", 50, record(50, 0x00, 0x7B, 0x06, 0x01, 0x05), {12.3L, 133, 2}},
        {"indoor", 72, record(72, 0x00, 0xC8 & 0x7F, 40, 0x4F, 0x60), {7.2L, 40, (79 * 128 + 96) / 10.0L}},
        {"indoor, 1013.2 hPa", 64, record(64, 0x40, 0x05, 40, 10132 / 128, 10132 % 128), {-818.7L, 40, 1013.2L}},
        {"indoor, 300.0 hPa", 64, record(64, 0x00, 0x05, 40, 3000 / 128, 3000 % 128), {0.5L, 40, 300.0L}},
        {"indoor, 1100.0 hPa", 64, record(64, 0x00, 0x05, 40, 11000 / 128, 11000 % 128), {0.5L, 40, 1100.0L}},
        {"brightness", 88, record(88, 0x01, 0x00, 0x03), {128000}},
        {"pyranometer", 111, record(111, 0x00, 0x05, 0x01), {50}},
        {"remote control", 127, record(127, 0x09, 0x0A, 0x0B, 0x0C, 0x7F), {1, 2, 3, 4, 7}},
        {"bit 7 of every byte is cleared", 0, record(0, 0x81, 0x85), {13.3L}},
    };
    for (const auto& c : cases) {
        auto d = Host<TWettersensor>();
        // The code is set before the start because the kind decides how many pins there are, and
        // the expected values are matched pin by pin.
        d->iface().Port().SetSensorCode(c.code);
        d->bench.Start();
        Arrive(d->iface(), c.bytes);
        // Eight steps for the eight bytes of a record, which is enough even if a step takes a
        // single byte.
        d->bench.Step(8);
        const std::vector<Extended> got = pinValues(d->iface().Port());
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(got.size(), c.pins.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(double(got[i]), double(c.pins[i]), 1e-9) << c.what << " pin " << i;
        d->bench.Stop();
    }
}

// Feeds the record assembler directly, without a port or a component, and asks for its state only
// after the last byte.
TEST_F(Weather, OnlyARecordWithItsEtxAtPosition8Counts)
{
    // The last two rows differ in one byte after a full record: an STX begins the next record and
    // the finished one no longer counts, while 0x44 leaves it complete. The row without an STX
    // drops the first byte with mid(1), so its ETX has no record to close.
    const struct {
        const char* what;
        QByteArray bytes;
        bool complete;
    } cases[] = {
        {"a record", record(5, 1, 4), true},
        {"bytes before the STX", QByteArray("\x11\x12", 2) + record(5, 1, 4), true},
        {"no STX", record(5, 1, 4).mid(1), false},
        {"ETX too early", QByteArray("\x02\x05\x01\x03", 4), false},
        {"a record, then the STX of the next", record(5, 1, 4) + '\x02', false},
        {"a record, then more data", record(5, 1, 4) + '\x44', true},
    };
    for (const auto& c : cases) {
        TWeatherRecords records;
        for (const char b : c.bytes)
            records.Feed(std::uint8_t(b));
        EXPECT_EQ(records.Complete(), c.complete) << c.what;
    }
}

// Codes 1 and 49 belong to different kinds, so a record taken by the wrong component would leave
// the pins checked at the end without their values.
TEST_F(Weather, TwoSensorsOnOneComBothGetTheirRecords)
{
    auto outdoor = Host<TWettersensor>();
    auto wind = Host<TWettersensor>();
    outdoor->iface().Port().SetSensorCode(1);
    wind->iface().Port().SetSensorCode(49);
    // One run prepares both: they share its receiver of COM 2.
    TRunContext run;
    // Both are prepared with the same run context before they start, as the context is what lets
    // them find the shared receiver.
    for (Sensor* s : {outdoor.get(), wind.get()}) {
        s->hw.PrepareRun(run);
        s->hw.SimStart();
    }
    ASSERT_EQ(outdoor->iface().GetComm(), wind->iface().GetComm());
    // Each record is taken by the component of its sensor, whichever
    // component fed its last byte.
    Arrive(outdoor->iface(), record(1, 0x01, 0x05));
    // Five rounds of two components make ten calls for eight bytes. At one byte a call the eighth
    // falls to the wind component, though the record is for the outdoor sensor, and two calls are
    // left to pick it up.
    rounds({outdoor.get(), wind.get()}, 5);
    Arrive(outdoor->iface(), record(49, 0x00, 0x7B, 1, 0, 90));
    // The order is turned round, so that at one byte a call the outdoor component now feeds the
    // last byte of the wind record.
    rounds({wind.get(), outdoor.get()}, 5);
    EXPECT_NEAR(double(outdoor->iface().Port().Pin(0).Value), 13.3, 1e-9);
    EXPECT_NEAR(double(wind->iface().Port().Pin(0).Value), 12.3, 1e-9);
    EXPECT_EQ(wind->iface().Port().Pin(1).Value, 90);
    outdoor->hw.SimStop();
    wind->hw.SimStop();
}

TEST_F(Weather, ReceiversOnTwoComsNeverMix)
{
    PtyPeer second;
    ASSERT_TRUE(second.Ok());
    // COM 3 must point to the second pty before the ports are opened by SimStart.
    devices.Map(3, second.SlavePath());
    auto a = Host<TWettersensor>(2);
    auto b = Host<TWettersensor>(3);
    // One context prepares both here too, so only the COM number can keep their receivers apart.
    TRunContext run;
    a->iface().PrepareDevice(run);
    b->iface().PrepareDevice(run);
    a->iface().SimStart();
    b->iface().SimStart();
    // Half records on both lines, taken in turn, then the other halves.
    const QByteArray ra = record(0, 0x01, 0x05), rb = record(0, 0x41, 0x05);
    // The first half holds STX, code, R3 and R4, the second R5 to R7 and the ETX. With one common
    // assembler the alternating steps would interleave the two records.
    for (const int half : {0, 4}) {
        Peer().Send(ra.mid(half, 4));
        second.Send(rb.mid(half, 4));
        // Both queues must hold their half before the four steps below, or a step could find
        // nothing to take and the record would stay unfinished.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return a->iface().GetComm()->InQueCount() >= 4 && b->iface().GetComm()->InQueCount() >= 4; },
            kPatienceMs));
        for (int i = 0; i < 4; ++i) {
            a->iface().MachEsJetzt();
            b->iface().MachEsJetzt();
        }
    }
    // The records differ only in R3, 0x01 against 0x41, so a byte from the wrong line would show
    // as the other reading.
    EXPECT_NEAR(double(a->iface().Port().Pin(0).Value), 13.3, 1e-9);
    EXPECT_NEAR(double(b->iface().Port().Pin(0).Value), -805.9, 1e-9);
    a->iface().SimStop();
    b->iface().SimStop();
}

TEST_F(Weather, EveryRunStartsWithAnEmptyAssembler)
{
    auto d = Host<TWettersensor>();
    const QByteArray r = record(0, 0x01, 0x05);
    d->bench.Start();
    // The first five bytes, STX to R5, arrive in the first run; R6, R7 and the ETX follow in the
    // second. An assembler that outlived the stop would join them and set the pin to 13.3.
    Arrive(d->iface(), r.left(5));
    d->bench.Step(5);
    d->bench.Stop();
    d->bench.Start();
    Arrive(d->iface(), r.mid(5));
    d->bench.Step(3);
    EXPECT_EQ(d->iface().Port().Pin(0).Value, 0) << "the end of a record of the last run is no record";
    // A whole record after the stray tail must still be found by its STX.
    Arrive(d->iface(), r);
    d->bench.Step(8);
    EXPECT_NEAR(double(d->iface().Port().Pin(0).Value), 13.3, 1e-9);
    d->bench.Stop();
}

TEST_F(Weather, KindAndAddressRowsSetTheSensorAtOnce)
{
    TWettersensor sensor;
    sensor.Port().SetSensorCode(2);  // outdoor I V1.1, address 2
    TDefault_Dlg dialog;
    sensor.Dialog = &dialog;
    sensor.getKonfigData();
    TProp* kind = dialog.PropScrollbox.FindRow(QStringLiteral("Sensor"));
    TProp* address = dialog.PropScrollbox.FindRow(QStringLiteral("Adresse"));
    ASSERT_TRUE(kind && address);
    EXPECT_EQ(kind->Pending.toInt(), 1);
    EXPECT_EQ(address->Pending.toInt(), 2);
    // The steps build on each other. A code is the base of the kind plus the address: wind V1.1 is
    // 48 + 2 = 50, then 48 + 5 = 53. The remote control has the fixed code 127, yet its disabled
    // row keeps the 6 entered meanwhile, and the pyranometer then gives 104 + 6 = 110.
    const struct {
        const char* what;
        TProp* row;
        int value;
        int code;
        int pins;
        bool addressEnabled;
    } steps[] = {
        {"wind V1.1", kind, 7, 50, 3, true},
        {"address 5", address, 5, 53, 3, true},
        {"the remote control", kind, 0, 127, 5, false},
        {"an address changes nothing for it", address, 6, 127, 5, false},
        {"pyranometer", kind, 12, 110, 1, true},
    };
    for (const auto& s : steps) {
        // Change alone must reach the sensor; nothing is written back in this loop.
        s.row->Change(s.value);
        EXPECT_EQ(sensor.Port().SensorCode, s.code) << s.what;
        EXPECT_EQ(sensor.Port().PinCount(), s.pins) << s.what;
        EXPECT_EQ(address->Enabled, s.addressEnabled) << s.what;
    }
    // Cancel brings the sensor back.
    sensor.RestoreConfig();
    EXPECT_EQ(sensor.Port().SensorCode, 2);
    EXPECT_EQ(sensor.GetInputCount(), 1);
    // OK takes the rows.
    dialog.PropScrollbox.Clear();
    // The rows are built again and looked up by name, as kind and address point to rows from
    // before the Clear.
    sensor.getKonfigData();
    dialog.PropScrollbox.FindRow(QStringLiteral("Sensor"))->Change(3);
    dialog.PropScrollbox.WriteBack();
    sensor.setKonfigData();
    // The dialog is declared after the sensor and so is destroyed first; the pointer must not
    // outlast it.
    sensor.Dialog = nullptr;
    // Kind 3 has the base 16, and the restored address 2 makes it 18.
    EXPECT_EQ(sensor.Port().SensorCode, 18);
    EXPECT_EQ(sensor.GetInputCount(), 2);
}

TEST_F(Weather, DuringARunOnlyTheAddressRowIsShown)
{
    TWettersensor sensor;
    sensor.Port().SetSensorCode(65);
    // Set by hand, so the rows can be tested as during a run without opening a port.
    sensor.Running = true;
    TDefault_Dlg dialog;
    sensor.Dialog = &dialog;
    sensor.getKonfigData();
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Sensor")), nullptr);
    dialog.PropScrollbox.FindRow(QStringLiteral("Adresse"))->Change(7);
    // The kind of code 65 stays, with its base of 64; only the address moves from 1 to 7.
    EXPECT_EQ(sensor.Port().SensorCode, 71);
    dialog.PropScrollbox.WriteBack();
    sensor.setKonfigData();
    sensor.Dialog = nullptr;
    EXPECT_EQ(sensor.Port().SensorCode, 71);
}

TEST_F(Weather, TheStoredSensorCode)
{
    TWettersensor sensor;
    sensor.Port().SetSensorCode(51);
    sensor.BuildPinList();
    sensor.SetCom(4);
    const QByteArray record = RecordOf(sensor);
    TWettersensor fresh;
    EXPECT_EQ(ReadRecord(fresh, record), 0);
    EXPECT_EQ(fresh.Port().SensorCode, 51);
    EXPECT_EQ(fresh.COM, 4);
    EXPECT_EQ(RecordOf(fresh), record);

    // A stored 255 loads as the remote control.
    TWettersensor remote;
    remote.Port().SetSensorCode(TWettersensor::kRemoteControl);
    remote.BuildPinList();
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(255);
    // The qualified call skips the sensor's own writer, so the 255 above stands in the place of
    // the sensor code and the rest of the record is as usual.
    remote.TSerialDevice::writeToStream(w);
    TWettersensor loaded;
    EXPECT_EQ(ReadRecord(loaded, s.data()), 0);
    EXPECT_EQ(loaded.Port().SensorCode, TWettersensor::kRemoteControl);
    EXPECT_EQ(loaded.GetInputCount(), 5);

    // A code no byte holds is damage.
    ByteStream bad;
    StreamWriter wb(bad);
    // 256 is the first value above a byte; cut down to one it would pass as code 0.
    wb.writeInteger(256);
    remote.TSerialDevice::writeToStream(wb);
    TWettersensor other;
    EXPECT_THROW(ReadRecord(other, bad.data()), StreamError);
}
