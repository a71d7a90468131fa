// The IO-Warrior, the Quancom relay card, the ROBO Interface, the LabJack U3
// and UE9 and the EZ-USB boxes without their maker's library: who warns
// when, whether the settings dialog opens, that a run calls nothing even
// when the library appears during it, and that the next run start finds it.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/framework/BT_Hardware.h"
#include "hardware/usb_daq/vendor_libraries/EzUsb.h"
#include "hardware/usb_daq/vendor_libraries/IOWarrior.h"
#include "hardware/usb_daq/vendor_libraries/LabJack.h"
#include "hardware/usb_daq/vendor_libraries/Quancom.h"
#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"

#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>

namespace {

// What one driver must do without its library. The test walks through the fields in order: open
// the settings twice, start a run, let the library appear, start again.
struct MissingCase {
    const char* driver;
    std::function<std::unique_ptr<TIOInterface>()> make;
    // The name under which FakeVendor lists the calls, and the file name that the driver looks
    // for; Install needs both.
    const char* fake;
    const char* linuxName;
    // Warnings after opening the settings once and twice, and whether the
    // dialog was shown.
    int warningsAfterFirst, warningsAfterSecond;
    bool dialogShown;
    // A warning at every run start.
    bool warnsAtStart;
    // Title of the warnings; empty for the drivers that give none.
    const char* caption;
};

// Gives a factory instead of an object, so every case gets a new driver, made only after its
// folder, messages and clock are in place.
template <class T>
std::function<std::unique_ptr<TIOInterface>()> Maker()
{
    return [] { return std::make_unique<T>(); };
}

// Three manners: the IO-Warrior warns once but shows its dialog, the Quancom, ROBO and LabJack
// drivers warn each time and show none, the EZ-USB boxes show the dialog and never warn.
const MissingCase kCases[] = {
    {"IO-Warrior", Maker<TWarrior>(), "iowkit", "libiowkit.so", 1, 1, true, true, "IO-Warrior 24/40"},
    {"Quancom", Maker<TQuancom_USBREL8>(), "qlib32", "qlib32.so", 1, 2, false, true, "Quancom USBREL8"},
    {"ROBO", Maker<TRoboInterface>(), "ftlib", "ftlib.so", 1, 2, false, true, "ROBO Interface"},
    {"LabJack U3", Maker<TLabJack_U3>(), "labjackud", "liblabjackud.so", 1, 2, false, true, "LabJack U3"},
    {"LabJack UE9", Maker<TLabJack_UE9>(), "labjackud", "liblabjackud.so", 1, 2, false, true, "LabJack UE9"},
    {"8841", Maker<THT_USB_8841>(), "usb8ioadd", "usb8ioadd.so", 0, 0, true, false, ""},
    {"32In32Out", Maker<THT_USB_32In32Out>(), "usb32io", "usb32io.so", 0, 0, true, false, ""},
    {"relay card", Maker<THT_USB_REL>(), "usb8io", "usb8io.so", 0, 0, true, false, ""},
};

}  // namespace

TEST(VendorDriversWithoutLibrary, WarnAsTheirDeviceSaysCallNothingAndFindItAtTheNextStart)
{
    for (const MissingCase& c : kCases) {
        SCOPED_TRACE(c.driver);
        // Everything the driver meets is new for each case, so no library installed for one driver
        // is found by the next.
        VendorFolder folder;
        RecordingMessages messages;
        CountingPresenter presenter;
        TSteppingClock clock(1000);
        ScopedClock useClock(clock);

        // The hardware object takes over the driver; iface only borrows it and is valid as long as
        // hardware lives.
        TBTHardware hardware(c.make());
        TIOInterface* iface = hardware.Interface();
        EXPECT_TRUE(messages.entries().empty()) << "construction is silent";

        hardware.EditProperties();
        EXPECT_EQ(int(messages.entries().size()), c.warningsAfterFirst);
        hardware.EditProperties();
        EXPECT_EQ(int(messages.entries().size()), c.warningsAfterSecond);
        EXPECT_EQ(presenter.Shown, c.dialogShown ? 2 : 0);
        for (const auto& m : messages.entries()) {
            EXPECT_EQ(m.caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(m.icon, Msg::Icon::Warning);
        }

        // The warnings of the settings dialog must not count as warnings of the run start.
        messages.clear();
        {
            // The driver looks for its library when the run starts, which is here. The block ends
            // this run before the calls are counted, so a call made at the stop would show up too.
            InterfaceRun run(*iface);
            EXPECT_EQ(int(messages.entries().size()), c.warnsAtStart ? 1 : 0);
            // The library appears while the run goes on: this run calls
            // nothing all the same.
            folder.Install(QString::fromLatin1(c.fake), QString::fromLatin1(c.linuxName));
            run.Step(20);
        }
        EXPECT_EQ(FakeVendor::Calls(), QStringList());

        messages.clear();
        {
            // The same driver object as before: the failed search of the first run must not be
            // remembered.
            InterfaceRun run(*iface);
            run.Step(2);
        }
        EXPECT_TRUE(messages.entries().empty());
        // Two steps are enough, as it only matters that the library is called at all.
        EXPECT_FALSE(FakeVendor::CallsOf(QString::fromLatin1(c.fake)).isEmpty()) << "found at the next run start";
    }
}

TEST(VendorDrivers, NameTheirMakersLibraryBesideTheProgramForACompiledProgram)
{
    TempExeFolder exe;
    // Empty files do, since only their names and places matter. The Quancom library lies there as
    // well, so its empty list below does not come from a missing file.
    for (const char* file : {"libiowkit.so", "ftlib.so", "usb8ioadd.so", "usb32io.so", "usb8io.so", "qlib32.so"}) {
        QFile f(exe.file(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* driver;
        std::function<std::unique_ptr<TIOInterface>()> make;
        const char* file;  // "" none
    } cases[] = {
        {"IO-Warrior", Maker<TWarrior>(), "libiowkit.so"},
        {"ROBO", Maker<TRoboInterface>(), "ftlib.so"},
        {"8841", Maker<THT_USB_8841>(), "usb8ioadd.so"},
        {"32In32Out", Maker<THT_USB_32In32Out>(), "usb32io.so"},
        {"relay card", Maker<THT_USB_REL>(), "usb8io.so"},
        {"Quancom", Maker<TQuancom_USBREL8>(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        TBTHardware hardware(c.make());
        // An empty name has the terminating zero as its first character and stands for an empty
        // list, not for a list with one empty name.
        const QStringList expected =
            c.file[0] ? QStringList{exe.file(QString::fromLatin1(c.file))} : QStringList();
        EXPECT_EQ(hardware.DataFiles(), expected);
    }
}
