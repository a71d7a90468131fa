// The generic serial send and receive blocks, hosted by the hardware
// component as on a board, against a pseudo terminal that plays the device
// on COM 2 (and the fake line driver for the modem lines): the edges that
// send, the framing, the receive buffer and its sync bytes, the pins the
// component shows, the settings form and the stream.

#include "hardware/framework/links/ComInterface.h"

#include "core/ClassRegistry.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/forms/ComDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/PinPortDlg.h"
#include "hardware/framework/links/ComDlgModel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Runs the serial blocks step by step inside a hardware component: a bench sets the inputs, and a
// pseudo terminal takes or supplies the bytes on COM 2. The port must be mapped and chosen before
// the bench starts, since starting opens it. Bytes need time to cross the line, so the helpers
// wait for a marker or a queue length before anything is compared. Later tests drive the settings
// form through a replaced window or the real dialog, and compare stream records byte by byte.
constexpr int kPatienceMs = 10000;
constexpr int kCom = 2;

// A block hosted by a hardware component, with a bench that drives the
// component's inputs.
struct Block {
    // The component takes ownership of the block; tests reach it again through iface().
    explicit Block(std::unique_ptr<TComInterface> block) : hw(std::move(block)), bench(hw) {}
    // The cast holds because the constructor accepts nothing but a TComInterface.
    TComInterface& iface() { return static_cast<TComInterface&>(*hw.Interface()); }
    // Must stay ahead of the bench: members are built in this order, and the bench is built on the
    // component.
    TBTHardware hw;
    ComponentBench bench;
};

std::unique_ptr<TComInterface> blockOfMode(int mode)
{
    // The numbers are those of Mode(). Whatever is not listed, 7 included, yields the string
    // receiver, so callers keep to 0 up to kComModes - 1.
    switch (mode) {
    case 0: return std::make_unique<TComByteSenden>();
    case 1: return std::make_unique<TComBytefolgeSenden>();
    case 2: return std::make_unique<TComZahlSenden>();
    case 3: return std::make_unique<TComByteEmpfangen>();
    case 4: return std::make_unique<TComZahlEmpfangen>();
    case 5: return std::make_unique<TComControl>();
    case 6: return std::make_unique<TComStringSenden>();
    default: return std::make_unique<TComStringEmpfangen>();
    }
}

// COM 2 is a pseudo terminal whose far end the test plays; every test has
// a port table of its own.
class ComBlocks : public ::testing::Test {
protected:
    // The body runs once the members exist, and the destructor's body before they go, so the
    // installed pointer never outlives the table.
    ComBlocks() { InstallSerialPorts(&table); }
    ~ComBlocks() override { InstallSerialPorts(nullptr); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a dead
        // terminal.
        ASSERT_TRUE(peer.Ok());
        devices.Map(kCom, peer.SlavePath());
    }

    // A block of the mode on COM 2, started.
    std::unique_ptr<Block> started(int mode)
    {
        auto b = std::make_unique<Block>(blockOfMode(mode));
        // Without a COM number the block stays on none, and starting would open nothing.
        b->iface().SetCom(kCom);
        b->bench.Start();
        // ASSERT cannot be used here, because it returns without a value and this function returns
        // a block.
        EXPECT_TRUE(b->iface().GetComm()->IsOpen());
        return b;
    }

    // What the device heard since the last call: everything the port wrote
    // before a marker written now (so bytes that should not have gone out
    // would show before it).
    QByteArray heard(TComInterface& iface, int expected)
    {
        // The marker goes through the same port and thus behind all earlier bytes. With nothing
        // expected one byte is asked for, which is the marker if the block kept silent; a stray
        // byte would come ahead of it.
        iface.GetComm()->Write("#", 1);
        QByteArray bytes = peer.Take(expected + 1, kPatienceMs);
        EXPECT_TRUE(bytes.endsWith('#'));
        bytes.chop(1);
        return bytes;
    }

    void sendAndWait(TComInterface& iface, const QByteArray& bytes)
    {
        // Taken before sending, so bytes already queued are not mistaken for new ones: with 2
        // waiting and 3 sent, the wait ends at 5. The lower bound of 0 keeps a negative count from
        // shortening the wait.
        const int before = std::max(0, iface.GetComm()->InQueCount());
        peer.Send(bytes);
        // Blocks read just what is queued at the time of a step, so a step taken too early would
        // see part of the bytes. A failure here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return iface.GetComm()->InQueCount() >= before + bytes.size(); },
                                    kPatienceMs));
    }

    TSerialPortTable table;
    PtyPeer peer;
    FakeLineDriver devices;
    // Declared after the driver it puts in use, so the driver is taken out of use before it is
    // destroyed.
    ScopedSerialDevices use{devices};
};

// A line driver that counts the calls made on the line.
class CountingLine : public FakeLineDriver {
public:
    long Calls() const { return m_calls; }
    // Each override passes the call on unchanged and counts it, so the line behaves like the plain
    // fake.
    int Read(int fd, void* buffer, int count) override { return counted(FakeLineDriver::Read(fd, buffer, count)); }
    int Write(int fd, const void* buffer, int count) override
    {
        return counted(FakeLineDriver::Write(fd, buffer, count));
    }
    int InQueue(int fd) override { return counted(FakeLineDriver::InQueue(fd)); }
    int OutQueue(int fd) override { return counted(FakeLineDriver::OutQueue(fd)); }
    int SetModemLines(int fd, unsigned lines, bool on) override
    {
        return counted(FakeLineDriver::SetModemLines(fd, lines, on));
    }
    // Waiting counts as well; otherwise a port that kept polling a dead line would go unnoticed.
    int Wait(int fd, bool wantIn, bool wantOut, int wakeFd, int timeoutMs) override
    {
        return counted(FakeLineDriver::Wait(fd, wantIn, wantOut, wakeFd, timeoutMs));
    }

private:
    // Counts when the call has returned, whatever its result, so failed calls are included.
    int counted(int result)
    {
        ++m_calls;
        return result;
    }
    // Atomic, so the test can read it while another thread is making calls on the line.
    std::atomic<long> m_calls{0};
};

// ---------------------------------------------------------------- sending

TEST_F(ComBlocks, SendByteGoesOutOnlyInTheStepInWhichSndFalls)
{
    const struct {
        const char* what;
        std::vector<bool> snd;  // SND in successive steps (the run starts low)
        // The literals are split behind \x02 because A is a hex digit and would be drawn into the
        // escape. The row with two falls expects the three-byte frame twice, 6 bytes.
        QByteArray expected;
    } cases[] = {
        {"falls", {true, false}, QByteArray("\x02" "A\x05", 3)},
        {"stays low", {false, false, false}, {}},
        {"stays high", {true, true, true}, {}},
        {"rises", {false, true}, {}},
        {"falls twice", {true, false, false, true, false}, QByteArray("\x02" "A\x05\x02" "A\x05", 6)},
    };
    for (const auto& c : cases) {
        // A new block for each row, so that no remembered SND level reaches the next one.
        auto b = started(0);
        // Makes the bytes 02 41; the data byte follows with bits 0 and 2, 1 + 4 = 5. No suffix is
        // set, and this mode sends none by default.
        b->iface().SetPrefix(QStringLiteral("$02 \"A\""));
        // DO0 and DO2 high: the byte 05.
        for (int i = 0; i < 8; ++i)
            b->bench.SetInputBool(i, i == 0 || i == 2);
        for (const bool snd : c.snd) {
            // Input 8 is SND, behind the eight data inputs. Each level lasts one step, as the edge
            // is found by comparing successive steps.
            b->bench.SetInputBool(8, snd);
            b->bench.Step();
        }
        EXPECT_EQ(heard(b->iface(), int(c.expected.size())), c.expected) << c.what;
        b->bench.Stop();
    }
}

TEST_F(ComBlocks, SendBlocksFrameTheirPayloadWithPrefixAndSuffix)
{
    // 36 characters, more than a block sends; the cut applies to the payload alone, so CR LF still
    // follows in full.
    const QString longText = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    const struct {
        const char* what;
        int mode;
        std::function<void(Block&)> set;  // payload inputs (SND is the last input)
        QByteArray expected;
    } cases[] = {
        {"value, defaults", 2, [](Block& b) { b.bench.SetInput(0, 12.5L); },
         FormatNumber(1, 5, 3, 12.5L).toLatin1() + "\r\n"},
        {"value, a text over 30 characters",
         2,
         [](Block& b) {
             // 40 digits before the comma push the formatted text over the limit.
             static_cast<TComZahlOutPort&>(b.iface().Port()).Digits = 40;
             b.bench.SetInput(0, 1.0L);
         },
         FormatNumber(1, 40, 3, 1.0L).left(kComMaxText).toLatin1() + "\r\n"},
        {"value, float", 2,
         [](Block& b) {
             // With the float flag the second argument of FormatNumber is the number of
             // significant digits; with fixed it is the digits before the comma.
             auto& z = static_cast<TComZahlOutPort&>(b.iface().Port());
             z.Flags = 4;
             z.SignificantDigits = 3;
             b.bench.SetInput(0, 12.5L);
         },
         FormatNumber(4, 3, 3, 12.5L).toLatin1() + "\r\n"},
        {"string over 30 characters", 6, [&](Block& b) { b.bench.SetInputText(0, longText); },
         longText.left(kComMaxText).toLatin1() + "\r\n"},
        {"sequence 3 (DS0, DS1)", 1,
         [](Block& b) {
             // DS0 and DS1 make 1 + 2 = 3, and the heading in entry 0 moves sequence 3 to index 4.
             // The text gives O, K and 21, which is the exclamation mark.
             static_cast<TComBytefolgeOutPort&>(b.iface().Port()).Sequences[4] = QStringLiteral("\"OK\" $21");
             b.iface().SetPrefix(QStringLiteral("2"));
             for (int i = 0; i < 8; ++i)
                 b.bench.SetInputBool(i, i < 2);
         },
         QByteArray("\x02OK!\r\n")},
        {"empty sequence: the frame alone", 1,
         [](Block& b) {
             // DS7 alone picks sequence 128, which has no text, so just the default suffix 13 10
             // goes out.
             for (int i = 0; i < 8; ++i)
                 b.bench.SetInputBool(i, i == 7);
         },
         QByteArray("\r\n")},
    };
    for (const auto& c : cases) {
        auto b = started(c.mode);
        c.set(*b);
        // SND is the last input whatever the payload: index 1 for a value or string, 8 for a
        // sequence.
        const int snd = b->hw.InputCount() - 1;
        // One step high and one low make the single falling edge that sends.
        b->bench.SetInputBool(snd, true);
        b->bench.Step();
        b->bench.SetInputBool(snd, false);
        b->bench.Step();
        EXPECT_EQ(heard(b->iface(), int(c.expected.size())), c.expected) << c.what;
        b->bench.Stop();
    }
    // The rows above take their expected text from FormatNumber itself, so one result is pinned
    // literally: a blank, five digits, the comma and three decimals.
    EXPECT_EQ(FormatNumber(1, 5, 3, 12.5L), QStringLiteral(" 00012,500"));
}

TEST_F(ComBlocks, LineBlockSetsRtsAndDtrInEveryStep)
{
    auto b = started(5);
    const std::shared_ptr<TKavo> comm = b->iface().GetComm();
    const struct {
        bool rts, dtr;
        unsigned lines;
    } cases[] = {{true, false, SerialLine::kRTS}, {false, true, SerialLine::kDTR}, {true, true, SerialLine::kRTS | SerialLine::kDTR}, {false, false, 0}};
    for (const auto& c : cases) {
        // These inputs act by level, not by edge, unlike SND of the sending blocks.
        b->bench.SetInputBool(0, c.rts);
        b->bench.SetInputBool(1, c.dtr);
        b->bench.Step();
        EXPECT_EQ(devices.Outputs(), c.lines) << c.rts << c.dtr;
        // Someone else turns both lines round: the next step sets them again.
        CommSetRTS(comm.get(), !c.rts);
        CommSetDTR(comm.get(), !c.dtr);
        // The inputs have not changed since the last step. A block that wrote only on a change
        // would leave the lines turned round here.
        b->bench.Step();
        EXPECT_EQ(devices.Outputs(), c.lines) << c.rts << c.dtr;
    }
    b->bench.Stop();
}

TEST_F(ComBlocks, OnlyTheLineBlockLeavesASharedOpenPortAloneForItsLineDefaults)
{
    // The line block is set against one sending and one receiving block.
    for (const int mode : {5, 0, 3}) {
        Block other(blockOfMode(0));
        other.iface().SetCom(kCom);
        other.bench.Start();
        // Both blocks name the same COM number and so share one port object; this pointer shows
        // what the second block does to the first one's open port.
        const std::shared_ptr<TKavo> comm = other.iface().GetComm();
        ASSERT_TRUE(comm->IsOpen());
        Block b(blockOfMode(mode));
        b.iface().SetCom(kCom);
        // Called while the first block's run holds the port open: modes 0 and 3 close it to set
        // their defaults, mode 5 leaves it open.
        b.iface().SetLineDefaults(*comm);
        EXPECT_EQ(comm->IsOpen(), mode == 5) << mode;
        other.bench.Stop();
    }
}

// ---------------------------------------------------------------- receiving

TEST_F(ComBlocks, ReceiveValueArmsOnTheClockFallAndLeavesLaterBytesQueued)
{
    auto b = started(4);
    // Outputs by index (the interface's inputs reversed): BSY, Z.
    ASSERT_EQ(b->hw.Output(0).Name(), QStringLiteral("BSY"));
    // Seven bytes: the value, the CR that ends it by default, and two that belong to a later
    // reception.
    sendAndWait(b->iface(), QByteArray("12,5\rXY"));
    b->bench.SetInputBool(0, true);
    b->bench.Step();
    // A high clock alone arms nothing; the fall in the next step does.
    EXPECT_FALSE(b->bench.OutputHigh(0));
    b->bench.SetInputBool(0, false);
    b->bench.Step();
    // Armed in this step: BSY high, nothing read yet.
    EXPECT_TRUE(b->bench.OutputHigh(0));
    EXPECT_EQ(b->bench.Output(1), 0.0L);
    EXPECT_EQ(b->iface().GetComm()->InQueCount(), 7);
    b->bench.Step();
    // The step after arming reads up to and including CR, 5 of the 7 bytes, and takes the comma as
    // the decimal sign.
    EXPECT_EQ(b->bench.Output(1), 12.5L);
    EXPECT_FALSE(b->bench.OutputHigh(0));
    EXPECT_EQ(b->iface().GetComm()->InQueCount(), 2);
    // Not armed: the rest waits.
    b->bench.Step(3);
    EXPECT_EQ(b->iface().GetComm()->InQueCount(), 2);
    b->bench.Stop();
}

TEST_F(ComBlocks, ASecondClockFallWhileBusyChangesNothing)
{
    auto b = started(4);
    // No CR among them, so the block has to hold the bytes and stay busy.
    sendAndWait(b->iface(), "ab");
    for (const bool ck : {true, false}) {
        b->bench.SetInputBool(0, ck);
        b->bench.Step();
    }
    // The loop above only arms the block; this step is the first that reads.
    b->bench.Step();
    auto& port = static_cast<TComTextInPort&>(b->iface().Port());
    EXPECT_EQ(port.Buffer, QByteArray("ab"));
    // Up and down again while BSY is high: the buffer is kept, and the step
    // of the fall reads on.
    b->bench.SetInputBool(0, true);
    b->bench.Step();
    // Queued before the clock falls, so the fall and the end of the text meet in the same step.
    sendAndWait(b->iface(), "7\r");
    b->bench.SetInputBool(0, false);
    b->bench.Step();
    // Had the fall armed the block afresh, this step would only have raised BSY and read nothing.
    // Reading on completes ab7 with its CR, and BSY drops at once.
    EXPECT_FALSE(b->bench.OutputHigh(0));
    // The letters in front do not spoil the value: ab7 gives 7.
    EXPECT_EQ(b->bench.Output(1), 7.0L);
    b->bench.Stop();
}

TEST_F(ComBlocks, ReceiveStringEndsAtItsSyncBytesOrKeepsTheLast250Characters)
{
    // 300 letters without CR or LF, so the sync bytes cannot match and the buffer has to drop its
    // oldest 50.
    QByteArray noSync;
    for (int i = 0; i < 300; ++i)
        noSync += char('A' + i % 26);
    const struct {
        const char* what;
        QString sync;
        QByteArray received;
        QString text;       // delivered ("" when none)
        bool busy;          // BSY after the steps
        // A delivered text leaves the buffer empty, with the sync bytes gone too. A text without
        // its end stays in full, up to the limit.
        QByteArray buffer;  // what the block holds
    } cases[] = {
        {"sync 13 10", QStringLiteral("13 10"), "abc\r\n", QStringLiteral("abc"), false, {}},
        {"sync 13 10, a lone 13", QStringLiteral("13 10"), "ab\rc\r\n", QStringLiteral("ab\rc"), false, {}},
        {"no match", QStringLiteral("13 10"), noSync, QString(), true, noSync.right(kComMaxBuffer)},
        {"empty sync", QString(), "abc\r\n", QString(), true, "abc\r\n"},
        {"sync behind a zero byte", QStringLiteral("0 13"), "abc\r", QString(), true, "abc\r"},
    };
    for (const auto& c : cases) {
        auto b = started(7);
        auto& port = static_cast<TComTextInPort&>(b->iface().Port());
        // Set before arming, so that the whole reception works with the row's sync bytes.
        port.SetSyncString(c.sync);
        // High, then low: the fall arms the block while nothing is queued yet.
        for (const bool ck : {true, false}) {
            b->bench.SetInputBool(0, ck);
            b->bench.Step();
        }
        sendAndWait(b->iface(), c.received);
        // One step is enough, because the helper has waited for every byte and a reading step
        // takes all it finds up to the sync bytes.
        b->bench.Step();
        // Outputs by index (the interface's inputs reversed): BSY, $.
        EXPECT_EQ(b->bench.OutputText(1), c.text) << c.what;
        EXPECT_EQ(b->bench.OutputHigh(0), c.busy) << c.what;
        EXPECT_EQ(port.Buffer, c.buffer) << c.what;
        b->bench.Stop();
    }
}

TEST_F(ComBlocks, ReceiveByteDeliversOneQueuedByteForEachArming)
{
    auto b = started(3);
    // The length is given so that exactly these two bytes count; A0 lies outside ASCII.
    sendAndWait(b->iface(), QByteArray("\x05\xA0", 2));
    // Outputs by index (the interface's inputs reversed): BSY, DI7 .. DI0.
    auto byteShown = [&] {
        int v = 0;
        // The outputs run backwards, DI0 at index 8 and DI7 at index 1. A0 has bits 7 and 5 set,
        // so outputs 1 and 3 are high.
        for (int bit = 0; bit < 8; ++bit)
            v |= b->bench.OutputHigh(8 - bit) ? 1 << bit : 0;
        return v;
    };
    b->bench.SetInputBool(0, true);
    // A clock that stays high takes no byte, however many steps pass.
    b->bench.Step(2);
    EXPECT_EQ(byteShown(), 0);
    EXPECT_EQ(b->iface().GetComm()->InQueCount(), 2);
    // In each pass the fall arms, the next step fetches one byte and lowers BSY, and the second
    // byte waits for the next pass.
    for (const int expected : {0x05, 0xA0}) {
        b->bench.SetInputBool(0, false);
        b->bench.Step();
        EXPECT_TRUE(b->bench.OutputHigh(0));
        b->bench.Step();
        EXPECT_FALSE(b->bench.OutputHigh(0));
        EXPECT_EQ(byteShown(), expected);
        // Without this rise the next pass would have no falling edge to arm on.
        b->bench.SetInputBool(0, true);
        b->bench.Step();
    }
    EXPECT_EQ(b->iface().GetComm()->InQueCount(), 0);
    b->bench.Stop();
}

TEST_F(ComBlocks, ComNoneTransfersNothingAndKeepsNoEdge)
{
    for (int mode = 0; mode < kComModes; ++mode) {
        // No COM number is set, so the block starts on none.
        Block b(blockOfMode(mode));
        b.bench.Start();
        // Two full falls, enough to arm a receiver and to make a sender try to send twice.
        for (const bool level : {true, false, true, false}) {
            // For a receiver input 0 is the clock; a sender needs its last input, SND, driven as
            // well.
            b.bench.SetInputBool(0, level);
            if (IsComSendMode(mode))
                b.bench.SetInputBool(b.hw.InputCount() - 1, level);
            b.bench.Step();
        }
        EXPECT_FALSE(b.iface().GetComm()->IsOpen()) << mode;
        if (IsComSendMode(mode)) {
            EXPECT_FALSE(b.iface().LastLevel) << mode;
        }
        // A receive block armed by the clock is never served: BSY stays up.
        if (IsComReceiveMode(mode)) {
            EXPECT_TRUE(b.bench.OutputHigh(0)) << mode;
        }
        b.bench.Stop();
    }
}

// ---------------------------------------------------------------- names and pins

TEST_F(ComBlocks, ALineThatHangsUpIsToldOnceAndNothingAsksItAgainInTheRun)
{
    const struct {
        const char* what;
        int mode;
    } cases[] = {{"receive value", 4}, {"receive byte", 3}, {"send byte", 0}, {"RTS / DTR", 5}};
    for (const auto& c : cases) {
        // The messages checked below are in German.
        ScopedLanguage german(0);
        RecordingMessages messages;
        PtyPeer device;
        // A line of its own for each row, so the count starts at 0 and the fixture's terminal
        // stays out of it.
        CountingLine line;
        line.Map(kCom, device.SlavePath());
        // Must be in use before the block starts, because the port is opened on whichever driver
        // is current.
        ScopedSerialDevices useLine(line);
        auto b = started(c.mode);
        // The clock (receive) or SND (send) falls in every second step.
        const auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) {
                b->bench.SetInputBool(0, i % 2 == 0);
                // On a receiver the last input is also the first, so the clock just gets the same
                // level twice; on the line block this drives DTR.
                b->bench.SetInputBool(b->hw.InputCount() - 1, i % 2 == 0);
                b->bench.Step();
            }
        };
        // Two falls on a sound line first, so the loss happens in a running block.
        steps(4);
        device.HangUp();
        // The loss is not noticed at a fixed step, so the block is kept running until the first
        // message arrives.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Two steps make one complete edge, so each try gives the block a reason to use
                // the line.
                steps(2);
                return !messages.entries().empty();
            },
            kPatienceMs))
            << c.what;
        EXPECT_TRUE(b->iface().GetComm()->Lost()) << c.what;
        // Lets calls still under way finish before the count is taken.
        QTest::qWait(50);
        const long calls = line.Calls();
        // 500 more falls, any of which would raise the count or add a message if the block still
        // asked the line.
        steps(1000);
        QTest::qWait(50);
        EXPECT_EQ(line.Calls(), calls) << c.what;
        // Fatal, because the checks below read the first entry.
        ASSERT_EQ(messages.entries().size(), 1u) << c.what;
        const QString text = messages.entries().front().text;
        EXPECT_TRUE(text.contains(QStringLiteral("COM2 (%1)").arg(device.SlavePath()))) << c.what << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("abgebrochen: Ein-/Ausgabefehler (Fehler 5)"))) << c.what << text.toStdString();
        EXPECT_EQ(messages.entries().front().caption, QStringLiteral("Serielle Schnittstelle")) << c.what;
        b->bench.Stop();
        // The loss is remembered for one run only; stopping clears it.
        EXPECT_FALSE(b->iface().GetComm()->Lost()) << c.what;
    }
}

TEST_F(ComBlocks, EachBlockShowsItsPinsAndNames)
{
    const struct {
        int mode;
        const char* praefix;
        const char* caption;
        QStringList inputs;
        QStringList outputs;  // by index: the interface's inputs reversed
    } cases[] = {
        {0, "CBS", "COM Byte senden", {"DO0", "DO1", "DO2", "DO3", "DO4", "DO5", "DO6", "DO7", "|SND"}, {}},
        {1, "CTS", "COM Bytefolge senden", {"DS0", "DS1", "DS2", "DS3", "DS4", "DS5", "DS6", "DS7", "|SND"}, {}},
        {2, "CVS", "COM", {"Z", "|SND"}, {}},
        {3, "CRB", "COM Byte empfangen", {"|CK"}, {"BSY", "DI7", "DI6", "DI5", "DI4", "DI3", "DI2", "DI1", "DI0"}},
        {4, "CRV", "COM", {"|CK"}, {"BSY", "Z"}},
        {5, "OCTR", "OCTR", {"RTS", "DTR"}, {}},
        {6, "$CS", "COM", {"$", "|SND"}, {}},
        {7, "$CR", "COM", {"|CK"}, {"BSY", "$"}},
    };
    // Captions and names depend on the language, so it is set before the blocks are made.
    ScopedLanguage german(0);
    for (const auto& c : cases) {
        Block b(blockOfMode(c.mode));
        EXPECT_EQ(b.iface().ClassName(), ComBlockClassName(c.mode));
        EXPECT_EQ(b.iface().Mode(), c.mode);
        EXPECT_EQ(b.hw.TypePrefix(), QLatin1String(c.praefix));
        EXPECT_EQ(b.hw.BodyCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b.hw.HelpContext, 41000);
        QStringList inputs, outputs;
        // Compared as whole lists, so a missing, doubled or misplaced pin shows as well as a wrong
        // name.
        for (int i = 0; i < b.hw.InputCount(); ++i)
            inputs << b.hw.Input(i).Name();
        for (int k = 0; k < b.hw.OutputCount(); ++k)
            outputs << b.hw.Output(k).Name();
        EXPECT_EQ(inputs, c.inputs) << c.mode;
        EXPECT_EQ(outputs, c.outputs) << c.mode;
        // No pin is scalable; send and line pins are driven by the circuit.
        for (const auto& p : b.iface().Port().Pins) {
            EXPECT_FALSE(p->Scalable);
            // The direction is seen from the interface: its outputs are what the component shows
            // as inputs, so senders and the line block have output pins.
            EXPECT_EQ(p->IsOutput, !IsComReceiveMode(c.mode));
        }
    }
}

TEST_F(ComBlocks, BlocksAreNamedInEveryLanguage)
{
    const struct {
        std::uint8_t language;
        int mode;
        const char* library;
        const char* port;
        const char* caption;
    } cases[] = {
        {0, 2, "COM\rZahl senden", "Zahlenwert senden", "Serielle Schnittstelle - Zahlenwert senden"},
        {1, 4, "COM\rReceive value", "Receive value", "Serial interface - Receive value"},
        {2, 7, "COM\rRecevoir string", "String reçue", "Interface série - Recevoir string"},
        {2, 1, "COM\rEnvoyer séquence", "Envoyer séquence", "Interface série - Envoyer séquence"},
        {1, 5, "COM\rRTS / DTR", "RTS / DTR", "Serial interface - RTS / DTR"},
    };
    for (const auto& c : cases) {
        // Set before the block is made, so texts fixed at construction and texts fetched later are
        // in the same language.
        ScopedLanguage language(c.language);
        auto block = blockOfMode(c.mode);
        EXPECT_EQ(block->BiboName(), QString::fromUtf8(c.library));
        EXPECT_EQ(block->Port().Name, QString::fromUtf8(c.port));
        EXPECT_EQ(block->DialogCaption(), QString::fromUtf8(c.caption));
    }
}

// ---------------------------------------------------------------- settings

TEST_F(ComBlocks, TheSettingsFormShowsTheBlockAndOkTakesItsValues)
{
    // The same edits with both answers: Cancel must leave every value as it was.
    for (const bool ok : {true, false}) {
        Block b(blockOfMode(2));
        TComInterface& iface = b.iface();
        iface.SetCom(3);
        b.hw.RunTimeAdjustable = true;
        // A separate copy of what the form was given, because the function goes on to overwrite
        // the model it gets.
        TComDlgModel shown;
        SetComDlgWindow([&](TComDlgModel& m) {
            shown.Caption = m.Caption;
            shown.Com = m.Com;
            shown.Suffix = m.Suffix;
            shown.Format = m.Format;
            shown.BaudIndex = m.BaudIndex;
            shown.RuntimeEditVisible = m.RuntimeEditVisible;
            shown.RuntimeEditChecked = m.RuntimeEditChecked;
            m.Com = kCom;
            m.Prefix = QStringLiteral("\"V=\"");
            m.Suffix = QStringLiteral("10");
            m.BaudIndex = 12;
            m.ParityIndex = 2;
            m.DataBitsIndex = 3;
            m.StopBitsIndex = 2;
            m.Format.Flags = 8;
            m.Format.SignificantDigits = 7;
            m.RuntimeEditChecked = false;
            return ok ? int(mrOk) : int(mrCancel);
        });
        EXPECT_EQ(b.hw.EditProperties(), ok ? int(mrOk) : int(mrCancel));
        // The function refers to locals of this loop pass and must not stay installed after them.
        SetComDlgWindow({});
        EXPECT_EQ(shown.Caption, QStringLiteral("Serielle Schnittstelle - Zahlenwert senden"));
        EXPECT_EQ(shown.Com, 3);
        EXPECT_EQ(shown.Suffix, QStringLiteral("13 10"));
        EXPECT_EQ(shown.Format.Flags, 1);
        EXPECT_EQ(shown.Format.Digits, 5);
        EXPECT_EQ(shown.Format.Decimals, 3);
        EXPECT_EQ(shown.Format.SignificantDigits, 5);
        EXPECT_EQ(shown.BaudIndex, 6);
        EXPECT_TRUE(shown.RuntimeEditVisible);
        EXPECT_TRUE(shown.RuntimeEditChecked);

        const auto& z = static_cast<TComZahlOutPort&>(iface.Port());
        const std::shared_ptr<TKavo> comm = iface.GetComm();
        EXPECT_EQ(iface.COM, ok ? kCom : 3);
        EXPECT_EQ(iface.Prefix(), ok ? QStringLiteral("\"V=\"") : QString());
        // The quotes mark text and are not sent, so "V=" counts 2 bytes.
        EXPECT_EQ(iface.PrefixCount(), ok ? 2 : 0);
        // The new suffix 10 is one byte, the default 13 10 two.
        EXPECT_EQ(iface.SuffixCount(), ok ? 1 : 2);
        EXPECT_EQ(BaudRateIndex(comm->BaudRate()), ok ? 12 : 6);
        EXPECT_EQ(comm->Parity(), ok ? TParity::Even : TParity::None);
        EXPECT_EQ(int(comm->Databits()), ok ? 3 : 4);
        EXPECT_EQ(int(comm->Stopbits()), ok ? 2 : 0);
        EXPECT_EQ(z.Flags, ok ? 8 : 1);
        EXPECT_EQ(z.SignificantDigits, ok ? 7 : 5);
        // The check box was cleared in the form, so OK turns the setting off in the component.
        EXPECT_EQ(b.hw.RunTimeAdjustable, !ok);
        // Taking the values must not add pins a second time: Z and SND remain.
        EXPECT_EQ(b.hw.InputCount(), 2);
    }
}

// A description typed into the form's pin editor is written into the pin
// as the user moves to another row; Cancel takes it back with every other
// setting, OK keeps it.
TEST_F(ComBlocks, CancelInTheSettingsFormTakesBackTheDescriptionsTypedIntoItsPinEditor)
{
    // From here on the real dialog opens, not a function in its place.
    HardwareForms forms;
    for (const bool ok : {false, true}) {
        Block b(blockOfMode(0));
        // Cancel reads the block back: its pins are made anew.
        const auto pin = [&b]() -> TPin& { return *b.iface().SubPorts.at(0)->Pins.at(0); };
        const QString was = pin().Description;
        // The whole record stands for all settings, so a change that the pin check misses still
        // shows.
        const auto bytes = [&b] {
            ByteStream stream;
            StreamWriter writer(stream);
            b.hw.WriteToStream(writer);
            return stream.data();
        };
        const QByteArray before = bytes();
        bool shown = false;
        // EditProperties does not return while the dialog is open. The timer is set beforehand and
        // fires in the dialog's own event loop, where it can work the form.
        QTimer::singleShot(0, qApp, [&] {
            auto* f = qobject_cast<TComDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            // Checked after the dialog closes, since a failed ASSERT in here leaves only the
            // lambda.
            shown = true;
            // Unfolds the part of the form that holds the pin editor.
            f->FoldBtn->click();
            QTableWidget& grid = *f->PinEdit1->Grid;
            // The second row is needed as the place to move to.
            ASSERT_GE(grid.rowCount(), 2);
            grid.setCurrentCell(0, 1);
            grid.item(0, 1)->setText(QStringLiteral("Start"));
            // Leaving row 0 is what writes the text into the pin, so at the click on Cancel the
            // pin has already changed.
            grid.setCurrentCell(1, 1);
            QTest::mouseClick(ok ? f->OKBtn : f->CancelBtn, Qt::LeftButton);
        });
        EXPECT_EQ(b.hw.EditProperties(), ok ? int(mrOk) : int(mrCancel));
        EXPECT_TRUE(shown);
        EXPECT_EQ(pin().Description, ok ? QStringLiteral("Start") : was);
        if (!ok)
            EXPECT_EQ(bytes(), before);
    }
}

TEST_F(ComBlocks, AReceiveBlockKeepsItsOneClockInputThroughTheForm)
{
    Block b(blockOfMode(7));
    auto& port = static_cast<TComTextInPort&>(b.iface().Port());
    SetComDlgWindow([](TComDlgModel& m) {
        // One CR is the default end of a received text.
        EXPECT_EQ(m.SyncText, QStringLiteral("13"));
        EXPECT_TRUE(m.Parts().Sync);
        m.SyncText = QStringLiteral("\"END\"");
        return int(mrOk);
    });
    EXPECT_EQ(b.hw.EditProperties(), int(mrOk));
    SetComDlgWindow({});
    EXPECT_EQ(port.SyncString(), QStringLiteral("\"END\""));
    // The quoted form keeps its quotes as a setting, while the bytes to match are just the three
    // letters.
    EXPECT_EQ(port.SyncBytes(), QByteArray("END"));
    // OK builds the pin list again, and the clock must not appear twice.
    EXPECT_EQ(b.hw.InputCount(), 1);
    EXPECT_EQ(b.hw.Input(0).Name(), QStringLiteral("|CK"));
    EXPECT_EQ(b.hw.OutputCount(), 2);
}

// ---------------------------------------------------------------- stream

// Every block with settings off their defaults.
void setOffDefaults(TComInterface& iface)
{
    iface.SetCom(kCom);
    // Three bytes, A, T and 0D, which the round trip counts again in the copy.
    iface.SetPrefix(QStringLiteral("\"AT\" $0D"));
    iface.SetSuffix(QStringLiteral("3"));
    const std::shared_ptr<TKavo> comm = iface.GetComm();
    comm->SetBaudRate(TBaudRate::Baud115200);
    comm->SetParity(TParity::Odd);
    comm->SetDatabits(TDataBits::Bits7);
    comm->SetStopbits(TStopBits::Two);
    iface.Port().Pin(0).Description = QStringLiteral("Mein Pin");
    switch (iface.Mode()) {
    case 1: {
        auto& p = static_cast<TComBytefolgeOutPort&>(iface.Port());
        // The first and the last byte value, 0 and 255; index 0 is the heading.
        p.Sequences[1] = QStringLiteral("\"first\"");
        p.Sequences[256] = QStringLiteral("$FF 0");
        break;
    }
    case 2: {
        auto& p = static_cast<TComZahlOutPort&>(iface.Port());
        // 0x47 holds the fixed and float bits together, the zero bit and an unknown one. The form
        // never leaves such a mix, so the byte survives only if it is stored as it is.
        p.Flags = 0x47;
        p.SignificantDigits = 9;
        p.Digits = 2;
        p.Decimals = 6;
        break;
    }
    case 4:
    // Both text receivers share this port class, so one cast serves the two modes.
    case 7: static_cast<TComTextInPort&>(iface.Port()).SetSyncString(QStringLiteral("$0A")); break;
    default: break;
    }
    // The merged copies follow the port's pins, as after the form's OK.
    iface.BuildPinList();
}

TEST_F(ComBlocks, EveryModeRoundTripsItsStreamByteForByte)
{
    for (int mode = 0; mode < kComModes; ++mode) {
        auto original = blockOfMode(mode);
        setOffDefaults(*original);
        const QByteArray data = RecordOf(*original);
        auto copy = blockOfMode(mode);
        EXPECT_EQ(ReadRecord(*copy, data), 0) << mode;
        // Writing the copy again also covers the fields that the checks below do not name.
        EXPECT_EQ(RecordOf(*copy), data) << mode;
        EXPECT_EQ(copy->COM, kCom) << mode;
        EXPECT_EQ(copy->Prefix(), original->Prefix()) << mode;
        EXPECT_EQ(copy->PrefixCount(), 3) << mode;
        EXPECT_EQ(copy->Port().Pin(0).Description, QStringLiteral("Mein Pin")) << mode;
        EXPECT_EQ(copy->GetComm()->Parity(), TParity::Odd) << mode;
        if (mode == 4 || mode == 7) {
            EXPECT_EQ(static_cast<TComTextInPort&>(copy->Port()).SyncBytes(), QByteArray("\n"));
        }
        // The component shows the pins of a fresh block after reading.
        TBTHardware host(std::move(copy));
        Block fresh(blockOfMode(mode));
        // Reading must replace the pins, not add to them; a doubled list would differ from a fresh
        // block's.
        EXPECT_EQ(host.InputCount(), fresh.hw.InputCount()) << mode;
        EXPECT_EQ(host.OutputCount(), fresh.hw.OutputCount()) << mode;
        EXPECT_EQ(host.Input(0).Name(), fresh.hw.Input(0).Name()) << mode;
    }
}

TEST_F(ComBlocks, TheValueFormatsFlagByteIsStoredRawAmongTaggedFields)
{
    TComZahlSenden block;
    setOffDefaults(block);
    // The expected end of the port's record: an integer 0, the flags, then significant digits,
    // digits and decimals. This order is part of the stored format.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(0);
    // Written as one bare byte; writing it as an integer like its neighbours would shift what
    // follows and make stored records unreadable.
    w.writeRawByte(0x47);
    w.writeInteger(9);
    w.writeInteger(2);
    w.writeInteger(6);
    EXPECT_TRUE(RecordOf(block.Port()).endsWith(s.data()));
}

TEST_F(ComBlocks, AStoredModeOrSettingOutOfRangeFailsTheRead)
{
    // A valid record of mode 4, whose first two bytes hold the mode.
    const QByteArray good = RecordOf(*blockOfMode(4));
    // The nearest values outside the valid range 0 to 7.
    for (const std::int32_t mode : {-1, 8}) {
        ByteStream s;
        StreamWriter w(s);
        w.writeInteger(mode);
        TComZahlEmpfangen block;
        // Only the mode is exchanged, the rest comes from the valid record, so the exception can
        // be put down to the mode.
        EXPECT_THROW(ReadRecord(block, s.data() + good.mid(2)), StreamError) << mode;
    }
}

TEST_F(ComBlocks, RegisteredClassesAreCreatedByName)
{
    // A registry of its own, so the result does not depend on what is registered elsewhere.
    TClassRegistry<TIOInterface> registry;
    registry.Register<TComByteSenden>();
    registry.Register<TComStringEmpfangen>();
    auto made = registry.CreateOrThrow(QStringLiteral("TComStringEmpfangen"), 0);
    // Fatal, because the static_cast below relies on this type.
    ASSERT_NE(dynamic_cast<TComInterface*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<TComInterface&>(*made).Mode(), 7);
}

} // namespace
