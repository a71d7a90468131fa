/*
 * Checks that division by zero, overflow and invalid operations end in a FloatFault, while
 * underflow and inexact results pass. guardedFloat wraps a single callable; a FloatGuard object
 * instead covers the statements after its construction until check is called. Floating-point flags
 * stay set until cleared, so the order of arithmetic, guard and reset matters.
 */
#include "core/FloatGuard.h"
#include "core/ForeignFloat.h"

#include "core/Extended.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Volatile keeps the compiler from folding the arithmetic, which would raise no flag at run time.
volatile Extended g_zero = 0.0L;
volatile Extended g_big = 1e4000L;
volatile Extended g_tiny = 1e-4000L;
} // namespace

TEST(FloatGuard, FaultsBecomeExceptions)
{
    struct Case {
        const char* name;
        std::function<Extended()> work;
        int flag;
    } cases[] = {
        {"division by zero", [] { return 1.0L / g_zero; }, FE_DIVBYZERO},
        {"overflow", [] { return g_big * g_big; }, FE_OVERFLOW},
        {"invalid", [] { return std::sqrt(-1.0L - g_zero); }, FE_INVALID},
        {"zero by zero", [] { return g_zero / g_zero; }, FE_INVALID},
    };
    for (const auto& c : cases) {
        try {
            guardedFloat(c.work);
            ADD_FAILURE() << c.name;
        } catch (const FloatFault& f) {
            // A mask test, because a fault can bring other flags along: overflow also raises
            // inexact.
            EXPECT_TRUE(f.flags() & c.flag) << c.name;
            EXPECT_FALSE(f.message().isEmpty());
        }
    }
}

TEST(FloatGuard, UnderflowAndInexactAreNoFault)
{
    EXPECT_NO_THROW(guardedFloat([] { return g_tiny * g_tiny; }));
    EXPECT_NO_THROW(guardedFloat([] { return 1.0L / 3.0L + g_zero; }));
}

TEST(FloatGuard, EarlierFaultsDoNotLeakIntoANewGuard)
{
    volatile Extended r = 1.0L / g_zero;
    (void)r;
    FloatGuard guard;
    EXPECT_FALSE(guard.faulted());
    volatile Extended s = 1.0L / g_zero;
    (void)s;
    EXPECT_THROW(guard.check(), FloatFault);
    guard.reset();
    EXPECT_NO_THROW(guard.check());
}

TEST(FloatGuard, FlagsOfForeignCodeDoNotCount)
{
    // Library code raising a fault flag (x87 arithmetic and a raised flag)
    // inside a guarded step: the step's check sees only its own.
    FloatGuard guard;
    // The square root gives NaN, which compares unequal to zero, so the lambda returns 1.
    EXPECT_EQ(foreignFloat([] {
                  std::feraiseexcept(FE_OVERFLOW);
                  return std::sqrt(-1.0L - g_zero) != 0.0L ? 1 : 2;
              }),
              1);
    EXPECT_NO_THROW(guard.check());
    // A fault of the step raised before the library call still counts.
    const volatile Extended q = 1.0L / g_zero;
    (void)q;
    // Clearing the flags in here must not lose the division by zero raised outside.
    foreignFloat([] { std::feclearexcept(FloatGuard::kFaults); });
    EXPECT_EQ(guard.raised(), FE_DIVBYZERO);
    guard.reset();
}
