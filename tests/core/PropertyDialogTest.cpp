#include "core/PropertyDlg.h"

#include "core/Globals.h"
#include "core/Hotkey.h"

#include "tests/core/ModeDependentRows.h"

#include <gtest/gtest.h>

namespace {

// Edits rows the way a user would and answers with a fixed result.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    std::function<void(TDefault_Dlg&)> edit;
    int result = mrOk;
    int autoSizes = 0;
    ScriptedPresenter() { TDefault_Dlg::SetPresenter(this); }
    ~ScriptedPresenter() override { TDefault_Dlg::SetPresenter(nullptr); }
    int Present(TDefault_Dlg& d) override
    {
        if (edit)
            edit(d);
        return result;
    }
    void AutoSize(TDefault_Dlg&) override { ++autoSizes; }
};

struct Settings {
    TColor color = clRed;
    TFont font;
    THotkey hotkey;
    int combo = 7;
    QString text = QStringLiteral("abc");
    QStringList lines{QStringLiteral("x")};
    bool flag = false;
    int spin = 5;
    QString low = QStringLiteral("1"), high = QStringLiteral("2");
    TDateTime time = 45000.75;

    void addRows(TPropScrollbox& rows)
    {
        rows.AddColorRow(QStringLiteral("Farbe"), color);
        rows.AddFontStyleRow(QStringLiteral("Stil"), font);
        rows.AddHotkeyRow(QStringLiteral("Hotkey"), hotkey, nullptr);
        rows.AddComboRow(QStringLiteral("Combo"), combo, {QStringLiteral("a"), QStringLiteral("b")}, 80);
        rows.AddEditRow(QStringLiteral("Text"), text, 0, 120);
        rows.AddMemoRow(QStringLiteral("Memo"), lines, 100, 40);
        rows.AddCheckRow(QStringLiteral("Flag"), flag);
        rows.AddSpinRow(QStringLiteral("Spin"), spin, 1, 10, 64);
        rows.AddRangeRow(QStringLiteral("Range"), low, high);
        rows.AddDayTimeRow(QStringLiteral("Zeit"), time);
    }
};

void editAll(TDefault_Dlg& d)
{
    TPropScrollbox& rows = d.PropScrollbox;
    rows.FindRow(QStringLiteral("Farbe"))->Pending = QVariant::fromValue(uint(clBlue));
    rows.FindRow(QStringLiteral("Stil"))->Pending = int(TFont::Bold | TFont::Italic);
    rows.FindRow(QStringLiteral("Hotkey"))->Pending = QVariantList{int('K'), true, false, false, 2};
    rows.FindRow(QStringLiteral("Text"))->Pending = QStringLiteral("neu");
    rows.FindRow(QStringLiteral("Memo"))->Pending = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    rows.FindRow(QStringLiteral("Flag"))->Pending = true;
    rows.FindRow(QStringLiteral("Spin"))->Pending = 9;
    rows.FindRow(QStringLiteral("Range"))->Pending = QStringList{QStringLiteral("10"), QStringLiteral("20")};
    rows.FindRow(QStringLiteral("Zeit"))->Pending = QVariantList{12, 30, 15};
}

} // namespace

TEST(PropertyDialog, OkWritesEveryRowBackAndCancelNothing)
{
    ScriptedPresenter presenter;
    presenter.edit = editAll;

    Settings cancelled;
    presenter.result = mrCancel;
    cancelled.addRows(the_Default_Dlg().PropScrollbox);
    EXPECT_EQ(the_Default_Dlg().ShowModal(), mrCancel);
    EXPECT_EQ(cancelled.color, clRed);
    EXPECT_EQ(cancelled.text, QStringLiteral("abc"));
    EXPECT_EQ(cancelled.combo, 7);
    EXPECT_EQ(cancelled.time, 45000.75);
    EXPECT_TRUE(the_Default_Dlg().PropScrollbox.Rows().empty());

    Settings ok;
    presenter.result = mrOk;
    ok.addRows(the_Default_Dlg().PropScrollbox);
    EXPECT_EQ(the_Default_Dlg().ShowModal(), mrOk);
    EXPECT_EQ(ok.color, clBlue);
    EXPECT_EQ(ok.font.Style, TFont::Bold | TFont::Italic);
    EXPECT_EQ(ok.hotkey.Key, 'K');
    EXPECT_TRUE(ok.hotkey.Shift);
    EXPECT_EQ(ok.hotkey.Action, -1);  // no function list
    EXPECT_EQ(ok.combo, -1);          // outside the items: no selection
    EXPECT_EQ(ok.text, QStringLiteral("neu"));
    EXPECT_EQ(ok.lines, (QStringList{"a", "b"}));
    EXPECT_TRUE(ok.flag);
    EXPECT_EQ(ok.spin, 9);
    EXPECT_EQ(ok.low, QStringLiteral("10"));
    EXPECT_EQ(ok.high, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(ok.time, (12 * 3600 + 30 * 60 + 15) / 86400.0);  // time of day alone
}

TEST(PropertyDialog, WithoutAWindowTheAnswerIsCancel)
{
    bool flag = false;
    the_Default_Dlg().PropScrollbox.AddCheckRow(QStringLiteral("x"), flag);
    the_Default_Dlg().PropScrollbox.LastRow().Pending = true;
    EXPECT_EQ(the_Default_Dlg().ShowModal(), mrCancel);
    EXPECT_FALSE(flag);
}

TEST(PropertyDialog, ToggleGroupHidesUpToTheNextHeader)
{
    TPropScrollbox rows;
    bool a = false, b = false, c = false;
    rows.AddCaptionRow(QStringLiteral("G1"));
    rows.AddCheckRow(QStringLiteral("a"), a);
    rows.AddCheckRow(QStringLiteral("b"), b);
    rows.AddCaptionRow(QStringLiteral("G2"));
    rows.AddCheckRow(QStringLiteral("c"), c);
    TProp& g1 = *rows.Rows()[0];
    rows.ToggleGroup(g1);
    EXPECT_EQ(g1.Caption, QStringLiteral("G1..."));
    EXPECT_FALSE(rows.Rows()[1]->Visible);
    EXPECT_FALSE(rows.Rows()[2]->Visible);
    EXPECT_TRUE(rows.Rows()[3]->Visible);
    EXPECT_TRUE(rows.Rows()[4]->Visible);
    rows.ToggleGroup(g1);
    EXPECT_EQ(g1.Caption, QStringLiteral("G1"));
    EXPECT_TRUE(rows.Rows()[1]->Visible);
}

TEST(PropertyDialog, StandardRowsOnlyWhenEditing)
{
    QString name;
    bool flag = false;
    struct Case {
        bool running, compiled;
        size_t rows;
    } cases[] = {{false, false, 3}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        SimulationRunning = c.running;
        RunTimeMode = c.compiled;
        TPropScrollbox rows;
        AddStandardRows(rows, name, flag);
        EXPECT_EQ(rows.Rows().size(), c.rows);
    }
    SimulationRunning = false;
    RunTimeMode = false;
}

TEST(PropertyDialog, RowsReactWhileTheDialogIsOpen)
{
    ScriptedPresenter presenter;
    TDefault_Dlg dialog;
    ModeDependentRows rows(dialog);
    int stateChanges = 0;
    rows.flagRow->OnStateChanged = [&](TProp&) { ++stateChanges; };

    presenter.result = mrCancel;
    presenter.edit = [&](TDefault_Dlg& d) {
        EXPECT_TRUE(d.IsOpen());
        rows.modeRow->Change(1);
        EXPECT_TRUE(rows.addressRow->Visible);
        EXPECT_FALSE(rows.flagRow->Enabled);
        rows.modeRow->Change(0);
        EXPECT_FALSE(rows.addressRow->Visible);
        EXPECT_TRUE(rows.flagRow->Enabled);
    };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(rows.changes, (std::vector<QVariant>{1, 0}));
    EXPECT_EQ(presenter.autoSizes, 2);
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(rows.mode, 0);  // Cancel: the changes stay in the dialog
    EXPECT_FALSE(dialog.IsOpen());

    // Outside a showing there is nothing to size.
    dialog.AutoSize();
    EXPECT_EQ(presenter.autoSizes, 2);
}

TEST(PropertyDialog, FreeingAnyDialogRunsTheFreeHook)
{
    int freed = 0;
    TDefault_Dlg::SetFreeHook([&] { ++freed; });
    {
        TDefault_Dlg perPin;
        EXPECT_EQ(perPin.ShowModal(), mrCancel);  // closing frees only the rows
        EXPECT_EQ(freed, 0);
    }
    EXPECT_EQ(freed, 1);
    TDefault_Dlg::SetFreeHook(nullptr);
    { TDefault_Dlg other; }
    EXPECT_EQ(freed, 1);
}
