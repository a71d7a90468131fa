// The binding of the makers' libraries: where a library is looked for, what
// a load binds, what an unload clears, the order of the unloads at exit.

#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "app/VendorLibraryService.h"
#include "core/Globals.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// ExeFolder for the life of the object.
class ExeFolderAs {
public:
    // The old folder is saved by the initializer, before the body replaces it.
    explicit ExeFolderAs(const QString& folder) : m_old(ExeFolder) { ExeFolder = folder; }
    // Restores the folder even when a failed ASSERT leaves the test early; ExeFolder is global and
    // later tests read it.
    ~ExeFolderAs() { ExeFolder = m_old; }

private:
    QString m_old;
};

} // namespace

TEST(VendorLibraryPaths, NamesAndCandidatesFollowTheFileTable)
{
    const ExeFolderAs exe(QStringLiteral("/opt/qx/"));
    // An empty candidates list means that the paths of this file are not compared, not that there
    // are none.
    struct Case {
        VendorFile file;
        const char* vendorName;
        QStringList linuxNames;
        QStringList candidates;
    };
    // The order matters, since the first candidate that loads is taken. Each name is tried in the
    // program's folder and then bare, which leaves the search to the system, before the next name
    // has its turn.
    const Case cases[] = {
        // A library of the same C API first, then the vendor name; beside
        // the program before the system's search path.
        {VendorFile::K8055D, "K8055D.dll", {"libk8055.so", "libk8055.so.0", "k8055d.so"},
         {"/opt/qx/libk8055.so", "libk8055.so", "/opt/qx/libk8055.so.0", "libk8055.so.0", "/opt/qx/k8055d.so",
          "k8055d.so"}},
        {VendorFile::IowKit, "iowkit.dll", {"libiowkit.so", "libiowkit.so.1", "iowkit.so"}, {}},
        {VendorFile::FTLib, "FTLib.dll", {"libroboint.so", "libroboint.so.0", "ftlib.so"}, {}},
        {VendorFile::Phidget20, "phidget20.dll", {"libphidget21.so", "libphidget21.so.0", "phidget20.so"}, {}},
        // FTDI's own D2XX library before the program's stand-in.
        {VendorFile::FTD2XX, "FTD2XX.dll", {"libftd2xx.so", "libftd2xx.so.1", "libqx_d2xx.so", "ftd2xx.so"}, {}},
        // No Linux library of the same API: the vendor name only.
        {VendorFile::K8D, "K8D.dll", {"k8d.so"}, {"/opt/qx/k8d.so", "k8d.so"}},
        {VendorFile::QLib32, "QLIB32.dll", {"qlib32.so"}, {}},
        {VendorFile::ME9x, "ME9x_32.dll", {"me9x_32.so"}, {}},
        // The program-folder libraries are looked for there only.
        {VendorFile::USB8IO, "USB8IO.DLL", {"usb8io.so"}, {"/opt/qx/usb8io.so"}},
        {VendorFile::USB8IOADD, "USB8IOADD.DLL", {"usb8ioadd.so"}, {"/opt/qx/usb8ioadd.so"}},
        {VendorFile::USB32IO, "USB32IO.DLL", {"usb32io.so"}, {"/opt/qx/usb32io.so"}},
        {VendorFile::UIO88, "UIO88.DLL", {"libqx_d2xx.so", "uio88.so"}, {"/opt/qx/libqx_d2xx.so", "/opt/qx/uio88.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vendorName);
        EXPECT_EQ(VendorFileName(c.file), QString::fromLatin1(c.vendorName));
        EXPECT_EQ(VendorFileNames(c.file), c.linuxNames);
        if (!c.candidates.isEmpty()) {
            EXPECT_EQ(VendorLibraryCandidates(c.file), c.candidates);
        }
    }
}

TEST(VendorLibraryPaths, SearchFolderTakesThePlaceOfProgramFolderAndSearchPath)
{
    const ExeFolderAs exe(QStringLiteral("/opt/qx/"));
    // Replaces both places at once: one path for each name and no bare names, so a library
    // installed on the machine cannot get in. The folder also applies to libraries otherwise
    // looked for beside the program only.
    SetVendorLibraryFolder(QStringLiteral("/tmp/fakes"));
    EXPECT_EQ(VendorLibraryCandidates(VendorFile::K8055D),
              QStringList({"/tmp/fakes/libk8055.so", "/tmp/fakes/libk8055.so.0", "/tmp/fakes/k8055d.so"}));
    EXPECT_EQ(VendorLibraryCandidates(VendorFile::USB8IO), QStringList({"/tmp/fakes/usb8io.so"}));
    // An empty folder brings the usual places back. The setting is global, so it must not stay
    // behind for other tests.
    SetVendorLibraryFolder(QString());
    EXPECT_EQ(VendorLibraryCandidates(VendorFile::USB8IO), QStringList({"/opt/qx/usb8io.so"}));
}

TEST(VendorLibraryPaths, FilesBesideTheProgramAreNamedInOrder)
{
    const TempExeFolder folder;
    const QString exe = folder.path();
    // The files are created in another order than the one expected back. "k8d.so.txt" merely
    // begins with a library's name and must not count as that library.
    for (const char* name : {"k8055d.so", "libk8055.so.0", "k8d.so.txt"}) {
        QFile f(exe + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(VendorFilesBesideProgram(VendorFile::K8055D), QStringList({exe + "libk8055.so.0", exe + "k8055d.so"}));
    EXPECT_TRUE(VendorFilesBesideProgram(VendorFile::K8D).isEmpty());
}

// The bindings are reached through functions that return one shared object for each library, so
// what a test loads shows through every reference to it. The folder decides which fakes such a
// load can find.
class VendorBindingTest : public ::testing::Test {
protected:
    VendorFolder folder;
};

TEST_F(VendorBindingTest, MissingLibraryLeavesEverythingClearAndIsFoundAtTheNextLoad)
{
    // The same object that K8055DLibrary() returns further down, so the later load shows through
    // this reference.
    TK8055DLibrary& lib = K8055DLibrary();
    EXPECT_FALSE(lib.Load());
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_EQ(lib.Handle(), nullptr);
    for (const TEntryBase* entry : lib.Entries())
        EXPECT_FALSE(entry->Found()) << entry->Name();
    // An unset entry point calls nothing and answers zero.
    EXPECT_EQ(lib.OpenDevice(2), 0);
    // An entry point without a result can be called while unset too.
    lib.CloseDevice();

    // Installed while the program runs: the next load finds it.
    folder.Install(QStringLiteral("k8055d"), QStringLiteral("k8055d.so"));
    ASSERT_TRUE(K8055DLibrary().Load());
    EXPECT_EQ(lib.LoadedPath(), folder.Path() + "k8055d.so");
    // The fake answers with the address it was given, whereas the unset entry point answered 0 to
    // the same call.
    EXPECT_EQ(lib.OpenDevice(2), 2);
    EXPECT_EQ(FakeVendor::CallsOf(QStringLiteral("k8055d")), QStringList({"OpenDevice 2"}));
}

TEST_F(VendorBindingTest, TheFirstLinuxNameThatLoadsWins)
{
    // The incomplete fake gets the name that is tried last, the complete one a name tried earlier.
    folder.Install(QStringLiteral("k8055d_partial"), QStringLiteral("k8055d.so"));
    folder.Install(QStringLiteral("k8055d"), QStringLiteral("libk8055.so.0"));
    ASSERT_TRUE(K8055DLibrary().Load());
    EXPECT_EQ(K8055DLibrary().LoadedPath(), folder.Path() + "libk8055.so.0");
    // Only the complete fake has ResetCounter, so this tells which of the two files was bound.
    EXPECT_TRUE(K8055DLibrary().ResetCounter.Found());
}

TEST_F(VendorBindingTest, LoadBindsEveryEntryPointAndUnloadClearsThem)
{
    folder.Install(QStringLiteral("k8055d"), QStringLiteral("libk8055.so"));
    TK8055DLibrary& lib = K8055DLibrary();
    ASSERT_TRUE(lib.Load());
    EXPECT_NE(lib.Handle(), nullptr);
    // Fatal, since the loop below would pass on an empty list.
    ASSERT_EQ(lib.Entries().size(), 9u);
    for (const TEntryBase* entry : lib.Entries()) {
        EXPECT_TRUE(entry->Found()) << entry->Name();
        // These entry points have no alternative name, so the name bound is the one asked for
        // first.
        EXPECT_STREQ(entry->BoundName(), entry->Name());
    }
    // Loaded: a second load looks nothing up again and keeps the handle.
    void* handle = lib.Handle();
    EXPECT_TRUE(lib.Load());
    EXPECT_EQ(lib.Handle(), handle);

    // The entry points have to be cleared with the handle: their addresses lie in the library and
    // mean nothing once it is gone.
    lib.Unload();
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_EQ(lib.Handle(), nullptr);
    EXPECT_TRUE(lib.LoadedPath().isEmpty());
    for (const TEntryBase* entry : lib.Entries()) {
        EXPECT_FALSE(entry->Found()) << entry->Name();
        EXPECT_EQ(entry->BoundName(), nullptr);
    }
    // The fake logs "unloaded" when it really leaves the process, which goes beyond a cleared
    // handle.
    EXPECT_EQ(FakeVendor::CallsOf(QStringLiteral("k8055d")), QStringList({"unloaded"}));
    // Nothing is called through a cleared entry point.
    lib.WriteAllDigital(5);
    EXPECT_EQ(FakeVendor::CallsOf(QStringLiteral("k8055d")), QStringList({"unloaded"}));
    // A second unload does nothing.
    lib.Unload();
    // The one entry is the "unloaded" from above.
    EXPECT_EQ(FakeVendor::Calls().size(), 1);
}

TEST_F(VendorBindingTest, LibraryLackingAnEntryPointTheDriverCallsCountsAsMissing)
{
    folder.Install(QStringLiteral("k8055d_partial"), QStringLiteral("libk8055.so"));
    TK8055DLibrary& lib = K8055DLibrary();
    RecordingMessages messages;
    // The library loads; the entry point it lacks stays unset.
    EXPECT_TRUE(lib.Load());
    EXPECT_FALSE(lib.ResetCounter.Found());
    // Load succeeds as soon as the file loads. LoadWith also wants the entry points named in the
    // call, so the same library passes or fails by what the driver lists.
    EXPECT_TRUE(LoadWith(lib, lib.OpenDevice, lib.CloseDevice));
    EXPECT_FALSE(LoadWith(lib, lib.OpenDevice, lib.ResetCounter));
    // Checked by a driver that calls it: the driver's warning, captioned
    // with the device's name.
    EXPECT_FALSE(CheckLibrary(lib, QStringLiteral("Gerät 7"), lib.OpenDevice, lib.ResetCounter));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Gerät 7"));
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
    // Without ResetCounter in the list the library is good enough, and no second message appears.
    EXPECT_TRUE(CheckLibrary(lib, QStringLiteral("Gerät 7"), lib.OpenDevice));
    EXPECT_EQ(messages.entries().size(), 1u);
}

TEST_F(VendorBindingTest, CheckLibraryWarnsOncePerCallWhileTheLibraryIsMissing)
{
    RecordingMessages messages;
    // The warning is not held back after the first time: two calls leave two messages.
    for (int call = 1; call <= 2; ++call) {
        EXPECT_FALSE(CheckLibrary(IowKitLibrary(), QStringLiteral("IO-Warrior 24/40")));
        EXPECT_EQ(messages.entries().size(), size_t(call));
    }
    folder.Install(QStringLiteral("iowkit"), QStringLiteral("libiowkit.so"));
    // No entry points are listed, so a loaded library is enough. The count of messages stays at
    // two.
    EXPECT_TRUE(CheckLibrary(IowKitLibrary(), QStringLiteral("IO-Warrior 24/40")));
    EXPECT_EQ(messages.entries().size(), 2u);
}

TEST_F(VendorBindingTest, FTLibTakesTheSecondNamesWhenTheFirstAreMissing)
{
    // This fake has only the second names of two entry points and nothing else, and the load still
    // succeeds.
    folder.Install(QStringLiteral("ftlib_pair"), QStringLiteral("ftlib.so"));
    TFTLibLibrary& lib = FTLibLibrary();
    ASSERT_TRUE(lib.Load());
    // BoundName tells which of the two names was found; Name would still give the first.
    EXPECT_STREQ(lib.GetNumFtUsbDevice.BoundName(), "GetNumFtUsbDevice");
    EXPECT_STREQ(lib.SetDistanceSensorMode.BoundName(), "SetFtDistanceSensorMode");
    for (const TEntryBase* entry : lib.Entries()) {
        // Compares addresses, so exactly the two entries bound by their second names are skipped.
        if (entry != &lib.GetNumFtUsbDevice && entry != &lib.SetDistanceSensorMode) {
            EXPECT_FALSE(entry->Found()) << entry->Name();
        }
    }
    // Scripted under the name the fake has, not under the name the binding tries first.
    FakeVendor::Answer(QStringLiteral("ftlib_pair"), QStringLiteral("GetNumFtUsbDevice"), 2);
    EXPECT_EQ(lib.GetNumFtUsbDevice(), 2u);
    lib.SetDistanceSensorMode(nullptr, 1, 20, 20, 500, 500, 2, 2);
    EXPECT_EQ(FakeVendor::CallsOf(QStringLiteral("ftlib_pair")),
              QStringList({"GetNumFtUsbDevice", "SetFtDistanceSensorMode 1 20 20 500 500 2 2"}));
}

TEST_F(VendorBindingTest, IowKitOpensOnLoadAndClosesBeforeItIsFreed)
{
    folder.Install(QStringLiteral("iowkit"), QStringLiteral("libiowkit.so"));
    // The opened device answers 3, a value that can be recognised in the close call below.
    FakeVendor::Answer(QStringLiteral("iowkit"), QStringLiteral("IowKitOpenDevice"), 3);
    ASSERT_TRUE(IowKitLibrary().Load());
    EXPECT_NE(IowKitLibrary().Device, nullptr);
    // The device has to be closed while the library is still loaded, since the unload clears the
    // entry point that closes it.
    IowKitLibrary().Unload();
    EXPECT_EQ(IowKitLibrary().Device, nullptr);
    EXPECT_EQ(FakeVendor::CallsOf(QStringLiteral("iowkit")),
              QStringList({"IowKitOpenDevice", "IowKitCloseDevice 3", "unloaded"}));
}

TEST_F(VendorBindingTest, TheServiceFreesOnlyTheListedLibrariesInTheirOrderWhenDestroyed)
{
    // Holds a reference to the shared binding, so loading through the table loads the library that
    // the service frees later.
    struct Lib {
        const char* fake;
        const char* linuxName;
        TVendorBinding& binding;
    };
    const Lib libs[] = {
        // Loaded in another order than they are freed.
        {"usb32io", "usb32io.so", USB32IOLibrary()},
        {"k8055d", "libk8055.so", K8055DLibrary()},
        {"usb8io", "usb8io.so", USB8IOLibrary()},
        {"usb8ioadd", "usb8ioadd.so", USB8IOADDLibrary()},
        {"iowkit", "libiowkit.so", IowKitLibrary()},
    };
    for (const Lib& l : libs) {
        folder.Install(QString::fromLatin1(l.fake), QString::fromLatin1(l.linuxName));
        ASSERT_TRUE(l.binding.Load()) << l.fake;
    }
    // Drops what the loads logged, such as the IowKitOpenDevice made while loading.
    FakeVendor::Clear();
    // The program's service frees them when it is destroyed (after the
    // boards), not when the main window closes.
    auto services = std::make_unique<TServiceList>();
    // Adding the service, starting it and stopping it must free nothing; the log is still empty
    // after StopAll.
    AddVendorLibraryService(*services);
    services->StartAll();
    services->StopAll();
    EXPECT_TRUE(FakeVendor::Calls().isEmpty());
    // Destroying the list destroys the service, and only that unloads the libraries.
    services.reset();
    // usb32io was loaded first and is freed last. The device is closed with 1, the answer the fake
    // gives when none is scripted.
    EXPECT_EQ(FakeVendor::Calls(), QStringList({"iowkit IowKitCloseDevice 1", "iowkit unloaded", "usb8io unloaded",
                                                "usb32io unloaded"}));
    // The libraries without an unloader stay loaded.
    EXPECT_TRUE(K8055DLibrary().IsLoaded());
    EXPECT_TRUE(USB8IOADDLibrary().IsLoaded());
    EXPECT_FALSE(IowKitLibrary().IsLoaded());
}

TEST(VendorBindingEntries, EveryBindingLooksUpItsNamesInOrder)
{
    // Pairs a binding with all its entry points in one string, so a name that is missing, added or
    // moved makes the comparison fail.
    struct Case {
        TVendorBinding* binding;
        // The names in lookup order, separated by blanks; "a|b" for a name
        // with an alternative.
        const char* names;
    };
    // Needs no fake, since the names belong to the binding and not to a loaded file.
    // FT_ListDevices stands twice for UIO88 because that binding has two entries with the same
    // name.
    const Case cases[] = {
        {&K8055DLibrary(), "OpenDevice CloseDevice ReadAllAnalog ReadAllDigital OutputAllAnalog WriteAllDigital "
                           "ReadCounter ResetCounter SetCounterDebounceTime"},
        {&K8DLibrary(), "ReadADchannel OutputDACchannel OutputDAchannel ReadIOchip IOoutput ConfigAllIOasOutput "
                        "Start_K8000 Stop_K8000 SelectI2CprinterPort ClearIOchannel SetIOchannel"},
        {&IowKitLibrary(), "IowKitOpenDevice IowKitGetNumDevs IowKitCloseDevice IowKitGetDeviceHandle "
                           "IowKitGetProductId IowKitWrite IowKitReadImmediate"},
        {&QLibLibrary(), "QAPIExtOpenCard QAPIExtCloseCard QAPIExtWriteDO8"},
        {&FTLibLibrary(), "InitFtLib CloseFtLib InitFtUsbDeviceList GetAnzFtUsbDevice|GetNumFtUsbDevice "
                          "GetFtUsbDeviceHandle OpenFtUsbDevice CloseFtDevice StartFtTransferArea StopFtTransferArea "
                          "GetFtTransferAreaAddress SetDistanceSensorMode|SetFtDistanceSensorMode GetFtShortNameStrg "
                          "GetFtLongNameStrg"},
        {&LabJackUDLibrary(), "OpenLabJack eGet ePut AddRequest GoOne GetResult"},
        {&PhidgetsLibrary(), "CPhidget_open CPhidget_waitForAttachment CPhidget_close CPhidget_delete "
                             "CPhidgetInterfaceKit_create CPhidgetInterfaceKit_getOutputCount "
                             "CPhidgetInterfaceKit_getInputCount CPhidgetInterfaceKit_getSensorCount "
                             "CPhidgetInterfaceKit_getInputState CPhidgetInterfaceKit_setOutputState "
                             "CPhidgetInterfaceKit_getSensorRawValue CPhidgetAccelerometer_create "
                             "CPhidgetAccelerometer_getAcceleration CPhidgetTemperatureSensor_create "
                             "CPhidgetTemperatureSensor_getTemperature CPhidgetRFID_create "
                             "CPhidgetRFID_setOutputState CPhidgetServo_create CPhidgetServo_getPosition "
                             "CPhidgetServo_setPosition CPhidgetEncoder_create CPhidgetEncoder_getPosition"},
        {&USB8IOADDLibrary(), "OpenDevice CloseDevice SetDeviceEnabled SetDeviceDisabled PB_ReadByte GetDeviceError "
                              "I2C_ReadBlock I2C_WriteBlock"},
        {&USB32IOLibrary(), "OpenDevice CloseDevice SetDeviceEnabled SetDeviceDisabled PB_WriteBlockInc "
                            "PB_ReadBlockInc GetDeviceError"},
        {&USB8IOLibrary(), "OpenDevice CloseDevice SetDeviceEnabled SetDeviceDisabled PB_ReadByte GetDeviceError"},
        {&FTD2XXLibrary(), "FT_Open FT_Close FT_SetBaudRate FT_SetDataCharacteristics FT_Write FT_Read "
                           "FT_GetQueueStatus FT_ListDevices"},
        {&UIO88Library(), "FT_OpenEx FT_Close FT_SetBaudRate FT_SetDataCharacteristics FT_SetFlowControl "
                          "FT_SetTimeouts FT_Write FT_Read FT_Purge FT_ListDevices FT_ListDevices FT_SetChars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(VendorFileName(c.binding->File())));
        QStringList names;
        // Entries are joined by blanks; one with an alternative becomes
        // "GetAnzFtUsbDevice|GetNumFtUsbDevice", the name tried first in front.
        for (const TEntryBase* entry : c.binding->Entries())
            names << QString::fromLatin1(entry->Name()) +
                         (entry->Alternative() ? QLatin1Char('|') + QString::fromLatin1(entry->Alternative())
                                               : QString());
        EXPECT_EQ(names.join(QLatin1Char(' ')), QString::fromLatin1(c.names));
    }
}
