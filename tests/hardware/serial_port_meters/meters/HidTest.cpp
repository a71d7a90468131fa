// The HID transport and the USB-HID multimeters on a list of fake devices:
// the device layer's report numbering, the device list and how a project
// finds its device again, the settings, the stream, and the meters' report
// handling and decoding.

#include "hardware/serial_port_meters/meters/HIDMeters.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "tests/hardware/serial_port_meters/meters/FakeHidDevices.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr std::uint16_t kMetexVendor = 0x0925;
constexpr std::uint16_t kMetexProduct = 0x1234;
constexpr std::uint16_t kCableVendor = 0x1A86;
constexpr std::uint16_t kCableProduct = 0xE008;

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// A meter on an open fake device, without an interface around it, its poll
// timer ticking on a manual clock.
template <class Meter>
struct OpenMeter {
    OpenMeter(FakeHidDevices& fake, FakeHidDevices::Device& device) : Fake(fake)
    {
        InstallMeterTimers(&Timers);
        meter = std::make_unique<Meter>();
        meter->Handle = fake.Open(device.Entry.Path);
    }
    ~OpenMeter()
    {
        Fake.Close(meter->Handle);
        meter.reset();
        InstallMeterTimers(nullptr);
    }
    // Lets n poll periods pass.
    void Tick(int n = 1) { Timers.Advance(THIDMultimeter::kPollInterval * n); }

    FakeHidDevices& Fake;
    ManualClock Clock;
    ManualTimers Timers{Clock};
    std::unique_ptr<Meter> meter;
};

// A cable report as hidapi hands it over: the count byte and up to seven
// payload bytes, padded to 8 bytes with filler that must never be taken.
QByteArray cableReport(int countByte, const QByteArray& payload)
{
    QByteArray r;
    r.append(char(countByte));
    r.append(payload);
    while (r.size() < 8)
        r.append(char(0x5A));
    return r;
}

// Queues a telegram in reports of up to `chunk` payload bytes (the count
// bytes carry a high nibble the cable sets), then an empty report, so the
// last full report is taken apart too.
void queueTelegram(FakeHidDevices::Device& d, const QByteArray& telegram, int chunk)
{
    for (int at = 0; at < telegram.size(); at += chunk) {
        const QByteArray part = telegram.mid(at, chunk);
        d.Reports.push_back(cableReport(0xF0 | int(part.size()), part));
    }
    d.Reports.push_back(cableReport(0xF0, {}));
}

// Sets segment bit n (bit 1 = 0x80 of byte 0).
void setBit(QByteArray& t, int n)
{
    t[(n - 1) / 8] = char(std::uint8_t(t[(n - 1) / 8]) | (0x80 >> ((n - 1) % 8)));
}

// A VC 820 telegram: 14 bytes whose high nibbles count 1..E, showing the
// four digits with the given segment patterns, the sign, a point after the
// second digit and the unit V.
QByteArray vc820Telegram(const int (&digits)[4], bool negative)
{
    QByteArray t;
    for (int i = 0; i < 14; ++i)
        t.append(char((i + 1) << 4));
    static constexpr int kSegments[4][7] = {{16, 24, 22, 21, 14, 15, 23},
                                            {32, 40, 38, 37, 30, 31, 39},
                                            {48, 56, 54, 53, 46, 47, 55},
                                            {64, 72, 70, 69, 62, 63, 71}};
    for (int d = 0; d < 4; ++d)
        for (int s = 0; s < 7; ++s)
            if (digits[d] & (1 << s))
                setBit(t, kSegments[d][s]);
    if (negative)
        setBit(t, 13);
    setBit(t, 45);
    setBit(t, 102);
    t[13] = char(0xE8);
    return t;
}

// A VC 920 line: 0x8A, five digit bytes, range r, function f, a status
// byte, the sign byte, then the carriage return.
QByteArray vc920Line(const char* digits, int range, int function, bool negative)
{
    QByteArray line;
    line.append(char(0x8A));
    line.append(digits, 5);
    line.append(char(0x30 | range));
    line.append(char(0x30 | function));
    line.append(char(0x30));
    line.append(char(negative ? 0x34 : 0x30));
    line.append(char(0x0D));
    return line;
}

}  // namespace

// ----------------------------------------------------------- device layer

TEST(HidDeviceLayer, ReadPutsTheReportIdInFrontOfEveryReport)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& d = fake.Add(1, 2);
    HidDevices& layer = HidDeviceLayer();
    ASSERT_EQ(&layer, &fake);
    const int h = layer.Open(d.Entry.Path);
    ASSERT_GE(h, 0);
    d.Reports = {bytes({0x11, 0x22, 0x33}), bytes({0x44, 0x55, 0x66}), bytes({0x77})};
    const struct {
        int size;
        int result;
        QByteArray read;
    } cases[] = {
        {16, 4, bytes({0x00, 0x11, 0x22, 0x33})},
        {3, 3, bytes({0x00, 0x44, 0x55})},  // a report longer than the buffer is cut
        {1, 0, {}},                         // room for the report ID only: nothing is taken
        {16, 2, bytes({0x00, 0x77})},
        {16, 0, {}},  // none pending: no wait, no bytes
    };
    for (const auto& c : cases) {
        std::uint8_t buffer[16] = {};
        const int n = layer.Read(h, buffer, c.size);
        EXPECT_EQ(n, c.result) << c.size;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer), std::max(n, 0)), c.read) << c.size;
    }
    layer.Close(h);
    std::uint8_t buffer[4];
    EXPECT_EQ(layer.Read(h, buffer, 4), -1);
}

// ------------------------------------------------------- device list

TEST(HidInterface, DriverListStartsWithNoneAndNamesTheMetexByItsPosition)
{
    ScopedLanguage german(0);
    {
        FakeHidDevices fake;
        THIDInterface none;
        ASSERT_EQ(none.Devices.size(), 1u);
        EXPECT_EQ(none.Devices[0].DisplayName, QStringLiteral("Kein"));
        EXPECT_TRUE(none.Devices[0].DevicePath.isEmpty());
    }
    {
        FakeHidDevices fake(false);
        fake.Add(kMetexVendor, kMetexProduct, QStringLiteral("USB-Multimeter"));
        THIDInterface unloaded;
        EXPECT_EQ(unloaded.Devices.size(), 1u) << "the HID library is not loaded";
    }
    FakeHidDevices fake;
    fake.Add(0x046D, 0xC077, QStringLiteral("USB Optical Mouse"), QStringLiteral("Logitech"));
    fake.Add(kCableVendor, kCableProduct, QStringLiteral("USB to Serial"));
    fake.Add(kMetexVendor, kMetexProduct, {}, QStringLiteral("Metex")).ProductAnswer = QStringLiteral("DMM");
    THIDInterface d;
    ASSERT_EQ(d.Devices.size(), 4u);
    EXPECT_EQ(d.Devices[1].DisplayName, QStringLiteral("Logitech: USB Optical Mouse"));
    EXPECT_EQ(d.Devices[2].DisplayName, QStringLiteral("USB-HID: USB to Serial"));
    // Third in the enumeration (interface index 2); its product string is
    // asked of the device, which the enumeration did not name.
    EXPECT_EQ(d.Devices[3].DisplayName, QStringLiteral("Metex: DMM[3] = M-3890D USB"));
    EXPECT_EQ(d.Devices[3].VendorID, kMetexVendor);
    EXPECT_EQ(d.Devices[3].ProductID, kMetexProduct);
    EXPECT_EQ(d.Devices[3].DevicePath, QStringLiteral("/dev/hidraw2"));
    EXPECT_EQ(fake.OpenCount(), 0) << "asking for the product string closes the device again";
    for (const auto& [language, none] : {std::pair{1, "None"}, {2, "Aucun"}}) {
        ScopedLanguage scope(language);
        THIDInterface other;
        EXPECT_EQ(other.Devices[0].DisplayName, QLatin1String(none));
        EXPECT_EQ(other.Name, language == 1 ? QStringLiteral("HID Interface") : QStringLiteral("Interface HID"));
    }
}

TEST(HidInterface, DeviceIndexCountsTheDevicesWithTheSameIds)
{
    FakeHidDevices fake;
    fake.Add(kCableVendor, kCableProduct);
    fake.Add(kMetexVendor, kMetexProduct);
    fake.Add(kCableVendor, kCableProduct);
    THIDInterface d;
    const struct {
        std::uint16_t vendor, product, index;
        int found;
    } cases[] = {
        {kCableVendor, kCableProduct, 0, 0},  // index 0: none, whatever the ids
        {kCableVendor, kCableProduct, 1, 1},
        {kCableVendor, kCableProduct, 2, 3},  // the second of the two, behind the Metex
        {kCableVendor, kCableProduct, 3, 0},  // there is no third
        {kMetexVendor, kMetexProduct, 1, 2},
        {kMetexVendor, 0x9999, 1, 0},
        {0, 0, 1, 0},  // the "none" entry is never found
    };
    for (const auto& c : cases) {
        TDeviceInfo record;
        record.VendorID = c.vendor;
        record.ProductID = c.product;
        record.DeviceIndex = c.index;
        EXPECT_EQ(d.FindDevice(record), c.found) << c.vendor << ":" << c.product << " #" << c.index;
    }
}

TEST(HidInterface, RunOpensTheChosenDeviceFoundAfreshAndClosesItAtStop)
{
    TSteppingClock clock;
    ScopedClock scoped(clock);
    FakeHidDevices fake;
    fake.Add(kCableVendor, kCableProduct);
    THID_DMM d;
    d.ChosenDevice.VendorID = kCableVendor;
    d.ChosenDevice.ProductID = kCableProduct;
    const struct {
        std::uint16_t index;
        int opened;  // the device opened, -1 none
    } cases[] = {{2, 1}, {1, 0}, {3, -1}, {0, -1}};
    // Plugged in after the interface was made: the run's preparation lists
    // it.
    fake.Add(kCableVendor, kCableProduct);
    for (const auto& c : cases) {
        d.ChosenDevice.DeviceIndex = c.index;
        TRunContext run;
        d.PrepareDevice(run);
        const int before[] = {fake.At(0).Opens, fake.At(1).Opens};
        d.SimStart();
        EXPECT_EQ(d.Handle >= 0, c.opened >= 0) << c.index;
        EXPECT_EQ(d.Port().Handle, d.Handle) << c.index;
        EXPECT_EQ(d.Meter().Handle, d.Handle) << c.index;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(fake.At(i).Opens - before[i], i == c.opened ? 1 : 0) << c.index << " device " << i;
        d.SimStop();
        EXPECT_EQ(fake.OpenCount(), 0) << c.index;
        EXPECT_EQ(d.Handle, -1) << c.index;
        EXPECT_EQ(d.Meter().Handle, -1) << c.index;
    }
    // A device that cannot be opened (held by another program) leaves the
    // run without one.
    fake.At(1).Openable = false;
    d.ChosenDevice.DeviceIndex = 2;
    d.SimStart();
    EXPECT_EQ(d.Handle, -1);
    d.SimStop();
}

TEST(HidInterface, ConnectionSettingsKeepTheDeviceIndex)
{
    FakeHidDevices fake;
    THID_DMM d;
    d.BaseAddress = 2;
    IniFile ini;
    d.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("Multimeter M-3890D USB"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("DeviceIndex")), QStringLiteral("0002"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Basisadresse"), QStringLiteral("-")),
              QStringLiteral("-"));
    const struct {
        const char* stored;  // nullptr: no key
        std::uint16_t index;
    } cases[] = {{"0003", 3}, {"000A", 10}, {nullptr, 1}};
    for (const auto& c : cases) {
        IniFile read;
        if (c.stored)
            read.writeString(QStringLiteral("HW1"), QStringLiteral("DeviceIndex"), QLatin1String(c.stored));
        THID_DMM other;
        other.LoadFromIni(read, QStringLiteral("HW1"));
        EXPECT_EQ(other.BaseAddress, c.index);
        EXPECT_EQ(other.ChosenDevice.DeviceIndex, c.index);
    }
}

// ------------------------------------------------------------- THID_DMM

TEST(HidMultimeter, ModelDecidesTheMeterAndItsPins)
{
    ScopedLanguage german(0);
    FakeHidDevices fake;
    THID_DMM d;
    EXPECT_EQ(d.Name, QStringLiteral("Multimeter M-3890D USB"));
    EXPECT_EQ(d.MeterType, 0);
    EXPECT_EQ(d.HelpContext, 36000);
    EXPECT_EQ(d.OutputCount, 0);
    EXPECT_EQ(PinNames(d), (QStringList{"K1", "K2", "K3", "OL", "ERR"}));
    EXPECT_EQ(d.Port().Name, QStringLiteral("DMM-Kanäle"));
    EXPECT_EQ(d.BiboName(), QStringLiteral("Multimeter\r(USB)"));
    const struct {
        const char* model;
        int type;
        QStringList pins;
    } cases[] = {
        {"VC920 (@USB via Voltcraft 121598)", 1, {"K1", "ERR"}},
        {"VC960 (@USB via Voltcraft 121598)", 1, {"K1", "ERR"}},
        {"VC940 (@USB via Voltcraft 121598)", 1, {"K1", "ERR"}},
        {"VC820 (@USB via Voltcraft 121598)", 2, {"K1", "ERR"}},
        {"VC840 (@USB via Voltcraft 121598)", 2, {"K1", "ERR"}},
        {"Multimeter M-3890D USB", 0, {"K1", "K2", "K3", "OL", "ERR"}},
        {"VC 820", 0, {"K1", "K2", "K3", "OL", "ERR"}},  // not a model of this list
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.ModelType(QLatin1String(c.model)), c.type) << c.model;
        d.SetType(d.ModelType(QLatin1String(c.model)));
        EXPECT_EQ(PinNames(d), c.pins) << c.model;
    }
    d.SetType(2);
    EXPECT_NE(dynamic_cast<TVC8x0USB*>(&d.Meter()), nullptr);
    d.SetType(1);
    EXPECT_NE(dynamic_cast<TVC9x0USB*>(&d.Meter()), nullptr);
    d.SetType(0);
    EXPECT_NE(dynamic_cast<TMetexHID*>(&d.Meter()), nullptr);
    EXPECT_EQ(d.CreateParser(3), nullptr);
}

TEST(HidMultimeter, SettingsListTheDevicesAndStoreTheChosenOnesIndex)
{
    ScopedLanguage german(0);
    FakeHidDevices fake;
    THID_DMM d;
    {
        TDefault_Dlg dialog;
        d.Dialog = &dialog;
        d.getKonfigData();
        EXPECT_EQ(dialog.Caption, QStringLiteral("DMM (USB)"));
        EXPECT_FALSE(dialog.PinButtonVisible);
        const TProp* driver = dialog.PropScrollbox.FindRow(QStringLiteral("Treiber [HID]"));
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->Items, QStringList{QStringLiteral("Kein")});
        EXPECT_EQ(driver->Width, 250);
        dialog.Finish(mrCancel);
        d.RestoreConfig();
        d.Dialog = nullptr;
    }
    // Plugged in while the settings were closed: listed when they open.
    fake.Add(kCableVendor, kCableProduct, QStringLiteral("USB to Serial"));
    fake.Add(0x046D, 0xC077, QStringLiteral("Mouse"));
    fake.Add(kCableVendor, kCableProduct, QStringLiteral("USB to Serial"));
    const struct {
        int driver;
        const char* model;
        std::uint16_t vendor, product, index;
        int type;
    } cases[] = {
        {3, "VC820 (@USB via Voltcraft 121598)", kCableVendor, kCableProduct, 2, 2},
        {1, "VC940 (@USB via Voltcraft 121598)", kCableVendor, kCableProduct, 1, 1},
        {2, "Multimeter M-3890D USB", 0x046D, 0xC077, 1, 0},
        {0, "VC960 (@USB via Voltcraft 121598)", 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        TDefault_Dlg dialog;
        d.Dialog = &dialog;
        d.getKonfigData();
        TProp* model = dialog.PropScrollbox.FindRow(QStringLiteral("Gerät"));
        TProp* driver = dialog.PropScrollbox.FindRow(QStringLiteral("Treiber [HID]"));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(model->Items.size(), 6);
        EXPECT_EQ(model->Pending.toInt(), model->Items.indexOf(d.Name));
        EXPECT_EQ(driver->Items.size(), 4);
        model->Change(int(model->Items.indexOf(QLatin1String(c.model))));
        driver->Change(c.driver);
        dialog.Finish(mrOk);
        d.setKonfigData();
        d.Dialog = nullptr;
        EXPECT_EQ(d.Name, QLatin1String(c.model));
        EXPECT_EQ(d.MeterType, c.type) << c.model;
        EXPECT_EQ(d.ChosenDevice.VendorID, c.vendor) << c.driver;
        EXPECT_EQ(d.ChosenDevice.ProductID, c.product) << c.driver;
        EXPECT_EQ(d.ChosenDevice.DeviceIndex, c.index) << c.driver;
        // The dialog shows the same entry when it opens again.
        EXPECT_EQ(d.FindDevice(d.ChosenDevice), c.driver);
    }
    // During a run only the driver can be changed.
    d.Running = true;
    TDefault_Dlg dialog;
    d.Dialog = &dialog;
    d.getKonfigData();
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Gerät")), nullptr);
    EXPECT_NE(dialog.PropScrollbox.FindRow(QStringLiteral("Treiber [HID]")), nullptr);
    dialog.Finish(mrOk);
    d.setKonfigData();
    d.Dialog = nullptr;
    EXPECT_EQ(d.Name, QStringLiteral("VC960 (@USB via Voltcraft 121598)"));
}

TEST(HidMultimeter, StreamKeepsModelIdsAndIndexAndRoundTripsByteForByte)
{
    ScopedLanguage german(0);
    FakeHidDevices fake;
    THID_DMM d;
    d.SetType(2);
    d.Name = QStringLiteral("VC840 (@USB via Voltcraft 121598)");
    d.ChosenDevice.VendorID = kCableVendor;
    d.ChosenDevice.ProductID = kCableProduct;
    d.ChosenDevice.DeviceIndex = 2;
    const QByteArray record = RecordOf(d);
    EXPECT_EQ(d.BaseAddress, 2);
    // The ids close the record as raw little-endian words.
    EXPECT_EQ(record.right(4), bytes({0x86, 0x1A, 0x08, 0xE0}));

    THID_DMM read;
    EXPECT_EQ(ReadRecord(read, record), 0);
    EXPECT_EQ(read.Name, d.Name);
    EXPECT_EQ(read.MeterType, 2);
    EXPECT_NE(dynamic_cast<TVC8x0USB*>(&read.Meter()), nullptr);
    EXPECT_EQ(read.ChosenDevice.VendorID, kCableVendor);
    EXPECT_EQ(read.ChosenDevice.ProductID, kCableProduct);
    EXPECT_EQ(read.ChosenDevice.DeviceIndex, 2);
    EXPECT_EQ(PinNames(read), (QStringList{"K1", "ERR"}));
    EXPECT_EQ(RecordOf(read), record);

    // Cut inside the ids: the stream is damaged.
    THID_DMM cut;
    EXPECT_THROW(ReadRecord(cut, record.left(record.size() - 1)), StreamError);
}

TEST(HidMultimeter, StartPreparesTheCableAndEmptiesTheQueueStopClosesIt)
{
    TSteppingClock clock;
    ScopedClock scoped(clock);
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    THID_DMM d;
    d.SetType(2);
    d.ChosenDevice.VendorID = kCableVendor;
    d.ChosenDevice.ProductID = kCableProduct;
    d.ChosenDevice.DeviceIndex = 1;
    d.Meter().Values[0] = 7.0;
    // Reports from before the run are stale.
    queueTelegram(cable, QByteArray(14, char(0x11)), 7);
    d.SimStart();
    ASSERT_GE(d.Handle, 0);
    ASSERT_EQ(cable.Features.size(), 1u);
    EXPECT_EQ(cable.Features[0], bytes({0x00, 0x18, 0x09, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(cable.Reports.empty());
    EXPECT_EQ(d.Meter().GetValue(1), 0.0L);
    EXPECT_EQ(StepRead(d, 1), 5.0L) << "ERR until the first telegram";
    EXPECT_TRUE(d.Meter().PollTimer.Enabled());
    EXPECT_GE(clock.Micros(), 200'000) << "the pause after the first poll";
    d.SimStop();
    EXPECT_FALSE(d.Meter().PollTimer.Enabled());
    EXPECT_EQ(fake.OpenCount(), 0);
}

// ------------------------------------------------------- Voltcraft cable

TEST(HidCableMeter, ReportsAreTakenApartAtTheirCountAndOffsets)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    OpenMeter<TVC9x0USB> m(fake, cable);
    // Count 0 gives nothing; the high nibble of byte 1 is not part of the
    // count; bytes beyond the count are filler.
    cable.Reports = {cableReport(0x30, bytes({0x8A, 0x31})), cableReport(0xF2, bytes({0x8A, 0x31, 0x32})),
                     cableReport(0x07, bytes({1, 2, 3, 4, 5, 6, 7}))};
    m.Tick();
    EXPECT_EQ(m.meter->ReportBuffer.size(), 9) << "exactly one report waits for the next";
    EXPECT_TRUE(m.meter->RxText.isEmpty());
    m.Tick();
    EXPECT_EQ(m.meter->RxText, QByteArray()) << "a count of 0 contributes nothing";
    m.Tick();
    EXPECT_EQ(m.meter->RxText, bytes({0x8A, 0x31}));
    EXPECT_EQ(m.meter->ReportBuffer.size(), 9);
}

TEST(HidCableMeter, CountAboveSevenDropsTheReportWithoutReadingPastIt)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    for (int count = 8; count <= 15; ++count) {
        OpenMeter<TVC9x0USB> m(fake, cable);
        cable.Reports = {cableReport(count, bytes({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47})),
                         cableReport(0x02, bytes({0x61, 0x62})), cableReport(0x00, {})};
        m.Tick(3);
        // Neither the dropped report's bytes nor those of the report behind
        // it as its payload.
        EXPECT_EQ(m.meter->RxText, bytes({0x61, 0x62})) << count;
    }
}

TEST(HidCableMeter, BytesWithoutEndMarkNeverGrowTheTelegramPastItsBound)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    OpenMeter<TVC8x0USB> m(fake, cable);
    queueTelegram(cable, QByteArray(1000, char(0x11)), 7);
    int most = 0;
    for (size_t i = cable.Reports.size(); i > 0; --i) {
        m.Tick();
        most = std::max(most, int(m.meter->RxText.size()));
    }
    // Checked once a report (7 bytes): the bound is reached, never passed.
    EXPECT_LE(most, THIDCableMeter::kMaxTelegram);
    EXPECT_GT(most, THIDCableMeter::kMaxTelegram - 7);
    EXPECT_LE(m.meter->ReportBuffer.size(), 9);
}

TEST(HidCableMeter, Vc820TelegramGivesTheValueAndCountsAsCurrentFor20Ticks)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    OpenMeter<TVC8x0USB> m(fake, cable);
    m.Tick();
    EXPECT_FALSE(m.meter->DataValid()) << "no telegram yet";
    // Digits 0, 1, 2, 3 with sign and point: -01.23 V.
    const QByteArray telegram = vc820Telegram({0x3F, 0x06, 0x5B, 0x4F}, true);
    for (const int chunk : {7, 3, 1}) {
        m.meter->ZeroValues();
        queueTelegram(cable, telegram, chunk);
        const int reports = int(cable.Reports.size());
        m.Tick(reports);
        EXPECT_NEAR(double(m.meter->GetValue(1)), -1.23, 1e-9) << chunk;
        EXPECT_TRUE(m.meter->RxText.isEmpty()) << chunk;
        EXPECT_EQ(m.meter->ValidCount, 20) << chunk;
    }
    // Silence: the 20 ticks after the telegram keep it, the next one shows
    // ERR and zeroes the value, and so does every further one.
    for (int t = 1; t <= 20; ++t) {
        m.Tick();
        ASSERT_TRUE(m.meter->DataValid()) << t;
        ASSERT_NEAR(double(m.meter->GetValue(1)), -1.23, 1e-9) << t;
    }
    m.Tick();
    EXPECT_FALSE(m.meter->DataValid());
    EXPECT_EQ(m.meter->GetValue(1), 0.0L);
    m.meter->Values[0] = 3.0;
    m.Tick();
    EXPECT_EQ(m.meter->GetValue(1), 0.0L);
    // 13 bytes before the end mark are no telegram.
    queueTelegram(cable, telegram.right(13), 7);
    m.Tick(int(cable.Reports.size()));
    EXPECT_FALSE(m.meter->DataValid());
    EXPECT_EQ(m.meter->GetValue(1), 0.0L);
}

TEST(HidCableMeter, Vc920LineNeedsItsStartByteAndEndsAtTheCarriageReturn)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& cable = fake.Add(kCableVendor, kCableProduct);
    OpenMeter<TVC9x0USB> m(fake, cable);
    const struct {
        QByteArray line;
        double value;  // NaN: dropped, the value stays 9
    } cases[] = {
        {vc920Line("12345", 1, 1, false), 1.2345},   // V, point after the first digit
        {vc920Line("12345", 1, 1, true), -1.2345},   // sign bit 0x04 of the last byte
        {vc920Line("0123?", 2, 4, false), 123.0},    // ohms, r 2: "0.123" kOhm, four digits
        {QByteArray(1, char(0x8B)) + vc920Line("12345", 1, 1, false).mid(1), std::nan("")},  // no 0x8A in front
        {QByteArray(1, char(0x8A)) + vc920Line("12345", 1, 1, false).mid(2), std::nan("")},  // one byte short
    };
    for (const auto& c : cases) {
        m.meter->Values[0] = 9.0;
        m.meter->ValidCount = 20;
        queueTelegram(cable, c.line, 7);
        m.Tick(int(cable.Reports.size()));
        EXPECT_TRUE(m.meter->RxText.isEmpty()) << c.line.toHex().constData();
        if (std::isnan(c.value))
            EXPECT_EQ(m.meter->GetValue(1), 9.0L) << c.line.toHex().constData();
        else
            EXPECT_NEAR(double(m.meter->GetValue(1)), c.value, 1e-9) << c.line.toHex().constData();
    }
}

// ------------------------------------------------------------------ Metex

namespace {

// The two reports of a Metex telegram as hidapi hands them over (without
// the report IDs, which are bytes 0 and 9 of the telegram): telegram bytes
// 1..8 and 10..17; byte 17 is the end mark 0xFA.
std::deque<QByteArray> metexReports(const QByteArray& telegram)
{
    return {telegram.mid(1, 8), telegram.mid(10, 8)};
}

// A telegram showing 1200 V on value 1 and zeros on the others.
QByteArray metexTelegram()
{
    QByteArray t(18, char(0));
    t[3] = char(0x12);
    t[6] = char(0x01);
    t[17] = char(0xFA);
    return t;
}

}  // namespace

TEST(HidMetex, TelegramGivesThreeValuesAtTheirBitsAndUnits)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& meter = fake.Add(kMetexVendor, kMetexProduct);
    OpenMeter<TMetexHID> m(fake, meter);
    const struct {
        int unit;         // byte 6
        int b1, b5, b10;  // sign and point bits of the three values
        int first;        // high digit byte of value 1
        double v1, v2, v3, overrange;
    } cases[] = {
        {0x01, 0x00, 0x00, 0x00, 0x12, 1234, 5678, 9012, 0},
        {0x01, 0x01 | 0x04, 0x02, 0x06, 0x12, -12.34, 567.8, 9.012, 0},  // sign, p; q; p and q
        {0x00, 0x04 | 0x02, 0x01, 0x01, 0x12, 1.234e-3, -5678, -9.012, 0},  // mV, " ", mV
        {0x90, 0x00, 0x00, 0x00, 0x12, 1234e3, 5678e3, 9012, 0},           // kHz, kHz, V
        {0x77, 0x00, 0x00, 0x00, 0x12, 1234, 5678, 9012, 0},               // no unit: factor 1
        {0x01, 0x00, 0x00, 0x00, 0xF2, 0, 5678, 9012, 5.0},                // a 0xF nibble: overrange
    };
    for (const auto& c : cases) {
        QByteArray t = metexTelegram();
        t[1] = char(c.b1);
        t[3] = char(c.first);
        t[4] = char(0x34);
        t[5] = char(c.b5);
        t[6] = char(c.unit);
        t[7] = char(0x56);
        t[8] = char(0x78);
        t[10] = char(c.b10);
        t[12] = char(0x90);
        t[13] = char(0x12);
        meter.Reports = metexReports(t);
        m.Tick(2);
        EXPECT_TRUE(m.meter->DataValid());
        EXPECT_TRUE(m.meter->RxText.isEmpty());
        const double got[] = {double(m.meter->GetValue(1)), double(m.meter->GetValue(2)), double(m.meter->GetValue(3)),
                              double(m.meter->GetValue(4))};
        const double want[] = {c.v1, c.v2, c.v3, c.overrange};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], want[k], std::fabs(want[k]) * 1e-12) << "unit " << c.unit << " channel " << k + 1;
    }
    // Every tick asks with report 0 "AA".
    ASSERT_FALSE(meter.Written.empty());
    EXPECT_EQ(meter.Written.back(), bytes({0x00, 0x41, 0x41}));
}

TEST(HidMetex, FailedRequestZeroesAtOnceSilenceKeepsTheValues)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& meter = fake.Add(kMetexVendor, kMetexProduct);
    OpenMeter<TMetexHID> m(fake, meter);
    meter.Reports = metexReports(metexTelegram());
    m.Tick(2);
    ASSERT_TRUE(m.meter->DataValid());
    ASSERT_EQ(m.meter->GetValue(1), 1200.0L);
    // The requests go out but nothing comes back: the last values stay.
    m.Tick(30);
    EXPECT_TRUE(m.meter->DataValid());
    EXPECT_EQ(m.meter->GetValue(1), 1200.0L);
    // One failed request: invalid and zero at once.
    meter.FailWrites = true;
    m.Tick();
    EXPECT_FALSE(m.meter->DataValid());
    EXPECT_EQ(m.meter->GetValue(1), 0.0L);
    // Without a device the meter never asks and stays invalid.
    TMetexHID idle;
    m.Tick(3);
    EXPECT_FALSE(idle.DataValid());
}

TEST(HidMetex, ReportsBeyondTwentyBytesStartTheTelegramAgain)
{
    FakeHidDevices fake;
    FakeHidDevices::Device& meter = fake.Add(kMetexVendor, kMetexProduct);
    OpenMeter<TMetexHID> m(fake, meter);
    const QByteArray t = metexTelegram();
    // A stray report in front: three reports exceed 20 bytes, are dropped,
    // and the telegram's end comes alone, which is too short to parse.
    meter.Reports = {QByteArray(8, char(0x33))};
    for (const QByteArray& r : metexReports(t))
        meter.Reports.push_back(r);
    m.Tick(3);
    EXPECT_FALSE(m.meter->DataValid());
    EXPECT_TRUE(m.meter->RxText.isEmpty());
    // The next whole telegram is read.
    meter.Reports = metexReports(t);
    m.Tick(2);
    EXPECT_TRUE(m.meter->DataValid());
    EXPECT_EQ(m.meter->GetValue(1), 1200.0L);
}

TEST(HidMultimeter, ErrPinFollowsDataValidAndChannelsTheValues)
{
    FakeHidDevices fake;
    THID_DMM d;
    THIDMultimeter& meter = d.Meter();
    meter.Values = {1.5, 2.5, 3.5, 5.0};
    for (const bool valid : {false, true}) {
        meter.SetDataValid(valid);
        EXPECT_EQ(StepRead(d, 0), 1.5L);
        EXPECT_EQ(StepRead(d, 2), 3.5L);
        EXPECT_EQ(StepRead(d, 3), 5.0L);
        EXPECT_EQ(StepRead(d, 4), valid ? 0.0L : 5.0L);
    }
}
