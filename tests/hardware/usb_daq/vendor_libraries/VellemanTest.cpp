// The Velleman boards on fake libraries: what each step calls and with what,
// what a missing library or a failed call leaves, the settings and the
// connection settings.

#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIoFake.h"
#include "hardware/usb_daq/vendor_libraries/Velleman.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/FloatGuard.h"
#include "core/IniFile.h"
#include "core/Schaltung.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

// These name the fakes in the call log and for scripted answers. They are independent of the file
// name a fake is installed under, such as libk8055.so.
const QString k8055 = QStringLiteral("k8055d");
const QString k8d = QStringLiteral("k8d");

// The ports first..last.
PortIoService::PortSet Ports(quint16 first, quint16 last)
{
    // The loop counter is wider than quint16: with last at 0xFFFF, a 16-bit counter would wrap to
    // 0 and the loop would not end.
    PortIoService::PortSet set;
    for (unsigned p = first; p <= last; ++p)
        set.set(p);
    return set;
}

// The writes among the calls of the K8000's library.
QStringList k8dWrites()
{
    // Both prefixes are tested at the start of the call, so ConfigAllIOasOutput is left out
    // although it contains "Output". The order of the calls is kept.
    QStringList writes;
    for (const QString& call : FakeVendor::CallsOf(QStringLiteral("k8d")))
        if (call.startsWith(QStringLiteral("IOoutput")) || call.startsWith(QStringLiteral("Output")))
            writes << call;
    return writes;
}

// A clock installed for the test's life.
class InstalledClock {
public:
    // The member is complete before this body runs, and the destructor's body runs before the
    // member goes, so the installed pointer is valid for as long as it is installed.
    InstalledClock() { Clock::install(&clock); }
    ~InstalledClock() { Clock::install(nullptr); }
    ManualClock clock;
};

// Sub-port indices of the K8055.
enum K8055Port { AIn, DIn, AOut, DOut, CIn, CC };

// Counts per sub-port how often a step had to wait. A sub-port that transfers nothing does not
// wait, so the counts show which ports were served, beside the log that shows the calls.
class K8055Test : public ::testing::Test {
protected:
    K8055Test()
    {
        // A wait of a sub-port lasts one idle round of 10 ms: waits[port]
        // counts the sub-port's waits.
        for (int p = 0; p < 6; ++p)
            board.SubPort(p).OnIdle = [this, p] {
                // p is captured by value, so each handler keeps its own port number after the loop
                // has ended.
                ++waits[p];
                // The manual clock moves only when told to; without this the time a sub-port waits
                // for would not pass.
                time.clock.advanceMilliseconds(10);
            };
    }
    TPin& pin(K8055Port port, int i) { return board.SubPort(port).Pin(i); }
    // One step with the wait counts of that step only.
    void step()
    {
        // Cleared before the step, not after it, so a test can read the counts once step() has
        // returned.
        waits.fill(0);
        board.MachEsJetzt();
    }

    VendorFolder folder;
    // Declared before the board, so the clock is installed when the board is built and still there
    // when it is destroyed.
    InstalledClock time;
    TK8055 board;
    // Indexed by K8055Port: {1, 1, 0, 0, 1, 0} means that AIn, DIn and CIn waited and the outputs
    // and CC did not.
    std::array<int, 6> waits{};
};

} // namespace

TEST_F(K8055Test, WithoutItsLibraryTheBoardStaysSilentAndIdleUntilTheNextRunStart)
{
    struct Case {
        const char* what;
        const char* fake;  // installed before the run, or none
    };
    const Case cases[] = {
        {"no library", nullptr},
        // ResetCounter is missing: the board calls it, so it counts as missing.
        {"a library without ResetCounter", "k8055d_partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that the library of one case is not there for the next.
        VendorFolder own;
        if (c.fake)
            own.Install(QString::fromLatin1(c.fake), QStringLiteral("libk8055.so"));
        RecordingMessages messages;
        // Values a working board would act on: the inputs would be overwritten by readings, the
        // output would be written, and the low CC pin would reset counter 1.
        pin(AIn, 0).SetValue(3.0L);
        pin(DIn, 2).SetValue(5.0L);
        pin(CIn, 1).SetValue(17.0L);
        pin(AOut, 0).SetValue(4.0L);
        pin(CC, 0).SetValue(0.0L);
        board.SimStart();
        EXPECT_FALSE(board.Ready());
        EXPECT_FALSE(board.Active);
        // Two steps, since the first one of a run is special: with a library it writes the outputs
        // even if they have not changed.
        step();
        step();
        board.SimStop();
        EXPECT_TRUE(messages.entries().empty());
        // The log of all fakes is empty, so the incomplete library was not even asked to open the
        // device, though it has OpenDevice.
        EXPECT_TRUE(FakeVendor::Calls().isEmpty()) << qPrintable(FakeVendor::Calls().join(", "));
        // step() clears the counts, so these are the waits since the second step began.
        EXPECT_EQ(waits, (std::array<int, 6>{}));
        EXPECT_EQ(pin(AIn, 0).Value, 3.0L);
        EXPECT_EQ(pin(DIn, 2).Value, 5.0L);
        EXPECT_EQ(pin(CIn, 1).Value, 17.0L);

        // Only the case without a library goes on; in the other one the folder already holds a
        // libk8055.so.
        if (c.fake)
            continue;
        // The library installed while the program runs: the next run uses it.
        own.Install(QStringLiteral("k8055d"), QStringLiteral("libk8055.so"));
        board.SimStart();
        EXPECT_TRUE(board.Ready());
        board.SimStop();
        EXPECT_EQ(FakeVendor::CallsOf(k8055), QStringList({"OpenDevice 0", "CloseDevice"}));
        EXPECT_TRUE(messages.entries().empty());
    }
}

TEST_F(K8055Test, AStepReadsEveryInputAndWritesOnlyWhatChanged)
{
    folder.Install(k8055, QStringLiteral("libk8055.so"));
    // Outputs scale 0..5 V to 0..255: 5 V gives 255, and 2.5 V gives 127.5, written as 128. DO1
    // and DO3 are bits 0 and 2, together 5.
    pin(AOut, 0).SetValue(5.0L);
    pin(AOut, 1).SetValue(2.5L);
    pin(DOut, 0).SetValue(5.0L);
    pin(DOut, 2).SetValue(5.0L);
    // /RC1 low from the start, /RC2 high.
    pin(CC, 0).SetValue(0.0L);
    pin(CC, 1).SetValue(5.0L);

    board.SimStart();
    // Starting opens the device and nothing more; outputs and resets wait for the first step.
    EXPECT_EQ(FakeVendor::CallsOf(k8055), QStringList({"OpenDevice 0"}));
    // The analogue readings come back through parameters, so each has a key of its own, ".1" and
    // ".2". For the counters the suffix is the counter's number.
    const std::pair<const char*, long long> readings[] = {{"ReadAllAnalog.1", 51}, {"ReadAllAnalog.2", 255},
                                                          {"ReadAllDigital", 0b10101}, {"ReadCounter.1", 7},
                                                          {"ReadCounter.2", 65535}};

    // One step of the sequence: the change made to the pins beforehand, the calls expected in
    // their order, and the waits by sub-port.
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList calls;
        std::array<int, 6> waits;
    };
    // The steps build on each other and must keep their order. The reset follows the falling edge
    // of /RC1: staying low in the second step does not repeat it, and the fourth can reset again
    // only because the third raised the pin. DO8 adds 128 to the 5 already there, giving 133.
    const Step steps[] = {
        {"first step: both outputs written, counter 1 reset",
         [] {},
         {"ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog 255 128", "WriteAllDigital 5", "ReadCounter 1",
          "ReadCounter 2", "ResetCounter 1"},
         {1, 1, 1, 1, 1, 1}},
        {"nothing changed: no write and no wait for the outputs",
         [] {},
         {"ReadAllAnalog", "ReadAllDigital", "ReadCounter 1", "ReadCounter 2"},
         {1, 1, 0, 0, 1, 0}},
        {"/RC1 rises: no reset, but a wait",
         [this] { pin(CC, 0).SetValue(5.0L); },
         {"ReadAllAnalog", "ReadAllDigital", "ReadCounter 1", "ReadCounter 2"},
         {1, 1, 0, 0, 1, 1}},
        {"/RC1 falls and AO2 moves to 3 V",
         [this] {
             // 3 V gives 3 * 255 / 5 = 153. Both analogue outputs travel in one call, so the
             // unchanged 255 of AO1 is sent along.
             pin(CC, 0).SetValue(0.0L);
             pin(AOut, 1).SetValue(3.0L);
         },
         {"ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog 255 153", "ReadCounter 1", "ReadCounter 2",
          "ResetCounter 1"},
         {1, 1, 1, 0, 1, 1}},
        {"DO8 set",
         [this] { pin(DOut, 7).SetValue(5.0L); },
         {"ReadAllAnalog", "ReadAllDigital", "WriteAllDigital 133", "ReadCounter 1", "ReadCounter 2"},
         {1, 1, 0, 1, 1, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Drops the calls of the step before; the readings are then scripted again, so that every
        // step sees the same ones.
        FakeVendor::Clear();
        for (const auto& [entry, value] : readings)
            FakeVendor::Answer(k8055, QString::fromLatin1(entry), value);
        step();
        EXPECT_EQ(FakeVendor::CallsOf(k8055), s.calls);
        EXPECT_EQ(waits, s.waits);
    }
    // 51 of 255 is a fifth of the 5 V range, and 255 is its end.
    EXPECT_NEAR(double(pin(AIn, 0).Value), 1.0, 1e-12);
    EXPECT_NEAR(double(pin(AIn, 1).Value), 5.0, 1e-12);
    EXPECT_EQ(board.SubPort(DIn).GetBits16(), 0b10101);
    EXPECT_EQ(pin(CIn, 0).Value, 7.0L);
    // The largest 16-bit count arrives as a positive number, so it is not mistaken for the -1 of a
    // failed read.
    EXPECT_EQ(pin(CIn, 1).Value, 65535.0L);

    FakeVendor::Clear();
    board.SimStop();
    EXPECT_EQ(FakeVendor::CallsOf(k8055), QStringList({"CloseDevice"}));

    // A new run writes the outputs again, unchanged as they are, and resets
    // a counter whose pin is low.
    board.SimStart();
    FakeVendor::Clear();
    step();
    EXPECT_EQ(FakeVendor::CallsOf(k8055), QStringList({"ReadAllAnalog", "ReadAllDigital", "OutputAllAnalog 255 153",
                                                       "WriteAllDigital 133", "ReadCounter 1", "ReadCounter 2",
                                                       "ResetCounter 1"}));
    board.SimStop();
}

TEST_F(K8055Test, FailedOrUnsetReadsKeepThePreviousValues)
{
    folder.Install(k8055, QStringLiteral("libk8055.so"));
    // One reading that fails, and the pin that would have shown it. An analogue reading fails by
    // leaving its parameter unwritten, a digital or counter reading by answering -1.
    struct Case {
        const char* what;
        const char* entry;
        long long answer;  // scripted, or none when the entry is left unset
        bool scripted;
        K8055Port port;
        int pin;
    };
    const Case cases[] = {
        {"first analogue value not written", "ReadAllAnalog.1", 0, false, AIn, 0},
        {"second analogue value not written", "ReadAllAnalog.2", 0, false, AIn, 1},
        {"digital inputs fail", "ReadAllDigital", -1, true, DIn, 3},
        {"counter 1 fails", "ReadCounter.1", -1, true, CIn, 0},
        {"counter 2 fails", "ReadCounter.2", -1, true, CIn, 1},
    };
    board.SimStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every reading answers something but the one of the case.
        FakeVendor::Clear();
        for (const char* entry : {"ReadAllAnalog.1", "ReadAllAnalog.2", "ReadCounter.1", "ReadCounter.2"})
            FakeVendor::Answer(k8055, QString::fromLatin1(entry), 51);
        FakeVendor::Answer(k8055, QStringLiteral("ReadAllDigital"), 0);
        // Everything is scripted first and the entry of the case taken out again, which leaves it
        // unset unless the case brings its own answer.
        FakeVendor::Forget(k8055, QString::fromLatin1(c.entry));
        if (c.scripted)
            FakeVendor::Answer(k8055, QString::fromLatin1(c.entry), c.answer);
        // A value that the reading of 51 would replace: with 1.0 on an analogue pin, with 51 on a
        // counter.
        pin(c.port, c.pin).SetValue(5.0L);
        step();
        EXPECT_EQ(pin(c.port, c.pin).Value, 5.0L);
        // The other counter took its reading.
        const int other = c.port == CIn && c.pin == 0 ? 1 : 0;
        EXPECT_EQ(pin(CIn, other).Value, 51.0L);
    }
    board.SimStop();
}

TEST_F(K8055Test, NonFiniteOutputsAreWrittenAsTheirLimitsWithoutAFault)
{
    folder.Install(k8055, QStringLiteral("libk8055.so"));
    struct Case {
        Extended value;
        const char* call;
    };
    // Positive infinity becomes the upper limit, 255; negative infinity and NaN become 0. The
    // second output stays at 0 V in all cases.
    const Case cases[] = {
        {std::numeric_limits<Extended>::infinity(), "OutputAllAnalog 255 0"},
        {-std::numeric_limits<Extended>::infinity(), "OutputAllAnalog 0 0"},
        {std::numeric_limits<Extended>::quiet_NaN(), "OutputAllAnalog 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        pin(AOut, 0).SetValue(c.value);
        pin(AOut, 1).SetValue(0.0L);
        // Each case needs a run of its own: the last two expect the same call, and within one run
        // an unchanged output is not written again.
        board.SimStart();
        FakeVendor::Clear();
        // Created after the start, so it watches the step alone, where the values are turned into
        // bytes.
        const FloatGuard guard;
        step();
        EXPECT_FALSE(guard.faulted());
        EXPECT_TRUE(FakeVendor::CallsOf(k8055).contains(QString::fromLatin1(c.call)))
            << qPrintable(FakeVendor::CallsOf(k8055).join(", "));
        board.SimStop();
    }
}

TEST_F(K8055Test, TheAddressComesFromTheDialogAndTheConnectionSettings)
{
    folder.Install(k8055, QStringLiteral("libk8055.so"));
    // Fills the edit field from the address; setKonfigData takes the edited value back and hands
    // it on to the sub-ports.
    board.getKonfigData();
    EXPECT_EQ(board.BaseAddressEdit, 0);
    board.BaseAddressEdit = 2;
    board.setKonfigData();
    EXPECT_EQ(board.BaseAddress, 2);
    for (const auto& port : board.SubPorts)
        EXPECT_EQ(port->BaseAddress, 2);
    board.SimStart();
    board.SimStop();
    EXPECT_EQ(FakeVendor::CallsOf(k8055), QStringList({"OpenDevice 2", "CloseDevice"}));

    IniFile ini;
    board.SaveToIni(ini, QStringLiteral("HW1"));
    // The address is kept as four digits under "Device", and the key "Basisadresse" is not written
    // for this board.
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("0002"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("Velleman K8055"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("HW1"), QStringLiteral("Basisadresse")));

    struct Case {
        const char* device;  // none: the key is missing
        int address;
    };
    const Case cases[] = {{"0003", 3}, {"0001", 1}, {nullptr, 0}};
    for (const Case& c : cases) {
        IniFile in;
        if (c.device)
            in.writeString(QStringLiteral("HW1"), QStringLiteral("Device"), QString::fromLatin1(c.device));
        // An address none of the cases expects, so a load that left it alone would show. A missing
        // key gives 0 and does not keep the 9.
        board.BaseAddress = 9;
        board.LoadFromIni(in, QStringLiteral("HW1"));
        EXPECT_EQ(board.BaseAddress, c.address) << (c.device ? c.device : "missing");
        EXPECT_EQ(board.SubPort(CC).BaseAddress, c.address);
    }
}

// ------------------------------------------------------------ K8000

namespace {

// Sub-port indices of the K8000.
enum K8000Port { DOut8000, DIn8000, AIn8000, AOut8000 };

// Adds port permissions to the library and the clock: nt is installed as the program's permission
// object, and ports records which ranges were granted.
class K8000Test : public ::testing::Test {
protected:
    // Runs after all members are built, and the destructor's body runs before any of them goes, so
    // the installed nt is valid in between.
    K8000Test() { InstallNT40(&nt); }
    ~K8000Test() override { InstallNT40(nullptr); }
    TPin& pin(K8000Port port, int i) { return board.SubPort(port).Pin(i); }
    // Sets the address the way a user does, through the edit fields. Port numbers start at 0, so 2
    // is LPT3.
    void onLpt3Card2()
    {
        board.getKonfigData();
        board.PortEdit = 2;
        board.CardEdit = 2;
        board.setKonfigData();
    }

    VendorFolder folder;
    InstalledClock time;
    TFakePortIo ports;
    TNT40 nt{QStringLiteral("/opt/qx/")};
    TK8000 board;
};

} // namespace

TEST_F(K8000Test, OnLpt3Card2EveryCallTakesTheCardsChannelsAndThePortsRange)
{
    folder.Install(k8d, QStringLiteral("k8d.so"));
    onLpt3Card2();
    // The card stands in the high hex digit and the port in the low one: card 2 and port 2 give
    // 0x22.
    EXPECT_EQ(board.BaseAddress, 0x22);
    IniFile ini;
    board.SaveToIni(ini, QStringLiteral("HW"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW"), QStringLiteral("Device")), QStringLiteral("22"));

    FakeVendor::Answer(k8d, QStringLiteral("ReadADchannel"), 51);
    FakeVendor::Answer(k8d, QStringLiteral("ReadIOchip"), 0x81);
    // The first eight analogue outputs scale 10 V to 63. The ninth counts hundredths of a volt, so
    // 1.0 V becomes 100.
    for (int i = 0; i < 8; ++i)
        pin(AOut8000, i).SetValue(10.0L);
    pin(AOut8000, 8).SetValue(1.0L);
    // Pin 0 is bit 0 of the first chip, and pin 9 is bit 1 of the second: the bytes are 1 and 2.
    pin(DOut8000, 0).SetValue(5.0L);
    pin(DOut8000, 9).SetValue(5.0L);
    board.SimStart();
    // LPT3 has its four ports at 0x3BC, and its code for the library is 0.
    EXPECT_EQ(ports.Grants(), Ports(0x3BC, 0x3BF));
    EXPECT_EQ(FakeVendor::CallsOf(k8d), QStringList({"Start_K8000", "SelectI2CprinterPort 0", "ConfigAllIOasOutput"}));

    FakeVendor::Clear();
    FakeVendor::Answer(k8d, QStringLiteral("ReadADchannel"), 51);
    FakeVendor::Answer(k8d, QStringLiteral("ReadIOchip"), 0x81);
    // A transfer takes place only after 100 ms have passed since the start.
    time.clock.advanceMilliseconds(100);
    board.MachEsJetzt();
    // Channels are numbered across the cards. Card 2 has the I/O chips 2 * 2 = 4 and 5, the A/D
    // channels from 2 * 4 + 1 = 9, the DAC channels from 2 * 8 + 1 = 17, and the single D/A
    // channel 2 + 1 = 3.
    QStringList expected = {"IOoutput 4 1", "IOoutput 5 2", "ReadIOchip 4", "ReadIOchip 5",
                            "ReadADchannel 9", "ReadADchannel 10", "ReadADchannel 11", "ReadADchannel 12"};
    for (int channel = 17; channel <= 24; ++channel)
        expected << QStringLiteral("OutputDACchannel %1 63").arg(channel);
    expected << QStringLiteral("OutputDAchannel 3 100");
    EXPECT_EQ(FakeVendor::CallsOf(k8d), expected);
    // Both chips answer 0x81; the first fills the low byte and the second the high one.
    EXPECT_EQ(board.SubPort(DIn8000).GetBits16(), 0x8181);
    EXPECT_NEAR(double(pin(AIn8000, 3).Value), 1.0, 1e-12);

    FakeVendor::Clear();
    board.SimStop();
    EXPECT_EQ(FakeVendor::CallsOf(k8d), QStringList({"Stop_K8000"}));
}

TEST_F(K8000Test, EachPortHasItsCodeAndRange)
{
    folder.Install(k8d, QStringLiteral("k8d.so"));
    struct Case {
        int port;
        QStringList start;
        // 0 when no range is expected.
        quint16 first;
    };
    const Case cases[] = {
        {0, {"Start_K8000", "SelectI2CprinterPort 1", "ConfigAllIOasOutput"}, 0x378},
        {1, {"Start_K8000", "SelectI2CprinterPort 2", "ConfigAllIOasOutput"}, 0x278},
        // No printer port of that index: no code and no range.
        {5, {"Start_K8000", "ConfigAllIOasOutput"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The permission map of a program that has granted nothing yet.
        TNT40 fresh{QStringLiteral("/opt/qx/")};
        InstallNT40(&fresh);
        FakeVendor::Clear();
        // Addresses below 16 leave the card digit at 0, so the address is the port index itself.
        board.BaseAddress = std::uint16_t(c.port);
        board.SimStart();
        EXPECT_EQ(FakeVendor::CallsOf(k8d), c.start);
        EXPECT_TRUE(ports.Grants() == (c.first ? Ports(c.first, quint16(c.first + 3)) : PortIoService::PortSet()));
        board.SimStop();
        // Put back before fresh goes out of scope, or the installed pointer would refer to a
        // destroyed object.
        InstallNT40(&nt);
    }
}

TEST_F(K8000Test, TransfersAtMostEvery100MillisecondsAlsoAcrossTheTickCountsWrap)
{
    folder.Install(k8d, QStringLiteral("k8d.so"));
    // The tick count wraps 50 ms after the start.
    time.clock.setTickBase(0xFFFFFFFFu - 49);
    board.SimStart();
    // Each transfer reads two chips, so two ReadIOchip calls count as one transfer.
    const auto transfers = [] { return FakeVendor::CallsOf(k8d).filter(QStringLiteral("ReadIOchip")).size() / 2; };
    struct Step {
        int advanceMs;
        int transfers;  // so far
    };
    // In milliseconds since the start: nothing at 0 and 99, the first transfer at 100, none at 150
    // and 199, the second at 200, the third at 300, none at 320. At the first one the tick count
    // has wrapped and stands at 50, less than at the start, yet the difference modulo 2^32 is
    // still 100.
    const Step steps[] = {{0, 0}, {99, 0}, {1, 1}, {50, 1}, {49, 1}, {1, 2}, {100, 3}, {20, 3}};
    for (const Step& s : steps) {
        time.clock.advanceMilliseconds(s.advanceMs);
        board.MachEsJetzt();
        EXPECT_EQ(transfers(), s.transfers) << "after " << time.clock.tickCount();
    }
    board.SimStop();
}

TEST_F(K8000Test, OutputsAreWrittenByTheByteOrPinThatChanged)
{
    folder.Install(k8d, QStringLiteral("k8d.so"));
    board.SimStart();
    // A change to the pins and the writes of the transfer that follows; reads are filtered out by
    // k8dWrites.
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList writes;
    };
    // Each step keeps the pins of those before. Digital outputs go out by the byte: pin 3 is 8 in
    // the low one, pin 15 is 128 in the high one. The first transfer writes both bytes even at 0.
    const Step steps[] = {
        // The analogue cache starts at 0 when the board is made: pins at 0
        // are not written.
        {"first transfer", [] {}, {"IOoutput 0 0", "IOoutput 1 0"}},
        {"low byte changes only", [this] { pin(DOut8000, 3).SetValue(5.0L); }, {"IOoutput 0 8"}},
        {"high byte changes only", [this] { pin(DOut8000, 15).SetValue(5.0L); }, {"IOoutput 1 128"}},
        {"DAC2 and DA1", [this] {
             // 5 V of 10 V gives 31.5, written as 32; 2.55 V in hundredths gives 255. Each
             // analogue output has a call of its own, so the other channels stay untouched.
             pin(AOut8000, 1).SetValue(5.0L);
             pin(AOut8000, 8).SetValue(2.55L);
         }, {"OutputDACchannel 2 32", "OutputDAchannel 1 255"}},
        {"nothing changes", [] {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        FakeVendor::Clear();
        // Without this the step would fall within the 100 ms and transfer nothing.
        time.clock.advanceMilliseconds(100);
        board.MachEsJetzt();
        EXPECT_EQ(k8dWrites(), s.writes);
    }
    board.SimStop();
    // The next run writes the digital outputs again; the analogue ones only
    // when they change.
    board.SimStart();
    FakeVendor::Clear();
    time.clock.advanceMilliseconds(100);
    board.MachEsJetzt();
    // Pins 3 and 15 are still high. The analogue outputs are missing because their last written
    // values outlive the stop.
    EXPECT_EQ(k8dWrites(), QStringList({"IOoutput 0 8", "IOoutput 1 128"}));
    board.SimStop();
}

TEST_F(K8000Test, FailedReadsKeepThePreviousValues)
{
    folder.Install(k8d, QStringLiteral("k8d.so"));
    board.SimStart();
    // One high pin on each chip, so that a chip whose reading failed can be told from one that
    // answered 0.
    pin(DIn8000, 0).SetValue(5.0L);
    pin(DIn8000, 8).SetValue(5.0L);
    pin(AIn8000, 0).SetValue(2.0L);
    // Chip 0 fails, chip 1 answers 0; the A/D channels fail.
    FakeVendor::Queue(k8d, QStringLiteral("ReadIOchip"), {-1, 0});
    FakeVendor::Answer(k8d, QStringLiteral("ReadADchannel"), -1);
    time.clock.advanceMilliseconds(100);
    board.MachEsJetzt();
    // Bit 0 survives the failed reading of chip 0; bit 8 is cleared by the 0 that chip 1 answered.
    EXPECT_EQ(board.SubPort(DIn8000).GetBits16(), 0x0001);
    EXPECT_EQ(pin(AIn8000, 0).Value, 2.0L);
    board.SimStop();
}

TEST_F(K8000Test, WithoutItsLibraryTheBoardMakesNoCallAndAsksForNoPorts)
{
    RecordingMessages messages;
    board.SimStart();
    EXPECT_FALSE(board.Ready());
    // Far more than the 100 ms between transfers, so the silence is not just a step that came too
    // early.
    time.clock.advanceMilliseconds(500);
    board.MachEsJetzt();
    board.SimStop();
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_TRUE(FakeVendor::Calls().isEmpty());
    // Port access is asked for only once the library is there.
    EXPECT_TRUE(ports.Grants().none());
}

// ------------------------------------------------------------ compiling

TEST(VellemanFiles, ACompiledProgramTakesTheLibraryLyingBesideTheProgram)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const QString program = exe.writeProgram();
    ASSERT_FALSE(program.isEmpty());
    TProject project;
    auto& k8055Board = project.RootBoard()->Insert(std::make_unique<TBTHardware>(std::make_unique<TK8055>()));
    auto& k8000Board = project.RootBoard()->Insert(std::make_unique<TBTHardware>(std::make_unique<TK8000>()));
    // Asked once before the files exist and again afterwards: the folder is searched at each call,
    // not once when the board is made.
    EXPECT_TRUE(k8055Board.DataFiles().isEmpty());
    EXPECT_TRUE(k8000Board.DataFiles().isEmpty());
    // The Windows library's port driver and helper program lie there too.
    for (const char* name : {"k8055d.so", "libk8055.so.0", "k8d.so", "DLPORTIO.SYS", "DLPORTIO.DLL", "K8E.exe",
                             "dlportio.so"})
        ASSERT_TRUE(writeTestFile(exe.file(QString::fromLatin1(name)), name));
    // The first Linux name found.
    EXPECT_EQ(k8055Board.DataFiles(), QStringList({exe.file("libk8055.so.0")}));
    EXPECT_EQ(k8000Board.DataFiles(), QStringList({exe.file("k8d.so")}));

    // The slash at the end matters, since file names are appended directly.
    const QString target = exe.file(QStringLiteral("out/"));
    TProjectCompiler compiler(project, program);
    ASSERT_TRUE(compiler.Compile(target, QStringLiteral("probe")));
    EXPECT_EQ(readTestFile(target + QStringLiteral("libk8055.so.0")), QByteArray("libk8055.so.0"));
    EXPECT_EQ(readTestFile(target + QStringLiteral("k8d.so")), QByteArray("k8d.so"));
    // Only the one library chosen for each board is copied, neither the second K8055 name nor the
    // Windows files.
    for (const char* name : {"k8055d.so", "DLPORTIO.SYS", "DLPORTIO.DLL", "K8E.exe", "dlportio.so"})
        EXPECT_FALSE(QFile::exists(target + QString::fromLatin1(name))) << name;
}

TEST(VellemanRecord, ABoardsRecordReadsBackToTheSameBytes)
{
    // make builds a fresh board each time, one to write the record and one to read it.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TIOInterface>()> make;
        std::uint16_t address;
    };
    // 0x31 has different digits for card and port, so exchanging the two would be noticed.
    const Case cases[] = {
        {"K8055", [] { return std::make_unique<TK8055>(); }, 3},
        {"K8000", [] { return std::make_unique<TK8000>(); }, 0x31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto written = c.make();
        written->BaseAddress = c.address;
        // The address was set directly, so the sub-ports have to be told before the record is
        // written.
        written->UpdateSubPorts();
        // A scaled analogue pin keeps its range.
        TPin& scaled = written->SubPort(written->SubPorts.size() > 4 ? 2 : 3).Pin(0);
        scaled.Max = 12.5L;
        written->BuildPinList();
        const QByteArray record = RecordOf(*written);
        // Starts from the defaults, so the address and the changed range can only come from the
        // record.
        auto read = c.make();
        EXPECT_EQ(ReadRecord(*read, record), 0);
        EXPECT_EQ(read->BaseAddress, c.address);
        // Writing the board that was read and comparing bytes also covers what is not checked by
        // name here, such as the range of 12.5.
        EXPECT_EQ(RecordOf(*read), record);
        EXPECT_EQ(read->PinCount(), written->PinCount());
    }
}
