// The class registry and the seams toward later subsystems.

#include "core/ClassRegistry.h"
#include "core/CoreClasses.h"
#include "core/DdeSeam.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/GrundBT.h"
#include "core/HardwareSeam.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassRegistry, LooksUpWithoutRegardToCase)
{
    TBauteilRegistry registry;
    registerCoreClasses(registry);
    registerTestComponents(registry);
    // Names() keeps the order of registration, so the four core classes lead. Only they are
    // compared, and the test components can change without touching this check.
    EXPECT_EQ(registry.Names().mid(0, 4), (QStringList{"TBauteil", "TIOBauteil", "TGrundBT", "TText"}));

    auto gate = registry.Create(QStringLiteral("ttestAND"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->ClassName(), QStringLiteral("TTestAnd"));
    EXPECT_NE(dynamic_cast<TTestAnd*>(gate.get()), nullptr);
    EXPECT_EQ(registry.RegisteredName(QStringLiteral("TTEXT")), QStringLiteral("TText"));
    EXPECT_EQ(registry.Create(QStringLiteral("TGrundBT"))->ClassName(), QStringLiteral("TGrundBT"));

    // A second registration changes nothing, whatever it would create.
    const int count = registry.Count();
    EXPECT_FALSE(registry.Register(QStringLiteral("TTEXT"), [] { return std::make_unique<TGrundBT>(); }));
    EXPECT_EQ(registry.Count(), count);
    // The rejected lambda would have made a TGrundBT, on which this cast gives null, so the check
    // proves that the first creator was kept.
    EXPECT_NE(dynamic_cast<TText*>(registry.Create(QStringLiteral("TText")).get()), nullptr);

    EXPECT_EQ(registry.Create(QStringLiteral("TBTNirgends")), nullptr);
    try {
        // Create answers an unknown name with null, while CreateOrThrow throws and puts its second
        // argument into the error as the offset.
        registry.CreateOrThrow(QStringLiteral("TBTNirgends"), 1234);
        ADD_FAILURE();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::UnknownClass);
        EXPECT_EQ(e.offset(), 1234);
        EXPECT_TRUE(e.message().contains(QStringLiteral("TBTNirgends")));
    }
}

TEST(ClassRegistry, DeclaredNamesAreKnownButNotAvailable)
{
    TBauteilRegistry registry;
    // A declared name has no creator yet: it is counted and found, but Create returns null for it
    // just as for an unknown name. IsAvailable tells the two apart from usable classes.
    registry.Declare(QStringLiteral("TBTAnd"));
    registry.Declare(QStringLiteral("TText"));
    registry.Declare(QStringLiteral("TTEXT"));  // known already: nothing changes
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_TRUE(registry.Contains(QStringLiteral("tbtand")));
    EXPECT_FALSE(registry.IsAvailable(QStringLiteral("TBTAnd")));
    EXPECT_EQ(registry.Create(QStringLiteral("TBTAnd")), nullptr);

    // Registering a declared name gives it its creator, under the declared spelling.
    EXPECT_TRUE(registry.Register<TText>());
    // The first call succeeded because the name was only declared. Now it has a creator, so the
    // same call is refused.
    EXPECT_FALSE(registry.Register<TText>());
    EXPECT_TRUE(registry.IsAvailable(QStringLiteral("ttext")));
    // TBTAnd is still without a creator and is left out here, while Names() goes on listing both.
    EXPECT_EQ(registry.AvailableNames(), QStringList{QStringLiteral("TText")});
    EXPECT_EQ(registry.Names(), (QStringList{QStringLiteral("TBTAnd"), QStringLiteral("TText")}));

    // Returns the error's message so that callers can compare its text. If nothing is thrown, the
    // failure is recorded and an empty string comes back.
    const auto expectError = [&](const QString& name, StreamError::Kind kind) {
        try {
            registry.CreateOrThrow(name, 7);
            ADD_FAILURE() << qPrintable(name);
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), kind);
            EXPECT_EQ(e.offset(), 7);
            return e.message();
        }
        return QString();
    };
    struct Case {
        int language;
        const char* unavailable;
    };
    const Case cases[] = {
        {0, "\"TBTAnd\" ist in dieser Version nicht verfügbar."},
        {1, "\"TBTAnd\" is not available in this version."},
        {2, "\"TBTAnd\" n´est pas disponible dans cette version."},
    };
    for (const Case& c : cases) {
        // The language is a global that decides the wording of the message, so it has to be set
        // before the call that throws.
        Language = std::uint8_t(c.language);
        // The stored spelling may differ; the message names the class as it is known.
        EXPECT_EQ(expectError(QStringLiteral("TBTAND"), StreamError::Kind::UnavailableClass),
                  QString::fromUtf8(c.unavailable));
        EXPECT_TRUE(expectError(QStringLiteral("TBTOderSo"), StreamError::Kind::UnknownClass)
                        .contains(QStringLiteral("TBTOderSo")));
    }
    // The global outlives this test; left at 2, it would give later tests French messages.
    Language = 0;
}

TEST(PanelSeam, StandInDesignKeepsZOrderSelectionAndFrame)
{
    TDesignStandIn root;
    // The design owns its elements. The references stay good through the reordering below, because
    // that changes places in the list and not the objects.
    auto& a = static_cast<TTestElement&>(root.AdoptElement(std::make_unique<TTestElement>()));
    auto& b = static_cast<TTestElement&>(root.AdoptElement(std::make_unique<TTestElement>()));
    auto& nested = root.AdoptElement(std::make_unique<TDesignStandIn>(&root));
    EXPECT_EQ(nested.OwnerDesign(), &root);
    EXPECT_EQ(nested.ClassName(), QStringLiteral("TDesign"));

    // Z-order counts from 1 and the index from 0: a, b and nested get 1, 2 and 3 but stand at 0, 1
    // and 2.
    root.NumberZOrder();
    EXPECT_EQ(a.Z, 1);
    EXPECT_EQ(nested.ZOrder(), 3);
    EXPECT_EQ(root.IndexOfElement(&b), 1);
    TTestElement stranger;
    EXPECT_EQ(root.IndexOfElement(&stranger), -1);

    // Selecting b twice must leave a single entry, since one DeselectElement further down has to
    // be enough to clear it.
    root.SelectElement(1);
    root.SelectElement(1);
    EXPECT_TRUE(root.IsSelected(&b));
    root.DeselectElement(&stranger);
    root.SelectElement(0);
    root.DeselectElement(&b);
    EXPECT_FALSE(root.IsSelected(&b));
    EXPECT_TRUE(root.IsSelected(&a));
    root.ClearSelection(-1);
    EXPECT_FALSE(root.IsSelected(&a));

    // Stored z-order: b first, then the design, then a; out of range stays in front.
    a.Z = 3;
    b.Z = 1;
    nested.SetZOrder(2);
    root.RestoreZOrder();
    EXPECT_EQ(root.IndexOfElement(&b), 0);
    EXPECT_EQ(root.IndexOfElement(&nested), 1);
    EXPECT_EQ(root.IndexOfElement(&a), 2);
    // Places start at 1, so 0 is out of range, and a moves from index 2 to index 0.
    a.Z = 0;
    root.RestoreZOrder();
    EXPECT_EQ(root.IndexOfElement(&a), 0);

    a.Bounds = QRect(10, 20, 30, 40);
    b.Bounds = QRect(100, 5, 10, 10);
    nested.SetElementBounds(QRect(50, 50, 10, 10));
    // The frame is the union of all three, the nested design included: left 10 from a, top 5 from
    // b, right 100 + 10 = 110 from b, bottom 20 + 40 = 60 from a.
    EXPECT_EQ(root.GetElementsBounds(), (TRect{10, 5, 110, 60}));
}

TEST(PanelSeam, StandInDecorationsBlock)
{
    TDesignStandIn design;
    design.BorderWidth = 4;
    design.BevelOuter = 2;
    design.HintergrundFarbe = RGB(1, 2, 3);
    design.FrameFollowsPanel = false;
    ByteStream s;
    StreamWriter w(s);
    design.SaveDecorations(w);

    TDesignStandIn fresh;
    {
        ByteStream in(s.data(), true);
        StreamReader r(in);
        fresh.LoadDecorations(r, 41);
        // Loading must use up exactly what saving wrote; a byte left over would shift whatever
        // follows the block in a stream.
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(fresh.BorderWidth, 4);
    EXPECT_EQ(fresh.BevelOuter, 2);
    EXPECT_EQ(fresh.HintergrundFarbe, RGB(1, 2, 3));
    EXPECT_FALSE(fresh.FrameFollowsPanel);

    // Before version 40 the block is the count alone.
    {
        // The first two bytes are the count, zero here. With nothing behind them, a loader that
        // went on to the frame fields at version 39 would run off the end.
        ByteStream in(s.data().left(2), true);
        StreamReader r(in);
        TDesignStandIn old;
        old.LoadDecorations(r, 39);
        EXPECT_EQ(old.BorderWidth, 0);
    }
    // Decorations need the front panel's classes.
    ByteStream withOne;
    StreamWriter w2(withOne);
    // A block made by hand: a count of one and the class name. Loading stops at the unknown name,
    // so no element data has to follow.
    w2.writeInteger(1);
    w2.writeString(QStringLiteral("TBeschriftung"));
    ByteStream in(withOne.data(), true);
    StreamReader r(in);
    try {
        fresh.LoadDecorations(r, 41);
        ADD_FAILURE();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::UnknownClass);
        EXPECT_EQ(e.detail(), QStringLiteral("TBeschriftung"));
    }
}

TEST(HardwareSeam, LegacyNamesNeedTheFramework)
{
    EXPECT_EQ(CreateLegacyHardware(QStringLiteral("TBTRelaiskarte")), nullptr);
    // The return type is spelled out because the two returns, nullptr and a unique_ptr to
    // TGrundBT, would not give the lambda one common type.
    SetLegacyHardwareCreator([](const QString& name) -> std::unique_ptr<TIOBauteil> {
        if (name.compare(QStringLiteral("TBTRelaiskarte"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return std::make_unique<TGrundBT>();
    });
    EXPECT_NE(CreateLegacyHardware(QStringLiteral("tbtrelaiskarte")), nullptr);
    EXPECT_EQ(CreateLegacyHardware(QStringLiteral("TBTAnd")), nullptr);
    // An empty function takes the creator out again. It is shared by the whole process, so it
    // would otherwise still answer in later tests.
    SetLegacyHardwareCreator({});
    EXPECT_EQ(CreateLegacyHardware(QStringLiteral("TBTRelaiskarte")), nullptr);
    EXPECT_EQ(CreateDdeConversation(), nullptr);
}

} // namespace
