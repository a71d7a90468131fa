// The list of families: every class a family registers is a stored class
// name of the catalogue and has a library sample; a family of the test's
// own plugs in the same way, through its descriptor alone, and reaches the
// registry, the catalogue, the "Create" list and the library files.

#include "app/Families.h"
#include "components/common/ComponentKit.h"
#include "core/ClassRegistry.h"
#include "core/HardwareSeam.h"
#include "core/Iobt.h"
#include "tests/support/hardware/TestInterface.h"
#include "tools/make_library/LibraryContent.h"
#include "workbench/Bibo.h"
#include "workbench/ClassCatalogue.h"
#include "workbench/LibraryCategories.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Families, EveryRegisteredClassIsCataloguedAndHasALibrarySample)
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
    const QSet<QString> storedInterfaces = [] {
        QSet<QString> names;
        for (const QString& name : InterfaceClassNames())
            names.insert(name.toUpper());
        return names;
    }();

    QSet<QString> seen, seenInterfaces;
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
        for (const QString& name : ownInterfaces.AvailableNames()) {
            EXPECT_TRUE(storedInterfaces.contains(name.toUpper())) << qPrintable(name) << " is no stored interface name";
            EXPECT_FALSE(seenInterfaces.contains(name.toUpper())) << qPrintable(name) << " comes from two families";
            seenInterfaces.insert(name.toUpper());
            EXPECT_TRUE(sampledInterfaces.contains(name.toUpper())) << qPrintable(name) << " has no library sample";
        }
        // A family's samples are of its own classes.
        for (const TLibrarySample& s : family->Samples()) {
            if (s.InterfaceClass.isEmpty())
                EXPECT_TRUE(own.IsAvailable(s.ClassName)) << qPrintable(s.ClassName);
            else
                EXPECT_TRUE(ownInterfaces.IsAvailable(s.InterfaceClass)) << qPrintable(s.InterfaceClass);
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
// interface, sampled in "Multimeter" at a base address of its own.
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

const TComponentFamily TestInterfaceFamily{"test interfaces", nullptr, testInterfaceSamples, registerTestInterfaces};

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
    EXPECT_EQ(creatable.size(), 332 + 3);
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
