// The serial meters' receive cycle on a pty: telegrams framed by the gap,
// the watchdog's silence, requests, bounded reads, and freeing a meter while
// its gap tick runs. Time comes from a ManualClock; the gap ticks run on a
// thread of the test.

#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

// A meter that keeps every telegram it parsed; channel 1 is the telegram's
// length, channel 2 counts the telegrams.
class RecordingMeter : public TSerialMultimeter {
public:
    RecordingMeter() { SetKanalAnz(2); }
    void Parse() override
    {
        Telegrams.push_back(RxText);
        Values[0] = double(RxText.size());
        Values[1] += 1;
    }
    std::vector<QByteArray> Telegrams;  // under the lock
};

std::vector<QByteArray> telegrams(const RecordingMeter& meter)
{
    std::lock_guard lock(meter.Lock());
    return meter.Telegrams;
}

}  // namespace

TEST(SerialMeter, NewMeterIsSilentWithOneChannelUntilItsFirstBytes)
{
    MeterLine line;
    ASSERT_TRUE(line.Peer.Ok());
    auto meter = MakeMeter<TSerialMultimeter>();
    EXPECT_EQ(meter->KanalAnz(), 1);
    EXPECT_FALSE(meter->DataValid());
    EXPECT_TRUE(meter->Watchdog.Enabled());
    EXPECT_EQ(meter->Watchdog.Interval(), 2000);
    EXPECT_FALSE(meter->Gap.Enabled());
    EXPECT_EQ(meter->Gap.Interval(), 200);
    EXPECT_EQ(meter->Gap.Resolution(), 10);
    EXPECT_TRUE(meter->ComPort.Multimeter());
    EXPECT_EQ(meter->ComPort.ReadBufferSize(), 256);
    EXPECT_EQ(meter->ComPort.WriteBufferSize(), 256);

    // Opening the port sends the first request.
    meter->SetPort(MeterLine::kCom);
    ASSERT_TRUE(meter->ComPort.IsOpen());
    EXPECT_EQ(meter->PortNumber, MeterLine::kCom);
    EXPECT_EQ(line.Peer.Take(1), QByteArray("D"));
    line.Advance(150);
    EXPECT_FALSE(meter->DataValid());
    // The first bytes make the data valid before the telegram is parsed.
    ASSERT_TRUE(line.Arrive(*meter, "1.23"));
    EXPECT_TRUE(meter->DataValid());
    EXPECT_EQ(meter->GetValue(1), 0);
    line.Advance(200);
    // The base parse sets channel 1 to 0 and asks for the next telegram.
    EXPECT_EQ(meter->GetValue(1), 0);
    EXPECT_EQ(line.Peer.Take(1), QByteArray("D"));
    meter->SetPort(0);
    EXPECT_FALSE(meter->ComPort.IsOpen());
    EXPECT_EQ(meter->PortNumber, 0);
}

TEST(SerialMeter, SilenceRaisesErrTwoToFourSecondsAfterTheLastTelegramAndZeroesTwoSecondsLater)
{
    // The last telegram at several phases of the watchdog's period.
    // (A watchdog tick inside the gap would see no telegram yet: left out.)
    for (int phase : {0, 100, 900, 1700}) {
        SCOPED_TRACE(phase);
        MeterLine line;
        auto meter = MakeMeter<RecordingMeter>();
        meter->SetPort(MeterLine::kCom);
        line.Peer.Take(1);
        line.Advance(phase);
        ASSERT_TRUE(line.Deliver(*meter, "12345"));
        const std::int64_t last = line.Clock.tickCount();
        ASSERT_EQ(meter->GetValue(1), 5);
        std::int64_t errAt = -1, zeroAt = -1;
        for (int step = 0; step < 100 && zeroAt < 0; ++step) {
            line.Advance(100);
            const std::int64_t now = line.Clock.tickCount();
            if (errAt < 0 && !meter->DataValid()) {
                errAt = now;
                EXPECT_EQ(meter->GetValue(1), 5) << "values kept with the first silent tick";
            }
            if (zeroAt < 0 && meter->GetValue(1) == 0)
                zeroAt = now;
        }
        ASSERT_GE(errAt, 0);
        ASSERT_GE(zeroAt, 0);
        EXPECT_GE(errAt - last, 2000);
        EXPECT_LE(errAt - last, 4000);
        EXPECT_EQ(zeroAt - errAt, 2000);
        EXPECT_EQ(meter->SilentTicks, 2);
        // Every silent tick asked again (after the telegram's own request).
        EXPECT_EQ(line.Peer.Take(3, 2000), QByteArray("DDD"));

        // The next telegram makes the data valid with new values; the next
        // tick clears the silence.
        ASSERT_TRUE(line.Deliver(*meter, "123"));
        EXPECT_TRUE(meter->DataValid());
        EXPECT_EQ(meter->GetValue(1), 3);
        line.Advance(2000);
        EXPECT_EQ(meter->SilentTicks, 0);
        EXPECT_TRUE(meter->DataValid());
    }
}

TEST(SerialMeter, TheGapFramesTelegrams)
{
    const struct {
        int PauseMs;
        std::vector<QByteArray> Telegrams;
    } cases[] = {
        {150, {"abcdef"}},        // within the gap: one telegram
        {250, {"abc", "def"}},    // over the gap: two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PauseMs);
        MeterLine line;
        auto meter = MakeMeter<RecordingMeter>();
        meter->SetPort(MeterLine::kCom);
        ASSERT_TRUE(line.Arrive(*meter, "abc"));
        line.Advance(c.PauseMs);
        ASSERT_TRUE(line.Arrive(*meter, "def"));
        line.Advance(200);
        EXPECT_EQ(telegrams(*meter), c.Telegrams);
    }
}

TEST(SerialMeter, ReadsAreBoundedAndTheRestBeginsTheNextTelegram)
{
    MeterLine line;
    auto meter = MakeMeter<RecordingMeter>();
    meter->SetPort(MeterLine::kCom);
    QByteArray flood;
    for (int i = 0; i < 250; ++i)
        flood.append(char('A' + i % 26));
    ASSERT_TRUE(line.Deliver(*meter, flood));
    // 99 bytes at the first event, 99 when the gap ends.
    ASSERT_EQ(telegrams(*meter).size(), 1u);
    EXPECT_EQ(telegrams(*meter)[0], flood.left(2 * TSerialMultimeter::kChunk));
    // The 52 left over begin the next telegram.
    ASSERT_TRUE(line.Deliver(*meter, "!"));
    ASSERT_EQ(telegrams(*meter).size(), 2u);
    EXPECT_EQ(telegrams(*meter)[1], flood.mid(2 * TSerialMultimeter::kChunk) + "!");

    // A receive override that appends keeps RxText bounded.
    meter->AppendRx(QByteArray(500, 'x'));
    EXPECT_LE(meter->RxTextCopy().size(), TSerialMultimeter::kMaxRxText);
}

TEST(SerialMeter, ZeroBytesEndTheFirstReadButNotTheGapRead)
{
    MeterLine line;
    auto meter = MakeMeter<RecordingMeter>();
    meter->SetPort(MeterLine::kCom);
    // The first read keeps the text up to its first zero byte.
    ASSERT_TRUE(line.Deliver(*meter, QByteArray("ab\0cd", 5)));
    // What arrives during the gap is appended with its zero bytes.
    ASSERT_TRUE(line.Arrive(*meter, "12"));
    line.Advance(50);
    line.Peer.Send(QByteArray("3\0" "4", 3));
    while (meter->ComPort.InQueCount() < 3)
        std::this_thread::yield();
    line.Advance(150);
    EXPECT_EQ(telegrams(*meter), (std::vector<QByteArray>{"ab", QByteArray("123\0" "4", 5)}));
}

TEST(SerialMeter, AMeterWithoutAPortGoesSilent)
{
    MeterLine line;
    auto meter = MakeMeter<RecordingMeter>();
    meter->Values[0] = 7;
    // COM 9 names no device: the port stays closed, without an error.
    line.Devices.Map(9, QStringLiteral("/nonexistent/tty"));
    meter->SetPort(9);
    EXPECT_FALSE(meter->ComPort.IsOpen());
    EXPECT_EQ(meter->PortNumber, 9);
    line.Advance(2000);
    EXPECT_FALSE(meter->DataValid());
    EXPECT_EQ(meter->GetValue(1), 7);
    line.Advance(2000);
    EXPECT_EQ(meter->GetValue(1), 0);
}

namespace {

// A meter whose parse waits until the test lets it go, and which notes
// whether its parse had returned when it was freed.
class BlockingMeter : public TSerialMultimeter {
public:
    BlockingMeter(std::atomic<bool>& parseReturnedAtFree) : m_atFree(parseReturnedAtFree) {}
    ~BlockingMeter() override { m_atFree = ParseReturned.load(); }
    void Parse() override
    {
        {
            std::unique_lock lock(Latch);
            Entered = true;
            Changed.notify_all();
            Changed.wait(lock, [&] { return Released; });
        }
        ParseReturned = true;
    }
    void Release()
    {
        std::lock_guard lock(Latch);
        Released = true;
        Changed.notify_all();
    }
    void WaitEntered()
    {
        std::unique_lock lock(Latch);
        Changed.wait(lock, [&] { return Entered; });
    }

    std::mutex Latch;
    std::condition_variable Changed;
    bool Entered = false;
    bool Released = false;
    std::atomic<bool> ParseReturned{false};

private:
    std::atomic<bool>& m_atFree;
};

}  // namespace

TEST(SerialMeter, AMeterIsFreedOnlyAfterItsRunningGapTickReturned)
{
    MeterLine line;
    std::atomic<bool> parseReturnedAtFree{false};
    auto owned = MakeMeter<BlockingMeter>(parseReturnedAtFree);
    BlockingMeter* meter = owned.get();
    meter->SetPort(MeterLine::kCom);
    ASSERT_TRUE(line.Arrive(*meter, "telegram"));
    // The gap tick runs on a thread of the test and blocks in Parse.
    std::thread gap([&] { line.Advance(200); });
    meter->WaitEntered();
    std::thread freeing([&] { owned.reset(); });
    // The free waits for the tick before anything of the meter goes.
    while (line.Timers.StopsWaiting() == 0)
        std::this_thread::yield();
    meter->Release();
    freeing.join();
    gap.join();
    EXPECT_TRUE(parseReturnedAtFree);
    EXPECT_EQ(line.Timers.Running(), 0);
}

TEST(SerialMeter, GetValueReadsConsistentlyWhileTheGapThreadParses)
{
    MeterLine line;
    auto meter = MakeMeter<RecordingMeter>();
    meter->SetPort(MeterLine::kCom);
    std::atomic<bool> done{false};
    // The step's reads run beside the parses of the gap thread.
    std::thread reader([&] {
        while (!done) {
            std::lock_guard lock(meter->Lock());
            const Extended length = meter->GetValue(1);
            const Extended count = meter->GetValue(2);
            EXPECT_TRUE(count == 0 || length == 4);
            (void)meter->DataValid();
        }
    });
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(line.Deliver(*meter, "abcd"));
    done = true;
    reader.join();
    EXPECT_EQ(meter->GetValue(2), 20);
}
