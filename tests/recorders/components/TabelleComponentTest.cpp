// The value table component with its element: rows on falling "|Add"
// edges, the reset input, the start and the stop that keeps the rows, the
// channel dialog, the
// symbol, and the pins a damaged file cannot change.

#include "core/Clock.h"
#include "core/Format.h"
#include "core/Stream.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/components/BT_Tabelle.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

namespace {

// The destructor body detaches the element while the component and the element are both still
// whole. The members then go in reverse order, so the bench, which refers to the table, is
// destroyed before it.
class TableBench : public ::testing::Test {
protected:
    TableBench() { table.SetFPElement(&element); }
    ~TableBench() override { table.SetFPElement(nullptr); }

    // A falling edge on "|Add" (input n - 2).
    void add()
    {
        // Counted from the end because the channels come first: with one channel it is input 1,
        // with four channels input 4.
        const int addInput = table.InputCount() - 2;
        bench.SetInputBool(addInput, true);
        // The high level needs a step of its own; without it the component would not see the level
        // from which the edge falls.
        bench.Step();
        bench.SetInputBool(addInput, false);
        bench.Step();
    }
    // The header counts, and a blank table still has row 1, so an empty table gives 2 and the
    // first add does not raise it.
    int rows() const { return element.Model().RowCountWithHeader(); }
    QString cell(int c, int r) const { return element.Model().Cell(c, r); }

    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5))};
    ScopedClock scoped{clock};
    TTabelle element;
    TBTTabelle table;
    ComponentBench bench{table};
};

TEST_F(TableBench, PinsNamesAndSettings)
{
    ScopedLanguage english(1);
    EXPECT_EQ(table.GetTypeName(), QStringLiteral("Table"));
    EXPECT_EQ(table.TypePrefix(), QStringLiteral("TAB"));
    EXPECT_EQ(table.FPElementClass(), QStringLiteral("TTabelle"));
    EXPECT_EQ(table.HelpContext, 18060);
    EXPECT_EQ(table.OutputCount(), 0);
    ASSERT_EQ(table.InputCount(), 3);
    EXPECT_EQ(table.Input(0).Name(), QStringLiteral("E1"));
    EXPECT_EQ(table.Input(1).Name(), QStringLiteral("|Add"));
    EXPECT_EQ(table.Input(2).Name(), QStringLiteral("/RST"));
}

TEST_F(TableBench, FirstAddFillsRowOneAndLaterAddsAppend)
{
    bench.SetInput(0, 1.5);
    bench.Start();
    EXPECT_EQ(rows(), 2);
    add();
    EXPECT_EQ(rows(), 2);
    // Four digits before the comma and two after it, with a space where a negative number has its
    // minus, as in the -2 further down.
    EXPECT_EQ(cell(0, 1), QStringLiteral(" 0001,50"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("18:03:05"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("12.12.2026"));
    // Only the falling edge adds: high alone and a steady low do nothing.
    bench.SetInputBool(1, true);
    bench.Step(3);
    EXPECT_EQ(rows(), 2);
    // Moving the clock between the adds shows that the time is taken at the add and not once at
    // the start.
    clock.advanceSeconds(1);
    bench.SetInput(0, -2);
    add();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 2), QStringLiteral("-0002,00"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("18:03:06"));
}

// The date cell is the desktop's short date (its year in four digits).
TEST_F(TableBench, TheDateCellIsTheDesktopsShortDate)
{
    clock.shiftWallClock(5 * 86'400'000);  // 17.12.2026
    bench.Start();
    int row = 0;
    for (const DesktopDate& d : DesktopDatesOf17December2026()) {
        const ScopedDesktopLocale desktop(d.desktop);
        add();
        // The first add fills the blank row 1, so the row counts up before the check and the n-th
        // date is found in row n.
        ++row;
        EXPECT_EQ(cell(2, row), QString::fromLatin1(d.date));
    }
}

TEST_F(TableBench, TextColumnsTakeTheInputText)
{
    // Unformatted lets the input's text through instead of a number; the prefix is still put in
    // front of it.
    element.Spaltenformate[0].Flags = TFormatOptions::Unformatted;
    element.Spaltenformate[0].Prefix = QStringLiteral("<");
    bench.SetInputText(0, QStringLiteral("offen"));
    bench.Start();
    add();
    EXPECT_EQ(cell(0, 1), QStringLiteral("<offen"));
}

TEST_F(TableBench, LowResetClearsEveryStepAndIgnoresAdd)
{
    bench.Start();
    // The reset input has no source yet, and these adds count: an open input does not hold the
    // table in reset.
    add();
    add();
    ASSERT_EQ(rows(), 3);
    bench.SetInputBool(2, false);
    bench.Step();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 1), QString());
    add();
    add();
    // The count alone would prove little, because a first add into a blank table also leaves 2
    // rows; the empty time cell shows that nothing was written.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 1), QString());
    // An edge that fell while the reset was low does not count afterwards.
    bench.SetInputBool(2, true);
    bench.Step();
    EXPECT_EQ(cell(1, 1), QString());
    add();
    EXPECT_EQ(cell(1, 1), QStringLiteral("18:03:05"));
}

TEST_F(TableBench, AFullTableTakesNoFurtherRow)
{
    bench.Start();
    while (rows() < ITableElement::kMaxRows)
        element.AppendTableRow({"v", "t", "d"});
    add();
    EXPECT_EQ(rows(), ITableElement::kMaxRows);
    // An accepted add would have left 18:03:05 in the last row; the old text shows that it neither
    // overwrote nor shifted the rows.
    EXPECT_EQ(cell(1, rows() - 1), QStringLiteral("t"));
}

TEST_F(TableBench, AddHotkeyWorksOnlyFromTheFirstRunOnAndTheRowsStayUntilTheNextStart)
{
    element.Hotkeys[0]->Key = 'A';
    element.Hotkeys[0]->Action = TTabelle::Add;
    auto press = [this] {
        element.HandleKeyDown('A', 0);
        element.HandleKeyUp('A', 0);
    };
    // A row put in directly, without a run, gives the early key press something it could change.
    element.AppendTableRow({"x", "t", "d"});
    press();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 1), QStringLiteral("t"));
    bench.Start();
    EXPECT_EQ(cell(0, 1), QString());
    press();
    press();
    EXPECT_EQ(rows(), 3);
    // The rows stay after the run, to be exported; the next start empties.
    bench.Stop();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(cell(1, 2), QStringLiteral("18:03:05"));
    bench.Start();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 1), QString());
}

TEST_F(TableBench, AddAfterTheComponentIsGoneDoesNothing)
{
    element.Hotkeys[0]->Key = 'A';
    element.Hotkeys[0]->Action = TTabelle::Add;
    {
        TBTTabelle other;
        other.SetFPElement(&element);
        // The hotkey works only once a run has started, so without this start the key press below
        // would do nothing for the wrong reason.
        other.SimStart();
        other.SetFPElement(nullptr);
    }
    element.HandleKeyDown('A', 0);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 1), QString());
}

TEST_F(TableBench, ChannelDialogSetsElementAndInputs)
{
    ScopedLanguage english(1);
    element.SetHeader(0, QStringLiteral("U"));
    ScriptedPresenter presenter;
    // Pending is an index from zero, so 3 chooses four channels; with the two control inputs that
    // makes six inputs.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Channels"))->Pending = 3; };
    EXPECT_EQ(table.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Table"));
    EXPECT_EQ(presenter.rows, QStringList{"Channels"});
    EXPECT_EQ(element.Kanal(), 4);
    ASSERT_EQ(table.InputCount(), 6);
    EXPECT_EQ(table.Input(3).Name(), QStringLiteral("E4"));
    EXPECT_EQ(table.Input(4).Name(), QStringLiteral("|Add"));
    EXPECT_EQ(element.Model().Cell(0, 0), QStringLiteral("U"));
    EXPECT_EQ(element.Model().Cell(4, 0), QStringLiteral("Time"));
    EXPECT_EQ(element.Model().Cell(5, 0), QStringLiteral("Date"));
    // Cancel applies the unchanged count.
    presenter.result = mrCancel;
    EXPECT_EQ(table.EditProperties(), mrCancel);
    EXPECT_EQ(table.InputCount(), 6);

    bench.SetInput(3, 7);
    bench.Start();
    add();
    EXPECT_EQ(cell(3, 1), QStringLiteral(" 0007,00"));
}

TEST(TableComponent, ADamagedFileCannotGiveOtherPins)
{
    // One to 16 channels and the two control inputs, no outputs.
    for (auto [inputs, outputs] : {std::pair{1, 0}, {2, 0}, {19, 0}, {40, 2}, {5, 1}}) {
        // The pairs break the rule in different ways: 1 and 2 inputs are too few, 19 and 40 too
        // many, and 5 inputs would do but for the output.
        TBTTabelle source;
        source.SetInputCount(inputs);
        source.SetOutputCount(outputs);
        TBTTabelle copy;
        EXPECT_THROW(ComponentBench::Read(copy, ComponentBench::Write(source), 41), StreamError) << inputs;
    }
    // The smallest and the largest count that must load: 1 + 2 and 16 + 2.
    for (int inputs : {3, 18}) {
        TBTTabelle source;
        source.SetInputCount(inputs);
        TBTTabelle copy;
        EXPECT_EQ(ComponentBench::Read(copy, ComponentBench::Write(source), 41), 0);
        EXPECT_EQ(copy.InputCount(), inputs);
    }
    TBTTabelle source, fresh;
    source.SetInputCount(8);
    EXPECT_EQ(ComponentBench::RoundTrip(source, fresh, 41), ComponentBench::Write(source));
}

TEST(TableComponent, SymbolDrawsTheTableIcon)
{
    TBTTabelle table;
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    table.Paint(painter);
    painter.end();
    const TRect& b = table.Body();
    // The title band is filled with the line colour (black).
    const QPoint band(b.Left + 30, b.Top + (b.Bottom - b.Top) / 2 - 14 - ((b.Bottom - b.Top) / 2 - 40) + 5);
    // The two half heights cancel and leave -14 + 40 + 5 = 31, so the point lies 30 right of and
    // 31 below the body's corner whatever its height.
    EXPECT_EQ(image.pixelColor(band), QColor(Qt::black));
}

} // namespace
