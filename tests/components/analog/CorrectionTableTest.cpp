// The correction table: point list, lookup, stream, component.

#include "components/analog/BT_Korrekturtabelle.h"
#include "components/analog/BT_Mittelwert.h"
#include "components/analog/CorrectionTableEditor.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/RecordingPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks a list of input/output points that stays sorted by input, its straight-line lookup, its
// stream record and the component that owns such a list. Braced pairs become either a plain vector
// to compare with or a real table filled point by point, and a component is tried by running it
// for one step on a bench. Stream records are also put together by hand, so that their layout and
// wrong counts can be tested apart from the writer. The dialog is replaced by an editor that
// registers itself for its lifetime and works on a copy of the settings.
std::vector<TKorrekturwert> points(std::initializer_list<TKorrekturwert> list)
{
    return list;
}

TKorrekturwerte table(std::initializer_list<TKorrekturwert> list)
{
    TKorrekturwerte t;
    // A new table already holds (0,0) and (1,1). The higher index goes first because deleting row
    // 0 would move the other point down to it.
    t.Delete(1);
    t.Delete(0);
    for (const TKorrekturwert& p : list)
        t.Add(p.Input, p.Output);
    return t;
}

Extended through(TBTKorrekturtabelle& c, Extended input)
{
    ComponentBench bench(c);
    bench.SetInput(0, input);
    bench.Start();
    bench.Step();
    return bench.Output(0);
}

// The points (0,0) and (1,1) lie on y = x, and the outer values follow the same line beyond them,
// so -7.5 and 123 come out unchanged.
TEST(CorrectionTable, NewComponentPassesItsInputThrough)
{
    TBTKorrekturtabelle c;
    EXPECT_EQ(c.Table().Points(), points({{0, 0}, {1, 1}}));
    for (Extended x : {-7.5L, 0.0L, 0.5L, 1.0L, 123.0L})
        EXPECT_EQ(through(c, x), x);
}

// The first segment rises by 10 per unit, the second by 5, so 15 gives 100 + 5 * 5 = 125. Outside
// the points the nearest segment is carried on: 25 gives 150 + 5 * 5 = 175, and -5 gives -50.
TEST(CorrectionTable, InterpolatesAndExtrapolates)
{
    const TKorrekturwerte t = table({{0, 0}, {10, 100}, {20, 150}});
    const struct {
        Extended x, y;
    } cases[] = {{5, 50}, {15, 125}, {25, 175}, {-5, -50}, {0, 0}, {10, 100}, {20, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(t.Lookup(c.x), c.y) << double(c.x);
    // Through the component.
    TBTKorrekturtabelle c;
    c.Table() = t;
    EXPECT_EQ(through(c, 15), 125);
}

TEST(CorrectionTable, PointsStaySortedAndIndexOfFindsTheRow)
{
    TKorrekturwerte t = table({{10, 1}, {-3, 2}, {5, 3}});
    EXPECT_EQ(t.Points(), points({{-3, 2}, {5, 3}, {10, 1}}));
    // Row 0 moves to the end, so the other two rows each move down by one index. An index held
    // from before a change may then name another point.
    t.Change(0, 20, 4);  // past both neighbours
    EXPECT_EQ(t.Points(), points({{5, 3}, {10, 1}, {20, 4}}));
    t.Change(3, 0, 0);  // no such point
    t.Change(-1, 0, 0);
    EXPECT_EQ(t.Count(), 3);
    // IndexOf gives the first row whose input is not below the value: among 5, 10 and 20, the
    // value 10 finds row 1 and 11 finds row 2.
    EXPECT_EQ(t.IndexOf(-100), 0);
    EXPECT_EQ(t.IndexOf(10), 1);
    EXPECT_EQ(t.IndexOf(11), 2);
    EXPECT_EQ(t.IndexOf(99), 2);  // above all: the last
    t.Delete(1);
    EXPECT_EQ(t.Points(), points({{5, 3}, {20, 4}}));
    t.Reset();
    EXPECT_EQ(t.Points(), points({{0, 0}, {1, 1}}));
}

// Two points with the same input form a segment without width, where the slope would be a division
// by zero. Lookup must then answer with the output of one of the two points.
TEST(CorrectionTable, PointsOfOneInputGiveAnOutputNotAFault)
{
    const struct {
        TKorrekturwerte t;
        Extended x, y;
    } cases[] = {
        {table({{0, 0}, {5, 1}, {5, 3}}), 7, 3},    // above: the upper point
        {table({{5, 1}, {5, 3}, {9, 0}}), 2, 1},    // below: the lower point
        {table({{5, 1}, {5, 3}, {9, 0}}), 5, 3},    // on it
        {table({{0, 0}, {5, 1}, {5, 3}, {9, 3}}), 5, 1},  // inside: the segment ending there
    };
    for (const auto& c : cases) {
        const Extended y = c.t.Lookup(c.x);
        EXPECT_EQ(y, c.y) << double(c.x);
    }
}

// A table's stream record with `count` and the pairs given.
QByteArray record(int count, std::initializer_list<Extended> values)
{
    ByteStream s;
    StreamWriter w(s);
    // The count is written as given and not taken from the values, so a record can claim more or
    // fewer points than it holds. The values alternate between input and output.
    w.writeInteger(count);
    for (Extended v : values)
        w.writeFloat(v);
    return s.data();
}

TKorrekturwerte readRecord(const QByteArray& data)
{
    ByteStream s(data, false);
    StreamReader r(s);
    TKorrekturwerte t;
    // Leaves only (1,1) in the table, so a read that kept old points, or did not restore the two
    // default points for a short record, would show.
    t.Delete(0);
    t.ReadFromStream(r);
    return t;
}

TEST(CorrectionTable, StreamRecord)
{
    // Points read come back sorted and the record round-trips byte for byte.
    const TKorrekturwerte t = readRecord(record(3, {20, 150, 0, 0, 10, 100}));
    EXPECT_EQ(t.Points(), points({{0, 0}, {10, 100}, {20, 150}}));
    ByteStream out;
    StreamWriter w(out);
    t.WriteToStream(w);
    EXPECT_EQ(out.data(), record(3, {0, 0, 10, 100, 20, 150}));
    EXPECT_EQ(readRecord(out.data()), t);

    // Fewer than two points read as the new list.
    EXPECT_EQ(readRecord(record(1, {4, 4})).Points(), points({{0, 0}, {1, 1}}));
    EXPECT_EQ(readRecord(record(0, {})).Points(), points({{0, 0}, {1, 1}}));
    EXPECT_EQ(readRecord(record(-5, {})).Points(), points({{0, 0}, {1, 1}}));
    // A huge count is not trusted: the data ends first.
    EXPECT_THROW(readRecord(record(std::numeric_limits<int>::max(), {1, 2, 3, 4})), StreamError);
}

TEST(CorrectionTable, ComponentStreamRoundTrips)
{
    TBTKorrekturtabelle c;
    // A third has no exact binary form, so the tables are equal only if the stream does not round
    // it.
    c.Table() = table({{-1, 3}, {2.5L, 1.0L / 3}, {7, 7}});
    TBTKorrekturtabelle back;
    const QByteArray data = ComponentBench::Write(c);
    EXPECT_EQ(ComponentBench::Read(back, data, 41), 0);
    EXPECT_EQ(back.Table(), c.Table());
    // Writing the copy again also covers the parts of the record outside the table.
    EXPECT_EQ(ComponentBench::Write(back), data);
}

TEST(CorrectionTable, IdentityByLanguage)
{
    const struct {
        std::uint8_t language;
        const char* prefix;
        const char* name;
    } cases[] = {{0, "KT", "Korrekturtabelle"}, {1, "CT", "Correction table"}, {2, "TC", "Table de\rcorrection"}};
    for (const auto& c : cases) {
        ScopedLanguage language(c.language);
        TBTKorrekturtabelle t;
        EXPECT_EQ(t.TypePrefix(), QLatin1String(c.prefix));
        EXPECT_EQ(t.GetTypeName(), QString::fromUtf8(c.name));
        EXPECT_EQ(t.HelpContext, 18410);
    }
}

TEST(CorrectionTable, SymbolsShowThePrefixOfTheCurrentLanguage)
{
    // Made under German, painted under English: the English prefix.
    ScopedLanguage german(0);
    TBTKorrekturtabelle table;
    TBTMittelwert mean;
    ScopedLanguage english(1);
    RecordingDevice dev;
    for (auto [c, prefix] : {std::pair<TIOBauteil*, const char*>{&table, "CT"}, {&mean, "MV"}}) {
        // Without this, texts drawn by the first component could satisfy the search for the
        // second.
        dev.clear();
        QPainter p(&dev);
        c->Paint(p);
        EXPECT_NE(dev.findText(QLatin1String(prefix)), nullptr) << prefix;
    }
}

// Changes the working copy and answers with a fixed result.
struct ScriptedTableEditor final : CorrectionTableEditor {
    int result = mrOk;
    CorrectionTableEdit seen;
    // The registration is a bare pointer to this object, so the destructor must withdraw it before
    // the object is gone.
    ScriptedTableEditor() { Install(this); }
    ~ScriptedTableEditor() override { Install(nullptr); }
    int Present(CorrectionTableEdit& edit) override
    {
        // Copied before the changes below, so it shows what the component offered.
        seen = edit;
        edit.Points.Add(3, 9);
        edit.RunTimeAdjustable = true;
        return result;
    }
};

TEST(CorrectionTable, OnlyOkTakesTheEditorsCopy)
{
    TBTKorrekturtabelle c;
    c.SetName(QStringLiteral("Sensor"));
    // None installed: Cancel, nothing changes.
    EXPECT_EQ(c.EditProperties(), mrCancel);
    EXPECT_EQ(c.Table().Count(), 2);

    ScriptedTableEditor editor;
    editor.result = mrCancel;
    EXPECT_EQ(c.EditProperties(), mrCancel);
    // The editor did add a point and set the flag, but only in its working copy, which Cancel
    // drops.
    EXPECT_EQ(c.Table().Count(), 2);
    EXPECT_FALSE(c.RunTimeAdjustable);
    EXPECT_EQ(editor.seen.Caption, QStringLiteral("Sensor"));
    EXPECT_TRUE(editor.seen.ShowRunTimeAdjustable);

    editor.result = mrOk;
    EXPECT_EQ(c.EditProperties(), mrOk);
    // (3,9) appears once although the editor has now added it twice: each call starts from a new
    // copy of the component's table.
    EXPECT_EQ(c.Table().Points(), points({{0, 0}, {1, 1}, {3, 9}}));
    EXPECT_TRUE(c.RunTimeAdjustable);

    SimulationRunning = true;
    c.EditProperties();
    SimulationRunning = false;
    // The editor's record now comes from the call during the run, in which the component no longer
    // offers this option.
    EXPECT_FALSE(editor.seen.ShowRunTimeAdjustable);
}

} // namespace
