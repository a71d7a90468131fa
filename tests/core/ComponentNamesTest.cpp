// Component names: the prefix and the number the board gives. Components
// whose prefixes are equal (letter case aside) share one number sequence,
// so no two components of a board share a name - and so a state section or
// a panel element's label - whatever their classes.

#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/DigitalComponents.h"
#include "core/CoreClasses.h"
#include "core/Globals.h"
#include "tests/core/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The names of the board's components, in list order.
QStringList namesOn(const TPlatine& board)
{
    QStringList names;
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get()))
            names << c->TypePrefix() + QString::number(c->Number());
    return names;
}

// Names given twice, letter case aside.
QStringList repeated(const QStringList& names)
{
    std::set<QString> seen;
    QStringList twice;
    for (const QString& n : names)
        if (!seen.insert(n.toUpper()).second)
            twice << n;
    return twice;
}

TEST(ComponentNames, TheTwoClockClassesNumberOnFromEachOther)
{
    registerEngineClasses();
    TPlatine board;
    auto& slow = place<TBTTaktgeber>(board, 100, 100);
    auto& fast = place<TBTHiTakt>(board, 100, 400);
    auto& slow2 = place<TBTTaktgeber>(board, 100, 700);
    EXPECT_EQ(namesOn(board), (QStringList{"G1", "G2", "G3"}));
    EXPECT_NE(slow.StateSection(QStringLiteral("MAIN")), fast.StateSection(QStringLiteral("MAIN")));

    // Removing one renumbers the rest in list order, across both classes.
    board.RemoveObject(&slow);
    EXPECT_EQ(namesOn(board), (QStringList{"G1", "G2"}));
    EXPECT_EQ(fast.Number(), 1);
    EXPECT_EQ(slow2.Number(), 2);
    board.SelectObject(&fast, true);
    board.DeleteSelected();
    EXPECT_EQ(slow2.Number(), 1);
}

TEST(ComponentNames, NoTwoComponentsOfABoardShareAName)
{
    // Two of every component class of the program, in each language (some
    // prefixes follow the language at creation); then the first of each
    // taken away again.
    TBauteilRegistry classes;
    registerCoreClasses(classes);
    registerDigitalComponents(classes);
    const std::uint8_t saved = Language;
    for (const std::uint8_t language : {0, 1, 2}) {
        Language = language;
        SCOPED_TRACE(testing::Message() << "language " << int(language));
        TPlatine board;
        std::vector<TIOBauteil*> firsts;
        for (int round = 0; round < 2; ++round) {
            for (const QString& name : classes.AvailableNames()) {
                std::unique_ptr<TBauteil> o = classes.Create(name);
                auto* c = dynamic_cast<TIOBauteil*>(o.get());
                if (!c)
                    continue;
                c->LayoutPins();
                board.InsertObject(std::move(o));
                if (round == 0)
                    firsts.push_back(c);
            }
        }
        ASSERT_GT(firsts.size(), 60u);
        EXPECT_EQ(repeated(namesOn(board)), QStringList());
        for (TIOBauteil* c : firsts)
            board.SelectObject(c, true);
        board.DeleteSelected();
        EXPECT_EQ(namesOn(board).size(), qsizetype(firsts.size()));
        EXPECT_EQ(repeated(namesOn(board)), QStringList());
    }
    Language = saved;
}

} // namespace
