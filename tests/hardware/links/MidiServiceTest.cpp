// The MIDI administrator's service: the administrator exists from the
// program's start on, on the process's MIDI layer, and goes with the
// service.

#include "app/HardwareServices.h"
#include "hardware/framework/links/Midi.h"
#include "tests/hardware/links/MidiFakeBackend.h"

#include <gtest/gtest.h>

TEST(MidiService, MakesTheAdministratorAtStartAndFreesItWithItself)
{
    FakeMidiBackend backend;
    InstallMidiBackend(&backend);
    TMidiReceiveControlChangePort port;
    port.SimStart();
    const int client = 0;
    {
        TServiceList services;
        AddHardwareServices(services);
        EXPECT_EQ(MidiAdministrator(), nullptr);
        services.StartAll();
        TMidiAdministrator* admin = MidiAdministrator();
        ASSERT_NE(admin, nullptr);
        EXPECT_EQ(&admin->Backend(), &backend);
        admin->OpenInput(&client, 1, &port);
        backend.Feed(1, {MidiShortMsg(0xB0, 1, 2)});
        EXPECT_EQ(port.QueuedMessages().size(), 1u);
        // Closing the main window keeps it: interfaces may still release
        // their devices while the boards go.
        services.StopAll();
        EXPECT_EQ(MidiAdministrator(), admin);
    }
    EXPECT_EQ(MidiAdministrator(), nullptr);
    // The device was closed and its messages reach no port any more.
    EXPECT_EQ(backend.InputCloses, std::vector<int>{1});
    port.SimStart();
    backend.Feed(1, {MidiShortMsg(0xB0, 1, 2)});
    EXPECT_TRUE(port.QueuedMessages().empty());
    InstallMidiBackend(nullptr);
}
