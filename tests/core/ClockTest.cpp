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

    manual.setTickBase(0xFFFFFFFFu - 9);
    manual.advanceMilliseconds(20);
    EXPECT_LT(c.tickCount(), 1000u);  // wrapped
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
