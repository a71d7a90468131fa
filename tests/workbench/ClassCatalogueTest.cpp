// The stored class names: every one known to the registries after the main
// window declared them, whatever this build can create.

#include "workbench/ClassCatalogue.h"

#include "core/ClassRegistry.h"
#include "core/HardwareSeam.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(ClassCatalogue, FamiliesAndDeclarations)
{
    EXPECT_EQ(BaseClassNames(), (QStringList{QStringLiteral("TBauteil"), QStringLiteral("TIOBauteil"),
                                             QStringLiteral("TSegment"), QStringLiteral("TGrundBT")}));
    EXPECT_EQ(HardwareComponentClassNames(), QStringList{QStringLiteral("TBTHardware")});
    const QStringList all = BaseClassNames() + HardwareComponentClassNames() + PanelComponentClassNames() +
                            ComponentClassNames() + OtherBoardObjectClassNames() + InterfaceClassNames();
    QSet<QString> folded;
    for (const QString& n : all)
        folded.insert(n.toUpper());
    EXPECT_EQ(folded.size(), all.size());  // no two names differ in letter case only

    DeclareStoredClasses();
    for (const QString& n : all) {
        const bool known = BoardObjectClasses().Contains(n.toLower()) || HardwareInterfaceClasses().Contains(n);
        EXPECT_TRUE(known) << qPrintable(n);
    }
    EXPECT_TRUE(HardwareInterfaceClasses().Contains(QStringLiteral("TME4600")));
    EXPECT_FALSE(BoardObjectClasses().Contains(QStringLiteral("TME4600")));
    // Every hardware component is stored under its name.
    EXPECT_TRUE(BoardObjectClasses().Contains(QStringLiteral("TBTHARDWARE")));
    EXPECT_TRUE(IsCatalogued(QStringLiteral("TBTHardware")));
    EXPECT_EQ(BoardObjectClasses().RegisteredName(QStringLiteral("TBTLED")), QStringLiteral("TBTLed"));
}

TEST(ClassCatalogue, CreateComboNames)
{
    const QStringList names = CreatableClassNames();
    // Every stored name of a class that can stand on its own, once.
    for (const QStringList* list :
         {&PanelComponentClassNames(), &ComponentClassNames(), &OtherBoardObjectClassNames(), &InterfaceClassNames()})
        for (const QString& name : *list)
            if (name != QStringLiteral("TLTC2400"))
                EXPECT_EQ(names.count(name), 1) << qPrintable(name);
    EXPECT_FALSE(names.contains(QStringLiteral("TLTC2400")));
    EXPECT_FALSE(names.contains(QStringLiteral("TGrundBT")));
    // Made with its interface, never on its own.
    EXPECT_FALSE(names.contains(QStringLiteral("TBTHardware")));
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << qPrintable(names[i]);
}

} // namespace
