// The service that keeps the automation devices' program-life objects.

#include "tests/hardware/usb_daq/activex/FakeControl.h"

#include "app/ActiveXService.h"
#include "app/HardwareServices.h"

#include <gtest/gtest.h>

namespace {

// Checks that TActiveXService puts its own keeper of program-life objects in place of the
// process-wide one while it lives. Destroying the service frees what was kept and brings the
// former keeper back. Pool is a plain per-type object; its Users value shows that the keeper's
// contents outlast a start and stop.
struct Pool {
    int Users = 0;
};

TEST(ActiveXService, InstallsItsKeeperAndFreesWhatItKeepsWhenItGoes)
{
    const TProgramControls* process = &ProgramControls();
    auto log = std::make_shared<TFakeLog>(QUuid());
    {
        TServiceList services;
        auto& service = static_cast<TActiveXService&>(services.Add(std::make_unique<TActiveXService>()));
        ASSERT_EQ(&ProgramControls(), &service.Controls());
        ProgramControls().Single<Pool>().Users = 2;
        ProgramControls().KeepControl(std::make_unique<TFakeControl>(log));
        // Opening and closing the main window frees nothing.
        services.StartAll();
        services.StopAll();
        EXPECT_FALSE(log->Freed);
        EXPECT_EQ(ProgramControls().FindSingle<Pool>()->Users, 2);
    }
    // The log is held by the test as well, so it can be read after the keeper destroyed the
    // control.
    EXPECT_TRUE(log->Freed);
    EXPECT_EQ(&ProgramControls(), process);
    EXPECT_EQ(ProgramControls().FindSingle<Pool>(), nullptr);
}

TEST(ActiveXService, IsOneOfTheHardwareServices)
{
    const TProgramControls* process = &ProgramControls();
    {
        TServiceList services;
        AddHardwareServices(services);
        EXPECT_NE(&ProgramControls(), process);
    }
    EXPECT_EQ(&ProgramControls(), process);
}

}  // namespace
