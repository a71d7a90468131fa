// The BMC meM, USB and PC20 interfaces on fake controls: the warning without
// a control, the properties written at creation and at the start, the paced
// service call, the outputs written on change (meM) or on every step
// (PC20), port C of the meM-PIO, the direction rows acting at once, the
// PC20 without a device number, the dialogs' number texts and the records.

#include "tests/hardware/usb_daq/activex/BmcTestSupport.h"

#include "core/FloatGuard.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/components/common/KitTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Make = std::function<std::unique_ptr<TIOInterface>()>;

// Drives the BMC interfaces against fake controls and compares the calls those controls record. An
// interface asks for its control while it is constructed, so a fake has to be served before that;
// otherwise the interface runs without one. The case tables therefore hold functions from
// make<T>() rather than objects, and each case builds its interface when its turn comes. A typical
// test then sets device number and directions, calls SimStart, clears the recorded calls, sets
// pins, runs MachEsJetzt and checks the calls by id, argument types and values.
template <class T>
Make make()
{
    return [] { return std::make_unique<T>(); };
}

// "put 5(Bool)", "get 17(Int16)", "call 8()".
QStringList shapes(const std::vector<SeenCall>& calls)
{
    QStringList seen;
    for (const SeenCall& c : calls) {
        const char* kind = c.Kind == SeenKind::Get ? "get" : c.Kind == SeenKind::Put ? "put" : "call";
        seen << QStringLiteral("%1 %2(%3)").arg(QLatin1String(kind)).arg(c.Id).arg(c.Types);
    }
    return seen;
}

// Each call contributes one element holding its own argument list. The QVariant around it matters:
// appending a bare QVariantList would join the values into one flat list, and the borders between
// the calls would be lost.
QVariantList args(const std::vector<SeenCall>& calls)
{
    QVariantList all;
    for (const SeenCall& c : calls)
        all << QVariant(c.Args);
    return all;
}

// The meM modules pace their service by the tick count; the PC20 ports wait
// 0.1 ms while active, which the stepping clock lets pass at once.
class BmcMemTest : public ::testing::Test {
protected:
    TSteppingClock Stepping{100};
    // Declared after the clock it installs. Members are destroyed in reverse order, so the scope
    // ends while the clock still exists.
    ScopedClock Scope{Stepping};
    BmcFakes Fakes;
    // The tests find dialog rows by their German captions, such as "Gerät" and "Richtung", so the
    // language must be fixed.
    ScopedLanguage German{0};

    // Has to run before an interface is constructed. A test that leaves it out sees the interfaces
    // without a control.
    void ServeAll()
    {
        for (const QUuid& id : {kMemAddaClassId, kMemAdfoClassId, kMemPioClassId, kPC20ClassId})
            Fakes.Serve(id);
    }
};

// A run of a meM module on a clock that moves only when told.
class MemRun : public ::testing::Test {
protected:
    // Time stands still unless a test advances it, which keeps the paced service call out of the
    // tests that compare complete call lists.
    ManualClock Manual;
    ScopedClock Scope{Manual};
    BmcFakes Fakes;
    ScopedLanguage German{0};
};

TEST_F(BmcMemTest, WithoutAControlTheSettingsWarnAndOnlyThePC20OpensThem)
{
    // The box's title is one line, also for a name the library shows on two.
    const struct {
        const char* Class;
        Make New;
        bool Opens;
        const char* Title;
    } cases[] = {
        {"TBMCMEMADDA", make<TBMCMEMADDA>(), false, "BMC meM-ADDA"},
        {"TBMC_USB_AD12", make<TBMC_USB_AD12>(), false, "BMC USB-AD12"},
        {"TBMCMEMADFO", make<TBMCMEMADFO>(), false, "BMC meM-ADfo"},
        {"TBMCMEMPIO", make<TBMCMEMPIO>(), false, "BMC meM-PIO"},
        {"TBMCUSBPIO", make<TBMCUSBPIO>(), false, "BMC USB-PIO"},
        {"TBMC_PC20", make<TBMC_PC20>(), true, "BMC-PC20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class);
        Fakes.Messages.clear();
        ScriptedPresenter presenter;
        presenter.result = mrCancel;
        TBTHardware hw;
        std::unique_ptr<TIOInterface> made = c.New();
        // A device number is given because a PC20 without one skips its start; the run below
        // should be quiet for lack of a control, not for lack of a number.
        made->BaseAddress = 1;
        hw.SetInterface(std::move(made));
        hw.EditProperties();
        ASSERT_EQ(Fakes.Messages.entries().size(), 1u);
        EXPECT_EQ(Fakes.Messages.entries()[0].caption, QString::fromUtf8(c.Title));
        // The presenter's caption stays empty when no dialog was presented, so it tells whether
        // the settings opened after the warning.
        EXPECT_EQ(!presenter.caption.isEmpty(), c.Opens);
        // A run calls nothing and fails nowhere.
        hw.SimStart();
        for (int i = 0; i < 3; ++i)
            hw.Calculate();
        hw.SimStop();
        EXPECT_EQ(hw.FaultsReported(), 0);
        EXPECT_TRUE(Fakes.Calls().empty());
    }
}

TEST_F(BmcMemTest, TheControlPropertiesAreWrittenAtCreationAndAtTheStart)
{
    ServeAll();
    const struct {
        const char* Class;
        Make New;
        QStringList AtCreation;
        QStringList AtStart;
        QVariantList StartArgs;
    } cases[] = {
        {"TBMCMEMADDA", make<TBMCMEMADDA>(), {"put 5(Bool)", "put 1(Int32)"}, {"put 1(Int32)"}, {QVariantList{0x12}}},
        {"TBMCMEMADFO", make<TBMCMEMADFO>(), {"put 5(Bool)", "put 1(Int32)"}, {"put 1(Int32)"}, {QVariantList{0x12}}},
        // The ports take their directions once the card is known: A and
        // C low outputs, B and C high inputs.
        {"TBMCMEMPIO",
         make<TBMCMEMPIO>(),
         {"put 9(Bool)", "put 3(Int32)"},
         {"put 3(Int32)", "put 5(Int32)", "put 6(Int32)", "put 7(Int32)", "put 8(Int32)"},
         {QVariantList{0x12}, QVariantList{1}, QVariantList{0}, QVariantList{1}, QVariantList{0}}},
        // Card, range and the groups' directions (1 output).
        {"TBMC_PC20",
         make<TBMC_PC20>(),
         {},
         {"put 2(Int32)", "put 10(Int32)", "put 6(Int32)", "put 7(Int32)", "put 8(Int32)", "put 9(Int32)"},
         {QVariantList{0x12}, QVariantList{2}, QVariantList{0}, QVariantList{1}, QVariantList{0}, QVariantList{0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class);
        // Cleared before the construction, because the first writes come from the constructor.
        Fakes.ClearCalls();
        std::unique_ptr<TIOInterface> iface = c.New();
        const auto created = Fakes.Calls();
        EXPECT_EQ(shapes(created), c.AtCreation);
        if (!created.empty()) {
            // The first write, true, switches the control's own errors off. The property that gets
            // 0 here is written again at the start, then with the 0x12 set below.
            EXPECT_EQ(args(created), (QVariantList{QVariantList{true}, QVariantList{0}}));
        }
        iface->BaseAddress = 0x12;
        // Range index 2 appears as the second start write, and the one group turned to output as
        // the single 1 among the four direction values 0, 1, 0, 0.
        if (auto* pc20 = dynamic_cast<TBMC_PC20*>(iface.get())) {
            pc20->RangeIndex = 2;
            pc20->Groups[1]->SetIsInput(false);
        }
        Fakes.ClearCalls();
        iface->SimStart();
        EXPECT_EQ(shapes(Fakes.Calls()), c.AtStart);
        EXPECT_EQ(args(Fakes.Calls()), c.StartArgs);
        iface->SimStop();
    }
}

TEST_F(BmcMemTest, AControlThatRefusesToHaveItsErrorsSwitchedOffIsDropped)
{
    ServeAll();
    // Calls with this member id fail from now on. 5 is the first property the ADDA writes at
    // creation; 9, used below, is the first one of the PIO.
    Fakes.Fail = 5;
    TBMCMEMADDA adda;
    EXPECT_FALSE(adda.Control);
    // The control is destroyed, not merely left unused.
    EXPECT_EQ(Fakes.Alive(), 0);
    Fakes.Fail = 9;
    TBMCMEMPIO pio;
    EXPECT_FALSE(pio.Control);
    EXPECT_EQ(Fakes.Alive(), 0);
}

TEST_F(MemRun, TheServiceCallComesWhenMoreThan50msHavePassed)
{
    Fakes.Serve(kMemAddaClassId);
    Fakes.Serve(kMemPioClassId);
    // Milliseconds moved before each step, and whether the service comes.
    const struct {
        std::uint32_t Advance;
        bool Service;
    } steps[] = {{0, false}, {50, false}, {1, true}, {50, false}, {51, true}, {200, true}};
    const struct {
        Make New;
        int Id;
    } cases[] = {{make<TBMCMEMADDA>(), memadda::kService}, {make<TBMCMEMPIO>(), mempio::kService}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        std::unique_ptr<TIOInterface> iface = c.New();
        iface->SimStart();
        // The time counts from the last service call. After the start 0 and 50 ms are too short,
        // and one more makes 51 and brings the call. The count begins anew there: 50 is too short
        // again, and the next 51 makes 101.
        for (const auto& s : steps) {
            Manual.advanceMilliseconds(s.Advance);
            Fakes.ClearCalls();
            iface->MachEsJetzt();
            // Filtered by id because a step also reads and writes the ports.
            const auto service = Fakes.Calls(c.Id);
            ASSERT_EQ(service.size(), s.Service ? 1u : 0u) << s.Advance;
            if (s.Service) {
                EXPECT_EQ(shapes(service), QStringList{QStringLiteral("call %1()").arg(c.Id)});
            }
        }
        iface->SimStop();
    }
}

TEST_F(MemRun, TheAnalogOutputIsLimitedToFiveVoltsAndWrittenOnChange)
{
    Fakes.Serve(kMemAddaClassId);
    TBMCMEMADDA adda;
    adda.SimStart();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // The pin's value, and what is written (nothing when empty).
    const struct {
        Extended Value;
        QVariantList Written;
    } steps[] = {
        {7.3L, {1, 5.0f}}, {6.0L, {}}, {5.0L, {}}, {-2.5L, {1, -2.5f}}, {nan, {}}, {-9.0L, {1, -5.0f}},
    };
    // The pin value is limited first and then compared with the last one written. 7.3 becomes 5
    // and is written; 6.0 becomes 5 too, and 5.0 is the same, so neither causes a call. NaN is
    // passed over, and -9.0 is written as -5. Pin 0 is addressed as channel 1.
    for (const auto& s : steps) {
        Fakes.ClearCalls();
        adda.AOut->Pin(0).SetValue(s.Value);
        // Set up after the pin value, so it watches the step alone: neither NaN nor the narrowing
        // to a single may raise a floating-point fault.
        FloatGuard guard;
        adda.MachEsJetzt();
        EXPECT_FALSE(guard.faulted());
        const auto written = Fakes.Calls(memadda::kAnalogOut);
        if (s.Written.isEmpty()) {
            EXPECT_TRUE(written.empty()) << double(s.Value);
            continue;
        }
        ASSERT_EQ(written.size(), 1u) << double(s.Value);
        EXPECT_EQ(written[0].Types, QStringLiteral("Int32 Single"));
        EXPECT_EQ(written[0].Args, s.Written);
    }
    adda.SimStop();
}

TEST_F(MemRun, DigitalPortsReadTheirPortAndWriteChangedPatterns)
{
    Fakes.Serve(kMemAddaClassId);
    Fakes.Serve(kMemAdfoClassId);
    // Both modules use the same member ids for their digital ports, so one answer serves the two.
    // The answer has a bit above the low byte, which must not disturb the eight inputs.
    Fakes.Answer = [](const SeenCall& call) { return QVariant(call.Id == memadda::kDigitalIn ? 0x1F5 : 0); };
    TBMCMEMADDA adda;
    TBMCMEMADFO adfo;
    adda.SimStart();
    adfo.SimStart();
    Fakes.ClearCalls();
    adda.DOut->Pin(0).SetValue(5.0L);
    adda.DOut->Pin(2).SetValue(5.0L);
    adfo.Relays->Pin(7).SetValue(5.0L);
    // The second step shows the difference between the directions: two modules reading twice make
    // four reads, while the unchanged patterns are written once each, two writes in all.
    for (int i = 0; i < 2; ++i) {
        adda.MachEsJetzt();
        adfo.MachEsJetzt();
    }
    const auto reads = Fakes.Calls(memadda::kDigitalIn);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].Types, QStringLiteral("Int16"));
    EXPECT_EQ(reads[0].Args, QVariantList{1});
    const auto writes = Fakes.Calls(memadda::kDigitalOut);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].Types, QStringLiteral("Int16 Int32"));
    // Pins 0 and 2 give 1 + 4 = 5, and relay 7 alone gives 128. Both go to port 2.
    EXPECT_EQ(args(writes), (QVariantList{QVariantList{2, 5}, QVariantList{2, 128}}));
    // 0xF5: bits 0 and 2 of the four inputs, all but 1 and 3 of the eight.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(adda.DIn->Pin(i).Value, (0xF5 >> i & 1) ? 5.0L : 0.0L) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(adfo.Opto->Pin(i).Value, (0xF5 >> i & 1) ? 5.0L : 0.0L) << i;
    adda.SimStop();
    adfo.SimStop();
}

TEST_F(MemRun, PortCWritesItsNibblesTogetherThroughPort3)
{
    Fakes.Serve(kMemPioClassId);
    // Port 3 reads 0xA0 and the other ports 0x3C. Of 0xA0 the upper nibble is 1010, so pins 1 and
    // 3 of C high read 5 V, the values expected in the first case.
    Fakes.Answer = [](const SeenCall& call) { return QVariant(call.Args[0].toInt() == 3 ? 0xA0 : 0x3C); };
    const struct {
        const char* Case;
        std::int32_t Direction;
        std::vector<int> HighPins;  // port A 0..7, B 8..15, C low 16..19, C high 20..23
        QStringList Calls;
        QVariantList Args;
        std::vector<Extended> CHigh;
    } cases[] = {
        // A out, B in, C low out, C high in: port 3 carries the lower nibble only.
        {"C low out",
         0x8A,
         {0, 7, 16, 18},
         {"put 14(Int16 Int32)", "get 17(Int16)", "get 17(Int16)", "put 14(Int16 Int32)"},
         {QVariantList{1, 0x81}, QVariantList{2}, QVariantList{3}, QVariantList{3, 5}},
         {0, 5, 0, 5}},
        // C low in, C high out: the nibble of C high alone.
        {"C high out",
         0x80 | 0x01,
         {21, 16},
         {"put 14(Int16 Int32)", "put 14(Int16 Int32)", "get 17(Int16)", "put 14(Int16 Int32)"},
         {QVariantList{1, 0}, QVariantList{2, 0}, QVariantList{3}, QVariantList{3, 0x20}},
         {0, 5, 0, 0}},
    };
    // In the first case pins 0 and 7 make 0x81 on port A, and pins 16 and 18 make 5 in the lower
    // nibble of port 3. In the second, pin 21 is bit 5 of port 3, hence 0x20, while pin 16 belongs
    // to an input and is left out of the pattern. The first step also writes patterns that are 0,
    // as ports 1 and 2 show there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TBMCMEMPIO pio;
        pio.Direction = c.Direction;
        // The direction was set directly in the field, so the sub ports and then the pin list are
        // brought in line with it before the run.
        pio.UpdateSubPorts();
        pio.BuildPinList();
        pio.SimStart();
        // Numbers below 16 are split by eights, those from 16 on by fours: 7 is pin 7 of Ports[0],
        // 18 is pin 2 of Ports[2] and 21 is pin 1 of Ports[3].
        for (int p : c.HighPins)
            pio.Ports[size_t(p / 8 < 2 ? p / 8 : p < 20 ? 2 : 3)]->Pin(p < 16 ? p % 8 : (p - 16) % 4).SetValue(5.0L);
        Fakes.ClearCalls();
        pio.MachEsJetzt();
        EXPECT_EQ(shapes(Fakes.Calls()), c.Calls);
        EXPECT_EQ(args(Fakes.Calls()), c.Args);
        if (pio.Ports[3]->IsInput) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(pio.Ports[3]->Pin(k).Value, c.CHigh[size_t(k)]) << k;
        }
        // Nothing changed: only the inputs are read again.
        Fakes.ClearCalls();
        pio.MachEsJetzt();
        EXPECT_TRUE(Fakes.Calls(mempio::kDigitalOut).empty());
        pio.SimStop();
    }
}

TEST_F(BmcMemTest, ADirectionRowActsAtOnceAndCancelRestoresIt)
{
    ServeAll();
    for (const int result : {int(mrCancel), int(mrOk)}) {
        SCOPED_TRACE(result);
        TBTHardware hw;
        auto made = std::make_unique<TBMCMEMPIO>();
        // The reference stays valid after the move below, which hands over ownership but leaves
        // the object where it is.
        TBMCMEMPIO& pio = *made;
        pio.BaseAddress = 4;
        pio.UpdateSubPorts();
        hw.SetInterface(std::move(made));
        Fakes.ClearCalls();
        ScriptedPresenter presenter;
        presenter.result = result;
        QString shownName;
        int shownOutputs = -1;
        presenter.edit = [&](TDefault_Dlg& d) {
            d.PropScrollbox.FindRow(QStringLiteral("Port A"))->Change(0);
            // Captured while the dialog is open, because Cancel has undone the change by the time
            // EditProperties returns.
            shownName = pio.Ports[0]->Name;
            shownOutputs = pio.OutputCount;
        };
        hw.EditProperties();
        EXPECT_EQ(shownName, QStringLiteral("Port A als Eingang"));
        EXPECT_EQ(shownOutputs, 4);
        // The control heard of the rows as the dialog opened (port 1
        // output), of the change at once (input), and after Cancel of the
        // direction restored.
        const bool ok = result == mrOk;
        const auto told = Fakes.Calls(mempio::kDirPort1);
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(args(told), (QVariantList{QVariantList{1}, QVariantList{0}, QVariantList{ok ? 0 : 1}}));
        // Port A as input is the bit 0x10: 0x8A becomes 0x9A. The eight pins of port A then leave
        // the outputs, and the count drops from 12 to the 4 of C low.
        EXPECT_EQ(pio.Direction, ok ? 0x9A : 0x8A);
        EXPECT_EQ(pio.Ports[0]->Name, ok ? QStringLiteral("Port A als Eingang") : QStringLiteral("Port A als Ausgang"));
        EXPECT_EQ(pio.Ports[0]->Pin(0).ShortName, QStringLiteral("A0"));
        EXPECT_EQ(pio.OutputCount, ok ? 4 : 12);
        // What the interface puts out enters the component at its inputs, so these two counts must
        // agree.
        EXPECT_EQ(hw.InputCount(), pio.OutputCount);
    }
}

TEST_F(BmcMemTest, TheMeMDeviceRowRefusesATextThatIsNoHexadecimalNumber)
{
    ServeAll();
    TBTHardware hw;
    auto made = std::make_unique<TBMCMEMADDA>();
    TBMCMEMADDA& adda = *made;
    adda.BaseAddress = 4;
    hw.SetInterface(std::move(made));
    ScriptedPresenter presenter;
    QStringList shown;
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp& device = *d.PropScrollbox.FindRow(QStringLiteral("Gerät [hex]"));
        // The dialog comes up a second time after the refusal and still shows the refused text, so
        // the user can correct it. The first time it shows the number 4 as four hexadecimal
        // digits.
        shown << device.Pending.toString();
        device.Change(shown.size() == 1 ? "xyz" : "1a");
    };
    EXPECT_EQ(hw.EditProperties(), mrOk);
    EXPECT_EQ(shown, (QStringList{"0004", "xyz"}));
    EXPECT_EQ(Fakes.Messages.texts(), QStringList{RefusalMessage(TextRule::Hex, QStringLiteral("xyz"))});
    EXPECT_EQ(adda.BaseAddress, 0x1A);
}

TEST_F(BmcMemTest, DirectionRowsAreShownOnlyWhileEditing)
{
    const struct {
        bool RunTime;
        bool Running;
        bool Shown;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        for (const Make& m : {make<TBMCMEMPIO>(), make<TBMC_PC20>()}) {
            std::unique_ptr<TIOInterface> iface = m();
            std::unique_ptr<TDefault_Dlg> dialog = iface->CreateDialog();
            // The dialog has to be attached before getKonfigData, which fills its rows.
            iface->Dialog = dialog.get();
            iface->RunTimeMode = c.RunTime;
            iface->Running = c.Running;
            iface->getKonfigData();
            EXPECT_EQ(dialog->PropScrollbox.FindRow(QStringLiteral("Richtung")) != nullptr, c.Shown)
                << iface->ClassName().toStdString() << c.RunTime << c.Running;
            iface->RestoreConfig();
            // The dialog is declared after the interface and so is destroyed first; without this
            // line the interface would be left holding a dangling pointer.
            iface->Dialog = nullptr;
        }
    }
}

TEST_F(BmcMemTest, APC20WithoutDeviceNumberSkipsTheStartWhileItsPortsStillCall)
{
    ServeAll();
    TBMC_PC20 pc20;
    Fakes.ClearCalls();
    // No BaseAddress was set, so the start writes neither card, range nor directions.
    pc20.SimStart();
    EXPECT_TRUE(Fakes.Calls().empty());
    EXPECT_FALSE(pc20.Active);
    pc20.SubPort(1).Pin(0).SetValue(3.5L);
    pc20.MachEsJetzt();
    const auto calls = Fakes.Calls();
    // One step makes 50 calls: 16 analog inputs, 2 analog outputs and 32 digital lines. Index 16
    // is therefore the first output and index 49 the last line, which is addressed as 32 because
    // the numbers begin at 1.
    ASSERT_EQ(calls.size(), 16u + 2u + 32u);
    EXPECT_EQ(calls[0].Id, pc20::kAnalogIn);
    EXPECT_EQ(calls[0].Kind, SeenKind::Get);
    EXPECT_EQ(calls[0].Types, QStringLiteral("Int16"));
    EXPECT_EQ(calls[16].Id, pc20::kAnalogOut);
    EXPECT_EQ(calls[16].Types, QStringLiteral("Int16 Double"));
    EXPECT_EQ(calls[16].Args, (QVariantList{1, 3.5}));
    EXPECT_EQ(calls[49].Id, pc20::kLine);
    EXPECT_EQ(calls[49].Args, QVariantList{32});
    pc20.SimStop();
}

TEST_F(BmcMemTest, PC20OutputsAreWrittenOnEveryStepExceptValuesThatAreNoNumbers)
{
    ServeAll();
    TBMC_PC20 pc20;
    pc20.BaseAddress = 1;
    pc20.Groups[0]->SetIsInput(false);
    pc20.BuildPinList();
    pc20.SimStart();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    TIOPort& group = *pc20.Groups[0];
    for (int k = 0; k < 8; ++k)
        group.Pin(k).SetValue(k == 1 ? nan : k % 2 ? 5.0L : 0.0L);
    pc20.SubPort(1).Pin(0).SetValue(nan);
    pc20.SubPort(1).Pin(1).SetValue(2.0L);
    // Both passes expect the same writes although no pin changes between them: this card has no
    // comparison with the last value.
    for (int step = 0; step < 2; ++step) {
        Fakes.ClearCalls();
        FloatGuard guard;
        pc20.MachEsJetzt();
        EXPECT_FALSE(guard.faulted());
        QVariantList lines;
        // Lines are read and written under one id, so the kind separates the writes from the reads
        // of the 24 lines that are still inputs.
        for (const SeenCall& c : Fakes.Calls(pc20::kLine))
            if (c.Kind == SeenKind::Put)
                lines << QVariant(c.Args);
        EXPECT_EQ(lines, (QVariantList{QVariantList{1, 0}, QVariantList{3, 0}, QVariantList{4, 1}, QVariantList{5, 0},
                                       QVariantList{6, 1}, QVariantList{7, 0}, QVariantList{8, 1}}));
        // The NaN on the first analog output is skipped without holding up the second, which is
        // channel 2.
        EXPECT_EQ(args(Fakes.Calls(pc20::kAnalogOut)), QVariantList{QVariant(QVariantList{2, 2.0})});
    }
    pc20.SimStop();
}

TEST_F(BmcMemTest, ThePC20TakesWholeDeviceNumbersOnly)
{
    ServeAll();
    const struct {
        const char* Text;
        std::uint16_t After;
        size_t Messages;
    } cases[] = {{"12", 12, 0}, {" 0 ", 0, 0}, {"1.5", 3, 1}, {"x", 3, 1}, {"", 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Fakes.Messages.clear();
        TBMC_PC20 pc20;
        pc20.BaseAddress = 3;
        std::unique_ptr<TDefault_Dlg> dialog = pc20.CreateDialog();
        pc20.Dialog = dialog.get();
        pc20.getKonfigData();
        dialog->PropScrollbox.FindRow(QStringLiteral("Gerät"))->Change(QString::fromLatin1(c.Text));
        dialog->PropScrollbox.FindRow(QStringLiteral("Digital [09..16]"))->Change(1);
        // The rows hold what was entered until WriteBack passes it on; setKonfigData then takes it
        // into the interface, so the two go in this order.
        dialog->PropScrollbox.WriteBack();
        pc20.setKonfigData();
        pc20.Dialog = nullptr;
        // Blanks around a number do no harm, so " 0 " gives 0. A refused text leaves the earlier 3
        // and brings one message.
        EXPECT_EQ(pc20.BaseAddress, c.After);
        EXPECT_EQ(Fakes.Messages.entries().size(), c.Messages);
        // A refused device number does not hold back the other rows: the second group still
        // becomes an output. Its eight lines and the two analog outputs make the 10 below.
        EXPECT_FALSE(pc20.Groups[1]->IsInput);
        EXPECT_EQ(pc20.OutputCount, 10);
    }
}

TEST_F(BmcMemTest, RecordsKeepRangeAndDirections)
{
    ServeAll();
    TBMC_PC20 pc20;
    pc20.BaseAddress = 7;
    pc20.RangeIndex = 3;
    pc20.Groups[2]->SetIsInput(false);
    pc20.UpdateSubPorts();
    pc20.BuildPinList();
    TBMCMEMPIO pio;
    pio.Direction = 0x80 | piodir::kAInput;
    pio.UpdateSubPorts();
    pio.BuildPinList();
    const struct {
        TIOInterface* From;
        Make New;
    } cases[] = {{&pc20, make<TBMC_PC20>()}, {&pio, make<TBMCMEMPIO>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.From->ClassName().toStdString());
        const QByteArray record = RecordOf(*c.From);
        std::unique_ptr<TIOInterface> copy = c.New();
        EXPECT_EQ(ReadRecord(*copy, record), 0);
        // Writing the copy's record again and comparing the bytes also covers fields the test does
        // not name. The counts and names after it show that the copy rebuilt its ports and did not
        // just take over the numbers.
        EXPECT_EQ(RecordOf(*copy), record);
        EXPECT_EQ(copy->OutputCount, c.From->OutputCount);
        for (size_t i = 0; i < copy->SubPorts.size(); ++i)
            EXPECT_EQ(copy->SubPorts[i]->Name, c.From->SubPorts[i]->Name);
    }
}

TEST_F(BmcMemTest, AControlErrorIsReportedByTheHardwareComponent)
{
    ServeAll();
    const struct {
        Make New;
        int Fail;
    } cases[] = {{make<TBMCMEMADDA>(), memadda::kAnalogIn}, {make<TBMC_PC20>(), pc20::kAnalogIn}};
    for (const auto& c : cases) {
        TBTHardware hw;
        hw.SetInterface(c.New());
        hw.SimStart();
        // Set after SimStart, so the start succeeds and the error comes in the step. The PC20 has
        // no device number here, but its ports call the control all the same.
        Fakes.Fail = c.Fail;
        EXPECT_NO_THROW(hw.Calculate());
        // The component catches the control's exception and counts it instead of passing it to the
        // caller.
        EXPECT_EQ(hw.FaultsReported(), 1);
        hw.SimStop();
        // The fakes are shared by the cases, so the failure is switched off before the next
        // interface starts.
        Fakes.Fail = -1;
    }
}

TEST_F(BmcMemTest, PC20ControlsStayWithTheProgram)
{
    Fakes.Serve(kPC20ClassId);
    {
        TBMC_PC20 a;
        TBMC_PC20 b;
        // Each interface gets a control of its own, even for the same class.
        EXPECT_NE(a.Control, b.Control);
    }
    // Both interfaces are gone, yet their controls live on in the keeper, which owns them until it
    // goes itself.
    EXPECT_EQ(Fakes.Controls.KeptControlCount(), 2);
    EXPECT_EQ(Fakes.Alive(), 2);
}

}  // namespace
