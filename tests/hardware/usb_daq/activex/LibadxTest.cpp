// The LIBADX pool and the LIBADX interfaces on fake controls: sharing by
// device name, the idle name, the calls of each function, the 101-step
// service, the write-on-change rules, failing calls, values that are no
// numbers, the dialog's number texts, the record, and the iM-AD25a.

#include "tests/hardware/usb_daq/activex/BmcTestSupport.h"

#include "core/FloatGuard.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/BT_Hardware.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks LIBADX interfaces and the AD25a module against recorded calls on fake controls, from
// start through stepped service to stop. Starting an interface takes a control from a pool keyed
// by device name, stepping it turns pin values into calls or answers into pin values, and stopping
// it gives the control back. BmcFakes stands between the two sides: a test serves the control
// class, scripts answers or failures, and reads back the calls. ClearCalls after SimStart drops
// the open call, so later counts cover the service alone. Tests that step the interface use the
// fixture with the moving clock, while the dialog and record tests need just the fakes.
class LibadxTest : public ::testing::Test {
protected:
    BmcFakes Fakes;
};

// Runs: the ports wait, on a clock that moves by itself.
class LibadxRun : public ::testing::Test {
protected:
    // Declared before the scope that refers to it. Members are destroyed in reverse order, so the
    // fakes go first and the clock last.
    TSteppingClock Stepping{100};
    ScopedClock Scope{Stepping};
    BmcFakes Fakes;

    // Steps until the port has been serviced once more (101 steps always
    // hold exactly one serviced step).
    static void ServiceOnce(TIOInterface& iface) { Steps(iface, 101); }
};

// The pool counts users per name. The first start creates and opens the control, a second start
// under the same name raises the count, and the close call waits until the count has run out.
TEST_F(LibadxRun, InterfacesNamingOneDeviceShareItsControlUntilTheLastStops)
{
    Fakes.Serve(kLibadxClassId);
    TBMC_LIBADX a, b, other;
    a.DeviceName = b.DeviceName = QStringLiteral("usb:0");
    // Names are compared exactly.
    other.DeviceName = QStringLiteral("USB:0");
    a.SimStart();
    b.SimStart();
    // An assertion rather than an expectation, because the comparisons below mean nothing if
    // sharing already failed here.
    ASSERT_EQ(Fakes.Created(kLibadxClassId), 1);
    EXPECT_EQ(a.Control, b.Control);
    const auto opened = Fakes.Calls(libadx::kOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Kind, SeenKind::Method);
    EXPECT_EQ(opened[0].Types, QStringLiteral("String"));
    EXPECT_EQ(opened[0].Args, QVariantList{QStringLiteral("usb:0")});

    other.SimStart();
    EXPECT_EQ(Fakes.Created(kLibadxClassId), 2);
    EXPECT_NE(other.Control, a.Control);

    // Two interfaces hold the first device, so this stop takes its count from 2 to 1 and must not
    // close the control.
    a.SimStop();
    EXPECT_TRUE(Fakes.Calls(libadx::kClose).empty());
    // Two entries remain: the shared device, still held by b, and the one opened under the
    // upper-case name.
    ASSERT_EQ(Fakes.Pool().Devices().size(), 2u);
    EXPECT_EQ(Fakes.Pool().Devices()[0]->Count, 1);
    // The one still running keeps working on the shared control.
    Fakes.ClearCalls();
    b.Port().Pin(0).SetValue(1.0L);
    // One step is enough, as the first step of a run is a serviced one. The port was given no
    // function, so the write also shows that it starts as a digital output.
    Steps(b, 1);
    EXPECT_EQ(Fakes.Calls(libadx::kDigitalOut).size(), 1u);

    b.SimStop();
    const auto closed = Fakes.Calls(libadx::kClose);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].Kind, SeenKind::Method);
    EXPECT_EQ(closed[0].Types, QString());
    // The entry left over belongs to the upper-case name, which shows that closing one device
    // leaves the others in the pool.
    EXPECT_EQ(Fakes.Pool().Devices().size(), 1u);
    EXPECT_EQ(Fakes.Alive(), 1);
    other.SimStop();
    EXPECT_EQ(Fakes.Alive(), 0);
    EXPECT_TRUE(Fakes.Pool().Devices().empty());
}

// A failed attempt to make a control is remembered under the device name, beyond the run in which
// it happened. The interface then runs without calls or messages instead of trying again at each
// start.
TEST_F(LibadxRun, ANameWithoutControlStaysIdleInEveryLaterRun)
{
    TBMC_LIBADX libadx;
    libadx.DeviceName = QStringLiteral("usb:1");
    libadx.SimStart();
    // 300 steps hold three serviced ones (1, 102 and 203), so silence here is not just a service
    // that never came due.
    Steps(libadx, 300);
    libadx.SimStop();
    // Even once the control could be made, the name stays idle.
    Fakes.Serve(kLibadxClassId);
    for (int run = 0; run < 2; ++run) {
        libadx.SimStart();
        Steps(libadx, 300);
        libadx.SimStop();
    }
    // Nothing was created even though the class has been served since the first run, so the idle
    // state comes from the remembered name.
    EXPECT_EQ(Fakes.Created(kLibadxClassId), 0);
    EXPECT_TRUE(Fakes.Calls().empty());
    EXPECT_TRUE(Fakes.Messages.entries().empty());
    // Another name gets its control.
    libadx.DeviceName = QStringLiteral("usb:2");
    libadx.SimStart();
    EXPECT_EQ(Fakes.Created(kLibadxClassId), 1);
    libadx.SimStop();
}

// Each row fixes one function's whole contract: the pin's short name, the call id, whether it gets
// or puts, the argument types in order, and the pin value afterwards. Index 2 and range 7 differ,
// so swapped arguments would show. Whole-port functions take the index alone, while analog and
// line functions take the range as well.
TEST_F(LibadxRun, EachFunctionMakesItsCallWithTheIndexAndRange)
{
    Fakes.Serve(kLibadxClassId);
    const struct {
        LibadxFunction Function;
        const char* ShortName;
        Extended PinValue;
        // What the fake control returns. It stays empty for outputs, whose calls hand nothing back
        // to the pin.
        QVariant Answer;
        int Id;
        SeenKind Kind;
        const char* Types;
        QVariantList Args;
        // For inputs this is the converted answer: 0x5A arrives as 90, and a line that reads true
        // becomes 5.0. For outputs it is the value that was set, so 6.5 stays on the pin although
        // 6 was sent.
        Extended PinAfter;
    } cases[] = {
        {LibadxFunction::AnalogIn, "AIN", 0, 3.25f, 15, SeenKind::Get, "Int32 Int32", {2, 7}, 3.25L},
        {LibadxFunction::AnalogOut, "AOUT", 1.5L, {}, 16, SeenKind::Put, "Int32 Int32 Single", {2, 7, 1.5f}, 1.5L},
        {LibadxFunction::DigitalIn, "DIN", 0, 0x5A, 17, SeenKind::Get, "Int32", {2}, 90},
        // Rounded halves go to the even neighbour.
        {LibadxFunction::DigitalOut, "DOUT", 6.5L, {}, 18, SeenKind::Put, "Int32 Int32", {2, 6}, 6.5L},
        {LibadxFunction::DigitalInLine, "DIN", 0, true, 19, SeenKind::Get, "Int32 Int32", {2, 7}, 5.0L},
        {LibadxFunction::DigitalOutLine, "DOUT", 5.0L, {}, 20, SeenKind::Put, "Int32 Int32 Bool", {2, 7, true}, 5.0L},
        {LibadxFunction::DigitalDirection, "DIR", 3.0L, {}, 21, SeenKind::Put, "Int32 Int32", {2, 3}, 3.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ShortName);
        TBMC_LIBADX libadx;
        libadx.Port().SetFunction(c.Function);
        // Run after SetFunction, since the short name and the output count checked below follow
        // from the function.
        libadx.BuildPinList();
        libadx.Port().Index = 2;
        libadx.Port().Range = 7;
        EXPECT_EQ(libadx.Port().Pin(0).ShortName, QString::fromLatin1(c.ShortName));
        const bool output = c.Kind == SeenKind::Put;
        EXPECT_EQ(libadx.OutputCount, output ? 1 : 0);
        // The two analog functions come first in the enumeration, so numbers below 2 expect 0 and
        // the digital ones expect 1.
        EXPECT_EQ(libadx.Port().Pin(0).Spare3, int(c.Function) < 2 ? 0 : 1);
        Fakes.Answer = [&](const SeenCall&) { return c.Answer; };
        libadx.SimStart();
        // Removes the open call made by SimStart, so the single call expected below is the
        // transfer itself.
        Fakes.ClearCalls();
        libadx.Port().Pin(0).SetValue(c.PinValue);
        Steps(libadx, 1);
        const auto calls = Fakes.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Id, c.Id);
        EXPECT_EQ(calls[0].Kind, c.Kind);
        EXPECT_EQ(calls[0].Types, QString::fromLatin1(c.Types));
        EXPECT_EQ(calls[0].Args, c.Args);
        EXPECT_EQ(libadx.Port().Pin(0).Value, c.PinAfter);
        libadx.SimStop();
    }
}

// Counts reads at both edges of the interval: the service falls on steps 1, 102 and 203, with 100
// quiet steps between two of them.
TEST_F(LibadxRun, TheDeviceIsServicedOnEvery101stStep)
{
    Fakes.Serve(kLibadxClassId);
    TBMC_LIBADX libadx;
    libadx.Port().SetFunction(LibadxFunction::AnalogIn);
    libadx.SimStart();
    Fakes.ClearCalls();
    const struct {
        // Steps since the start of the run, not since the previous mark.
        int Steps;
        size_t Calls;
    } marks[] = {{1, 1}, {101, 1}, {102, 2}, {202, 2}, {203, 3}};
    int done = 0;
    for (const auto& m : marks) {
        // Runs the difference to the last mark, so the marks 1, 101, 102 make runs of 1, 100 and 1
        // steps.
        Steps(libadx, m.Steps - done);
        done = m.Steps;
        EXPECT_EQ(Fakes.Calls(libadx::kAnalogIn).size(), m.Calls) << m.Steps;
    }
    libadx.SimStop();
}

// Each value is held for one serviced step, and the write count tells whether the port saw a
// change. For the line output 0 and 1 are both low and 3 and 4 both high, so 0, 1, 3, 4, 0.5 gives
// writes at the first, third and fifth value.
TEST_F(LibadxRun, OutputsAreWrittenOnTheFirstServicedStepThenOnlyOnChange)
{
    Fakes.Serve(kLibadxClassId);
    // Per serviced step the pin's value, and whether a write goes out.
    const struct {
        LibadxFunction Function;
        int Id;
        std::vector<Extended> Values;
        std::vector<bool> Writes;
    } cases[] = {
        // DigitalOutLine follows the level, not the value.
        {LibadxFunction::DigitalOutLine, libadx::kDigitalOutLine, {0.0L, 1.0L, 3.0L, 4.0L, 0.5L},
         {true, false, true, false, true}},
        {LibadxFunction::AnalogOut, libadx::kAnalogOut, {0.0L, 0.0L, 1.0L, 1.0L}, {true, false, true, false}},
        {LibadxFunction::DigitalOut, libadx::kDigitalOut, {2.0L, 2.0L, 0.0L}, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Function));
        TBMC_LIBADX libadx;
        libadx.Port().SetFunction(c.Function);
        // The second run checks that starting forgets the last written value. The line output ends
        // run one low at 0.5 and begins run two low at 0, yet a write is expected again.
        for (int run = 0; run < 2; ++run) {
            libadx.SimStart();
            for (size_t i = 0; i < c.Values.size(); ++i) {
                Fakes.ClearCalls();
                libadx.Port().Pin(0).SetValue(c.Values[i]);
                ServiceOnce(libadx);
                EXPECT_EQ(Fakes.Calls(c.Id).size(), c.Writes[i] ? 1u : 0u) << "run " << run << " step " << i;
            }
            libadx.SimStop();
        }
    }
}

// A failing call must neither leave step processing as an exception nor keep a stale value on the
// pin. This holds for outputs too, whose own pin is set to zero.
TEST_F(LibadxRun, AFailingCallSetsThePinToZero)
{
    Fakes.Serve(kLibadxClassId);
    for (const LibadxFunction f : {LibadxFunction::AnalogIn, LibadxFunction::DigitalInLine, LibadxFunction::AnalogOut}) {
        SCOPED_TRACE(int(f));
        TBMC_LIBADX libadx;
        libadx.Port().SetFunction(f);
        libadx.SimStart();
        // Fail holds the id of the call that is to fail, matched here to the function under test.
        Fakes.Fail = f == LibadxFunction::AnalogIn        ? libadx::kAnalogIn
                   : f == LibadxFunction::DigitalInLine ? libadx::kDigitalInLine
                                                        : libadx::kAnalogOut;
        libadx.Port().Pin(0).SetValue(4.0L);
        EXPECT_NO_THROW(Steps(libadx, 1));
        EXPECT_EQ(libadx.Port().Pin(0).Value, 0.0L);
        // An output tries again at its next service.
        Fakes.Fail = -1;
        Fakes.ClearCalls();
        // Sets the same 4.0 that failed before. The write expected for the output shows that a
        // failed value is not remembered as written.
        libadx.Port().Pin(0).SetValue(4.0L);
        ServiceOnce(libadx);
        EXPECT_EQ(Fakes.Calls().size(), 1u);
        libadx.SimStop();
    }
}

// Covers the conversions from a pin value to a narrower argument. Values without a number are
// skipped, finite ones are limited to the argument's range, and a line output treats a value that
// is no number as low.
TEST_F(LibadxRun, ValuesThatAreNoNumbersWriteNothingAndRaiseNoFault)
{
    Fakes.Serve(kLibadxClassId);
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const struct {
        LibadxFunction Function;
        Extended Value;
        QVariant Answer;
        // Number of puts expected. For an input row it stays 0, as its one get is taken off before
        // the comparison.
        size_t Writes;
        QVariantList Args;
    } cases[] = {
        {LibadxFunction::DigitalOut, nan, {}, 0, {}},
        {LibadxFunction::DigitalOut, -inf, {}, 0, {}},
        {LibadxFunction::DigitalDirection, inf, {}, 0, {}},
        {LibadxFunction::AnalogOut, nan, {}, 0, {}},
        // A finite value beyond the argument is limited to it.
        {LibadxFunction::DigitalOut, 1e12L, {}, 1, {0, std::numeric_limits<std::int32_t>::max()}},
        {LibadxFunction::AnalogOut, -1e300L, {}, 1, {0, 0, -std::numeric_limits<float>::max()}},
        // A reading that is no number leaves the pin.
        {LibadxFunction::AnalogIn, 2.0L, std::numeric_limits<float>::quiet_NaN(), 0, {}},
        {LibadxFunction::DigitalOutLine, nan, {}, 1, {0, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Function));
        TBMC_LIBADX libadx;
        libadx.Port().SetFunction(c.Function);
        Fakes.Answer = [&](const SeenCall&) { return c.Answer; };
        libadx.SimStart();
        Fakes.ClearCalls();
        libadx.Port().Pin(0).SetValue(c.Value);
        // Created after the start and after the pin is set, so that a reported fault can come from
        // the step alone.
        FloatGuard guard;
        Steps(libadx, 1);
        // Read before SimStop and the checks, which keeps their own work out of the result.
        const bool faulted = guard.faulted();
        const auto calls = Fakes.Calls();
        libadx.SimStop();
        EXPECT_FALSE(faulted);
        const bool output = libadx.Port().Pin(0).IsOutput;
        // An input makes exactly one get, so one is subtracted. Had no get happened, the unsigned
        // subtraction would wrap to a huge number and the check would still fail.
        EXPECT_EQ(output ? calls.size() : calls.size() - 1, c.Writes);
        if (c.Writes && output) {
            EXPECT_EQ(calls[0].Args, c.Args);
        }
        if (!output) {
            EXPECT_EQ(libadx.Port().Pin(0).Value, c.Value);
        }
    }
}

// Index and range are typed as text and judged separately. Surrounding blanks and a plus sign are
// accepted, while fractions, exponents, empty text and numbers beyond 32 bits leave the old
// setting and give one message each. With "1.5" and "4", the index stays 2, the range becomes 4
// and one message appears.
TEST_F(LibadxTest, TheDialogTakesWholeNumbersOnly)
{
    const struct {
        const char* Index;
        const char* Range;
        std::int32_t IndexAfter;
        std::int32_t RangeAfter;
        size_t Messages;
    } cases[] = {
        {"12", "-3", 12, -3, 0},
        {" 7 ", "+8", 7, 8, 0},
        {"1.5", "4", 2, 4, 1},
        {"abc", "1e3", 2, 9, 2},
        {"", "99999999999", 2, 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        // The fakes outlive each case, so messages from the previous one would be counted again.
        Fakes.Messages.clear();
        TBMC_LIBADX libadx;
        libadx.Port().Index = 2;
        libadx.Port().Range = 9;
        std::unique_ptr<TDefault_Dlg> dialog = libadx.CreateDialog();
        libadx.Dialog = dialog.get();
        // Fills the rows from the settings and must come before the changes. WriteBack then passes
        // the rows on, and setKonfigData takes them into the port.
        libadx.getKonfigData();
        TPropScrollbox& rows = dialog->PropScrollbox;
        ASSERT_TRUE(rows.FindRow(QStringLiteral("Open")));
        rows.FindRow(QStringLiteral("Index"))->Change(QString::fromLatin1(c.Index));
        rows.FindRow(QStringLiteral("Range/Line"))->Change(QString::fromLatin1(c.Range));
        rows.FindRow(QStringLiteral("Function"))->Change(int(LibadxFunction::DigitalIn));
        rows.WriteBack();
        libadx.setKonfigData();
        // The dialog is destroyed before the interface at the end of the pass, so the pointer must
        // not be left behind.
        libadx.Dialog = nullptr;
        EXPECT_EQ(libadx.Port().Index, c.IndexAfter);
        EXPECT_EQ(libadx.Port().Range, c.RangeAfter);
        EXPECT_EQ(Fakes.Messages.entries().size(), c.Messages);
        // The other settings are taken all the same.
        EXPECT_EQ(libadx.Port().Function(), LibadxFunction::DigitalIn);
        // A new port is an output, so a count of 0 shows that the pins were rebuilt for the input
        // function.
        EXPECT_EQ(libadx.OutputCount, 0);
    }
}

// Writes a record, reads it into a fresh interface and writes it again. Equal bytes at the end
// cover fields that the single comparisons miss.
TEST_F(LibadxTest, TheRecordKeepsTheSettings)
{
    TBMC_LIBADX libadx;
    libadx.DeviceName = QStringLiteral("net:192.168.0.9");
    libadx.Port().SetFunction(LibadxFunction::AnalogOut);
    libadx.Port().Index = 3;
    libadx.Port().Range = -2;
    libadx.BuildPinList();
    const QByteArray record = RecordOf(libadx);
    TBMC_LIBADX copy;
    EXPECT_EQ(ReadRecord(copy, record), 0);
    EXPECT_EQ(copy.DeviceName, libadx.DeviceName);
    EXPECT_EQ(copy.Port().Function(), LibadxFunction::AnalogOut);
    EXPECT_EQ(copy.Port().Index, 3);
    EXPECT_EQ(copy.Port().Range, -2);
    // The copy never had BuildPinList called on it here, so reading the record must have built the
    // pins.
    EXPECT_EQ(copy.OutputCount, 1);
    EXPECT_EQ(RecordOf(copy), record);

    // A function beyond the seven is damage.
    ByteStream s;
    StreamWriter w(s);
    TBMC_LIBADX plain;
    // Calls the base class version by name to write the common part alone. The fields that follow
    // are written by hand: device name, function, index and range.
    plain.TIOInterface::writeToStream(w);
    w.writeString(QStringLiteral("x"));
    // The functions are numbered 0 to 6, so 7 is the first value that reading has to reject.
    w.writeInteger(7);
    w.writeInteger(0);
    w.writeInteger(0);
    TBMC_LIBADX damaged;
    EXPECT_THROW(ReadRecord(damaged, s.data()), StreamError);
}

// The pool name is "im:" followed by the address text. Two modules with the same text share a
// control, while an extra zero in the last group makes another name and so a second control.
TEST_F(LibadxRun, TheAD25aUsesThePoolNameOfItsAddressAsEntered)
{
    Fakes.Serve(kLibadxClassId);
    TBMC_AD25A a, b, c;
    a.IpAddress = b.IpAddress = QStringLiteral("10.0.0.5");
    c.IpAddress = QStringLiteral("10.0.0.05");
    a.SimStart();
    b.SimStart();
    c.SimStart();
    EXPECT_EQ(Fakes.Created(kLibadxClassId), 2);
    QVariantList names;
    for (const SeenCall& call : Fakes.Calls(libadx::kOpen))
        names << call.Args;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(names, (QVariantList{QStringLiteral("im:10.0.0.5"), QStringLiteral("im:10.0.0.05")}));
    for (TBMC_AD25A* m : {&a, &b, &c})
        m->SimStop();
    EXPECT_EQ(Fakes.Alive(), 0);
}

// One step reads all 16 inputs and writes the line that was set. Unlike the LIBADX port, which
// writes on its first service in any case, the module sends nothing for lines still low.
TEST_F(LibadxRun, TheAD25aScansItsInputsAndWritesChangedLines)
{
    Fakes.Serve(kLibadxClassId);
    TBMC_AD25A module;
    module.IpAddress = QStringLiteral("10.0.0.5");
    module.Inputs().RangeIndex = 0;
    // Answers a quarter of the channel number. Quarters are exact in a float, so the pins can be
    // compared for equality, and each channel has its own value.
    Fakes.Answer = [](const SeenCall& call) { return QVariant(float(call.Args[0].toInt()) / 4); };
    module.SimStart();
    Fakes.ClearCalls();
    module.Outputs().Pin(1).SetValue(5.0L);
    Steps(module, 1);
    const auto reads = Fakes.Calls(libadx::kAnalogIn);
    ASSERT_EQ(reads.size(), 16u);
    for (int n = 1; n <= 16; ++n) {
        // Channels count from 1 while pins count from 0, so channel n lands on pin n - 1.
        EXPECT_EQ(reads[size_t(n - 1)].Args, (QVariantList{n, 0}));
        EXPECT_EQ(module.Inputs().Pin(n - 1).Value, Extended(float(n) / 4));
    }
    const auto writes = Fakes.Calls(libadx::kDigitalOutLine);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].Types, QStringLiteral("Int32 Int32 Bool"));
    EXPECT_EQ(writes[0].Args, (QVariantList{1, 1, true}));
    module.SimStop();
}

// A failing read in the module ends up as one fault counted by the hardware component, whereas the
// LIBADX port deals with it itself by setting the pin to zero.
TEST_F(LibadxRun, AnAD25aCallThatFailsIsReportedByTheHardwareComponent)
{
    Fakes.Serve(kLibadxClassId);
    TBTHardware hw;
    auto module = std::make_unique<TBMC_AD25A>();
    // Taken before ownership moves to the component. Moving the unique_ptr leaves the object where
    // it is, so the reference stays valid as long as the component keeps the module.
    TBMC_AD25A& m = *module;
    hw.SetInterface(std::move(module));
    hw.SimStart();
    // Without a control the module would make no call, and the fault count below would say
    // nothing.
    ASSERT_TRUE(m.Control);
    Fakes.Fail = libadx::kAnalogIn;
    EXPECT_NO_THROW(hw.Calculate());
    EXPECT_EQ(hw.FaultsReported(), 1);
    hw.SimStop();
}

}  // namespace
