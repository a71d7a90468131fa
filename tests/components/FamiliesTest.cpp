// The list of families: every class a family registers is a stored class
// name of the catalogue and has a library sample, every device interface a
// row in the table of supported devices; a family of the test's
// own plugs in the same way, through its descriptor alone, and reaches the
// registry, the catalogue, the "Create" list and the library files.

#include "app/Families.h"
#include "components/common/ComponentKit.h"
#include "core/ClassRegistry.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "hardware/framework/DeviceTable.h"
#include "tests/support/hardware/TestInterface.h"
#include "tools/make_library/LibraryContent.h"
#include "workbench/Bibo.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/LibraryCategories.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The interface classes without a device row of their own in the table of
// supported devices, each with the reason.
const QMap<QString, const char*>& interfacesWithoutDeviceRow()
{
    static const QMap<QString, const char*> reasons = [] {
        QMap<QString, const char*> r;
        for (const char* name : {"TOPC_DA2_ReadClient", "TOPC_DA2_WriteClient"})
            r[name] = "an OPC DA client of any server, no device";
        for (const char* name : {"TComByteSenden", "TComBytefolgeSenden", "TComZahlSenden", "TComByteEmpfangen",
                                 "TComZahlEmpfangen", "TComControl", "TComStringSenden", "TComStringEmpfangen"})
            r[name] = "a send or receive block on any serial port, no device";
        r["TTCP"] = "a data link over TCP, no device";
        r["TJoystick"] = "any joystick of the system";
        for (const char* name : {"TMIDIInterface", "TMIDIReceiveInterface", "TMIDIThruInterface"})
            r[name] = "any MIDI device of the system";
        for (const char* name : {"TwPort", "TrPort", "TrPort16"})
            r[name] = "a port block; the row \"Port read and write\" (TwPort16) stands for all four";
        r["TFT_IntelligentExtension"] = "the extension 16554, in the row of the Intelligent Interface";
        for (const char* name : {"TSerai812", "TSerai610", "TSerai18", "T8KanalInterface", "TADS12"})
            r[name] = "the box through the UART registers; its row names the class through the port object (_API)";
        r["TLabJack_UE9_Timer_Counter"] = "the UE9 with its timers and counters, in the row of the UE9";
        r["TME8254"] = "the 8254 counters of the ME cards, in the rows of the cards";
        for (const char* name : {"TPhidgets_IFK", "TPhidgets_ACCEL", "TPhidgets_TEMP", "TPhidgets_RFID",
                                 "TPhidgets_Servo", "TPhidgets_Encoder"})
            r[name] = "a Phidgets module; the modules' rows share the type TPhidgets";
        return r;
    }();
    return reasons;
}

// A row's type that names no class: the Phidgets modules' common type.
const QString kPhidgetsRowType = QStringLiteral("TPhidgets");

TEST(Families, EveryRegisteredClassIsCataloguedHasALibrarySampleAndADeviceRow)
{
    // Placed otherwise than from the library strip: the bases, wires and
    // labels (drawn on the board), macros (from the macro library) and the
    // hardware component (through the samples of its interfaces).
    QSet<QString> noSample = {QStringLiteral("TText"), QStringLiteral("TSegment"), QStringLiteral("TMakro")};
    for (const QStringList* names : {&BaseClassNames(), &HardwareComponentClassNames()})
        for (const QString& name : *names)
            noSample.insert(name);
    QSet<QString> sampled, sampledInterfaces;
    for (const TLibrarySample& s : LibraryContent()) {
        sampled.insert(s.ClassName.toUpper());
        if (!s.InterfaceClass.isEmpty())
            sampledInterfaces.insert(s.InterfaceClass.toUpper());
    }
    // As the main window does: the stored names, then the program's families.
    DeclareStoredClasses();
    InstallFamilies(AllFamilies());

    QSet<QString> seen, seenInterfaces;
    qsizetype rows = 0;
    for (const TComponentFamily* family : AllFamilies()) {
        SCOPED_TRACE(family->Name);
        TBauteilRegistry own;
        TClassRegistry<TIOInterface> ownInterfaces;
        family->RegisterAll(own, ownInterfaces);
        EXPECT_GT(own.Count() + ownInterfaces.Count(), 0);
        for (const QString& name : own.AvailableNames()) {
            EXPECT_TRUE(IsCatalogued(name)) << qPrintable(name) << " is no stored class name";
            EXPECT_FALSE(seen.contains(name.toUpper())) << qPrintable(name) << " comes from two families";
            seen.insert(name.toUpper());
            if (!noSample.contains(name)) {
                EXPECT_TRUE(sampled.contains(name.toUpper())) << qPrintable(name) << " has no library sample";
            }
        }
        // The family's devices: each row of a class of the family.
        QSet<QString> rowTypes;
        for (const TDeviceRows& section : family->Devices ? family->Devices() : std::vector<TDeviceRows>{})
            for (const TDeviceFields& row : section.Rows) {
                const QString type = QString::fromUtf8(row[11]);
                EXPECT_TRUE(ownInterfaces.IsAvailable(type) || type == kPhidgetsRowType)
                    << row[1] << ": " << qPrintable(type) << " is no interface class of the family";
                rowTypes.insert(type);
                ++rows;
            }
        for (const QString& name : ownInterfaces.AvailableNames()) {
            EXPECT_TRUE(IsCatalogued(name)) << qPrintable(name) << " is no stored interface name";
            EXPECT_FALSE(seenInterfaces.contains(name.toUpper())) << qPrintable(name) << " comes from two families";
            seenInterfaces.insert(name.toUpper());
            EXPECT_TRUE(sampledInterfaces.contains(name.toUpper())) << qPrintable(name) << " has no library sample";
            if (!interfacesWithoutDeviceRow().contains(name)) {
                EXPECT_TRUE(rowTypes.contains(name)) << qPrintable(name) << " has no row in the table of supported "
                                                        "devices (TComponentFamily::Devices)";
            } else {
                EXPECT_FALSE(rowTypes.contains(name)) << qPrintable(name) << " has a row: take it off the exceptions";
            }
        }
        // A family's samples are of its own classes.
        for (const TLibrarySample& s : family->Samples()) {
            if (s.InterfaceClass.isEmpty())
                EXPECT_TRUE(own.IsAvailable(s.ClassName)) << qPrintable(s.ClassName);
            else
                EXPECT_TRUE(ownInterfaces.IsAvailable(s.InterfaceClass)) << qPrintable(s.InterfaceClass);
        }
    }
    // Every exception is an interface of a family.
    for (const QString& name : interfacesWithoutDeviceRow().keys())
        EXPECT_TRUE(seenInterfaces.contains(name.toUpper())) << qPrintable(name) << " is no interface of a family";
    // The table of supported devices holds every family's rows.
    EXPECT_EQ(qsizetype(SupportedDevices(AllFamilies()).size()), rows);
}

// The interfaces whose name is the user's (the meters and scales, the MIDI
// interfaces) take the stored name when read; every other interface keeps
// the name its constructor gave it.
TEST(Families, OnlyMetersScalesAndMidiInterfacesTakeTheStoredName)
{
    const QSet<QString> userNamed = {QStringLiteral("TDMMInterface"),  QStringLiteral("THygrotecInterface"),
                                     QStringLiteral("THID_DMM"),       QStringLiteral("TSartoriusInterface"),
                                     QStringLiteral("TMIDIInterface"), QStringLiteral("TMIDIReceiveInterface"),
                                     QStringLiteral("TMIDIThruInterface")};
    const QString stored = QStringLiteral("Mein Gerät");
    for (const TComponentFamily* family : AllFamilies()) {
        TBauteilRegistry own;
        TClassRegistry<TIOInterface> interfaces;
        family->RegisterAll(own, interfaces);
        for (const QString& name : interfaces.AvailableNames()) {
            SCOPED_TRACE(name.toStdString());
            std::unique_ptr<TIOInterface> written = interfaces.Create(name);
            written->Name = stored;
            const QByteArray record = RecordOf(*written);
            std::unique_ptr<TIOInterface> read = interfaces.Create(name);
            ReadRecord(*read, record);
            EXPECT_EQ(read->Name == stored, userNamed.contains(name));
        }
    }
}

// A family of the test: a beeper with one input and a dial with 1 to 4
// inputs, both in "Quellen".
class TTestBeeper : public KitComponent {
    QX_CLASS(TTestBeeper)

public:
    TTestBeeper() { SetPins({QStringLiteral("|E")}, {}); }
    void Calculate() override {}
};

class TTestDial : public KitComponent {
    QX_CLASS(TTestDial)

public:
    TTestDial()
    {
        SetInputRange(1, 4);
        SetPins({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("X")});
    }
    void Calculate() override {}
};

void registerTestFamily(TBauteilRegistry& registry)
{
    registry.Register<TTestBeeper>();
    registry.Register<TTestDial>();
}

std::vector<TLibrarySample> testFamilySamples()
{
    return {LibrarySample(LibraryCategory::Sources, "TTestBeeper"),
            LibrarySample<TTestDial>(LibraryCategory::Sources, [](TTestDial& d) { d.SetInputCount(3); })};
}

const TComponentFamily TestFamily{"test", registerTestFamily, testFamilySamples};

// A family of interfaces only, as the meters are: no board class, one
// interface, sampled in "Multimeter" at a base address of its own, with one
// device in the table of supported devices.
void registerTestInterfaces(TClassRegistry<TIOInterface>& registry)
{
    registry.Register<TTestInterface>();
}

std::vector<TLibrarySample> testInterfaceSamples()
{
    TLibrarySample s = HardwareSample(LibraryCategory::Multimeters, "TTestInterface");
    s.Settings = [](TIOBauteil& c) { dynamic_cast<THardwareHost&>(c).Interface()->BaseAddress = 0x378; };
    return {s};
}

// Its meter, a device of the serial meters' section.
std::vector<TDeviceRows> testInterfaceDevices()
{
    return {{DeviceSection::SerialMeters,
             {{"Test maker", "Test meter", "COM", "", "", "", "3", "", "", "", "", "TTestInterface"}}}};
}

const TComponentFamily TestInterfaceFamily{"test interfaces", nullptr, testInterfaceSamples, registerTestInterfaces,
                                           testInterfaceDevices};

TEST(Families, FamiliesOfTheirOwnPlugInThroughTheirDescriptors)
{
    std::vector<const TComponentFamily*> families = AllFamilies();
    families.push_back(&TestFamily);
    families.push_back(&TestInterfaceFamily);
    const QStringList names = {QStringLiteral("TTestBeeper"), QStringLiteral("TTestDial")};
    const QString interfaceName = QStringLiteral("TTestInterface");
    for (const QString& name : names + QStringList{interfaceName})
        ASSERT_FALSE(IsCatalogued(name));

    // As the main window does: the stored names, then the program's families.
    DeclareStoredClasses();
    InstallFamilies(AllFamilies());
    const qsizetype programCreatable = CreatableClassNames().size();
    InstallFamilies(families);
    const QStringList creatable = CreatableClassNames();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(BoardObjectClasses().IsAvailable(name));
        EXPECT_TRUE(IsCatalogued(name));
        EXPECT_TRUE(creatable.contains(name));
    }
    EXPECT_TRUE(HardwareInterfaceClasses().IsAvailable(interfaceName));
    EXPECT_FALSE(BoardObjectClasses().Contains(interfaceName));
    EXPECT_TRUE(IsCatalogued(interfaceName));
    EXPECT_TRUE(creatable.contains(interfaceName));
    EXPECT_EQ(creatable.size(), programCreatable + 3);
    // The table of supported devices: the meter joins the serial meters'
    // section behind the program's meters.
    qsizetype programMeters = 0;
    for (const TComponentFamily* family : AllFamilies())
        for (const TDeviceRows& section : family->Devices ? family->Devices() : std::vector<TDeviceRows>{})
            if (section.Section == DeviceSection::SerialMeters)
                programMeters += qsizetype(section.Rows.size());
    const std::vector<TDeviceRecord> table = SupportedDevices(families);
    ASSERT_EQ(table.size(), SupportedDevices(AllFamilies()).size() + 1);
    EXPECT_EQ(table[size_t(programMeters)][TDeviceField::Type], interfaceName);
    EXPECT_EQ(table[size_t(programMeters)][TDeviceField::Device], QStringLiteral("Test meter"));
    EXPECT_EQ(table[size_t(programMeters)][TDeviceField::AI], QStringLiteral("3"));

    // Declared again (as the main window does at its next start), the
    // interface stays an interface.
    DeclareStoredClasses();
    EXPECT_FALSE(BoardObjectClasses().Contains(interfaceName));

    // The library: the families' samples come last, in their order, and
    // their categories' files hold them with their settings.
    const std::vector<TLibrarySample> content = LibraryContent(families);
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content[content.size() - 3].ClassName, names[0]);
    EXPECT_EQ(content[content.size() - 2].ClassName, names[1]);
    EXPECT_EQ(content.back().InterfaceClass, interfaceName);
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(MakeLibrary(dir.path(), &error, families)) << error.toStdString();
    TBibo bibo;
    bibo.resize(200, 100);
    ASSERT_TRUE(bibo.LoadBiboFile(QDir(dir.path()).filePath(CategoryFile(LibraryCategory::Sources)), &error))
        << error.toStdString();
    // After the program's own samples of that category.
    const int n = bibo.SampleCount();
    ASSERT_GE(n, 2);
    EXPECT_EQ(bibo.Sample(n - 2).ClassName(), names[0]);
    EXPECT_EQ(bibo.Sample(n - 1).ClassName(), names[1]);
    EXPECT_EQ(bibo.Sample(n - 1).InputCount(), 3);

    // The interface's sample: the hardware component hosting a fresh
    // interface, with the sample's settings.
    ASSERT_TRUE(bibo.LoadBiboFile(QDir(dir.path()).filePath(CategoryFile(LibraryCategory::Multimeters)), &error))
        << error.toStdString();
    ASSERT_GE(bibo.SampleCount(), 1);
    const TIOBauteil& meter = bibo.Sample(bibo.SampleCount() - 1);
    const auto* host = dynamic_cast<const THardwareHost*>(&meter);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(meter.ClassName(), QStringLiteral("TBTHardware"));
    EXPECT_EQ(host->InterfaceClassName(), interfaceName);
    ASSERT_NE(host->Interface(), nullptr);
    EXPECT_EQ(host->Interface()->BaseAddress, 0x378);
    EXPECT_EQ(meter.InputCount(), 3);
}

} // namespace
