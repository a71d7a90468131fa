// The meters' timers: the periodic thread of the system source (waiting for
// ticks, not for time) and the timer component's rules on a manual source.

#include "hardware/serial_port_meters/meters/MMTimer.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace {

// Counts ticks and lets the test wait for them.
struct TickCounter {
    // Lock guards Count and Thread: the tick writes them on the timer's thread while the test
    // reads them on its own.
    std::mutex Lock;
    std::condition_variable Changed;
    int Count = 0;
    std::thread::id Thread;

    int Tick()
    {
        std::lock_guard lock(Lock);
        ++Count;
        Thread = std::this_thread::get_id();
        Changed.notify_all();
        return Count;
    }
    bool WaitFor(int count)
    {
        std::unique_lock lock(Lock);
        // The condition is checked before the first sleep too, so ticks that came earlier count.
        // After 10 seconds the result is false, which fails the caller's assertion instead of
        // hanging the test.
        return Changed.wait_for(lock, std::chrono::seconds(10), [&] { return Count >= count; });
    }
};

}  // namespace

TEST(MMTimer, StartsDisabledWithItsDefaults)
{
    TMMTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 100);
    EXPECT_EQ(timer.Resolution(), 10);
    EXPECT_EQ(timer.TimerID(), 0u);
}

TEST(MMTimer, TicksOnAThreadOfItsOwnUntilStopped)
{
    TMMTimer timer;
    TickCounter ticks;
    timer.OnTimer = [&](TTickTimer* sender) {
        EXPECT_EQ(sender, &timer);
        ticks.Tick();
    };
    timer.SetInterval(5);
    timer.SetEnabled(true);
    EXPECT_NE(timer.TimerID(), 0u);
    ASSERT_TRUE(ticks.WaitFor(3));
    timer.SetEnabled(false);
    EXPECT_EQ(timer.TimerID(), 0u);
    std::lock_guard lock(ticks.Lock);
    EXPECT_NE(ticks.Thread, std::this_thread::get_id());
}

TEST(MMTimer, StopWaitsForARunningTick)
{
    TMMTimer timer;
    std::mutex latch;
    std::condition_variable changed;
    bool entered = false, release = false;
    std::atomic<bool> returned{false};
    timer.OnTimer = [&](TTickTimer*) {
        std::unique_lock lock(latch);
        // With a 1 ms period further ticks can follow the one held below; they leave at once, so a
        // single tick does the waiting.
        if (entered)
            return;
        entered = true;
        changed.notify_all();
        // The wait gives latch free while it sleeps; otherwise the test could not see entered and
        // the releaser could not set release.
        changed.wait(lock, [&] { return release; });
        returned = true;
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    {
        std::unique_lock lock(latch);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; }));
    }
    // The tick is let go a little after the stop began.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(latch);
        release = true;
        changed.notify_all();
    });
    // This call has to block until the handler has left. The release must therefore come from
    // another thread, and returned must already be true on the next line.
    timer.SetEnabled(false);
    EXPECT_TRUE(returned);
    releaser.join();
}

TEST(MMTimer, ATickMayStopAndStartItsOwnTimer)
{
    TMMTimer timer;
    TickCounter ticks;
    timer.SetInterval(2);
    timer.OnTimer = [&](TTickTimer* sender) {
        // The stop comes before the count, so once WaitFor(3) has seen the third tick the timer is
        // already disabled. A stop from outside waits for a running tick; this one, made inside
        // the tick, must not wait for itself. Ticks 1 and 2 start the timer again, tick 3 does
        // not.
        sender->SetEnabled(false);
        if (ticks.Tick() < 3)
            sender->SetEnabled(true);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(ticks.WaitFor(3));
    // The third tick stopped it for good.
    EXPECT_FALSE(timer.Enabled());
}

TEST(MMTimer, IntervalAndResolutionRestartARunningTimer)
{
    ManualClock clock;
    ManualTimers source(clock);
    ScopedClock useClock(clock);
    InstallMeterTimers(&source);
    {
        TMMTimer timer;
        int ticks = 0;
        timer.OnTimer = [&](TTickTimer*) { ++ticks; };
        timer.SetEnabled(true);
        const std::uint32_t first = timer.TimerID();
        // The default period of 100 ms gives ticks at 100 and 200; 50 ms of the third period have
        // then passed.
        source.Advance(250);
        EXPECT_EQ(ticks, 2);
        // A new period counts from the change.
        timer.SetInterval(300);
        EXPECT_NE(timer.TimerID(), first);
        EXPECT_EQ(source.Running(), 1);
        // Those 50 ms do not count: the next tick is due 300 ms after the change, so 299 ms bring
        // none and one more brings the third.
        source.Advance(299);
        EXPECT_EQ(ticks, 2);
        source.Advance(1);
        EXPECT_EQ(ticks, 3);
        const std::uint32_t second = timer.TimerID();
        timer.SetResolution(5);
        EXPECT_NE(timer.TimerID(), second);
        // Changes while stopped start nothing.
        timer.SetEnabled(false);
        timer.SetInterval(50);
        EXPECT_EQ(source.Running(), 0);
        EXPECT_EQ(timer.TimerID(), 0u);
    }
    // The source is taken out after the block has destroyed the timer, so the timer does not
    // outlive the source it runs on.
    InstallMeterTimers(nullptr);
}

TEST(MMTimer, AFailedStartRaisesWithEnabledAlreadySet)
{
    ManualClock clock;
    ManualTimers source(clock);
    InstallMeterTimers(&source);
    {
        TMMTimer timer;
        source.FailNextStart();
        try {
            timer.SetEnabled(true);
            ADD_FAILURE() << "no EMMTimer";
        } catch (const EMMTimer& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to start multimedia timer."));
        }
        // Enabled is not taken back when the start fails, so it can be true while TimerID is 0;
        // the ID tells whether a timer really runs.
        EXPECT_TRUE(timer.Enabled());
        EXPECT_EQ(timer.TimerID(), 0u);
        // The window timer gives no error of its own.
        TWindowTimer window;
        source.FailNextStart();
        window.SetEnabled(true);
        EXPECT_TRUE(window.Enabled());
    }
    InstallMeterTimers(nullptr);
}

TEST(WindowTimer, TicksOnTheGuiThread)
{
    TWindowTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TTickTimer*) { ++ticks; };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    QElapsedTimer waited;
    waited.start();
    // Ticks arrive while events are processed, so the loop keeps processing them, for about 10
    // seconds at the most.
    while (ticks < 2 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(ticks, 2);
    timer.SetEnabled(false);
    const int stopped = ticks;
    // One more round of events would show a tick still pending after the stop.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, stopped);
}
