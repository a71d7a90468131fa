// The hardware component: pins in and out of its interface (reversed
// outputs, open inputs, texts), transfer faults, the run hooks, the stream
// and the legacy class map, the hint, the settings dialog.

#include "tests/support/hardware/TestInterface.h"

#include "hardware/framework/BT_Hardware.h"

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/PropertyDlg.h"
#include "core/ReadContext.h"
#include "core/RunContext.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The test interface registered by name, and the framework's creators
// installed, for one test.
class HardwareTest : public ::testing::Test {
protected:
    HardwareTest()
    {
        // The fixture is built anew for each test and its destructor does not undo this
        // registration, so where several tests share a process the registry meets the same class
        // again.
        HardwareInterfaceClasses().Register<TTestInterface>();
        InstallHardwareCreators();
    }
    ~HardwareTest() override
    {
        // The creators are process-wide hooks. Setting empty functions uninstalls them, so a later
        // test outside this fixture does not find them by accident.
        SetLegacyHardwareCreator({});
        SetHardwareComponentCreator({});
    }

    // The cast is unchecked and the pointer is dereferenced. Use it only on a component that was
    // built around a TTestInterface and still holds it.
    static TTestInterface& iface(TBTHardware& hw) { return static_cast<TTestInterface&>(*hw.Interface()); }
};

TEST_F(HardwareTest, OutputsAreTheInterfaceInputsReversedOpenInputsDriveHigh)
{
    // The first count is the interface's output pins, which become the component's inputs. The
    // second is its input pins, which become the component's outputs. Hence 2 and 3 below.
    TBTHardware hw(std::make_unique<TTestInterface>(2, 3));
    ASSERT_EQ(hw.InputCount(), 2);
    ASSERT_EQ(hw.OutputCount(), 3);
    EXPECT_EQ(hw.Input(0).Name(), QStringLiteral("O0"));
    EXPECT_EQ(hw.Input(1).Name(), QStringLiteral("O1"));
    // Interface input pin i of n appears as component output n - 1 - i. With n = 3, pin 2 (C) is
    // output 0, pin 1 (B) stays in the middle and pin 0 (A) is output 2.
    EXPECT_EQ(hw.Output(0).Name(), QStringLiteral("C"));
    EXPECT_EQ(hw.Output(1).Name(), QStringLiteral("B"));
    EXPECT_EQ(hw.Output(2).Name(), QStringLiteral("A"));

    TTestInterface& device = iface(hw);
    ComponentBench bench(hw);
    bench.SetInput(0, 1.25L);
    // Input 1 stays open from here on. It has no value of its own to hand over, which is what the
    // 5.0 in the sent values below is about.
    bench.Disconnect(1);
    bench.Start();
    // The hook plays the device: it runs inside the input port's transfer and fills the interface
    // pins, which the same step then brings to the component's outputs.
    device.In->OnTransfer = [](TTestInPort& in) {
        in.SetPinValue(0, 1.0L);
        in.SetPinValue(1, 2.0L);
        in.SetPinValue(2, 3.0L);
    };
    bench.Step();
    ASSERT_EQ(device.Out->Sent.size(), 1u);
    // One step makes one transmission that carries both pins: the connected one with its 1.25 and
    // the open one with the high level 5.0.
    EXPECT_EQ(device.Out->Sent[0], (std::vector<Extended>{1.25L, 5.0L}));
    EXPECT_EQ(bench.Output(0), 3.0L);  // C: interface input pin 2
    EXPECT_EQ(bench.Output(1), 2.0L);
    EXPECT_EQ(bench.Output(2), 1.0L);
    EXPECT_EQ(device.In->Transfers, 1);
    bench.Stop();
}

// The values the circuit hands over in one step arrive at one time and
// carry one stamp; what the device reads in its transfer afterwards takes
// its own readings.
TEST_F(HardwareTest, TheValuesHandedOverInOneStepShareOneStamp)
{
    TBTHardware hw(std::make_unique<TTestInterface>(3, 2));
    TTestInterface& device = iface(hw);
    // Because no two readings of this clock are equal, equal stamps prove that one reading was
    // shared, and a larger stamp proves a later one. A real clock could return the same count
    // twice and blur both.
    TSteppingClock clock;  // every reading moves on
    ScopedClock scoped(clock);
    ComponentBench bench(hw);
    bench.Start();
    device.In->OnTransfer = [](TTestInPort& in) {
        in.SetPinValue(0, 1.0L);
        in.SetPinValue(1, 2.0L);
    };
    // This call is a reading as well, so a stamp taken inside the step has to be greater than it,
    // not just equal.
    const std::int64_t before = clock.performanceCounter();
    bench.Step();
    const std::int64_t handedOver = device.Out->Pin(0).Stamp;
    EXPECT_GT(handedOver, before);
    EXPECT_EQ(device.Out->Pin(1).Stamp, handedOver);
    EXPECT_EQ(device.Out->Pin(2).Stamp, handedOver);
    // The transfer hook runs after the handover and each SetPinValue reads the clock again. So the
    // stamps must rise strictly: handover, input pin 0, input pin 1.
    EXPECT_GT(device.In->Pin(0).Stamp, handedOver);
    EXPECT_GT(device.In->Pin(1).Stamp, device.In->Pin(0).Stamp);
    bench.Stop();
}

// An interface with text pins on both sides.
class TTextInterface : public TIOInterface {
    QX_CLASS(TTextInterface)
public:
    TTextInterface()
    {
        // The order of the sub-ports matters to the test below: sub-port 0 is the sending side and
        // sub-port 1 the receiving side, with the number on pin 0 and the text on pin 1.
        auto& out = AddSubPort(std::make_unique<TAOutPort>());
        out.AddPin(QStringLiteral("Text"), QStringLiteral("$Senden"), 0, 5, false);
        out.SetIsInput(false);
        auto& in = AddSubPort(std::make_unique<TAInPort>());
        in.AddPin(QStringLiteral("Zahl"), QStringLiteral("N"), 0, 5, false);
        in.AddPin(QStringLiteral("Text"), QStringLiteral("$Empfang"), 0, 5, false);
        in.SetIsInput(true);
        // The pin list is built last, when both sub-ports have their pins and their directions.
        BuildPinList();
    }
};

TEST_F(HardwareTest, TextPinsCarryTheirTextsBothWays)
{
    auto own = std::make_unique<TTextInterface>();
    // The reference is taken before the move. Moving the unique_ptr passes on ownership but leaves
    // the object where it is, so the reference holds as long as the component keeps this
    // interface.
    TTextInterface& device = *own;
    TBTHardware hw(std::move(own));
    ComponentBench bench(hw);
    bench.SetInputText(0, QStringLiteral("7 Volt"));
    // No transfer hook is used here. The received values are put on the pins before the start and
    // have to survive it until the step picks them up.
    device.SubPort(1).SetPinString(1, QStringLiteral("antwort"));
    device.SubPort(1).SetPinValue(0, 4.0L);
    bench.Start();
    bench.Step();
    EXPECT_EQ(device.SubPort(0).Pin(0).StringValue, QStringLiteral("7 Volt"));
    // A text also sets the numeric value of its pin, taken from the number it begins with: "7
    // Volt" gives 7.
    EXPECT_EQ(device.SubPort(0).Pin(0).Value, 7.0L);
    // The reversal applies to text pins too. Receiving pin 1 ($Empfang) becomes output 0, and pin
    // 0 (N) becomes output 1.
    EXPECT_EQ(hw.Output(0).Name(), QStringLiteral("$Empfang"));
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("antwort"));
    EXPECT_EQ(bench.Output(1), 4.0L);
    bench.Stop();
}

TEST_F(HardwareTest, ATransferFaultKeepsTheOutputsAndIsReportedOncePerRun)
{
    RecordingMessages messages;
    TBTHardware hw(std::make_unique<TTestInterface>(1, 1));
    TTestInterface& device = iface(hw);
    ComponentBench bench(hw);
    // The hook captures this flag by reference, so the loop below can switch the device between
    // failing and working in the middle of a run.
    bool fail = false;
    device.In->OnTransfer = [&](TTestInPort& in) {
        if (fail)
            throw std::runtime_error("device gone");
        // The running count of transfers serves as the value, so an output that was really
        // refreshed differs from the one before, and a kept output can be told from a new one.
        in.SetPinValue(0, Extended(in.Transfers));
    };
    // The second pass shows that the limit of one report belongs to the run: FaultsReported is 1
    // again, not 2, and a second message does appear.
    for (int run = 1; run <= 2; ++run) {
        bench.Start();
        fail = false;
        bench.Step();
        const Extended before = bench.Output(0);
        EXPECT_GT(before, 0.0L);
        fail = true;
        // Three failing steps in a row must leave the output at its last good value and still
        // count as one report.
        bench.Step(3);
        EXPECT_EQ(bench.Output(0), before) << run;
        EXPECT_EQ(hw.FaultsReported(), 1);
        // Reported from the event loop, not from inside the step.
        EXPECT_TRUE(messages.entries().empty());
        // The report is queued, so it reaches the message recorder only when the event loop turns.
        // Without this call the list would stay empty.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.entries().size(), 1u) << run;
        EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("device gone")));
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Test interface"));
        // The run goes on.
        fail = false;
        // One good transfer is enough to refresh the output. Neither a stop nor a new start is
        // needed after the failure.
        bench.Step();
        EXPECT_GT(bench.Output(0), before);
        bench.Stop();
        // The recorder outlives both runs. Without clearing it, the second pass would find two
        // entries where it expects one.
        messages.clear();
    }
}

TEST_F(HardwareTest, ARunGivesTheInterfaceItsIdleStepAndPreparesTheDevice)
{
    TBTHardware hw(std::make_unique<TTestInterface>());
    TTestInterface& device = iface(hw);
    int steps = 0;
    // The callback counts idle steps, so the test can see whether a port's OnIdle really leads
    // back to this run.
    TRunContext run([&] { ++steps; });
    hw.PrepareRun(run);
    EXPECT_EQ(device.Prepared, 1);
    // The addresses are compared: the device must be given this very context, not a copy of it.
    EXPECT_EQ(device.PreparedWith, &run);
    // The casts give the list one common element type. The interface itself and both of its
    // sub-ports must each have received the hook, and calling the three hooks once gives the count
    // of 3 below.
    for (TIOPort* port : {static_cast<TIOPort*>(&device), static_cast<TIOPort*>(device.Out),
                          static_cast<TIOPort*>(device.In)}) {
        ASSERT_TRUE(port->OnIdle);
        port->OnIdle();
    }
    EXPECT_EQ(steps, 3);
    // The run hooks are called directly here, without a bench. Activation has to go beyond the
    // interface to its input port, and SimStop has to take back both.
    hw.SimStart();
    EXPECT_TRUE(device.Active && device.In->Active);
    hw.SimStop();
    EXPECT_FALSE(device.Active || device.In->Active);
}

TEST_F(HardwareTest, TheComponentHasNoPanelElementAndOpensItsSettingsWhenPlaced)
{
    TBTHardware hw(std::make_unique<TTestInterface>());
    EXPECT_TRUE(hw.FPElementClass().isEmpty());
    EXPECT_TRUE(hw.HasDialog);
    EXPECT_TRUE(hw.EditAfterPlacing());
    EXPECT_EQ(hw.BodyColor1, RGB(144, 144, 144));
    EXPECT_EQ(hw.BodyColor2, RGB(208, 208, 208));
    EXPECT_EQ(hw.TypePrefix(), QStringLiteral("TST"));
    EXPECT_EQ(hw.BodyCaption(), QStringLiteral("Test"));
    EXPECT_EQ(hw.GetTypeName(), QStringLiteral("Testgerät"));
    // Until it is renamed, the component shows the name of its interface. The name is stored there
    // and SetName writes it through, as the next checks show.
    EXPECT_EQ(hw.GetName(), QStringLiteral("Test interface"));
    EXPECT_EQ(hw.InterfaceClassName(), QStringLiteral("TTestInterface"));
    EXPECT_EQ(hw.HelpContext, 35500);
    hw.SetName(QStringLiteral("Relais links"));
    EXPECT_EQ(hw.Interface()->Name, QStringLiteral("Relais links"));
    EXPECT_EQ(hw.GetName(), QStringLiteral("Relais links"));
    // After this call the component has no interface, so the name getters fall back to the plain
    // "Hardware" and the class name is empty. A reference obtained from Interface() earlier must
    // not be used beyond this point.
    hw.ReleaseBeforeSettingsCopy();
    EXPECT_EQ(hw.Interface(), nullptr);
    EXPECT_EQ(hw.GetTypeName(), QStringLiteral("Hardware"));
    EXPECT_EQ(hw.GetName(), QStringLiteral("Hardware"));
    EXPECT_TRUE(hw.InterfaceClassName().isEmpty());
}

TEST_F(HardwareTest, TheHintEndsWithThePort)
{
    // The address is shown as four upper-case hex digits, padded with zeros, and then in decimal:
    // 0x378 is 3 * 256 + 7 * 16 + 8 = 888. The other two cases are the ends of the 16-bit range.
    const struct {
        std::uint16_t base;
        const char* line;
    } cases[] = {{0x378, "Port 0378h ( 888 )"}, {0, "Port 0000h ( 0 )"}, {0xFFFF, "Port FFFFh ( 65535 )"}};
    for (const auto& c : cases) {
        TBTHardware hw(std::make_unique<TTestInterface>());
        hw.Interface()->BaseAddress = c.base;
        // The lines of a hint are separated by carriage returns, not line feeds, so the split has
        // to use the same character.
        const QStringList lines = hw.GetHint().split(QLatin1Char('\r'));
        EXPECT_EQ(lines.last(), QLatin1String(c.line));
        EXPECT_EQ(lines.first(), QStringLiteral("TST 0"));
    }
}

TEST_F(HardwareTest, TheCaptionIsWhiteOnTheDarkBodyBlackInAPrintout)
{
    // Selection turns the caption red and a printout turns it black; white is left for the plain
    // case. Selection and printout together are not covered.
    const struct {
        bool blackWhite;
        bool selected;
        TColor colour;
    } cases[] = {{false, false, clWhite}, {true, false, clBlack}, {false, true, clRed}};
    for (const auto& c : cases) {
        TBTHardware hw(std::make_unique<TTestInterface>(4, 4));
        hw.BlackWhite = c.blackWhite;
        hw.SetSelected(c.selected);
        RecordingDevice device;
        {
            // The inner block destroys the painter, which ends the painting before the recorded
            // operations are searched.
            QPainter painter(&device);
            hw.Paint(painter);
        }
        const DrawOp* caption = device.findText(QStringLiteral("Test"));
        ASSERT_NE(caption, nullptr) << c.blackWhite << c.selected;
        EXPECT_EQ(caption->pen.color(), toQColor(c.colour)) << c.blackWhite << c.selected;
    }
}

// ------------------------------------------------------------------ stream

QByteArray objectList(const QString& className, const QByteArray& data)
{
    // Builds the smallest object list: the count 1, the class name and the record's bytes
    // unchanged. Tests can thus pair any name with any record, also a truncated one or one under a
    // legacy name.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeString(className);
    w.writeRaw(data.constData(), data.size());
    return s.data();
}

// Loads a list through the regular reader and hands the object to the caller. The end check
// catches a record that reads fewer bytes than were written; if the load throws, the exception
// passes straight through to the test.
std::unique_ptr<TBauteil> readList(const QByteArray& list)
{
    ByteStream s(list, false);
    StreamReader r(s);
    TReadContext context(41, false);
    std::unique_ptr<TBauteil> read;
    ReadObjectList(r, context, {}, [&](std::unique_ptr<TBauteil> o, int, int) { read = std::move(o); });
    EXPECT_TRUE(s.atEnd());
    return read;
}

TEST_F(HardwareTest, TheRecordRoundTripsAndNamesItsInterfaceClass)
{
    TBTHardware hw(std::make_unique<TTestInterface>());
    hw.Interface()->BaseAddress = 0x378;
    // The limit is changed on the sub-port's pin and the pin list is built again before writing.
    // The loaded copy is then checked through the interface's own Pin(0).
    iface(hw).Out->Pin(0).Max = 7;
    hw.Interface()->BuildPinList();
    const QByteArray data = ComponentBench::Write(hw);
    ByteStream s(data, false);
    StreamReader r(s);
    TBTHardware probe;
    // The qualified call reads just the base class part of the record. That leaves the reader
    // exactly at the interface's class name, which the next line checks.
    probe.TIOBauteil::ReadFromStream(r, 41);
    EXPECT_EQ(r.readString(), QStringLiteral("TTestInterface"));

    std::unique_ptr<TBauteil> read = readList(objectList(QStringLiteral("TBTHardware"), data));
    auto* copy = dynamic_cast<TBTHardware*>(read.get());
    ASSERT_NE(copy, nullptr);
    // Writing the copy again must give the same bytes, which also covers fields that are not
    // compared one by one below.
    EXPECT_EQ(ComponentBench::Write(*copy), data);
    EXPECT_EQ(copy->InterfaceClassName(), QStringLiteral("TTestInterface"));
    EXPECT_EQ(copy->Interface()->BaseAddress, 0x378);
    EXPECT_EQ(copy->Interface()->Pin(0).Max, 7.0L);
    EXPECT_EQ(copy->TypePrefix(), QStringLiteral("TST"));
    // The pins have to follow from the loaded interface: three outputs, again in reversed order
    // with C first.
    EXPECT_EQ(copy->OutputCount(), 3);
    EXPECT_EQ(copy->Output(0).Name(), QStringLiteral("C"));
}

TEST_F(HardwareTest, DamagedOrForeignRecordsFailTheLoad)
{
    TBTHardware hw(std::make_unique<TTestInterface>());
    const QByteArray data = ComponentBench::Write(hw);
    // The cuts take off the last byte, half of the record, and everything after the first 20
    // bytes. Each has to end in a StreamError and not in a half-filled component.
    for (const qsizetype n : {data.size() - 1, data.size() / 2, qsizetype(20)}) {
        EXPECT_THROW(readList(objectList(QStringLiteral("TBTHardware"), data.left(n))), StreamError) << n;
    }
    // An interface class nobody registered.
    TBTHardware probe(std::make_unique<TTestInterface>());
    // This record is put together by hand in the regular order of component part, class name and
    // interface part. Only the name is wrong, so the error can come from nothing else.
    ByteStream s;
    StreamWriter w(s);
    probe.TIOBauteil::WriteToStream(w);
    w.writeString(QStringLiteral("TNoSuchInterface"));
    probe.Interface()->writeToStream(w);
    // A try block is used because the kind and detail of the error are examined. ADD_FAILURE
    // covers the case that nothing is thrown.
    try {
        readList(objectList(QStringLiteral("TBTHardware"), s.data()));
        ADD_FAILURE();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::UnknownClass);
        EXPECT_EQ(e.detail(), QStringLiteral("TNoSuchInterface"));
    }
}

TEST_F(HardwareTest, LegacyNamesMatchInAnyCaseAndHoldNoClassName)
{
    EXPECT_EQ(LegacyHardwareNames().size(), 75);
    // removeDuplicates returns the number of entries it removed, so 0 means that no name occurs
    // twice.
    EXPECT_EQ(LegacyHardwareNames().removeDuplicates(), 0);
    // The whole name must match, apart from case: a trailing blank already gives the empty result,
    // and so do the empty name and a component that is no hardware (TBTAnd).
    const struct {
        const char* name;
        const char* iface;
    } cases[] = {
        {"TBTCOM_SendByte", "TComByteSenden"}, {"tbtcom_sendbyte", "TComByteSenden"},
        {"TBTCOM_SENDBYTE", "TComByteSenden"}, {"TBTHardware", "TIOInterface"},
        {"TBTRelaiskarte", "TRelaiskarte"},   {"TBTIntelligentExtension", "TFT_IntelligentExtension"},
        {"tbt_usb_opto4_in", "TOpto4In"},     {"TBTAnd", ""},
        {"", ""},                              {"TBTCOM_SendByte ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegacyHardwareClass(QLatin1String(c.name)), QLatin1String(c.iface)) << c.name;

    // A file from an older version: the legacy name, the component record
    // and at once the interface record.
    HardwareInterfaceClasses().Register(QStringLiteral("TComByteSenden"),
                                        [] { return std::unique_ptr<TIOInterface>(new TTestInterface(2, 1)); });
    // The creator registered above makes an interface with 2 outputs and 1 input. The record is
    // written from one of the same shape, so reader and writer agree on the number of pins.
    TBTHardware old(std::make_unique<TTestInterface>(2, 1));
    old.Interface()->BaseAddress = 0x2E8;
    ByteStream s;
    StreamWriter w(s);
    // The qualified call leaves out the interface's class name. That is the difference from a
    // current record, so the loader has to get the class from the legacy name.
    old.TIOBauteil::WriteToStream(w);
    old.Interface()->writeToStream(w);
    // The same bytes are loaded under two spellings, since the lookup without regard to case must
    // also work on the way through the loader.
    for (const char* name : {"TBTCOM_SendByte", "tBtCoM_sEnDbYtE"}) {
        std::unique_ptr<TBauteil> read = readList(objectList(QLatin1String(name), s.data()));
        auto* hw = dynamic_cast<TBTHardware*>(read.get());
        ASSERT_NE(hw, nullptr) << name;
        EXPECT_EQ(hw->Interface()->BaseAddress, 0x2E8) << name;
        EXPECT_EQ(hw->InputCount(), 2);
        EXPECT_EQ(hw->OutputCount(), 1);
    }
    // A legacy name whose interface this build lacks says so.
    HardwareInterfaceClasses().Declare(QStringLiteral("TRelaiskarte"));
    // A declared class without a creator gives UnavailableClass, which keeps it apart from a name
    // nobody declared, reported as UnknownClass in the test above.
    try {
        readList(objectList(QStringLiteral("TBTRelaiskarte"), s.data()));
        ADD_FAILURE();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::UnavailableClass);
    }
    // The bare name makes a component without an interface.
    std::unique_ptr<TIOBauteil> bare = CreateLegacyHardware(QStringLiteral("tbthardware"));
    ASSERT_NE(dynamic_cast<TBTHardware*>(bare.get()), nullptr);
    EXPECT_EQ(static_cast<TBTHardware&>(*bare).Interface(), nullptr);
    EXPECT_EQ(bare->HelpContext, 35500);
    // A name outside the legacy map gives a null pointer and not an exception, so callers must
    // check the result.
    EXPECT_EQ(CreateLegacyHardware(QStringLiteral("TBTAnd")), nullptr);
}

TEST_F(HardwareTest, TheCreatorHostsAFreshInterfaceOfTheClass)
{
    // The creator finds the class in any case, while InterfaceClassName below still reports the
    // registered spelling.
    std::unique_ptr<TIOBauteil> made = CreateHardwareComponent(QStringLiteral("ttestinterface"));
    auto* hw = dynamic_cast<TBTHardware*>(made.get());
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(hw->InterfaceClassName(), QStringLiteral("TTestInterface"));
    // The component is also reached through its THardwareHost base, and both ways must lead to the
    // same interface object.
    EXPECT_EQ(dynamic_cast<THardwareHost*>(made.get())->Interface(), hw->Interface());
    EXPECT_EQ(CreateHardwareComponent(QStringLiteral("TNoSuchInterface")), nullptr);
}

// ------------------------------------------------------------------ dialog

TEST_F(HardwareTest, TheSettingsDialogAppliesOnOkAndRestoresOnCancel)
{
    for (const int answer : {int(mrCancel), int(mrOk)}) {
        TBTHardware hw(std::make_unique<TTestInterface>(2, 2));
        TTestInterface& device = iface(hw);
        // The presenter takes the place of a shown dialog: it runs the edit function while the
        // dialog is open, returns the scripted answer and records caption, help number and rows
        // for the checks afterwards.
        ScriptedPresenter presenter;
        presenter.result = answer;
        presenter.edit = [&](TDefault_Dlg& d) {
            EXPECT_EQ(device.Dialog, &d);
            EXPECT_TRUE(d.PinButtonVisible);
            // What the pin editor and the rows would change.
            device.Out->Pin(0).Max = 99;
            device.In->Pin(1).ShortName = QStringLiteral("NEU");
            // These edits go straight into the live device, so Cancel has to put the old values
            // back: limit 10, address 0 and the pin name B. The row differs: its Pending value is
            // taken over on OK.
            device.BaseAddress = 0x3BC;
            if (TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Zur Laufzeit einstellbar")))
                row->Pending = true;
        };
        EXPECT_EQ(hw.EditProperties(), answer);
        EXPECT_EQ(presenter.caption, QStringLiteral("Test interface"));
        EXPECT_EQ(presenter.help, 35500);
        EXPECT_TRUE(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")));
        // The device's pointer to the dialog is valid only while the dialog is open, and must be
        // cleared on both answers.
        EXPECT_EQ(device.Dialog, nullptr);
        const bool ok = answer == mrOk;
        EXPECT_EQ(device.Out->Pin(0).Max, ok ? 99.0L : 10.0L) << answer;
        EXPECT_EQ(device.BaseAddress, ok ? 0x3BC : 0) << answer;
        // The renamed pin is number 1 of 2, so the reversal makes it output 0. The component's pin
        // names therefore have to be refreshed after OK.
        EXPECT_EQ(hw.Output(0).Name(), ok ? QStringLiteral("NEU") : QStringLiteral("B")) << answer;
        EXPECT_EQ(hw.RunTimeAdjustable, ok) << answer;
    }
}

TEST_F(HardwareTest, DuringARunTheDialogOffersNoRunTimeRow)
{
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    TBTHardware hw(std::make_unique<TTestInterface>());
    SimulationRunning = true;
    hw.EditProperties();
    // The flag is global and is reset at once, so that later tests do not run as if a simulation
    // were going on.
    SimulationRunning = false;
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")));
    // The interface still says it is running although the global flag is already cleared, so it
    // holds a state of its own.
    EXPECT_TRUE(hw.Interface()->Running == true);
}

// An interface with a settings form of its own: its Configure plays the
// form, which sees the run-time box and may tick or clear it.
class TOwnFormInterface : public TTestInterface {
public:
    bool HasOwnForm() const override { return true; }
    // Plays the form in one call: it first notes what the form would show, then acts on the
    // scripted answer. On Cancel it must call RestoreConfig itself, since this path has no
    // standard dialog to do it.
    int Configure() override
    {
        shownVisible = RuntimeEditVisible;
        shownChecked = RuntimeEditChecked;
        // Dialog may be null here. The test comes first, so the rows are searched only if there is
        // a dialog.
        rowAdded = Dialog && Dialog->PropScrollbox.FindRow(QStringLiteral("Zur Laufzeit einstellbar"));
        ++shown;
        if (answer == mrOk)
            RuntimeEditChecked = tick;
        else
            RestoreConfig();
        return answer;
    }
    int answer = mrOk;
    bool tick = false;
    int shown = 0;
    bool shownVisible = false;
    bool shownChecked = false;
    bool rowAdded = false;
};

TEST_F(HardwareTest, AnOwnFormShowsTheRunTimeBoxInsteadOfARow)
{
    struct Case {
        const char* what;
        bool running, runTimeMode, flag;
        int answer;
        bool tick;
        bool boxShown, flagAfter;
    };
    // In the last two cases the form writes its tick although the box is hidden, and the component
    // must ignore it. During a run the flag starts true, the form writes false on OK, and the flag
    // stays true.
    const Case cases[] = {
        {"OK ticks the box", false, false, false, mrOk, true, true, true},
        {"OK clears the box", false, false, true, mrOk, false, true, false},
        {"Cancel keeps the flag", false, false, false, mrCancel, true, true, false},
        {"a run hides the box", true, false, true, mrOk, false, false, true},
        {"run-time mode hides the box", false, true, false, mrOk, true, false, false},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<TOwnFormInterface>();
        TOwnFormInterface& device = *owned;
        TBTHardware hw(std::move(owned));
        hw.RunTimeAdjustable = c.flag;
        device.answer = c.answer;
        device.tick = c.tick;
        SimulationRunning = c.running;
        RunTimeMode = c.runTimeMode;
        EXPECT_EQ(hw.EditProperties(), c.answer) << c.what;
        SimulationRunning = false;
        RunTimeMode = false;
        EXPECT_EQ(device.shown, 1) << c.what;
        EXPECT_EQ(device.shownVisible, c.boxShown) << c.what;
        // The box is loaded with the current flag even where it is hidden; only its visibility
        // depends on the run and the mode.
        EXPECT_EQ(device.shownChecked, c.flag) << c.what;
        EXPECT_EQ(hw.RunTimeAdjustable, c.flagAfter) << c.what;
        // The box is the form's: no row is added, and it is hidden again
        // for whatever shows the interface next.
        EXPECT_FALSE(device.rowAdded) << c.what;
        EXPECT_FALSE(device.RuntimeEditVisible) << c.what;
    }
}

} // namespace
