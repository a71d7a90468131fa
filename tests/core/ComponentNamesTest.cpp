// Component names: the prefix and the number the board gives. Components
// whose prefixes are equal (letter case aside) share one number sequence,
// so no two components of a board share a name - and so a state section or
// a panel element's label - whatever their classes.

#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/DigitalComponents.h"
#include "core/CoreClasses.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <map>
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

// The numbering rules as a model: taking a component onto the board
// renumbers its prefix in list order, removing components renumbers their
// prefixes, a change of order renumbers nothing.
class NumberModel {
public:
    explicit NumberModel(const TPlatine& board) : m_board(board) {}

    void renumber(const QString& prefix)
    {
        int n = 0;
        for (const auto& o : m_board.Objects())
            if (auto* c = dynamic_cast<const TIOBauteil*>(o.get());
                c && c->TypePrefix().compare(prefix, Qt::CaseInsensitive) == 0)
                m_numbers[c] = ++n;
    }
    // The components new since the last call, in list order, each renumbers
    // its prefix; those gone are forgotten and renumber theirs.
    void follow()
    {
        std::set<const TIOBauteil*> on;
        for (const auto& o : m_board.Objects())
            if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) {
                on.insert(c);
                if (!m_numbers.count(c)) {
                    m_numbers[c] = 0;
                    renumber(c->TypePrefix());
                }
            }
        QStringList gone;
        for (auto it = m_numbers.begin(); it != m_numbers.end();) {
            if (on.count(it->first)) {
                ++it;
                continue;
            }
            gone << m_prefixes[it->first];
            it = m_numbers.erase(it);
        }
        for (const QString& prefix : gone)
            renumber(prefix);
        for (const auto& [c, n] : m_numbers)
            m_prefixes[c] = c->TypePrefix();
    }
    std::vector<int> expected() const
    {
        std::vector<int> numbers;
        for (const auto& o : m_board.Objects())
            if (auto* c = dynamic_cast<const TIOBauteil*>(o.get()))
                numbers.push_back(m_numbers.at(c));
        return numbers;
    }

private:
    const TPlatine& m_board;
    std::map<const TIOBauteil*, int> m_numbers;
    std::map<const TIOBauteil*, QString> m_prefixes;
};

TEST(ComponentNames, NamesFollowTheRulesThroughPlacingReorderingPastingDeletingAndLoading)
{
    registerEngineClasses();
    TPlatine board;
    board.SetMode(TBoardMode::Select);
    ByteStream copy;
    board.CopyStream = &copy;
    NumberModel model(board);
    const auto selectOnly = [&board](std::initializer_list<TBauteil*> objects) {
        board.SelectAll(false);
        for (TBauteil* o : objects)
            board.SelectObject(o, true);
    };
    const auto paste = [&board, &copy] {
        board.PasteFromStream(copy, kCurrentFileVersion);
        board.MouseUp(Qt::LeftButton, {}, QPoint(0, 0));
    };
    TIOBauteil* and2 = nullptr;
    TIOBauteil* inv1 = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"placing", [&] {
             place<TTestAnd>(board, 100, 100);
             inv1 = &place<TTestInverter>(board, 400, 100);
             and2 = &place<TTestAnd>(board, 700, 100);
             place<TTestConst>(board, 100, 400);
             place<TTestAnd>(board, 400, 400);
         }},
        {"to the front, then another inverter", [&] {
             selectOnly({and2, inv1});
             board.BringSelectionToFront();
             place<TTestInverter>(board, 700, 400);
         }},
        {"another gate after the reordering", [&] { place<TTestAnd>(board, 100, 700); }},
        {"to the back, then pasting", [&] {
             selectOnly({and2});
             board.SendSelectionToBack();
             selectOnly({and2, findComponent<TTestConst>(board)});
             board.CopySelection();
             paste();
             paste();
         }},
        {"deleting", [&] {
             selectOnly({and2, inv1});
             board.DeleteSelected();
         }},
        {"reading the board again onto it", [&] {
             board.SelectAll(false);
             readBoard(board, writeBoard(board));
         }},
    };
    for (const auto& [step, run] : steps) {
        SCOPED_TRACE(step);
        run();
        model.follow();
        ASSERT_EQ(componentNumbers(board), model.expected());
    }
    // Loaded into a fresh board, every prefix is numbered in list order.
    TPlatine loaded;
    readBoard(loaded, writeBoard(board));
    NumberModel fresh(loaded);
    fresh.follow();
    EXPECT_EQ(componentNumbers(loaded), fresh.expected());
}

} // namespace
