// The serial meter interfaces with their meters: the pins each model gives,
// and telegrams through a pty in a run, read from the pins as the hardware
// component reads them in a step.

#include "hardware/serial_port_meters/meters/DMMInterface.h"

#include "core/Globals.h"
#include "core/RunContext.h"
#include "core/Schaltung.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include "tests/support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every input pin as one step reads them: one transfer, then the pins.
std::vector<Extended> inputs(TIOInterface& iface)
{
    // The transfer comes once and first, so the values read afterwards belong to one common state
    // of the meter, in the order of Pins.
    iface.MachEsJetzt();
    std::vector<Extended> values;
    for (int i = 0; i < int(iface.Pins.size()); ++i)
        values.push_back(iface.GetInputValue(i));
    return values;
}

// A run of one interface on the pty line, with its own table of shared
// port objects.
class MeterRun : public ::testing::Test {
protected:
    // Table is a member, so it exists before this body runs, and the destructor body takes it out
    // before it is destroyed.
    MeterRun() { InstallSerialPorts(&Table); }
    ~MeterRun() override { InstallSerialPorts(nullptr); }

    template <class Iface>
    void start(Iface& iface, const char* model = nullptr)
    {
        // Without a model the interface keeps the one it was made with. With one, SetType has to
        // come before BuildPinList, because the pins follow from the channels of that type's
        // meter.
        if (model) {
            iface.Name = QString::fromLatin1(model);
            iface.SetType(iface.ModelType(iface.Name));
            iface.BuildPinList();
        }
        // The port number has to be set before SimStart, after which the port must be open.
        iface.SetCom(MeterLine::kCom);
        iface.SimStart();
        ASSERT_TRUE(iface.Meter().ComPort.IsOpen());
    }

    // The hang-up test compares the beginning of a German message, so the language is fixed for
    // the whole fixture.
    ScopedLanguage German{0};
    MeterLine Line;
    TSerialPortTable Table;
};

}  // namespace

TEST_F(MeterRun, EachModelGivesItsPins)
{
    const struct {
        const char* Model;
        QStringList Pins;
    } cases[] = {
        {"M 3610 D", {"K1", "OL", "ERR"}},
        {"M 4660", {"K1", "K2", "K3", "K4", "OL", "ERR"}},
        {"VC 820", {"K1", "ERR"}},
        {"GDM 703", {"K1", "K2", "ERR"}},
        {"MS-1280", {"K1", "K2", "OL", "ERR"}},
    };
    {
        // A new interface must already have its default model and pins, without SetType or
        // BuildPinList being called.
        TDMMInterface fresh;
        EXPECT_EQ(fresh.Name, QStringLiteral("M 3610 D"));
        EXPECT_EQ(fresh.MeterType, 0);
        EXPECT_EQ(PinNames(fresh), cases[0].Pins);
    }
    for (const auto& c : cases) {
        TDMMInterface dmm;
        dmm.SetType(dmm.ModelType(QString::fromLatin1(c.Model)));
        dmm.BuildPinList();
        EXPECT_EQ(PinNames(dmm), c.Pins) << c.Model;
    }
    THygrotecInterface hygrotec;
    hygrotec.SetType(hygrotec.ModelType(QStringLiteral("Thermometer 8856")));
    hygrotec.BuildPinList();
    // The pins are the channels plus ERR, so two channels give three pins.
    EXPECT_EQ(hygrotec.Meter().KanalAnz(), 2);
    EXPECT_EQ(PinNames(hygrotec).size(), 3);
    TSartoriusInterface sartorius;
    EXPECT_EQ(PinNames(sartorius), (QStringList{"Z", "RDY", "ERR"}));
}

TEST_F(MeterRun, MetexType1LinesSetTheFourChannels)
{
    TDMMInterface dmm;
    start(dmm, "M 4660");
    TSerialMultimeter& meter = dmm.Meter();
    // SetPort asks twice.
    EXPECT_EQ(Line.Peer.Take(2), QByteArray("DD"));
    const QByteArray four = metexLine("DC", "-1.234", "V") + metexLine("AC", "0.500", "mA")
        + metexLine("DC", "250", "mV") + metexLine("FR", "2.5", "kHz");
    ASSERT_EQ(four.size(), 56);
    ASSERT_TRUE(Line.Deliver(meter, four));
    // K1..K4 = number x unit factor, OL 0, ERR 0.
    const std::vector<Extended> values = inputs(dmm);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_DOUBLE_EQ(double(values[0]), -1.234);
    EXPECT_DOUBLE_EQ(double(values[1]), 0.0005);
    EXPECT_DOUBLE_EQ(double(values[2]), 0.25);
    EXPECT_DOUBLE_EQ(double(values[3]), 2500);
    EXPECT_EQ(values[4], 0);
    EXPECT_EQ(values[5], 0);

    // 55 or 57 characters change nothing.
    for (const QByteArray& wrong : {four.chopped(1), four + ' '}) {
        ASSERT_TRUE(Line.Deliver(meter, wrong));
        EXPECT_EQ(inputs(dmm), values) << wrong.size();
    }
    // "O.L" in the first line: OL 5.0, the values kept.
    ASSERT_TRUE(Line.Deliver(meter, metexLine("DC", "O.L", "V") + four.sliced(14)));
    std::vector<Extended> overloaded = values;
    // Index 4 is OL. ERR at index 5 stays 0, for an overload is a valid reading.
    overloaded[4] = 5.0L;
    EXPECT_EQ(inputs(dmm), overloaded);
    dmm.SimStop();
}

TEST_F(MeterRun, TenBytesInOneGapAreDiscardedAndMarkTheDataInvalid)
{
    TDMMInterface dmm;
    start(dmm, "MS-1280");
    TSerialMultimeter& meter = dmm.Meter();
    // Pins count from 0 and ERR follows the channels, so its index equals their number: 3 after
    // K1, K2 and OL.
    const int err = meter.KanalAnz();
    const QByteArray fixed400("\x00\xB5\x00\x00\x77\x00\x00\x00\x00", 9);
    ASSERT_TRUE(Line.Deliver(meter, fixed400));
    EXPECT_EQ(StepRead(dmm, 0), 400);
    EXPECT_EQ(StepRead(dmm, err), 0);
    ASSERT_TRUE(Line.Deliver(meter, QByteArray(10, '\x01')));
    // The pin keeps the last good 400; ERR alone tells that the data are no longer valid.
    EXPECT_EQ(StepRead(dmm, 0), 400);
    EXPECT_EQ(StepRead(dmm, err), 5.0L);
    dmm.SimStop();
}

TEST_F(MeterRun, AMeterWhoseLineHangsUpIsToldOnceAndGoesSilent)
{
    RecordingMessages messages;
    TRunContext run;
    TDMMInterface dmm;
    dmm.PrepareDevice(run);
    start(dmm, "M 3610 D");
    TSerialMultimeter& meter = dmm.Meter();
    const int err = meter.KanalAnz();
    ASSERT_TRUE(Line.Deliver(meter, metexLine("DC", "1.500", "V")));
    EXPECT_DOUBLE_EQ(double(StepRead(dmm, 0)), 1.5);
    EXPECT_EQ(StepRead(dmm, err), 0);

    // The hang-up is noticed in real time while events run, but the watchdog depends on the manual
    // clock, which stands still until Advance. ERR seen in the wait below therefore cannot come
    // from a watchdog tick.
    Line.Peer.HangUp();
    // ERR at once, before any watchdog tick; the values as for a silent
    // meter: kept at first, zero from the second silent tick on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return StepRead(dmm, err) == 5.0L; }, 10000));
    EXPECT_DOUBLE_EQ(double(StepRead(dmm, 0)), 1.5);
    // Three watchdog periods of 2000 ms, one more than the two silent ticks after which the value
    // is zero.
    for (int tick = 0; tick < 3; ++tick)
        Line.Advance(2000);
    EXPECT_EQ(StepRead(dmm, 0), 0);
    EXPECT_EQ(StepRead(dmm, err), 5.0L);
    // Events run for another 50 ms so that a second message would have time to appear; exactly one
    // must be recorded.
    QTest::qWait(50);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.startsWith(
        QStringLiteral("Die Verbindung über COM3 (%1) ist abgebrochen").arg(Line.Peer.SlavePath())))
        << messages.entries()[0].text.toStdString();
    EXPECT_TRUE(meter.ComPort.Lost());
    dmm.SimStop();
}

TEST_F(MeterRun, SartoriusReadsASignedWeightAndReady)
{
    TSartoriusInterface sartorius;
    start(sartorius);
    TSerialMultimeter& meter = sartorius.Meter();
    // SetPort asks twice.
    EXPECT_EQ(Line.Peer.Take(8), QByteArray("\x1BP\r\n\x1BP\r\n"));
    // Before the first telegram there are no valid data, so ERR at index 2 is 5.0; the telegram
    // below brings it to 0.
    EXPECT_EQ(StepRead(sartorius, 2), 5.0L);
    ASSERT_TRUE(Line.Deliver(meter, "-    12.34 g \r\n"));
    EXPECT_DOUBLE_EQ(double(StepRead(sartorius, 0)), -12.34);
    EXPECT_EQ(StepRead(sartorius, 1), 5.0L);
    EXPECT_EQ(StepRead(sartorius, 2), 0.0L);
    sartorius.SimStop();
}

TEST_F(MeterRun, AHardwareComponentOnABoardShowsTheMeter)
{
    TPlatine board;
    auto iface = std::make_unique<TDMMInterface>();
    iface->SetCom(MeterLine::kCom);
    // iface is empty after the move, so the interface is fetched back from the inserted component.
    // The static_cast holds because a TDMMInterface was put in.
    auto& hw = board.Insert(std::make_unique<TBTHardware>(std::move(iface)));
    auto& dmm = static_cast<TDMMInterface&>(*hw.Interface());
    // The outputs are the interface's input pins in reverse: ERR, OL, K1.
    ASSERT_EQ(hw.Output(0).Name(), QStringLiteral("ERR"));
    ASSERT_EQ(hw.Output(2).Name(), QStringLiteral("K1"));
    board.PrepareSimulation();
    board.StartAll();
    ASSERT_TRUE(dmm.Meter().ComPort.IsOpen());
    board.SimulationStep();
    EXPECT_EQ(hw.Output(0).Value, 5.0L);
    ASSERT_TRUE(Line.Deliver(dmm.Meter(), metexLine("DC", "1.234", "V")));
    // Delivering a telegram changes the meter; the outputs take the new values over in the next
    // step.
    board.SimulationStep();
    EXPECT_DOUBLE_EQ(double(hw.Output(2).Value), 1.234);
    EXPECT_EQ(hw.Output(1).Value, 0.0L);
    EXPECT_EQ(hw.Output(0).Value, 0.0L);
    board.StopAll();
    // Stopping the board must close the port, although the component and its interface live on.
    EXPECT_FALSE(dmm.Meter().ComPort.IsOpen());
}
