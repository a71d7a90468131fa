// PT1, PT2 and DT1, and the P, PI, PD and PID controllers.

#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Regler.h"
#include "core/Globals.h"
#include "tests/components/analog/SampledTestSupport.h"
#include "tests/components/common/KitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- PT1

TEST(PT1, FixedPeriodStepsByTheStoredPeriod)
{
    TBTPT1 c;
    c.SetPeriodIndex(4);  // "10 ms"
    // The period is read back from the block because the stored value need not be exactly 0.01,
    // and the expected step count depends on which side it lies.
    const Extended T = c.Period();
    ClockedBench b(c);
    for (int i : {0, 1, 2})
        b.bench.SetInput(i, 1);
    b.bench.Start();
    Extended expected = 0;
    for (int ms = 1; ms <= 500; ++ms) {
        // StepAfter takes microseconds, so 1000 is the 1 ms that the loop counts.
        b.StepAfter(1000);
        // Whichever side of 0.01 the stored period lies, the n-th value
        // appears at the first step of 1 ms not before n·T.
        const int n = int(std::floor(Extended(ms) / 1000 / T));
        // Each due step adds T times the remaining distance to 1, which leaves (1 - T) to the
        // power n after n periods. At 25 ms with T near 0.01, n is 2 and the value about 0.0199.
        expected = 1 - std::pow(1 - T, Extended(n));
        ASSERT_NEAR(double(b.Output()), double(expected), 1e-15) << ms;
    }
    // The tolerance lets the count be 49 or 50 periods, as one period changes the value by only
    // about 0.006 here.
    EXPECT_NEAR(double(expected), 1 - std::pow(0.99, 50), 0.01);  // about 50 periods
}

TEST(PT1, MaxLimitsTheStateFixedPeriodDoesNot)
{
    for (int index : {0, 10}) {
        TBTPT1 c;
        c.SetPeriodIndex(index);
        ClockedBench b(c);
        b.bench.SetInput(0, 1e15L);
        b.bench.SetInput(1, 1);
        b.bench.SetInput(2, 1);
        b.bench.Start();
        // Index 0 is "Max", index 10 a period of 1 s. The fixed period calculates with the stored
        // 1 s and not with the 2 s that passed, so the first step lands exactly on 1e15 and the
        // second finds no distance left.
        b.StepAfter(2'000'000);
        b.StepAfter(2'000'000);
        if (index == 0)
            EXPECT_EQ(b.Output(), TBTPT1::kStateLimit);
        else
            EXPECT_EQ(b.Output(), 1e15L);  // 0 + 1·(1e15 - 0)·1
    }
}

TEST(PT1, ResetAndStates)
{
    TBTPT1 c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(1, 2);
    b.bench.SetInput(2, 1);
    b.bench.Start();
    // The state moves by 0.5 s times 1/T1 = 1 times the distance 1, giving 0.5, and P = 2 doubles
    // it at the output. "/RST" has not been set yet and does not hold the block in reset.
    b.StepAfter(500'000);
    EXPECT_EQ(c.State(), 0.5L);
    EXPECT_EQ(b.Output(), 1);  // P·state
    b.bench.SaveState();
    b.bench.Stop();
    EXPECT_EQ(b.Output(), 0);
    b.bench.Start();
    b.bench.LoadState();
    EXPECT_EQ(b.Output(), 0.5L);  // the state itself, not times P
    // "/RST" low: 0, and the time base moves on, so no jump after release.
    b.bench.SetInputBool(3, false);
    b.StepAfter(10'000'000);
    EXPECT_EQ(b.Output(), 0);
    b.bench.SetInputBool(3, true);
    // Only the 0.1 s after the release counts: the state becomes 0.1 and P = 2 makes it 0.2. The
    // 10 s spent in reset must not enter.
    b.StepAfter(100'000);
    EXPECT_NEAR(double(b.Output()), 2 * 0.1, 1e-15);
}

// ---- PT2

TEST(PT2, ZeroReciprocalTimeHolds)
{
    TBTPT2 c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(1, 1);
    b.bench.Start();
    b.bench.LoadState();  // nothing saved: 0
    // "Value1" comes back as the rate and "Value2" as the value. Here loading sets the output at
    // once, unlike in the PI controller.
    b.bench.Ini().writeFloat(c.StateSection(QStringLiteral("MAIN")), QStringLiteral("Value1"), 2);
    b.bench.Ini().writeFloat(c.StateSection(QStringLiteral("MAIN")), QStringLiteral("Value2"), 3);
    b.bench.LoadState();
    EXPECT_EQ(b.Output(), 3);
    // 1/T is not set and counts as 0. A rate of 2 that was still integrated would move the value
    // by 0.2 in each of these steps, so both states have to stand still.
    for (int i = 0; i < 10; ++i)
        b.StepAfter(100'000);
    EXPECT_EQ(c.Rate(), 2);
    EXPECT_EQ(c.Value(), 3);
}

TEST(PT2, UndampedOscillatesAboutPX)
{
    TBTPT2 c;
    c.SetPeriodIndex(1);  // 1 ms
    ClockedBench b(c);
    // The end value is P·X = 3, and without damping the output swings equally far to both sides,
    // from 0 to 6. With 1/T = 10 one swing takes about 0.63 s, so the 3000 steps of 1 ms cover
    // more than four. The tolerance of 0.1 leaves room for the error of stepwise integration.
    b.bench.SetInput(0, 2);  // X
    b.bench.SetInput(1, 1.5L);  // P
    b.bench.SetInput(2, 10);  // 1/T
    b.bench.Start();
    Extended low = 1e9, high = -1e9;
    for (int i = 0; i < 3000; ++i) {
        b.StepAfter(1000);
        low = std::min(low, b.Output());
        high = std::max(high, b.Output());
    }
    EXPECT_NEAR(double(high), 6, 0.1);
    EXPECT_NEAR(double(low), 0, 0.1);
}

TEST(PT2, FixedPeriodBoundsTheStates)
{
    TBTPT2 c;
    // Unlike PT1, PT2 limits its states with a fixed period too. The huge inputs would drive both
    // far past the limit within a few steps.
    c.SetPeriodIndex(10);
    ClockedBench b(c);
    b.bench.SetInput(0, 1e30L);
    b.bench.SetInput(1, 1);
    b.bench.SetInput(2, 1e10L);
    b.bench.SetInput(3, 1);
    b.bench.Start();
    for (int i = 0; i < 20; ++i) {
        b.StepAfter(1'000'000);
        ASSERT_LE(std::fabs(c.Rate()), TBTPT2::kStateLimit);
        ASSERT_LE(std::fabs(c.Value()), TBTPT2::kStateLimit);
    }
    b.bench.SaveState();
    EXPECT_EQ(b.bench.Ini().readFloat(c.StateSection(QStringLiteral("MAIN")), QStringLiteral("Value2"), 0),
              c.Value());
}

// ---- DT1

TEST(DT1, PureDifferentiatorOnARamp)
{
    TBTDT1 c;
    ClockedBench b(c);
    b.bench.SetInput(1, 1);  // KD; T1 open: 0
    b.bench.Start();
    for (int ms = 1; ms <= 50; ++ms) {
        // The input rises by 0.004 per step of 0.001 s, so KD = 1 and no lag give the slope 4 from
        // the first step on.
        b.bench.SetInput(0, 4 * Extended(ms) / 1000);
        b.StepAfter(1000);
        EXPECT_NEAR(double(b.Output()), 4, 1e-12);
    }
}

TEST(DT1, ZeroDivisorSkipsTheComputation)
{
    // The divisor is T1 plus the elapsed time. It becomes 0 twice here, once as 0 + 0 and once as
    // -0.002 + 0.002. A skipped computation must keep the output, the previous input and the time
    // base, so the last step sees the change from 1 to 5 over 1 + 2 ms and gives 4 / 0.003.
    TBTDT1 c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(1, 1);
    b.bench.Start();
    b.StepAfter(1000);
    EXPECT_NEAR(double(b.Output()), 1000, 1e-9);
    b.bench.SetInput(0, 5);
    b.bench.Step();  // T1 = 0 and no time: skipped
    EXPECT_NEAR(double(b.Output()), 1000, 1e-9);
    b.bench.SetInput(2, -0.002L);  // T1 = -dt
    b.StepAfter(2000);
    EXPECT_NEAR(double(b.Output()), 1000, 1e-9);
    b.bench.SetInput(2, 0);
    b.StepAfter(1000);  // 3 ms since the last computation
    EXPECT_NEAR(double(b.Output()), 4 / 0.003, 1e-6);
}

TEST(DT1, LagDecaysAfterAStep)
{
    TBTDT1 c;
    c.SetPeriodIndex(4);
    ClockedBench b(c);
    b.bench.SetInput(1, 1);
    b.bench.SetInput(2, 0.1L);
    b.bench.Start();
    b.bench.SetInput(0, 1);
    // The period is 10 ms, but the measured 11 ms go into the divisor: 1 / (0.1 + 0.011).
    b.StepAfter(11'000);
    const Extended first = b.Output();
    EXPECT_NEAR(double(first), 1 / 0.111, 1e-9);
    b.StepAfter(5000);  // not due
    EXPECT_EQ(b.Output(), first);
    // At 22 ms the next computation is due. The input no longer changes, so only the old output
    // times T1 / (T1 + 0.011) remains, with the 11 ms counted from the last computation and not
    // from the scheduled 10 ms.
    b.StepAfter(6000);
    EXPECT_NEAR(double(b.Output()), double(first * 0.1L / 0.111L), 1e-9);
}

// ---- P

TEST(PController, ErrorTimesGainInTheSameStep)
{
    TBT_P_Regler c;
    ComponentBench bench(c);
    bench.SetInput(0, 3);
    bench.SetInput(1, 1);
    bench.SetInput(2, 2);
    bench.Start();
    // No clock is needed, since the output is (3 - 1) · 2 = 4 without regard to elapsed time.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 4);
    bench.SetInput(2, 1e15L);  // no limit
    bench.Step();
    EXPECT_EQ(bench.Output(0), 2e15L);
    EXPECT_FALSE(c.HasDialog);
    // Nothing of its own after the name.
    ScopedLanguage german(0);
    EXPECT_TRUE(ComponentBench::Write(c).endsWith("P-Regler"));
}

// ---- PI

TEST(PIController, StopsAtTheUpperLimitAndFallsAtOnce)
{
    TBT_PI_Regler c;
    c.Upper = 10;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(3, 1);  // KI; KP open
    b.bench.Start();
    // The integral grows by 1 per second up to the limit at 10 s and must stop there. Had it run
    // on to 15, half a second at error -1 would leave 14.5 and the output would stay at 10 instead
    // of falling to 9.5.
    for (int s = 1; s <= 15; ++s) {
        b.StepAfter(1'000'000);
        EXPECT_EQ(b.Output(), std::min(s, 10));
    }
    b.bench.SetInput(0, -1);
    b.StepAfter(500'000);
    EXPECT_EQ(b.Output(), 9.5L);
}

TEST(Controllers, CrossedLimitsGiveTheLowerLimit)
{
    TBT_PI_Regler pi;
    TBT_PD_Regler pd;
    TBT_PID_Regler pid;
    for (ControllerBase* c : {static_cast<ControllerBase*>(&pi), static_cast<ControllerBase*>(&pd),
                              static_cast<ControllerBase*>(&pid)}) {
        // The lower limit lies above the upper one, so no value satisfies both. The result is 5
        // for each error, as if the upper limit were applied first and the lower one last.
        c->Lower = 5;
        c->Upper = -5;
        ClockedBench b(*c);
        for (Extended e : {-100.0L, 0.0L, 100.0L}) {
            b.bench.SetInput(0, e);
            b.bench.SetInput(2, 1);
            b.StepAfter(1000);
            EXPECT_EQ(b.Output(), 5) << c->ClassName().toStdString();
        }
    }
}

TEST(PIController, SavedValueReplacesInitAfterRestart)
{
    TBT_PI_Regler c;
    c.Init = 7;
    ClockedBench b(c);
    b.bench.SetInput(3, 1);  // e = 0: the integral stays
    b.bench.Start();
    b.StepAfter(1000);
    EXPECT_EQ(b.Output(), 7);
    // The entry is written by hand to differ from Init. A start alone ignores it and sets the
    // integral to Init; only LoadState brings in the 2.
    b.bench.Ini().writeFloat(c.StateSection(QStringLiteral("MAIN")), QStringLiteral("Value"), 2);
    b.bench.Stop();
    b.bench.Start();
    EXPECT_EQ(c.Integral(), 7);
    b.bench.LoadState();
    EXPECT_EQ(c.Integral(), 2);
    EXPECT_EQ(b.Output(), 7);  // loading does not write the output
    b.StepAfter(1000);
    EXPECT_EQ(b.Output(), 2);
    // A missing entry gives 0.
    b.bench.Ini().clear();
    b.bench.LoadState();
    EXPECT_EQ(c.Integral(), 0);
}

TEST(PIController, FirstComputationIntegratesOnlySinceTheStart)
{
    TBT_PI_Regler c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(3, 1);
    b.bench.Start();
    b.StepAfter(1'000'000);
    b.bench.Stop();
    // The start must take a new time base and reset the integral. Otherwise the minute between the
    // runs, or the 1 collected in the first run, would show in the 0.25.
    b.clock.advanceSeconds(60);  // between the runs
    b.bench.Start();
    b.StepAfter(250'000);
    EXPECT_EQ(b.Output(), 0.25L);
}

TEST(PIController, ResetHeldLow)
{
    for (int index : {0, 10}) {
        TBT_PI_Regler c;
        c.SetPeriodIndex(index);
        c.Init = 1;
        ClockedBench b(c);
        b.bench.SetInput(0, 1);
        b.bench.SetInput(2, 2);
        b.bench.SetInput(3, 1);
        b.bench.Start();
        b.StepAfter(1'000'000);
        // The three parts are KP·e = 2, Init = 1 and 1 s of integration at KI = 1.
        EXPECT_EQ(b.Output(), 2 + 1 + 1);
        b.bench.SetInputBool(4, false);
        b.StepAfter(3'000'000);
        // Max: kp·e + Init; a fixed period never falls due and holds.
        EXPECT_EQ(b.Output(), index == 0 ? 3 : 4);
        EXPECT_EQ(c.Integral(), 1);
    }
}

TEST(PIController, FixedPeriodIntegratesTheMeasuredTime)
{
    TBT_PI_Regler c;
    c.SetPeriodIndex(10);
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(3, 1);
    b.bench.Start();
    // Not due before 1 s has passed, so the output stays at its initial 0.
    b.StepAfter(900'000);
    EXPECT_EQ(b.Output(), 0);
    // The first due step integrates all of the 1.5 s, not one period of 1 s.
    b.StepAfter(600'000);  // 1.5 s since the start
    EXPECT_EQ(b.Output(), 1.5L);
    b.StepAfter(600'000);  // 2.1 s: 1.1 s since the scheduled instant 1 s
    // 1.5 + 1.1 gives 2.6; measuring from the computation at 1.5 s instead would give 2.1.
    EXPECT_EQ(b.Output(), 2.6L);
}

// ---- PD and PID

TEST(PDController, RampGivesProportionalPlusSlope)
{
    for (bool pid : {false, true}) {
        TBT_PD_Regler pd;
        TBT_PID_Regler pidc;
        ControllerBase& c = pid ? static_cast<ControllerBase&>(pidc) : pd;
        ClockedBench b(c);
        // The PID controller has KI on pin 3, which moves KD to pin 4.
        const int kd = pid ? 4 : 3;
        b.bench.SetInput(2, 2);   // KP
        b.bench.SetInput(kd, 1);  // KD; KI open
        b.bench.Start();
        for (int ms = 1; ms <= 20; ++ms) {
            // The error rises by 5 per second, so the derivative part is a constant 5 beside 2·e.
            // At 3 ms, e is 0.015 and the output 5.03.
            const Extended e = 5 * Extended(ms) / 1000;
            b.bench.SetInput(0, e);
            b.StepAfter(1000);
            EXPECT_NEAR(double(b.Output()), double(2 * e + 5), 1e-9) << ms;
        }
    }
}

TEST(PDController, FilteredDerivativeLags)
{
    TBT_PD_Regler c;
    c.Filter().Enabled = true;
    ClockedBench b(c);
    // KP is left unset, so the output is the derivative part alone.
    b.bench.SetInput(3, 1);
    b.bench.Start();
    b.bench.SetInput(0, 1);
    b.StepAfter(1000);
    // Unfiltered the step would give 1000; through four stages very little.
    EXPECT_GT(b.Output(), 0);
    EXPECT_LT(b.Output(), 1);
}

TEST(Controllers, NoElapsedTimeInMaxLeavesTheOutput)
{
    TBT_PD_Regler pd;
    TBT_PID_Regler pid;
    for (ControllerBase* c : {static_cast<ControllerBase*>(&pd), static_cast<ControllerBase*>(&pid)}) {
        ClockedBench b(*c);
        b.bench.SetInput(0, 1);
        b.bench.SetInput(2, 1);
        b.bench.Start();
        // The clock has not moved since the start. The whole computation is left out, the
        // proportional part included, or the output would already be 1. The P controller, by
        // contrast, follows its inputs without any time passing.
        b.bench.Step();
        EXPECT_EQ(b.Output(), 0) << c->ClassName().toStdString();
        b.StepAfter(1000);
        EXPECT_EQ(b.Output(), 1);
        b.bench.SetInput(0, 3);
        b.bench.Step();
        EXPECT_EQ(b.Output(), 1);
    }
}

TEST(PIDController, ResetTouchesOnlyTheIntegral)
{
    TBT_PID_Regler c;
    c.Init = 0.5L;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.SetInput(2, 2);  // KP
    b.bench.SetInput(3, 1);  // KI
    // "/RST" is low from before the start and stays low. The PI controller in "Max" shows KP·e +
    // Init in this state, while the PID controller still adds the integration of the current step.
    b.bench.SetInputBool(5, false);
    b.bench.Start();
    for (int i = 0; i < 3; ++i) {
        b.StepAfter(1'000'000);
        // The integral restarts at Init every step, then integrates 1 s.
        EXPECT_EQ(b.Output(), 2 + 0.5L + 1);
    }
}

TEST(Controllers, Identity)
{
    ScopedLanguage english(1);
    TBT_P_Regler p;
    TBT_PI_Regler pi;
    TBT_PD_Regler pd;
    TBT_PID_Regler pid;
    EXPECT_EQ(p.GetTypeName(), QStringLiteral("P controller"));
    EXPECT_EQ(pid.GetTypeName(), QStringLiteral("PID controller"));
    EXPECT_EQ(pid.TypePrefix(), QStringLiteral("PID-"));
    // PI has its reset on pin 4 and PID on pin 5 because of the added KD. PD has no integral and
    // so no reset pin.
    EXPECT_EQ(pi.InputCount(), 5);
    EXPECT_EQ(pd.InputCount(), 4);
    EXPECT_EQ(pid.InputCount(), 6);
    EXPECT_EQ(pid.Input(5).Name(), QStringLiteral("/RST"));
    EXPECT_EQ(pd.HelpContext, 18850);
}

// ---- closed loop

// A PI controller (KP = 1, KI = 1) on a PT1 (P = 1, 1/T1 = 1), both "Max",
// set point 1: the loop is the first-order lag 1/(s + 1).
TEST(ClosedLoop, PIDrivesPT1LikeAFirstOrderLag)
{
    // Both benches run on this one clock, so controller and plant see the same millisecond pass.
    ManualClock clock;
    ScopedClock scoped(clock);
    TBT_PI_Regler pi;
    TBTPT1 pt1;
    ComponentBench controller(pi);
    ComponentBench plant(pt1);
    controller.SetInput(0, 1);
    // The measured value here and the plant's input below start at 0; the loop overwrites the
    // sources of both pins in each step.
    controller.SetInput(1, 0);
    controller.SetInput(2, 1);
    controller.SetInput(3, 1);
    plant.SetInput(0, 0);
    plant.SetInput(1, 1);
    plant.SetInput(2, 1);
    controller.Start();
    plant.Start();
    // Kept outside the loop over the checkpoints, so that each one continues the same run.
    int ms = 0;
    for (double t : {0.5, 1.0, 2.0, 5.0}) {
        for (; ms < int(t * 1000); ++ms) {
            clock.advanceMilliseconds(1);
            // The controller works with the plant output of the previous millisecond, then the
            // plant takes the fresh controller output. This closes the loop with a delay of one
            // step, which the tolerance of 0.005 has to cover.
            controller.SourceOf(1).Value = plant.Output(0);
            controller.Step();
            plant.SourceOf(0).Value = controller.Output(0);
            plant.Step();
        }
        // The controller's (s + 1)/s cancels the plant's 1/(s + 1) and leaves 1/s, which the
        // feedback turns into the lag. Its step response is 1 - exp(-t), about 0.632 at 1 s.
        EXPECT_NEAR(double(plant.Output(0)), 1 - std::exp(-t), 0.005) << t;
    }
}

} // namespace
