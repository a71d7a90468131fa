/*
 * Checks the clock reached through Clock::instance(): a ManualClock moved by hand, which a
 * ScopedClock puts in place, and the system clock that returns when the ScopedClock ends.
 * Advancing moves counter, ticks and wall time together; shiftWallClock moves the wall time alone.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, ManualClockDrivesEveryReading)
{
    ManualClock manual;
    ScopedClock installed(manual);
    Clock& c = Clock::instance();
    EXPECT_EQ(&c, &manual);
    const auto t0 = c.performanceCounter();
    manual.advanceSeconds(0.25);
    EXPECT_EQ(c.performanceCounter() - t0, c.performanceFrequency() / 4);
    EXPECT_EQ(c.tickCount(), 250u);
    EXPECT_EQ(c.now().time().msec(), 250);

    // The base lies 10 ticks short of the 32-bit wrap, so 20 ms carry the count past it.
    manual.setTickBase(0xFFFFFFFFu - 9);
    manual.advanceMilliseconds(20);
    EXPECT_LT(c.tickCount(), 1000u);  // wrapped
}

TEST(Clock, ManualClockWithAnotherFrequencyAndAWallClockSetAlone)
{
    ManualClock manual(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), 3'579'545);
    EXPECT_EQ(manual.performanceFrequency(), 3'579'545);
    manual.advanceSeconds(2.5);
    EXPECT_EQ(manual.performanceCounter(), 8'948'862);  // 2.5 s, truncated
    // These 3.15e12 ms times the frequency make about 1.13e19, beyond a signed 64-bit number,
    // though the resulting count fits easily.
    manual.advanceMilliseconds(1000LL * 3600 * 24 * 365 * 100);  // a century on: no overflow
    EXPECT_EQ(manual.performanceCounter(), 8'948'862LL + 3'579'545LL * 3600 * 24 * 365 * 100);

    ManualClock set(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    set.shiftWallClock(-3600 * 1000);
    EXPECT_EQ(set.now(), QDateTime(QDate(2024, 1, 1), QTime(11, 0)));
    EXPECT_EQ(set.performanceCounter(), 0);
    EXPECT_EQ(set.tickCount(), 0u);
    set.advanceMilliseconds(1500);
    EXPECT_EQ(set.now(), QDateTime(QDate(2024, 1, 1), QTime(11, 0, 1, 500)));
}

TEST(Clock, SystemClockIsRestoredAndMonotonic)
{
    {
        ManualClock manual;
        ScopedClock installed(manual);
    }
    Clock& c = Clock::instance();
    EXPECT_EQ(&c, &Clock::system());
    const auto a = c.performanceCounter();
    const auto b = c.performanceCounter();
    EXPECT_LE(a, b);
    EXPECT_GT(c.performanceFrequency(), 0);
}
