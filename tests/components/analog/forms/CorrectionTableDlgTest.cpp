// The correction table editor: grid, edits, button rules, confirmation, and
// the component's dialog through the installed editor.

#include "components/analog/BT_Korrekturtabelle.h"
#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Operates the correction table dialog through its edit fields, grid and buttons, and compares the
// resulting points with expected lists, which this helper turns into vectors. The fixture's load()
// fills the dialog and type() enters a pair of texts; clicks then change the dialog's own points,
// which stay sorted by input. Questions and refusals go to a message recorder, so answers are
// queued before the click that asks. The last test opens the dialog from the component and checks
// that the points reach it only with OK.
std::vector<TKorrekturwert> points(std::initializer_list<TKorrekturwert> list)
{
    return list;
}

class CorrectionTableDlg : public ::testing::Test {
protected:
    // Members are built in this order, so the language and the message recorder are in place
    // before the dialog exists.
    ScopedLanguage german{0};
    RecordingMessages messages;
    TKorrekturtabelleDlg dlg;

    void load(std::initializer_list<TKorrekturwert> list)
    {
        CorrectionTableEdit edit;
        edit.Caption = QStringLiteral("KT1");
        // A new edit already holds the points 0/0 and 1/1, and an empty list keeps them. Otherwise
        // both are removed, the second first so that the index of the other does not move.
        if (list.size() != 0) {
            edit.Points.Delete(1);
            edit.Points.Delete(0);
            for (const TKorrekturwert& p : list)
                edit.Points.Add(p.Input, p.Output);
        }
        dlg.Load(edit);
        dlg.show();
    }
    void type(const char* input, const char* output)
    {
        dlg.E_Edit->setText(QString::fromLatin1(input));
        dlg.A_Edit->setText(QString::fromLatin1(output));
    }
    QStringList row(int r) const { return {dlg.Grid->item(r, 0)->text(), dlg.Grid->item(r, 1)->text()}; }
};

TEST_F(CorrectionTableDlg, PointBelowAllOthersLandsInTheFirstRow)
{
    load({});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("KT1"));
    ASSERT_EQ(dlg.Grid->rowCount(), 2);
    type("-5", "7,5");
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    dlg.AddBtn->click();
    // -5 is below both existing inputs, so the point goes to the front.
    EXPECT_EQ(dlg.Points().Points(), points({{-5, 7.5L}, {0, 0}, {1, 1}}));
    ASSERT_EQ(dlg.Grid->rowCount(), 3);
    // The comma typed in "7,5" was read as a decimal separator; the grid shows a point.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("-5"), QStringLiteral("7.5")}));
    EXPECT_EQ(dlg.SelectedRow(), 0);
    // The new point is selected and shown: adding it again is refused.
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    EXPECT_FALSE(dlg.ChangeBtn->isEnabled());
}

TEST_F(CorrectionTableDlg, ChangedInputMovesPastItsNeighbours)
{
    load({{0, 0}, {10, 100}, {20, 150}});
    dlg.SelectRow(0);
    EXPECT_EQ(row(0), (QStringList{dlg.E_Edit->text(), dlg.A_Edit->text()}));  // copied on select
    EXPECT_FALSE(dlg.ChangeBtn->isEnabled());
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    // Typing selects the row of the typed input without overwriting the edits.
    type("25", "-1");
    // Typing selects the first point whose input is not below the typed one, or the last point if
    // there is none, as with 25 here.
    EXPECT_EQ(dlg.SelectedRow(), 2);
    EXPECT_EQ(dlg.E_Edit->text(), QStringLiteral("25"));
    EXPECT_TRUE(dlg.ChangeBtn->isEnabled());
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    dlg.ChangeBtn->click();  // the picked point, not the selected one
    // Row 0 had been picked, so 0/0 is what changes. Its new input 25 sorts it behind 20, which
    // moves the other two points up.
    EXPECT_EQ(dlg.Points().Points(), points({{10, 100}, {20, 150}, {25, -1}}));
    EXPECT_EQ(row(2), (QStringList{QStringLiteral("25"), QStringLiteral("-1")}));
    EXPECT_EQ(dlg.SelectedRow(), 2);
}

TEST_F(CorrectionTableDlg, TypedInputOfTheSelectedRowCannotBeAdded)
{
    load({{0, 0}, {10, 100}, {20, 150}});
    type("10", "5");
    // 10 is already an input in the table, and an input may occur once, so adding is blocked even
    // though the output differs.
    EXPECT_EQ(dlg.SelectedRow(), 1);
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    type("10,5", "5");  // a decimal comma
    // 10.5 lies between 10 and 20, so the row of 20 is selected. The new point then takes index 2,
    // in front of 20.
    EXPECT_EQ(dlg.SelectedRow(), 2);
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    dlg.AddBtn->click();
    EXPECT_EQ(dlg.Points().Point(2), (TKorrekturwert{10.5L, 5}));
}

TEST_F(CorrectionTableDlg, AddAndChangeRefuseATextThatIsNoNumber)
{
    const struct {
        bool change;  // of the row 10 -> 100, else add
        // The last text is the one the message must quote, and it also tells which field is at
        // fault.
        const char *input, *output, *refused;
    } cases[] = {
        {false, "abc", "5", "abc"},
        {false, "15", "7 V", "7 V"},
        {true, "10", "x", "x"},
        {true, "", "100", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        load({{5, 50}, {10, 100}});
        messages.clear();
        if (c.change)
            dlg.SelectRow(1);
        type(c.input, c.output);
        QToolButton* button = c.change ? dlg.ChangeBtn : dlg.AddBtn;
        // The buttons do not judge whether the text is a number; that happens on the click.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        EXPECT_EQ(dlg.Points().Points(), points({{5, 50}, {10, 100}}));
        EXPECT_EQ(messages.texts(), QStringList{RefusalMessage(TextRule::Number, QString::fromUtf8(c.refused))});
        // The typed texts stay, so the user can correct them.
        EXPECT_EQ(QStringList({dlg.E_Edit->text(), dlg.A_Edit->text()}), QStringList({c.input, c.output}));
        // The focus goes to the field with the refused text: for "15" and "7 V" that is the output
        // field.
        EXPECT_EQ(dlg.focusWidget(), QString::fromUtf8(c.input) == c.refused ? dlg.E_Edit : dlg.A_Edit);
    }
}

TEST_F(CorrectionTableDlg, DeletingKeepsTwoPoints)
{
    load({});
    // A table needs two points, so with exactly two neither delete button is available.
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteAllBtn->isEnabled());
    load({{0, 0}, {10, 100}, {20, 150}});
    EXPECT_TRUE(dlg.DeleteBtn->isEnabled());
    dlg.SelectRow(1);
    dlg.DeleteBtn->click();
    EXPECT_EQ(dlg.Points().Points(), points({{0, 0}, {20, 150}}));
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteAllBtn->isEnabled());
}

TEST_F(CorrectionTableDlg, ClearingAsksFirst)
{
    load({{0, 0}, {10, 100}, {20, 150}});
    // Queued before the click, because the question is asked and answered within it.
    messages.queueAnswer(Msg::No);
    dlg.DeleteAllBtn->click();
    EXPECT_EQ(dlg.Points().Count(), 3);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Liste mit Korrekturwerten komplett löschen?"));
    EXPECT_EQ(messages.entries()[0].buttons, Msg::YesNo);
    messages.queueAnswer(Msg::Yes);
    dlg.DeleteAllBtn->click();
    // Clearing does not leave an empty table but the two points of a new one.
    EXPECT_EQ(dlg.Points().Points(), points({{0, 0}, {1, 1}}));
    EXPECT_EQ(dlg.Grid->rowCount(), 2);
}

TEST(CorrectionTableEditor, ComponentTakesTheEditOnlyAfterOk)
{
    ScopedLanguage english(1);
    TKorrekturtabellePresenter presenter;
    TBTKorrekturtabelle table;
    // Cancel comes first, while the table has its two initial points. The OK pass then adds
    // exactly one.
    for (bool ok : {false, true}) {
        // Set up before EditProperties(), which returns only after the dialog has been closed by
        // this callback.
        whenModalShows<TKorrekturtabelleDlg>([ok](TKorrekturtabelleDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Correction table"));
            EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("&Cancel"));
            EXPECT_TRUE(dlg.cb_RuntimeEdit->isVisible());
            dlg.E_Edit->setText(QStringLiteral("5"));
            dlg.A_Edit->setText(QStringLiteral("50"));
            dlg.AddBtn->click();
            dlg.cb_RuntimeEdit->setChecked(true);
            (ok ? dlg.OKBtn : dlg.CancelBtn)->click();
        });
        EXPECT_EQ(table.EditProperties(), ok ? mrOk : mrCancel);
        EXPECT_EQ(table.Table().Count(), ok ? 3 : 2);
        EXPECT_EQ(table.RunTimeAdjustable, ok);
    }
    // 5 is the input of the point added with OK, so the lookup gives its output.
    EXPECT_EQ(table.Table().Lookup(5), 50);
}

} // namespace
