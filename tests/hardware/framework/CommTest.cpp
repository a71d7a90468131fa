// The serial port object on a pseudo terminal: transfers, queue counts,
// line settings, modem lines through the fake line driver, the event thread
// and its hand-over to the GUI thread, held devices and the COM mapping.

#include "hardware/framework/Comm.h"
#include "hardware/framework/PrinterDevice.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/SystemErrors.h"
#include "tests/hardware/support/SerialTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <thread>

namespace {

// The COM number SetUp maps to the fixture's pseudo terminal; tests that need further numbers map
// them on their own.
constexpr int kPeerCom = 2;

// Message texts depend on the global Language, so tests that compare whole sentences pin it for a
// scope: the expectations here use 1 for English and 0 for German. The old value comes back even
// when an ASSERT leaves the test early.
class ScopedLanguageIndex {
public:
    // The initialiser list runs before the body, so m_saved holds the value from before the
    // change.
    explicit ScopedLanguageIndex(std::uint8_t language) : m_saved(Language) { Language = language; }
    ~ScopedLanguageIndex() { Language = m_saved; }

private:
    std::uint8_t m_saved;
};

// A generous bound for anything that crosses threads.
constexpr int kPatienceMs = 10000;

// Takes what is queued with a single Read of up to 256 bytes. A negative result is cut to 0, so a
// failed read and an empty queue both come back as an empty array; a test that must tell them
// apart calls Read itself.
QByteArray readAll(TCustomComm& port)
{
    QByteArray bytes(256, '\0');
    const int n = port.Read(bytes.data(), int(bytes.size()));
    bytes.truncate(std::max(n, 0));
    return bytes;
}

// Waits for at least count bytes without taking them. qWaitFor keeps the event loop running, so
// handlers of the port may be called during the wait. A closed port reports -1, which meets no
// positive count, so the wait then runs its full time.
bool waitForQueue(TCustomComm& port, int count)
{
    return QTest::qWaitFor([&] { return port.InQueCount() >= count; }, kPatienceMs);
}

// Turns a raised ECommError into its text so that it can be compared in one line. If nothing is
// raised, the fixed text makes the comparison fail readably; exceptions of other types pass
// through.
std::string errorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ECommError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

class CommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // without a working pseudo terminal.
        ASSERT_TRUE(peer.Ok());
        devices.Map(kPeerCom, peer.SlavePath());
    }

    // The order of these members matters: `use` is built from `devices` and is destroyed before
    // it, since destruction runs backwards. Ports are locals of the test bodies and are gone
    // before all three.
    PtyPeer peer;
    FakeLineDriver devices;
    ScopedSerialDevices use{devices};
};

TEST_F(CommTest, LoopbackBothWaysAndReadsReturnAtOnce)
{
    TKavo port;
    // The read timeout is far above the 5000 ms allowed further down, so a Read that waited it out
    // for missing bytes would fail the test.
    port.SetReadTimeout(60000);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_TRUE(peer.LineState().Raw);

    EXPECT_EQ(port.Write("hello", 5), 5);
    EXPECT_EQ(peer.Take(5), QByteArray("hello"));

    // The length is given because the text starts with a NUL, which would otherwise end it. The
    // NUL, XON (0x11), XOFF (0x13), CR and LF are bytes a terminal outside raw mode may swallow or
    // change: 5 of them and 5 letters make 10.
    peer.Send(QByteArray("\x00\x11\x13\r\nworld", 10));
    ASSERT_TRUE(waitForQueue(port, 10));
    QElapsedTimer timer;
    timer.start();
    // More asked than queued: what is there, at once; then nothing, at once.
    EXPECT_EQ(readAll(port), QByteArray("\x00\x11\x13\r\nworld", 10));
    EXPECT_EQ(readAll(port), QByteArray());
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(port.InQueCount(), 0);
    EXPECT_EQ(port.OutQueCount(), 0);
    // A length of 0 is a valid request and gives 0, with a real pointer passed along.
    char none = 0;
    EXPECT_EQ(port.Read(&none, 0), 0);
    EXPECT_EQ(port.Write(&none, 0), 0);
}

TEST_F(CommTest, PortThatCannotOpenStaysClosedWithoutError)
{
    devices.Map(3, QStringLiteral("/nonexistent/tty"));
    RecordingMessages messages;
    TKavo port;
    EXPECT_NO_THROW(port.SetPort(3));
    // A box names the port and why.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("COM3 (\"/nonexistent/tty\"): ")))
        << messages.entries()[0].text.toStdString();
    EXPECT_FALSE(port.IsOpen());
    // The number is kept although the open failed, unlike a number out of range, which becomes
    // NoPort.
    EXPECT_EQ(port.Port(), 3);
    char buffer[4] = {};
    EXPECT_EQ(port.Read(buffer, 4), 0);
    EXPECT_EQ(port.Write(buffer, 4), 0);
    // Transfers on a closed port give 0 but queue counts give -1, so a count of 0 means an open
    // port with an empty queue.
    EXPECT_EQ(port.InQueCount(), -1);
    EXPECT_EQ(port.OutQueCount(), -1);
    EXPECT_NO_THROW(port.PurgeIn());
    // The line functions do nothing on a closed port.
    EXPECT_FALSE(CommModemLine(&port, 1));
    EXPECT_NO_THROW(CommSetDTR(&port, true));
    EXPECT_NO_THROW(CommSetBreak(&port, true));
    EXPECT_TRUE(devices.Changes().empty());
}

TEST_F(CommTest, PathThatIsNoCharacterDeviceIsRefused)
{
    TempExeFolder folder;
    // A plain file exists and can be opened, so this gets further than a missing path. Here the
    // refusal reaches the caller as an exception, with the code -1 instead of a system error
    // number, and a box appears as well.
    QFile file(folder.file(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    devices.Map(4, file.fileName());
    RecordingMessages messages;
    TKavo port;
    EXPECT_EQ(errorText([&] { port.SetPort(4); }), "Invalid device handle, access denied (Error: -1) ");
    EXPECT_FALSE(port.IsOpen());
    // Sending the posted events first makes sure that a box put up through the event queue is
    // counted.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(messages.entries().size(), 1u);
}

// How a port first meets a line that hung up: a write, a queue count, or
// its event thread while the port is idle.
TEST_F(CommTest, ALineThatHangsUpIsToldOnceAndCountsAsClosed)
{
    // The last case does nothing on purpose: the test then just runs the event loop, so the
    // hang-up has to be noticed by the event thread.
    const struct {
        const char* what;
        std::function<void(TKavo&)> meet;
    } cases[] = {
        {"write", [](TKavo& port) { port.Write("x", 1); }},
        {"queue count", [](TKavo& port) { port.InQueCount(); }},
        {"event thread", [](TKavo&) {}},
    };
    for (const auto& c : cases) {
        ScopedLanguageIndex english(1);
        RecordingMessages messages;
        // Each round hangs its device up for good, so each needs a new one, with COM5 mapped to
        // the new path.
        PtyPeer device;
        devices.Map(5, device.SlavePath());
        TKavo port;
        int lost = 0;
        port.OnLost = [&](TCustomComm*) { ++lost; };
        port.SetPort(5);
        ASSERT_TRUE(port.IsOpen()) << c.what;
        device.HangUp();
        c.meet(port);
        // The report may come from another thread through the event loop, so the test waits for it
        // before it looks at the state of the port.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lost > 0; }, kPatienceMs)) << c.what;
        EXPECT_TRUE(port.Lost()) << c.what;
        EXPECT_FALSE(port.IsOpen()) << c.what;
        // A lost port answers like one that was never opened: 0 for transfers, -1 for counts, and
        // no exception from the line functions.
        char buffer[4] = {};
        EXPECT_EQ(port.Write(buffer, 4), 0) << c.what;
        EXPECT_EQ(port.Read(buffer, 4), 0) << c.what;
        EXPECT_EQ(port.InQueCount(), -1) << c.what;
        EXPECT_NO_THROW(CommSetDTR(&port, true)) << c.what;
        // Gives a second report time to arrive. Without this wait, a duplicate could slip in after
        // the check that OnLost was called exactly once.
        QTest::qWait(50);
        EXPECT_EQ(lost, 1) << c.what;
        ASSERT_EQ(messages.entries().size(), 1u) << c.what;
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Serial interface")) << c.what;
        EXPECT_EQ(messages.entries()[0].text,
                  QStringLiteral("The line on COM5 (%1) was lost: Input/output error (error 5).\r"
                                 "The port is not used again until the run ends.")
                      .arg(device.SlavePath()))
            << c.what;
        // Closed and opened again, the port is no longer lost.
        port.SetPort(NoPort);
        EXPECT_FALSE(port.Lost()) << c.what;
    }
}

TEST_F(CommTest, EveryComNumberUpTo31OpensAndOthersAreNoPort)
{
    // All these numbers lead to the same device. That works because the port of each round is
    // destroyed at the end of the round and lets go of the device.
    for (int com : {1, 19, 20, 25, 31}) {
        SCOPED_TRACE(com);
        devices.Map(com, peer.SlavePath());
        TKavo port;
        port.SetPort(com);
        EXPECT_EQ(port.Port(), com);
        EXPECT_TRUE(port.IsOpen());
    }
    // The values just outside the range 1 to 31, and one far outside, are stored as NoPort;
    // nothing is opened.
    for (int com : {-1, 32, 255}) {
        TKavo port;
        port.SetPort(com);
        EXPECT_EQ(port.Port(), NoPort);
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_EQ(CommPortName(0), QStringLiteral("NoPort"));
    EXPECT_EQ(CommPortName(7), QStringLiteral("Com7"));
    EXPECT_EQ(CommPortName(25), QStringLiteral("Com25"));
}

TEST_F(CommTest, HeldDeviceIsRefusedToEveryOtherPortObject)
{
    devices.Map(5, peer.SlavePath());  // another name of the same device
    RecordingMessages messages;
    TKavo first;
    first.SetPort(kPeerCom);
    ASSERT_TRUE(first.IsOpen());
    EXPECT_TRUE(devices.Held(kPeerCom));
    EXPECT_TRUE(devices.Held(5));
    // One number is the same as the first port's, the other is a different name for its device.
    // Both are refused, so the hold goes by the device and not by the COM number.
    for (int com : {kPeerCom, 5}) {
        TKavo second;
        second.SetPort(com);
        EXPECT_FALSE(second.IsOpen()) << com;
        // A box names the port and that its device is held.
        QCoreApplication::sendPostedEvents();
        ASSERT_FALSE(messages.entries().empty()) << com;
        EXPECT_TRUE(messages.entries().back().text.contains(
            QStringLiteral("COM%1 (\"%2\"): %3").arg(com).arg(peer.SlavePath(), SystemErrorText(EBUSY))))
            << messages.entries().back().text.toStdString();
    }
    EXPECT_EQ(messages.entries().size(), 2u);
    // Close alone releases the device; the first port object still exists when the third one opens
    // it.
    first.Close();
    EXPECT_FALSE(devices.Held(kPeerCom));
    TKavo third;
    third.SetPort(5);
    EXPECT_TRUE(third.IsOpen());
}

TEST_F(CommTest, LineSettingsReachTheLine)
{
    // The first four members are what is set, the numbers after them what must arrive. The second
    // row sets Odd, Bits7 and Two at 9600 and expects parity code 1, 7 data bits and 2 stop bits.
    struct Case {
        TBaudRate rate;
        TParity parity;
        TDataBits data;
        TStopBits stop;
        int baud, dataBits, parityCode, stopBits;
    };
    const Case cases[] = {
        {TBaudRate::Baud110, TParity::None, TDataBits::Bits8, TStopBits::One, 110, 8, 0, 1},
        {TBaudRate::Baud9600, TParity::Odd, TDataBits::Bits7, TStopBits::Two, 9600, 7, 1, 2},
        {TBaudRate::Baud14400, TParity::Even, TDataBits::Bits6, TStopBits::One, 14400, 6, 2, 1},
        {TBaudRate::Baud56000, TParity::Mark, TDataBits::Bits5, TStopBits::One, 56000, 5, 3, 1},
        {TBaudRate::Baud115200, TParity::Space, TDataBits::Bits8, TStopBits::Two, 115200, 8, 4, 2},
        {TBaudRate::Baud128000, TParity::None, TDataBits::Bits8, TStopBits::One, 128000, 8, 0, 1},
        {TBaudRate::Baud256000, TParity::None, TDataBits::Bits8, TStopBits::One, 256000, 8, 0, 1},
    };
    TKavo port;
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    // The port stays open over all rows and each setter applies its value at once. So mixes of the
    // old and the new row reach the line too, such as 9600 baud with the 8 data bits of the first
    // row, and each must be accepted or the setter would raise.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        port.SetBaudRate(c.rate);
        port.SetParity(c.parity);
        port.SetDatabits(c.data);
        port.SetStopbits(c.stop);
        // A pseudo terminal keeps only the rate and the stop bits.
        const SerialLineState s = peer.LineState();
        EXPECT_EQ(s.BaudRate, c.baud);
        EXPECT_EQ(s.StopBits, c.stopBits);
        EXPECT_TRUE(s.Raw);
        const SerialLineSettings given = devices.Configured();
        EXPECT_EQ(given.DataBits, c.dataBits);
        EXPECT_EQ(given.Parity, c.parityCode);
    }
}

TEST_F(CommTest, SettingsOfAClosedPortApplyAtTheNextOpen)
{
    // Setters on a closed port just store their values; the open that follows hands them to the
    // line.
    TKavo port;
    port.SetBaudRate(TBaudRate::Baud115200);
    port.EventChars().SetXonChar(5);
    EXPECT_EQ(port.BaudRate(), TBaudRate::Baud115200);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(peer.LineState().BaudRate, 115200);
    EXPECT_EQ(peer.LineState().XonChar, 5);

    // Special characters re-apply at once while open; Assign copies all five.
    TKavo other;
    other.EventChars().SetXoffChar(7);
    other.EventChars().SetEvtChar('\n');
    // The other port is never opened and has its XON character untouched. So XON changes here from
    // 5 to 17, the value a new port starts with: Assign also copies characters nobody set.
    port.EventChars().Assign(other.EventChars());
    EXPECT_EQ(peer.LineState().XoffChar, 7);
    EXPECT_EQ(peer.LineState().XonChar, 17);
    EXPECT_EQ(port.EventChars().EvtChar(), '\n');
}

TEST_F(CommTest, SettingsTheLineCannotTakeAreKeptButRefused)
{
    // `set` makes the change, and `stored` asks the port object, not the line, whether it kept the
    // value.
    struct Case {
        const char* name;
        std::function<void(TCustomComm&)> set;
        std::function<bool(const TCustomComm&)> stored;
    };
    const Case cases[] = {
        {"4 data bits", [](TCustomComm& p) { p.SetDatabits(TDataBits::Bits4); },
         [](const TCustomComm& p) { return p.Databits() == TDataBits::Bits4; }},
        {"1.5 stop bits", [](TCustomComm& p) { p.SetStopbits(TStopBits::OneAndHalf); },
         [](const TCustomComm& p) { return p.Stopbits() == TStopBits::OneAndHalf; }},
        {"no such baud rate", [](TCustomComm& p) { p.SetBaudRate(BaudRateAt(15)); },
         [](const TCustomComm& p) { return p.BaudRate() == BaudRateAt(15); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On a closed port there is no line to refuse the value, so it is stored without an error.
        TKavo closed;
        EXPECT_NO_THROW(c.set(closed));
        EXPECT_TRUE(c.stored(closed));

        TKavo port;
        port.SetBaudRate(TBaudRate::Baud19200);
        port.SetPort(kPeerCom);
        ASSERT_TRUE(port.IsOpen());
        // Taken after the open and compared after the refusal: the line goes on with its old
        // settings while the port object already reports the new value, so the two differ from
        // then on.
        const SerialLineState before = peer.LineState();
        EXPECT_EQ(errorText([&] { c.set(port); }), QStringLiteral("Error updating DataControlBlock (Error: %1) ").arg(EINVAL).toStdString());
        EXPECT_TRUE(c.stored(port));
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(peer.LineState(), before);
    }
}

TEST_F(CommTest, QueueSizesAndEventsCannotChangeWhileOpen)
{
    struct Case {
        const char* name;
        // With `same` the setter gets the value the port already has. That must pass even while it
        // is open; a different value raises until the port is closed.
        std::function<void(TCustomComm&, bool same)> set;
    };
    const Case cases[] = {
        {"ReadBufferSize", [](TCustomComm& p, bool same) { p.SetReadBufferSize(same ? p.ReadBufferSize() : 256); }},
        {"WriteBufferSize", [](TCustomComm& p, bool same) { p.SetWriteBufferSize(same ? p.WriteBufferSize() : 256); }},
        {"Events", [](TCustomComm& p, bool same) { p.SetEvents(same ? p.Events() : CommEvent(evRxChar)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKavo port;
        port.SetPort(kPeerCom);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_NO_THROW(c.set(port, true));
        try {
            c.set(port, false);
            ADD_FAILURE() << "nothing raised";
        } catch (const ECommError& e) {
            EXPECT_STREQ(e.what(), "Port already assigned (open) (Error: -1) ");
            EXPECT_EQ(e.ErrorCode(), -1);
        }
        port.Close();
        EXPECT_NO_THROW(c.set(port, false));
    }
    TKavo port;
    // The flow control limits follow the read queue: a size of 256 gives 64 for both, a quarter of
    // it.
    port.SetReadBufferSize(256);
    EXPECT_EQ(port.LineSettings().XonLimit, 64);
    EXPECT_EQ(port.LineSettings().XoffLimit, 64);
}

TEST_F(CommTest, LineModesDriveDtrAndRts)
{
    // The expected outputs show which mode wins: with both set, RTS is raised and DTR is not, the
    // same as with biste alone.
    struct Case {
        bool multimeter, biste;
        unsigned outputs;
    };
    const Case cases[] = {
        {true, false, SerialLine::kDTR},
        {true, true, SerialLine::kRTS},
        {false, true, SerialLine::kRTS},
        {false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multimeter << c.biste);
        // The fake driver lives through all rounds, so its outputs are reset first. Otherwise the
        // last row, which expects none, could meet the RTS left by the row before.
        devices.SetModemLines(-1, SerialLine::kDTR | SerialLine::kRTS, false);
        TKavo port;
        port.SetMultimeter(c.multimeter);
        port.SetBisteGDM(c.biste);
        port.SetPort(kPeerCom);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(devices.Outputs(), c.outputs);
    }
}

TEST_F(CommTest, LineFunctionsDriveAndSenseTheModemLines)
{
    // The changes are stamped with this clock, which moves just when the test advances it, so
    // exact times can be compared.
    ManualClock clock;
    ScopedClock useClock(clock);
    TKavo port;
    port.SetMultimeter(false);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    // Opening the port may set lines too; dropping those changes leaves the ones made below.
    devices.ClearChanges();

    CommSetDTR(&port, true);
    clock.advanceMicroseconds(250);
    CommSetRTS(&port, true);
    clock.advanceMicroseconds(250);
    CommSetDTR(&port, false);
    CommSetBreak(&port, true);
    clock.advanceMilliseconds(2);
    CommSetBreak(&port, false);
    using C = FakeLineDriver::Change;
    // Times are in microseconds: 0, then 250, then 500 for both DTR off and break on, as the clock
    // stands still between them, and 500 + 2000 = 2500 for break off. A break is noted with 0 in
    // place of a line.
    EXPECT_EQ(devices.Changes(), (std::vector<C>{{SerialLine::kDTR, true, 0}, {SerialLine::kRTS, true, 250},
                                     {SerialLine::kDTR, false, 500}, {0, true, 500}, {0, false, 2500}}));

    devices.SetInputs(SerialLine::kDSR | SerialLine::kDCD);
    // The index is the line number asked for. With DSR and DCD high, just 2 and 4 give true; 1 is
    // CTS, as the checks below show, and 0 and 5 give false.
    const bool expected[] = {false, false, true, false, true, false};
    for (int line = 0; line <= 5; ++line)
        EXPECT_EQ(CommModemLine(&port, line), expected[line]) << line;
    // Inputs that follow the outputs: CTS mirrors RTS.
    devices.SetInputFunction([](unsigned outputs, qint64) { return outputs & SerialLine::kRTS ? SerialLine::kCTS : 0u; });
    // RTS is still on from the sequence above, so CTS follows it at once, and goes when RTS is
    // dropped.
    EXPECT_TRUE(CommModemLine(&port, 1));
    CommSetRTS(&port, false);
    EXPECT_FALSE(CommModemLine(&port, 1));
}

TEST_F(CommTest, PseudoTerminalHasNoModemLinesButBreakWorks)
{
    PtySerialDevices plain;
    plain.Map(kPeerCom, peer.SlavePath());
    // Takes the place of the fixture's fake driver for this test, so that the port meets the bare
    // pseudo terminal.
    ScopedSerialDevices usePlain(plain);
    TKavo port;
    port.SetPort(kPeerCom);  // the meter line mode passes over the missing lines
    ASSERT_TRUE(port.IsOpen());
    EXPECT_FALSE(CommModemLine(&port, 1));
    // Asking for a missing line gives false, but driving one raises, with ENOTTY as the system's
    // answer for a device that has no such control.
    EXPECT_EQ(errorText([&] { CommSetDTR(&port, true); }),
        QStringLiteral("EscapeCommFunction failure (Error: %1) ").arg(ENOTTY).toStdString());
    EXPECT_NO_THROW(CommSetBreak(&port, true));
    EXPECT_NO_THROW(CommSetBreak(&port, false));
}

TEST_F(CommTest, BreakEmptiesBothQueues)
{
    TKavo port;
    port.SetPort(kPeerCom);
    peer.Send("queued");
    // The bytes must have arrived before the break starts, or an empty queue afterwards would
    // prove nothing.
    ASSERT_TRUE(waitForQueue(port, 6));
    CommSetBreak(&port, true);
    EXPECT_TRUE(devices.BreakOn());
    EXPECT_EQ(port.InQueCount(), 0);
    EXPECT_EQ(port.OutQueCount(), 0);
    EXPECT_EQ(readAll(port), QByteArray());
}

TEST_F(CommTest, PurgeInDiscardsReceivedBytes)
{
    TKavo port;
    port.SetPort(kPeerCom);
    peer.Send("old");
    ASSERT_TRUE(waitForQueue(port, 3));
    port.PurgeIn();
    EXPECT_EQ(port.InQueCount(), 0);
    // A second message shows that the purge drops what was there at that moment and does not stop
    // later bytes.
    peer.Send("new");
    ASSERT_TRUE(waitForQueue(port, 3));
    EXPECT_EQ(readAll(port), QByteArray("new"));
}

TEST_F(CommTest, WriteEndsAfterWriteTimeoutWhenTheDeviceTakesNothing)
{
    TKavo port;
    port.SetWriteTimeout(50);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    // With the peer no longer reading, the buffer of the pseudo terminal fills up. The block of 1
    // << 20 = 1048576 bytes is meant to be far too large for it, so Write has to run into its
    // timeout.
    peer.SetListening(false);
    const QByteArray block(1 << 20, 'x');
    // The result is -1 even though part of the block went out, as the peer hears at least one byte
    // later. A caller cannot learn from it how much was sent.
    EXPECT_EQ(port.Write(block.constData(), int(block.size())), -1);
    port.PurgeOut();
    peer.SetListening(true);
    EXPECT_TRUE(peer.WaitHeard(1));
    peer.Take(1, 0);
    EXPECT_EQ(port.Write("ok", 2), 2);
    // Some x from the timed-out block may still come before the new bytes, so just the end is
    // compared.
    EXPECT_TRUE(peer.Take(2).endsWith("ok"));
}

TEST_F(CommTest, PeerAnswersRequestsByteForByte)
{
    peer.Answer("ID?\r", "V1.0\r\n");
    // The flag at the end makes this answer repeat for each request, while the one for ID? is used
    // up by its first. The length 7 counts the leading NUL, "+1.5" and CR LF.
    peer.Answer("M\r", QByteArray("\x00+1.5\r\n", 7), true);
    TKavo port;
    port.SetPort(kPeerCom);
    // Waits for the number of bytes in `answer` but then reads everything queued, so surplus bytes
    // show up in the comparison.
    const auto ask = [&](const char* request, int answer) {
        port.Write(request, int(qstrlen(request)));
        EXPECT_TRUE(waitForQueue(port, answer)) << request;
        return readAll(port);
    };
    EXPECT_EQ(ask("ID?\r", 6), QByteArray("V1.0\r\n"));
    EXPECT_EQ(ask("M\r", 7), QByteArray("\x00+1.5\r\n", 7));
    EXPECT_EQ(ask("M\r", 7), QByteArray("\x00+1.5\r\n", 7));
    // Answered once only: behind the next answer nothing else comes.
    port.Write("ID?\r", 4);
    // Had the second ID? been answered, its 6 bytes would stand before these 7 and the comparison
    // would fail.
    EXPECT_EQ(ask("M\r", 7), QByteArray("\x00+1.5\r\n", 7));
}

// Handlers that write down their calls.
struct EventLog {
    std::vector<std::string> calls;
    void attach(TKavo& port)
    {
        // Builds a handler that adds a fixed name to the list. The handlers keep a pointer to this
        // log, so it must stay in place as long as the port can still dispatch events.
        const auto note = [this](const char* name) { return [this, name](TCustomComm*) { calls.push_back(name); }; };
        port.OnBreak = note("Break");
        port.OnCts = note("Cts");
        port.OnDsr = note("Dsr");
        port.OnRing = note("Ring");
        port.OnRlsd = note("Rlsd");
        port.OnReceive = note("Receive");
        port.OnRxFlag = note("RxFlag");
        port.OnTxEmpty = note("TxEmpty");
        // This handler and the one for OnRxChar also write down their number, so a test can check
        // the error mask or byte count and not just that a call came.
        port.OnErr = [this](TCustomComm*, quint32 errors) { calls.push_back("Err " + std::to_string(errors)); };
        port.OnRxChar = [this](TCustomComm*, int count) { calls.push_back("RxChar " + std::to_string(count)); };
    }
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

TEST_F(CommTest, DispatchFollowsTheFixedOrder)
{
    TKavo port;
    EventLog log;
    log.attach(port);
    port.SetPort(kPeerCom);
    // Calling DispatchEvents directly fixes the mask, which the event thread would otherwise
    // choose. RxChar is left out for an empty queue, but Receive is called all the same.
    port.DispatchEvents(CommMask::kRxChar | CommMask::kRxFlag);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Receive", "RxFlag"}));  // nothing queued: no RxChar

    peer.Send("abc");
    ASSERT_TRUE(waitForQueue(port, 3));
    // The wait above runs the event loop, so the event thread may already have reported the three
    // bytes; those calls must not mix with the ones checked next.
    log.calls.clear();
    // Nine bits give ten calls, because the bit for received bytes leads to both RxChar and
    // Receive. "Err 0" appears since no error was counted, and the count is 3 because nobody has
    // read the bytes.
    port.DispatchEvents(0x1FF);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Break", "Cts", "Dsr", "Err 0", "Ring", "Rlsd", "RxChar 3", "Receive",
                             "RxFlag", "TxEmpty"}));
    log.calls.clear();
    port.DispatchEvents(CommMask::kTxEmpty | CommMask::kCts);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Cts", "TxEmpty"}));
}

TEST_F(CommTest, EventThreadReportsArrivalsLinesAndEmptyTransmitQueue)
{
    TKavo port;
    EventLog log;
    log.attach(port);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());

    peer.Send("xyz");
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has("RxChar 3"); }, kPatienceMs));
    devices.SetInputs(SerialLine::kCTS | SerialLine::kRI);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has("Cts") && log.has("Ring"); }, kPatienceMs));
    // DSR did not change, so it must not be reported along with the two inputs that did.
    EXPECT_FALSE(log.has("Dsr"));
    port.Write("w", 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has("TxEmpty"); }, kPatienceMs));
}

TEST_F(CommTest, EventThreadWaitsOnlyForTheChosenEvents)
{
    TKavo port;
    EventLog log;
    log.attach(port);
    // Must come before SetPort, as the events cannot be changed once the port is open.
    port.SetEvents(CommEvent(evDsr));
    port.SetPort(kPeerCom);
    peer.Send("ignored");
    devices.SetInputs(SerialLine::kCTS | SerialLine::kDSR);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has("Dsr"); }, kPatienceMs));
    // The whole list is compared, so a report for the received bytes or for CTS, both of which
    // happen before or together with DSR, would fail the test.
    EXPECT_EQ(log.calls, std::vector<std::string>{"Dsr"});
}

TEST_F(CommTest, CountedLineEventsReachTheirHandlers)
{
    TKavo port;
    EventLog log;
    log.attach(port);
    port.SetPort(kPeerCom);
    ASSERT_TRUE(port.IsOpen());
    SerialLineCounts errors;
    errors.Frame = 1;
    errors.Parity = 2;
    devices.CountLineEvents(errors);
    // Both kinds of error are expected in a single call with their bits joined; how often each
    // occurred, 1 and 2 here, does not show in the mask.
    const std::string err = "Err " + std::to_string(CommError::kFrame | CommError::kParity);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has(err); }, kPatienceMs));
    SerialLineCounts lineBreak;
    lineBreak.Break = 1;
    lineBreak.Dcd = 2;  // a carrier pulse too short to be seen on the line itself
    devices.CountLineEvents(lineBreak);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.has("Break") && log.has("Rlsd"); }, kPatienceMs));
    EXPECT_FALSE(log.has("Cts"));
}

// A layer that tells when the event thread has looked at the receive queue
// and found bytes: the thread hands its mask over right after.
class WatchedDevices : public FakeLineDriver {
public:
    int InQueue(int fd) override
    {
        const int n = FakeLineDriver::InQueue(fd);
        // The GUI thread asks for the queue count through this method as well, so its calls are
        // left out; otherwise WaitSeen could return before the event thread had looked.
        if (n > 0 && std::this_thread::get_id() != m_gui) {
            std::lock_guard lock(m_lock);
            m_seen = true;
            m_changed.notify_all();
        }
        return n;
    }
    bool WaitSeen()
    {
        // Blocks without running the event loop, unlike qWaitFor. That is the point: what the
        // event thread posts meanwhile stays undelivered until the port is closed or destroyed.
        // The condition is checked under the lock, so a notice given before the wait began is not
        // missed.
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kPatienceMs), [&] { return m_seen; });
    }

private:
    // Set when the object is built, so it has to be created on the thread that runs the test.
    std::thread::id m_gui = std::this_thread::get_id();
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_seen = false;
};

TEST_F(CommTest, NoEventIsDispatchedAfterCloseOrDestruction)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        WatchedDevices watched;
        watched.Map(kPeerCom, peer.SlavePath());
        ScopedSerialDevices useWatched(watched);
        int calls = 0;
        // Held by pointer so that one round can destroy the port while the test goes on, and the
        // other can close it and open it again.
        auto port = std::make_unique<TKavo>();
        port->OnRxChar = [&](TCustomComm*, int) { ++calls; };
        port->SetPort(kPeerCom);
        ASSERT_TRUE(port->IsOpen());
        peer.Send("late");
        ASSERT_TRUE(watched.WaitSeen());
        if (destroy)
            port.reset();
        else
            port->Close();
        // Close joined the thread, so its mask is posted by now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
        if (!destroy) {
            // A mask of the earlier open does not reach the port opened again.
            port->SetPort(kPeerCom);
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(calls, 0);
        }
    }
}

TEST(CommPorts, PortsIniMapsComNumbersToDevices)
{
    TempExeFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Settings"))));
    SerialDevices devices;
    // Without an entry COMn falls back to /dev/ttyS(n-1), so COM1 is ttyS0 and COM31 further down
    // is ttyS30.
    EXPECT_EQ(devices.DevicePath(1), QStringLiteral("/dev/ttyS0"));
    QFile ini(folder.file(QStringLiteral("Settings/PORTS.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Written after the same object has already been asked for a path, so this also shows that it
    // picks up a file that appears later.
    ini.write("[COM]\r\nCOM4=/dev/ttyUSB0\r\nCOM25=/dev/pts/9\r\n");
    ini.close();
    EXPECT_EQ(PortsFileName(), ini.fileName());
    // Covers two mapped numbers, two that fall back to the default, and the numbers just outside
    // the range, which give an empty path.
    const std::pair<int, QString> cases[] = {{1, QStringLiteral("/dev/ttyS0")}, {4, QStringLiteral("/dev/ttyUSB0")},
        {25, QStringLiteral("/dev/pts/9")}, {31, QStringLiteral("/dev/ttyS30")}, {0, QString()}, {32, QString()}};
    for (const auto& [com, path] : cases)
        EXPECT_EQ(devices.DevicePath(com), path) << com;
}

// No path holds a NUL: a value with one in PORTS.INI is a bad value, not
// the path up to it. The port stays closed and the box names the whole
// value, whether the part before the NUL names a line (a pseudo terminal)
// or something else.
TEST(CommPorts, APathHoldingANulIsABadValue)
{
    const ScopedLanguageIndex german(0);
    RecordingMessages messages;
    TempExeFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Settings"))));
    PtyPeer peer;
    const QByteArray slave = QFile::encodeName(peer.SlavePath());
    // The NUL and the x are added with an explicit length, since a plain literal would end at the
    // NUL and the file would hold an ordinary path.
    ASSERT_TRUE(writeTestFile(folder.file(QStringLiteral("Settings/PORTS.INI")),
                              "[COM]\r\nCOM1=" + slave + QByteArray("\0x", 2) + "\r\nCOM3=/dev/null" +
                                  QByteArray("\0x", 2) + "\r\n[LPT]\r\nLPT1=/dev/null" + QByteArray("\0x", 2) +
                                  "\r\n"));
    const QString file = QDir::toNativeSeparators(PortsFileName());
    // Line is the entry as the box must show it, with the NUL written out as the four characters
    // \x00, so that the part behind it stays visible.
    const struct {
        int Com;
        QString Line;
    } cases[] = {
        {1, QStringLiteral("COM1=") + peer.SlavePath() + QStringLiteral("\\x00x")},
        {3, QStringLiteral("COM3=/dev/null\\x00x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Com);
        messages.clear();
        TKavo port;
        port.SetPort(c.Com);
        // SetPort has already tried to open the port, and this is a second attempt, which is free
        // to raise. Together they must still lead to one box.
        try {
            port.Open();
        } catch (const ECommError&) {
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(port.IsOpen());
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.texts()[0], QStringLiteral("%1, Abschnitt [COM]: \"%2\" ist kein Pfad, es enthält ein "
                                                      "NUL-Zeichen; die Schnittstelle bleibt geschlossen.")
                                           .arg(file, c.Line));
    }
    messages.clear();
    // The printer section follows the same rule: the caller gets an empty path, not /dev/null, and
    // one box quotes the whole entry.
    EXPECT_EQ(PrinterDevicePath(QStringLiteral("LPT1")), QString());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("\"LPT1=/dev/null\\x00x\" ist kein Pfad")))
        << messages.texts()[0].toStdString();
}

}  // namespace
