// A hardware component whose driver waits, in a board run driven by the
// run loop: the circuit keeps stepping through the idle step, the waiting
// port is not entered again, and the loop's timers that fire while the
// driver lets the event loop turn run no batch of their own.

#include "tests/support/hardware/TestInterface.h"

#include "hardware/framework/BT_Hardware.h"

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "workbench/RunLoop.h"

#include <gtest/gtest.h>

namespace {

TEST(HardwareRun, AWaitingDriverKeepsTheCircuitSteppingAndNestsNoBatch)
{
    TSteppingClock clock(100);
    ScopedClock scoped(clock);
    TPlatine board;
    auto& hw = board.Insert(std::make_unique<TBTHardware>(std::make_unique<TTestInterface>(1, 1)));
    auto& device = static_cast<TTestInterface&>(*hw.Interface());
    device.Out->Record = false;
    // The first transfer waits 5 ms for the device.
    device.Out->OnTransfer = [](TTestOutPort& port) {
        if (port.Transfers == 1)
            port.Wait(5);
    };
    board.PrepareSimulation();
    EXPECT_EQ(device.Prepared, 1);

    TRunLoop loop;
    int loopSteps = 0;
    loop.Step = [&] {
        ++loopSteps;
        board.SimulationStep();
    };
    SimulationRunning = true;
    loop.Start(true);
    loop.FastBatch();
    SimulationRunning = false;
    loop.Stop();
    board.StopAll();

    EXPECT_EQ(loopSteps, TRunLoop::kStepsPerBatch);          // no batch ran inside the wait
    EXPECT_EQ(device.Out->Transfers, TRunLoop::kStepsPerBatch);  // never entered while it waited
    const int idleSteps = device.In->Transfers - TRunLoop::kStepsPerBatch;
    // The circuit ran on meanwhile (each round reads the clock twice: the
    // wait and the stamp of the value the nested step gives the pin).
    EXPECT_GE(idleSteps, 20);
    EXPECT_EQ(board.StepCounter, std::uint32_t(TRunLoop::kStepsPerBatch + idleSteps));
    EXPECT_FALSE(device.Active);
}

} // namespace
