// The serial meter interfaces: the model tables, the pins a model gives, the
// stored record, the settings rows, and a run on a pty where the meter holds
// the COM device.

#include "hardware/serial_port_meters/meters/DMMInterface.h"

#include "core/ComponentFamily.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "hardware/serial_port_meters/meters/MetersFamily.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

QByteArray record(TIOInterface& iface)
{
    ByteStream buffer;
    StreamWriter writer(buffer);
    iface.writeToStream(writer);
    return buffer.data();
}

void load(TIOInterface& iface, const QByteArray& data)
{
    ByteStream buffer(data, false);
    StreamReader reader(buffer);
    iface.readFromStream(reader);
}

// The settings dialog confirmed, with a model chosen as the user does (none:
// the dialog as it was filled).
void confirmSettings(TDMMInterface& iface, const QString& model = {})
{
    TDefault_Dlg dialog;
    iface.Dialog = &dialog;
    iface.getKonfigData();
    if (!model.isEmpty()) {
        TProp* row = dialog.PropScrollbox.FindRow(Translate(QStringLiteral("Gerät")));
        ASSERT_NE(row, nullptr);
        ASSERT_GE(iface.SortedModels.indexOf(model), 0) << qPrintable(model);
        row->Pending = int(iface.SortedModels.indexOf(model));
    }
    dialog.PropScrollbox.WriteBack();
    iface.setKonfigData();
    iface.Dialog = nullptr;
}

// Every test has a table of shared port objects of its own.
class MeterInterface : public ::testing::Test {
protected:
    MeterInterface() { InstallSerialPorts(&Table); }
    ~MeterInterface() override { InstallSerialPorts(nullptr); }
    MeterLine Line;
    TSerialPortTable Table;
};

}  // namespace

TEST_F(MeterInterface, TheNameDecidesTheType)
{
    TDMMInterface dmm;
    THygrotecInterface hygrotec;
    TSartoriusInterface sartorius;
    EXPECT_EQ(dmm.Models.size(), 40);
    EXPECT_EQ(hygrotec.Models.size(), 9);
    EXPECT_EQ(sartorius.Models, QStringList{QStringLiteral("Sartorius-Waage")});
    const struct {
        const TDMMInterface& Iface;
        const char* Name;
        int Type;
    } cases[] = {
        {dmm, "M 3610 D", 0},
        {dmm, "M 4660", 1},
        {dmm, "MXD 4660A", 1},
        {dmm, "Protek 506", 2},
        {dmm, "VC 350 (neu)", 8},
        {dmm, "VC 820", 14},
        {dmm, "UT60E", 14},
        {dmm, "VC 940", 21},
        {dmm, "LX 1108", 22},
        {dmm, "MS-1280", 23},
        {dmm, "m 4660", 0},          // case-sensitive
        {dmm, "Hygrometer 8711", 0}, // another class's model
        {dmm, "", 0},
        {hygrotec, "Thermometer 8856", 18},
        {hygrotec, "Anemometer 89...", 9},
        {hygrotec, "pH/mV-Meter 86...", 17},
        {hygrotec, "M 4660", 10},
        {sartorius, "Sartorius-Waage", 12},
        {sartorius, "M 4660", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Iface.ModelType(QString::fromLatin1(c.Name)), c.Type) << c.Name;
    // The list's order is the table's: each name's index gives its type.
    for (qsizetype i = 0; i < dmm.Models.size(); ++i)
        EXPECT_EQ(dmm.ModelType(dmm.Models[i]), DMMModels()[size_t(i)].Type);
}

// The meter is made again from the protocol type alone (a project stores
// the type), so every model of a type has the line and the meter of the
// type's first model.
TEST(MeterModels, ModelsOfATypeShareLineAndMeter)
{
    for (const auto* models : {&DMMModels(), &HygrotecModels(), &SartoriusModels()})
        for (const TMeterModel& m : *models) {
            SCOPED_TRACE(m.Name);
            const TMeterModel* first = FirstModelOfType(m.Type);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(m.Line, first->Line);
            EXPECT_EQ(m.Make, first->Make);
            const TMeterPtr meter = CreateModelMeter(m);
            EXPECT_EQ(meter->ComPort.Line(), m.Line);
        }
}

// A model the user can pick is a device the list of supported devices
// shows: each model names a row of its interface there, and each row of a
// serial meter interface stands for models of its table.
TEST(MeterModels, EveryModelHasItsRowInTheTableOfSupportedDevices)
{
    const struct {
        const std::vector<TMeterModel>& Models;
        const char* Interface;
    } tables[] = {
        {DMMModels(), "TDMMInterface"},
        {HygrotecModels(), "THygrotecInterface"},
        {SartoriusModels(), "TSartoriusInterface"},
    };
    for (const auto& t : tables) {
        std::set<std::string> rows;
        for (const TDeviceRows& section : MetersFamily.Devices())
            for (const TDeviceFields& row : section.Rows)
                if (std::string(row[11]) == t.Interface)
                    rows.insert(row[1]);
        std::set<std::string> named;
        for (const TMeterModel& m : t.Models) {
            const std::string device = m.DeviceRow ? m.DeviceRow : m.Name;
            EXPECT_TRUE(rows.contains(device)) << "the model " << m.Name << " has no row \"" << device << "\" of "
                                               << t.Interface << " among the meters' devices (MetersFamily.cpp)";
            named.insert(device);
        }
        for (const std::string& row : rows)
            EXPECT_TRUE(named.contains(row)) << "the row \"" << row << "\" of " << t.Interface << " is no model's";
    }
}

TEST_F(MeterInterface, NamesAndTextsByLanguage)
{
    const struct {
        int Language;
        const char* DmmPort;
        const char* DmmBibo;
        const char* SartoriusPort;
        const char* SartoriusName;
        const char* HygrotecPort;
        const char* HygrotecBibo;
    } cases[] = {
        {0, "DMM-Kanäle", "Multimeter\r(COM)", "Sartorius-Waage", "Sartorius-Waage", "Kanäle", "HYGROSENS\rMessgeräte"},
        {1, "DMM channels", "Multimeter\r(COM)", "Sartorius scales", "Sartorius scale", "channels", "HYGROSENS\rmeter"},
        {2, "Canaux DMM", "Multimètre\r(COM)", "Balances Sartorius", "Balance Sartorius", "canaux", "HYGROSENS\rvumètre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        ScopedLanguage language(c.Language);
        TDMMInterface dmm;
        TSartoriusInterface sartorius;
        THygrotecInterface hygrotec;
        EXPECT_EQ(dmm.MeterPort().Name, QString::fromUtf8(c.DmmPort));
        EXPECT_EQ(dmm.BiboName(), QString::fromUtf8(c.DmmBibo));
        EXPECT_EQ(sartorius.MeterPort().Name, QString::fromUtf8(c.SartoriusPort));
        EXPECT_EQ(sartorius.Name, QString::fromUtf8(c.SartoriusName));
        EXPECT_EQ(hygrotec.MeterPort().Name, QString::fromUtf8(c.HygrotecPort));
        EXPECT_EQ(hygrotec.BiboName(), QString::fromUtf8(c.HygrotecBibo));
    }
    TDMMInterface dmm;
    TSartoriusInterface sartorius;
    THygrotecInterface hygrotec;
    EXPECT_EQ(dmm.Praefix() + dmm.Beschriftung(), QStringLiteral("DMMDMM"));
    EXPECT_EQ(sartorius.Praefix() + sartorius.Beschriftung(), QStringLiteral("SARSAR"));
    EXPECT_EQ(hygrotec.Praefix() + hygrotec.Beschriftung(), QStringLiteral("HYGHYG"));
    EXPECT_EQ(dmm.HelpContext, 36000);
    EXPECT_EQ(sartorius.HelpContext, 18765);
    EXPECT_EQ(hygrotec.HelpContext, 36000);
    EXPECT_EQ(hygrotec.Name, QStringLiteral("Hygrometer 8711"));
    EXPECT_EQ(hygrotec.MeterType, 10);
    EXPECT_EQ(sartorius.MeterType, 12);
}

TEST_F(MeterInterface, ThePinsAreTheMetersChannelsAndErr)
{
    ScopedLanguage german(0);
    TDMMInterface dmm;
    EXPECT_EQ(dmm.OutputCount, 0);
    // Every pin is an input, one per channel of the meter, then "ERR".
    TSerialMultimeter& meter = dmm.Meter();
    ASSERT_EQ(dmm.Pins.size(), size_t(meter.KanalAnz() + 1));
    for (int i = 0; i < meter.KanalAnz(); ++i) {
        EXPECT_EQ(dmm.Pins[size_t(i)]->ShortName, meter.ShortNames[i]);
        EXPECT_EQ(dmm.Pins[size_t(i)]->Description, meter.LongNames[i]);
    }
    EXPECT_EQ(dmm.Pins.back()->ShortName, QStringLiteral("ERR"));
    EXPECT_EQ(dmm.Pins.back()->Description, QStringLiteral("Error"));
    // The values: channels as the meter holds them, ERR from DataValid.
    {
        std::lock_guard lock(meter.Lock());
        meter.Values[0] = 1.25;
    }
    EXPECT_EQ(StepRead(dmm, 0), 1.25L);
    EXPECT_EQ(StepRead(dmm, meter.KanalAnz()), 5.0L);
    meter.SetDataValid(true);
    EXPECT_EQ(StepRead(dmm, meter.KanalAnz()), 0.0L);
    EXPECT_EQ(StepRead(dmm, meter.KanalAnz() + 1), 0.0L);
    Line.Clock.advanceMilliseconds(7);
    EXPECT_EQ(dmm.GetInputTime(0), Line.Clock.performanceCounter());
}

// Four channels; every parse sets each of them to the number of the parse.
class CountingMeter : public TSerialMultimeter {
public:
    CountingMeter() { SetKanalAnz(4); }
    void Parse() override
    {
        ++m_parses;
        std::fill(Values.begin(), Values.end(), double(m_parses));
        m_dataValid = m_parses % 2 == 0;
    }

private:
    int m_parses = 0;
};

TEST_F(MeterInterface, AStepReadsEveryPinFromOneReadingOfTheMeter)
{
    TDMMInPort port;
    port.Meter = MakeMeter<CountingMeter>();
    port.Meter->StopTimers();
    port.RebuildPins();
    TSerialMultimeter& meter = *port.Meter;
    const int err = meter.KanalAnz();
    auto pins = [&] {
        std::vector<Extended> v;
        for (int k = 0; k <= err; ++k)
            v.push_back(port.GetInputValue(k));
        return v;
    };
    meter.GapTimer();
    port.MachEsJetzt();
    // A telegram parsed between two reads of one step changes none of them:
    // the step reads the reading its transfer took.
    meter.GapTimer();
    EXPECT_EQ(pins(), (std::vector<Extended>{1, 1, 1, 1, 5.0L}));
    port.MachEsJetzt();
    EXPECT_EQ(pins(), (std::vector<Extended>{2, 2, 2, 2, 0.0L}));

    // With telegrams parsed on another thread all the time, every step still
    // reads the channels and ERR of one parse.
    std::atomic<bool> done{false};
    std::thread gap([&] {
        while (!done)
            meter.GapTimer();
    });
    for (int step = 0; step < 2000; ++step) {
        port.MachEsJetzt();
        const std::vector<Extended> v = pins();
        const Extended n = v[0];
        ASSERT_EQ(v, (std::vector<Extended>{n, n, n, n, std::fmod(n, 2.0L) == 0 ? 0.0L : 5.0L})) << step;
    }
    done = true;
    gap.join();
}

TEST_F(MeterInterface, TheStoredTypeIsIgnoredAndTheRecordRoundTrips)
{
    TDMMInterface stored;
    stored.SetCom(5);
    stored.Name = QStringLiteral("M 3830");
    stored.SetType(21);
    stored.BuildPinList();
    const QByteArray data = record(stored);

    TDMMInterface loaded;
    load(loaded, data);
    EXPECT_EQ(loaded.Name, QStringLiteral("M 3830"));
    EXPECT_EQ(loaded.MeterType, 0);
    EXPECT_EQ(loaded.COM, 5);

    // A record written by a loaded interface loads to the same and is
    // written again byte for byte, the pins' settings included.
    loaded.MeterPort().Pins[0]->Gain = 2.5L;
    loaded.MeterPort().Pins[0]->Max = 10.0L;
    loaded.BuildPinList();
    const QByteArray again = record(loaded);
    TDMMInterface reloaded;
    load(reloaded, again);
    EXPECT_EQ(record(reloaded), again);
    EXPECT_EQ(reloaded.Pins[0]->Gain, 2.5L);

    // A name in no list: the class's default type.
    THygrotecInterface hygrotec;
    hygrotec.Name = QStringLiteral("Unbekannt");
    const QByteArray unknown = record(hygrotec);
    THygrotecInterface hygrotecLoaded;
    hygrotecLoaded.SetType(18);
    load(hygrotecLoaded, unknown);
    EXPECT_EQ(hygrotecLoaded.MeterType, 10);
}

TEST_F(MeterInterface, TheModelRowIsOfferedOnlyWhileEditing)
{
    const struct {
        bool RunTimeMode;
        bool Running;
        bool ModelRow;
    } cases[] = {
        {false, false, true},
        {true, false, false},
        {false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.RunTimeMode << c.Running);
        TDMMInterface dmm;
        dmm.RunTimeMode = c.RunTimeMode;
        dmm.Running = c.Running;
        TDefault_Dlg dialog;
        dmm.Dialog = &dialog;
        dmm.getKonfigData();
        EXPECT_EQ(dialog.Caption, QStringLiteral("DMM (COM)"));
        EXPECT_FALSE(dialog.PinButtonVisible);
        QStringList captions;
        for (const auto& row : dialog.PropScrollbox.Rows())
            captions << row->Caption;
        QStringList expected{QStringLiteral("COM")};
        if (c.ModelRow)
            expected.prepend(Translate(QStringLiteral("Gerät")));
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(dmm.SortedModels[dmm.ModelIndex], dmm.Name);
        dmm.Dialog = nullptr;
    }
    TSartoriusInterface sartorius;
    TDefault_Dlg dialog;
    sartorius.Dialog = &dialog;
    sartorius.getKonfigData();
    EXPECT_EQ(dialog.Caption, QStringLiteral("Sartorius"));
    sartorius.Dialog = nullptr;
}

TEST_F(MeterInterface, ChoosingAModelSetsNameTypeAndAFreshMeter)
{
    TDMMInterface dmm;
    dmm.Meter().SetDataValid(true);
    confirmSettings(dmm, QStringLiteral("VC 820"));
    EXPECT_EQ(dmm.Name, QStringLiteral("VC 820"));
    EXPECT_EQ(dmm.MeterType, 14);
    EXPECT_EQ(PinNames(dmm).back(), QStringLiteral("ERR"));
    EXPECT_EQ(dmm.Pins.size(), size_t(dmm.Meter().KanalAnz() + 1));
    // A new meter starts without data.
    EXPECT_EQ(StepRead(dmm, dmm.Meter().KanalAnz()), 5.0L);
}

TEST_F(MeterInterface, DuringARunTheMeterHoldsTheComDevice)
{
    TDMMInterface dmm;
    dmm.SetCom(MeterLine::kCom);
    // Editing: the meter's port is closed.
    EXPECT_FALSE(dmm.Meter().ComPort.IsOpen());
    const int err = dmm.Meter().KanalAnz();

    dmm.SimStart();
    TSerialMultimeter& meter = dmm.Meter();
    ASSERT_TRUE(meter.ComPort.IsOpen());
    EXPECT_EQ(meter.ComPort.Port(), MeterLine::kCom);
    // The shared object of the serial interfaces could not open the device.
    EXPECT_FALSE(dmm.GetComm()->IsOpen());
    EXPECT_TRUE(SerialDeviceLayer().Held(MeterLine::kCom));
    EXPECT_TRUE(meter.Watchdog.Enabled());
    // The first request (the Metex meter asks twice); ERR from the start
    // until the first bytes.
    EXPECT_EQ(Line.Peer.Take(2), QByteArray("DD"));
    EXPECT_EQ(StepRead(dmm, err), 5.0L);
    Line.Advance(1000);
    EXPECT_EQ(StepRead(dmm, err), 5.0L);
    ASSERT_TRUE(Line.Deliver(meter, "0000"));
    EXPECT_EQ(StepRead(dmm, err), 0.0L);

    // A setting applied during the run: a new meter without a port until
    // the next start, going silent.
    dmm.Running = true;
    confirmSettings(dmm);
    dmm.Running = false;
    EXPECT_FALSE(dmm.Meter().ComPort.IsOpen());
    Line.Advance(4000);
    EXPECT_EQ(StepRead(dmm, dmm.Meter().KanalAnz()), 5.0L);

    dmm.SimStop();
    EXPECT_FALSE(dmm.Meter().ComPort.IsOpen());
    EXPECT_FALSE(dmm.Meter().Watchdog.Enabled());
    EXPECT_FALSE(dmm.Meter().Gap.Enabled());
    EXPECT_FALSE(SerialDeviceLayer().Held(MeterLine::kCom));
    EXPECT_EQ(Line.Timers.Running(), 0);

    // The next run opens it again.
    dmm.SimStart();
    EXPECT_TRUE(dmm.Meter().ComPort.IsOpen());
    dmm.SimStop();
}
