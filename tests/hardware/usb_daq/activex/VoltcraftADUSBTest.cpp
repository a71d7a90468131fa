// The Voltcraft AD-USB 4 and AD-USB 3 on fake controls: the open call, one
// port per step with each model's calls, the waits, the close call, a box
// that does not open and a box without its control.

#include "hardware/usb_daq/activex/IO_VoltcraftADUSB.h"

#include "tests/hardware/usb_daq/activex/FakeControl.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The two models: how to make one, its control's class and its calls.
struct Model {
    // Also completes the caption of the warning, which is "Voltcraft " followed by this name.
    const char* name;
    std::function<std::unique_ptr<TVoltcraftAdUsb>()> make;
    QUuid classId;
    // Call ids. Inputs and outputs share one id and differ by kind: a property get reads, a
    // property put writes.
    std::int32_t analog;
    std::int32_t digital;
    // Whether stopping makes a close call, which has id 12. The AD-USB 4 stops without any call.
    bool closes;
};

// Some tests pick a model by position, so the order matters: 0 is the AD-USB 4 and 1 the AD-USB 3.
const Model kModels[] = {
    {"AD-USB 4", [] { return std::make_unique<TVoltcraft_AD_USB4>(); }, kAdUsb4ClassId, 10, 8, false},
    {"AD-USB 3", [] { return std::make_unique<TVoltcraft_AD_USB3>(); }, kAdUsb3ClassId, 13, 14, true},
};

// A fake box: opens when `opens`, answers channel i with i * 1.5 volts and
// the digital inputs with 0x1A5 (the low 8 bits count).
class AdUsbRun : public ::testing::Test {
protected:
    // Returns a box whose control already exists, since the control is made together with the box.
    // Tests can therefore fetch its log before SimStart and change the scripted answers.
    std::unique_ptr<TVoltcraftAdUsb> make(const Model& m, bool opens = true)
    {
        // Must come before the box is made, or the box would find no control of its class.
        fakes.Offer(m.classId, [m, opens](TFakeLog& log) {
            // Id 1 is the open call, and its answer decides whether the box counts as opened.
            log.Returns(1, TCallKind::Method, TVariant::Bool(opens));
            log.On(m.analog, TCallKind::PropertyGet,
                   [](TAutoArgs& a) { return TVariant::Double(a.At(1).AsInt32() * 1.5); });
            log.Returns(m.digital, TCallKind::PropertyGet, TVariant::Int16(0x1A5));
        });
        auto box = m.make();
        box->BaseAddress = 5;
        return box;
    }

    // The waits between transfers read this clock, so it has to be in place before a box runs and
    // outlive the scope that installs it.
    TSteppingClock clock;
    ScopedClock scoped{clock};
    ScopedLanguage german{0};
    TFakeControls fakes;
};

// Each step serves one of the four ports in a fixed round: analog inputs, analog outputs, digital
// inputs, digital outputs, then from the start again. The checks go through one full round plus
// one step.
TEST_F(AdUsbRun, EachStepTransfersOnePortWithTheModelsCalls)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        std::unique_ptr<TVoltcraftAdUsb> box = make(m);
        // The fakes keep the controls of earlier passes as well, so the newest entry belongs to
        // this box.
        TFakeLog& log = *fakes.Made().back();
        box->SubPort(1).Pin(0).SetValue(3.5);
        box->SubPort(1).Pin(1).SetValue(-12);
        box->SubPort(3).Pin(1).SetValue(5);
        box->SubPort(3).Pin(7).SetValue(5);
        box->SimStart();
        // Starting makes the open call and nothing else, with the device number as its one
        // argument.
        ASSERT_EQ(log.Calls.size(), 1u);
        EXPECT_EQ(log.Calls[0].Types(), "Int16");
        EXPECT_EQ(log.Calls[0].Number(0), 5);
        EXPECT_TRUE(box->Opened);

        // Analog inputs: eight gets.
        box->MachEsJetzt();
        const auto gets = log.CallsOf(m.analog, TCallKind::PropertyGet);
        ASSERT_EQ(gets.size(), 8u);
        for (int ch = 0; ch < 8; ++ch) {
            EXPECT_EQ(gets[size_t(ch)].Types(), "Int16 Int16");
            EXPECT_EQ(gets[size_t(ch)].Number(0), 5);
            EXPECT_EQ(gets[size_t(ch)].Number(1), ch);
            EXPECT_EQ(box->SubPort(0).Pin(ch).Value, Extended(ch * 1.5));
        }
        // Analog outputs: two puts of the pin values as they stand.
        box->MachEsJetzt();
        const auto puts = log.CallsOf(m.analog, TCallKind::PropertyPut);
        ASSERT_EQ(puts.size(), 2u);
        EXPECT_EQ(puts[0].Types(), "Int16 Int16 Double");
        EXPECT_EQ(puts[0].Number(2), 3.5);
        EXPECT_EQ(puts[1].Number(1), 1);
        EXPECT_EQ(puts[1].Number(2), -12.0);
        // Digital inputs: the low 8 bits of one get.
        box->MachEsJetzt();
        ASSERT_EQ(log.CallsOf(m.digital, TCallKind::PropertyGet).size(), 1u);
        EXPECT_EQ(log.CallsOf(m.digital, TCallKind::PropertyGet)[0].Types(), "Int16");
        EXPECT_EQ(box->SubPort(2).GetBits16(), 0xA5);
        // Digital outputs: the bits of one put.
        box->MachEsJetzt();
        const auto out = log.CallsOf(m.digital, TCallKind::PropertyPut);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].Types(), "Int16 Int16");
        // Pins 1 and 7 were set to 5, which gives 0x02 + 0x80 = 0x82.
        EXPECT_EQ(out[0].Number(1), 0x82);
        // Then the analog inputs again.
        box->MachEsJetzt();
        // Eight gets from the first step and eight from this one, which proves the round has
        // wrapped.
        EXPECT_EQ(log.CallsOf(m.analog, TCallKind::PropertyGet).size(), 16u);

        // Taken just before the stop, so that a difference can come from the close call alone.
        const size_t before = log.Calls.size();
        box->SimStop();
        EXPECT_FALSE(box->Opened);
        if (m.closes) {
            ASSERT_EQ(log.Calls.size(), before + 1);
            EXPECT_EQ(log.Calls.back().DispId, 12);
            EXPECT_EQ(log.Calls.back().Types(), "");
        } else {
            EXPECT_EQ(log.Calls.size(), before);
        }
    }
}

// A value that cannot be passed on as a finite double is dropped in both directions: the input pin
// keeps what it had, and no put goes out.
TEST_F(AdUsbRun, OutputsAndReadingsThatAreNoFiniteNumberWriteNothing)
{
    std::unique_ptr<TVoltcraftAdUsb> box = make(kModels[1]);
    TFakeLog& log = *fakes.Made().back();
    // Replaces the answer scripted by make. Were that one still in force, channel 2 would read 2 *
    // 1.5 = 3.0 and the check for 1.25 would fail.
    log.Returns(kModels[1].analog, TCallKind::PropertyGet, TVariant::Double(std::nan("")));
    box->SubPort(0).Pin(2).SetValue(1.25);
    box->SubPort(1).Pin(0).SetValue(1e400L);  // beyond a double
    box->SubPort(1).Pin(1).SetValue(std::numeric_limits<Extended>::infinity());
    box->SimStart();
    FloatGuard guard;
    // Two steps are needed: the first reads the analog inputs, the second serves the analog
    // outputs.
    box->MachEsJetzt();
    box->MachEsJetzt();
    EXPECT_FALSE(guard.faulted());
    EXPECT_EQ(box->SubPort(0).Pin(2).Value, 1.25L);
    EXPECT_TRUE(log.CallsOf(kModels[1].analog, TCallKind::PropertyPut).empty());
    box->SimStop();
}

// When the open call answers false, the ports are inactive and the run goes on without transfers.
TEST_F(AdUsbRun, ABoxThatDoesNotOpenRunsWithItsPinsUnchanged)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        std::unique_ptr<TVoltcraftAdUsb> box = make(m, false);
        TFakeLog& log = *fakes.Made().back();
        box->SubPort(0).Pin(3).SetValue(2.0);
        box->SimStart();
        EXPECT_FALSE(box->Opened);
        EXPECT_FALSE(box->SubPort(0).Active);
        // Eight steps are two full rounds of the four ports, so each port had its turn twice.
        for (int step = 0; step < 8; ++step)
            box->MachEsJetzt();
        box->SimStop();
        // The open call is the whole log. The AD-USB 3 makes no close call either, as there is
        // nothing open to close.
        EXPECT_EQ(log.Sequence(), QStringList({"1 method"}));
        EXPECT_EQ(box->SubPort(0).Pin(3).Value, 2.0L);
        // The scripted answer would have given 0xA5, so 0 means that the inputs were not read.
        EXPECT_EQ(box->SubPort(2).GetBits16(), 0);
    }
}

// While a port waits, the rest of the circuit keeps stepping and calls the box again from inside
// its own step. Those nested calls must return without a transfer, or calls of two ports would
// mix.
TEST_F(AdUsbRun, WhileAPortWaitsTheBoxSkipsItsSteps)
{
    std::unique_ptr<TVoltcraftAdUsb> box = make(kModels[0]);
    TFakeLog& log = *fakes.Made().back();
    int idle = 0;
    for (const auto& port : box->SubPorts)
        port->OnIdle = [&] {
            // Counts the idle calls to prove that the nested step really ran. More than eight
            // means that some wait was idle more than once.
            ++idle;
            box->MachEsJetzt();
        };
    box->SimStart();
    // Taken after SimStart, so the measured time covers the transfer step alone.
    const std::int64_t start = clock.Micros();
    box->MachEsJetzt();
    // Eight gets, each followed by 3 ms in which the circuit stepped.
    EXPECT_GT(idle, 8);
    // One open call and eight gets, with nothing added by the nested steps.
    EXPECT_EQ(log.Calls.size(), 1u + 8u);
    EXPECT_GE(clock.Micros() - start, 24'000);
    // The round moved on by a single port although the box was called many times.
    EXPECT_EQ(box->NextPort, 1);
    box->SimStop();
}

// A missing control is reported when the settings are asked for, not while running. The settings
// dialog is refused, and the following run makes no call, fault or message.
TEST(AdUsb, WithoutAControlItWarnsOpensNoSettingsAndStaysIdle)
{
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.name);
        RecordingMessages messages;
        TFakeControls fakes;  // offers no class
        ScriptedPresenter presenter;
        // Made after the fakes and the presenter, because the box looks for its control when it is
        // constructed.
        TBTHardware hw(m.make());
        EXPECT_EQ(hw.EditProperties(), mrCancel);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Voltcraft ") + m.name);
        // An empty caption shows that no dialog reached the presenter.
        EXPECT_TRUE(presenter.caption.isEmpty());
        hw.SimStart();
        for (int i = 0; i < 5; ++i)
            hw.Calculate();
        hw.SimStop();
        EXPECT_TRUE(fakes.Made().empty());
        EXPECT_EQ(hw.FaultsReported(), 0);
        EXPECT_EQ(messages.entries().size(), 1u);
    }
}

// Follows the device number from the dialog into the box and its ports, then through the settings
// file into a second box.
TEST(AdUsb, SettingsTakeTheDeviceNumber)
{
    // The row is looked up by its English caption below, so the language has to be set first.
    ScopedLanguage english{1};
    TFakeControls fakes;
    fakes.Offer(kAdUsb3ClassId);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Device #"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Max, 126);
        row->Change(42);
    };
    TBTHardware hw(std::make_unique<TVoltcraft_AD_USB3>());
    auto& box = static_cast<TVoltcraftAdUsb&>(*hw.Interface());
    EXPECT_EQ(hw.EditProperties(), mrOk);
    EXPECT_EQ(box.BaseAddress, 42);
    // The number is handed down to the ports as well.
    EXPECT_EQ(box.SubPort(2).BaseAddress, 42);

    IniFile ini;
    box.SaveToIni(ini, QStringLiteral("S"));
    // Stored as four hexadecimal digits: 42 is 0x2A.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("Device")), "002A");
    TVoltcraft_AD_USB3 copy;
    copy.LoadFromIni(ini, QStringLiteral("S"));
    EXPECT_EQ(copy.BaseAddress, 42);
    EXPECT_EQ(copy.Praefix(), "AD-USB3-");
    EXPECT_EQ(copy.BiboName(), "Voltcraft\rAD-USB 3");
    // Two analog outputs and eight digital ones.
    EXPECT_EQ(copy.OutputCount, 10);
}

}  // namespace
