// The Meilhaus 8254 counter on fake card libraries: the start value a load
// writes, when a load happens, the mode value per card type, the count read
// in every step, the clock source, the stored settings, and the counter
// bindings beside the card bindings of the same files.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/usb_daq/vendor_libraries/ME8254.h"
#include "hardware/usb_daq/vendor_libraries/Meilhaus.h"
#include "hardware/usb_daq/vendor_libraries/MeilhausBindings.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Keys under which the fakes log calls and take answers. The ME-4000 counter fake has a key of its
// own although it is installed as "me4000.so", the file name the ME-4600 card uses too.
const QString counterMe1400 = QStringLiteral("meilhaus_me1400");
const QString counterMe8100 = QStringLiteral("meilhaus_me8100");
const QString counterMe4000 = QStringLiteral("meilhaus_me4000_counters");

// Merged pins of the counter: outputs I and |LD, input Z.
constexpr int kStart = 0;
// Indexes into the card's merged output pins, as SetPinValue expects them.
constexpr int kLoad = 1;

// Runs on a clock that moves only when told to. That makes waiting time countable: each idle round
// is one millisecond and is booked to the register that waits.
class ME8254Test : public ::testing::Test {
protected:
    ME8254Test() : useClock(clock) { Language = 0; }
    ~ME8254Test() override { Language = oldLanguage; }

    // A counter whose register waits are counted in milliseconds.
    std::unique_ptr<TME8254> make(ME8254Card type, int counter = 0, int mode = 0)
    {
        auto c = std::make_unique<TME8254>();
        c->CardType = type;
        c->CounterNo = counter;
        c->Mode = std::uint8_t(mode);
        // The registers hold their own copies of these settings, so the values set above take
        // effect only after this call.
        c->UpdateSubPorts();
        for (size_t p = 0; p < c->SubPorts.size(); ++p)
            c->SubPort(int(p)).OnIdle = [this, p] {
                // The clock stands still by itself. A register waiting for time to pass gets out
                // of its loop only because this handler moves the clock on.
                ++waited[p];
                clock.advanceMilliseconds(1);
            };
        return c;
    }
    // The second register holds the count as its single value; the first one carries the two
    // outputs for start value and load.
    TPin& count(TME8254& c) { return c.SubPort(1).Pin(0); }

    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    ScopedClock useClock;
    VendorFolder folder;
    RecordingMessages messages;
    std::array<int, 2> waited{};
};

} // namespace

// The start value has to fit 16 bits whatever the pin holds. Infinity and NaN are part of the
// table because converting them directly to an integer would raise a floating-point fault.
TEST_F(ME8254Test, TheStartValueIsClampedAndRoundedHalvesToEvenWithoutAFloatFault)
{
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const struct {
        Extended value;
        // Out-of-range values go to the nearer end, 70000 to 65535 and -5 to 0. Ties go to the
        // even neighbour, so 2.5 gives 2 but 3.5 gives 4. A NaN has no nearer end and gives 0.
        std::int32_t loaded;
    } cases[] = {
        {70000.0L, 65535}, {-5.0L, 0},  {2.5L, 2},     {3.5L, 4},      {65535.4L, 65535},
        {-0.4L, 0},        {0.5L, 0},   {1234.6L, 1235}, {inf, 65535}, {-inf, 0},
        {std::numeric_limits<Extended>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(double(c.value));
        // One guard per value, so a fault is reported under the value that caused it.
        FloatGuard guard;
        EXPECT_EQ(ME8254StartValue(c.value), c.loaded);
        EXPECT_FALSE(guard.faulted());
    }
}

// A load needs a fall from high to low. A level that is low from the start, or one that stays high
// or low, writes nothing.
TEST_F(ME8254Test, ALoadHappensOnlyWhenLoadFallsAfterHavingBeenHigh)
{
    folder.Install(counterMe1400, QStringLiteral("me1400.so"));
    auto counter = make(ME8254Card::ME1400, 4, 2);
    counter->BaseAddress = 1;
    // Needed a second time because the base address was set after make had already passed the
    // settings on.
    counter->UpdateSubPorts();
    counter->SetPinValue(kStart, 2.5L);
    counter->SetPinValue(kLoad, 0.0L);
    // Card 1, counter 4 and mode 2 stay the same in each write; only the start value that follows
    // varies.
    const QString write = QStringLiteral("me1400CntWrite 1 4 2 ");
    QStringList writes;
    {
        InterfaceRun run(*counter);
        run.Step(3);  // low from the start
        // A snapshot taken before the load pin has been high. It is checked after the run, where
        // it must be empty.
        writes << FakeVendor::CallsOf(counterMe1400).filter(QStringLiteral("CntWrite"));
        counter->SetPinValue(kLoad, 5.0L);
        // Two steps at each level show that the change causes the load and not the level: the low
        // phase that follows gives one write, not two.
        run.Step(2);
        counter->SetPinValue(kLoad, 0.0L);
        run.Step(2);
        // Changed before the next fall, so the second load must use the new start value, limited
        // to 65535. The first one used 2.5 rounded to 2.
        counter->SetPinValue(kStart, 70000.0L);
        counter->SetPinValue(kLoad, 5.0L);
        run.Step();
        counter->SetPinValue(kLoad, 0.0L);
        run.Step();
    }
    EXPECT_EQ(FakeVendor::CallsOf(counterMe1400).filter(QStringLiteral("CntWrite")),
              QStringList({write + QStringLiteral("2"), write + QStringLiteral("65535")}));
    EXPECT_TRUE(writes.isEmpty());

    // The level seen last stays over a new run: high at its end, so a
    // low level at the next start is a fall.
    counter->SetPinValue(kLoad, 5.0L);
    {
        InterfaceRun run(*counter);
        run.Step();
    }
    // Removes the calls made so far; the high step before must not have loaded anything, and what
    // remains afterwards belongs to the new run.
    FakeVendor::Clear();
    counter->SetPinValue(kLoad, 0.0L);
    {
        InterfaceRun run(*counter);
        run.Step();
    }
    EXPECT_EQ(FakeVendor::CallsOf(counterMe1400).filter(QStringLiteral("CntWrite")),
              QStringList({write + QStringLiteral("65535")}));
}

// All three libraries are installed at once, so a counter that called the wrong one would succeed
// there and be noticed only in the logs compared below.
TEST_F(ME8254Test, EachCardTypeCallsItsOwnLibraryWithItsModeValue)
{
    folder.Install(counterMe1400, QStringLiteral("me1400.so"));
    folder.Install(counterMe4000, QStringLiteral("me4000.so"));
    folder.Install(counterMe8100, QStringLiteral("me8100.so"));
    const struct {
        ME8254Card type;
        const QString& fake;
        QStringList calls;
    } cases[] = {
        {ME8254Card::ME1400, counterMe1400,
         {"me1400CntInitSrc 5 7 2", "me1400CntRead 5 7", "me1400CntWrite 5 7 3 9", "me1400CntRead 5 7"}},
        {ME8254Card::ME4600, counterMe4000, {"me4000CntRead 5 7", "me4000CntWrite 5 7 327940 9", "me4000CntRead 5 7"}},
        {ME8254Card::ME8100, counterMe8100, {"me8100CntRead 5 7", "me8100CntWrite 5 7 3 9", "me8100CntRead 5 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        FakeVendor::Clear();
        auto counter = make(c.type, 7, 3);
        // Set for all types, but only the ME-1400 passes it on, in its CntInitSrc call at the
        // start of the run.
        counter->Source = 2;
        counter->BaseAddress = 5;
        counter->UpdateSubPorts();
        counter->SetPinValue(kStart, 9.0L);
        counter->SetPinValue(kLoad, 5.0L);
        {
            InterfaceRun run(*counter);
            run.Step();
            counter->SetPinValue(kLoad, 0.0L);
            run.Step();
        }
        // Compares the calls of all fakes with those expected of one, so a stray call into either
        // of the other libraries fails here.
        EXPECT_EQ(FakeVendor::Calls().size(), c.calls.size());
        EXPECT_EQ(FakeVendor::CallsOf(c.fake), c.calls);
    }
    EXPECT_TRUE(messages.entries().empty());
}

// The three steps share one run, so the last one shows the previous count, -3, being kept and not
// a fresh pin that was never set.
TEST_F(ME8254Test, TheCountIsReadSignedEveryStepAndAReadThatWritesNothingKeepsIt)
{
    folder.Install(counterMe1400, QStringLiteral("me1400.so"));
    auto counter = make(ME8254Card::ME1400);
    const QString read = QStringLiteral("me1400CntRead.2");
    {
        InterfaceRun run(*counter);
        FakeVendor::Answer(counterMe1400, read, 1234);
        run.Step();
        EXPECT_EQ(count(*counter).Value, 1234.0L);
        // Must arrive as -3 and not as a large positive number, so the sign of the library's value
        // has to survive the way to the pin.
        FakeVendor::Answer(counterMe1400, read, -3);
        run.Step();
        EXPECT_EQ(count(*counter).Value, -3.0L);
        // From here on the fake leaves the output argument unwritten.
        FakeVendor::Forget(counterMe1400, read);
        run.Step();
        EXPECT_EQ(count(*counter).Value, -3.0L);
    }
    // 10 ms after every read; the load register does not wait.
    EXPECT_EQ(waited, (std::array<int, 2>{0, 30}));
}

// Two counters run side by side, one with its library and one without. The missing library must
// stop only its own counter and must be reported once, at the start of the run.
TEST_F(ME8254Test, AMissingTypeWarnsOnceWhileTheOtherTypesCounterWorks)
{
    folder.Install(counterMe1400, QStringLiteral("me1400.so"));
    auto present = make(ME8254Card::ME1400);
    TBTHardware hardware(make(ME8254Card::ME1400));
    // The component owns the counter; this reference is valid only as long as hardware exists.
    auto& missing = static_cast<TME8254&>(*hardware.Interface());

    // The dialog opens without the library; OK takes the rows.
    CountingPresenter presenter;
    presenter.Edit = [](TDefault_Dlg& dialog) {
        // Index 2 selects the ME-8100, whose library is not installed here.
        dialog.PropScrollbox.FindRow(QStringLiteral("Typ"))->Change(2);
        dialog.PropScrollbox.FindRow(QStringLiteral("Zähler"))->Change(29);
    };
    ASSERT_EQ(hardware.EditProperties(), mrOk);
    EXPECT_EQ(presenter.Shown, 1);
    EXPECT_EQ(missing.CardType, ME8254Card::ME8100);
    EXPECT_EQ(missing.CounterNo, 29);
    // Choosing the type does not warn yet; the warning comes when the run starts.
    EXPECT_TRUE(messages.entries().empty());

    // High first and low in the second step: a fall that would load the counter if the library
    // were there.
    missing.SetPinValue(kLoad, 5.0L);
    count(missing).SetValue(77.0L);
    {
        InterfaceRun runMissing(missing);
        InterfaceRun runPresent(*present);
        // Both runs have started by now, and only the missing type has added a message.
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Meilhaus 8254-Zähler"));
        runMissing.Step();
        missing.SetPinValue(kLoad, 0.0L);
        runMissing.Step();
        runPresent.Step(2);
    }
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(count(missing).Value, 77.0L);
    // The source call at the start and one read for each of the two steps, undisturbed by the
    // other counter.
    EXPECT_EQ(FakeVendor::CallsOf(counterMe1400),
              QStringList({"me1400CntInitSrc 0 0 0", "me1400CntRead 0 0", "me1400CntRead 0 0"}));
}

// Card and counter use the same library file through separate bindings. Freeing the card's binding
// must leave a running counter's binding in place.
TEST_F(ME8254Test, TheCounterBindingIsKeptApartFromTheCardBindingOfItsFile)
{
    folder.Install(counterMe1400, QStringLiteral("me1400.so"));
    TME1400 card;
    auto counter = make(ME8254Card::ME1400);
    EXPECT_FALSE(ME1400CounterLibrary().IsLoaded()) << "nothing is loaded when a counter is made";
    // The start of the run is what loads the counter's library, as the check before and the one
    // after show.
    InterfaceRun run(*counter);
    ASSERT_TRUE(ME1400CounterLibrary().IsLoaded());
    // The program's exit frees the card library, not the counter's.
    UnloadVendorLibraries();
    EXPECT_FALSE(ME1400Library().IsLoaded());
    EXPECT_TRUE(ME1400CounterLibrary().IsLoaded());
    FakeVendor::Clear();
    // The step follows the unloading within the same run and must still reach the library.
    run.Step();
    EXPECT_EQ(FakeVendor::CallsOf(counterMe1400), QStringList({"me1400CntRead 0 0"}));
}

// Writes a counter with values away from the defaults, reads it back, and then damages one stored
// setting at a time.
TEST_F(ME8254Test, TheSettingsAreStoredAfterTheInterfaceAndOutOfRangeValuesAreRefused)
{
    TME8254 counter;
    counter.CardType = ME8254Card::ME4600;
    counter.CounterNo = 29;
    counter.Mode = 5;
    counter.Source = 3;
    // The registers keep the base address they had (0): a record comes
    // back byte for byte.
    counter.BaseAddress = 31;
    const QByteArray stored = RecordOf(counter);

    TME8254 copy;
    EXPECT_EQ(ReadRecord(copy, stored), 0);
    EXPECT_EQ(copy.CardType, ME8254Card::ME4600);
    EXPECT_EQ(copy.CounterNo, 29);
    EXPECT_EQ(copy.Mode, 5);
    EXPECT_EQ(copy.Source, 3);
    EXPECT_EQ(copy.BaseAddress, 31);
    // Checked in the register too, because reading must pass the counter number on to the object
    // that makes the calls.
    EXPECT_EQ(static_cast<TME8254Register&>(copy.SubPort(0)).CounterNo, 29);
    EXPECT_EQ(RecordOf(copy), stored);

    // The four integers close the record; each out of its range in turn.
    ByteStream tail;
    StreamWriter w(tail);
    for (std::int32_t v : {1, 29, 5, 3})
        w.writeInteger(v);
    const qint64 settings = stored.size() - tail.data().size();
    // Makes sure the four integers really are the last bytes. Otherwise the cut used below would
    // damage something else, and the refusal would prove nothing.
    ASSERT_EQ(stored.mid(settings), tail.data());
    // One above the largest valid value of each: types end at 2, counters at 29, modes at 5 and
    // sources at 3.
    const std::int32_t beyond[] = {3, 30, 6, 4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        std::int32_t values[] = {1, 29, 5, 3};
        // The other three stay valid, so the refusal can come only from this one.
        values[i] = beyond[i];
        ByteStream bad;
        StreamWriter b(bad);
        for (std::int32_t v : values)
            b.writeInteger(v);
        TME8254 target;
        EXPECT_THROW(ReadRecord(target, stored.left(settings) + bad.data()), StreamError);
    }
}
