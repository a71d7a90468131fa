/*
 * Runs the property dialog without a window: a presenter registered with the dialog class plays
 * the user, puts new values into the rows and returns the answer that ShowModal acts on. Rows are
 * bound to variables of the test, so each check compares those variables after OK or Cancel. The
 * tests share process-wide state, namely the presenter, the free hook, the language, the run flags
 * and the_Default_Dlg(), and set it back so that the next test starts clean. Row grouping, the
 * standard rows and the text rules are tested directly, with no showing.
 */
#include "core/PropertyDlg.h"

#include "core/Globals.h"
#include "core/Hotkey.h"

#include "tests/core/ModeDependentRows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Edits rows the way a user would and answers with a fixed result.
class ScriptedPresenter final : public PropertyDialogPresenter {
public:
    // Runs once per showing, before the answer is returned. A dialog that shows itself again after
    // refusing a text therefore calls it again within the same ShowModal. May be left empty, which
    // answers at once.
    std::function<void(TDefault_Dlg&)> edit;
    int result = mrOk;
    int autoSizes = 0;
    // The presenter is registered for the dialog class, so it serves every dialog while it lives,
    // the shared one included. The destructor clears the registration; tests that expect no
    // presenter depend on that.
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

// The variables the rows write back to. An object of this type must outlive the showing of its
// rows. The start values differ from what editAll enters, so a write that is missing or unwanted
// shows up.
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

    // The captions are the keys by which editAll finds the rows again, so both must change
    // together. The combo has two items while its variable holds 7, an index neither item has.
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

// Puts a new value into the pending slot of each row except the combo, which keeps its index
// without an item. The form depends on the row: a number for the colour, key, three flags and an
// action index for the hotkey, two texts for the range, and hour, minute, second for the time.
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

// Cancel comes first, so that its variables can be checked untouched before the same edits are
// confirmed with OK on a second set.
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
    // Closing empties the shared dialog. Otherwise the next showing would still hold rows bound to
    // the cancelled variables, and FindRow could meet each caption twice.
    EXPECT_TRUE(the_Default_Dlg().PropScrollbox.Rows().empty());

    Settings ok;
    presenter.result = mrOk;
    ok.addRows(the_Default_Dlg().PropScrollbox);
    EXPECT_EQ(the_Default_Dlg().ShowModal(), mrOk);
    EXPECT_EQ(ok.color, clBlue);
    EXPECT_EQ(ok.font.Style, TFont::Bold | TFont::Italic);
    EXPECT_EQ(ok.hotkey.Key, 'K');
    EXPECT_TRUE(ok.hotkey.Shift);
    EXPECT_EQ(ok.hotkey.Action, 0);   // no function list: the action stays
    EXPECT_EQ(ok.combo, 7);           // outside the items: no item picked, the value stays
    EXPECT_EQ(ok.text, QStringLiteral("neu"));
    EXPECT_EQ(ok.lines, (QStringList{"a", "b"}));
    EXPECT_TRUE(ok.flag);
    EXPECT_EQ(ok.spin, 9);
    EXPECT_EQ(ok.low, QStringLiteral("10"));
    EXPECT_EQ(ok.high, QStringLiteral("20"));
    // 12:30:15 is 45015 seconds, about 0.521 of a day. The day number 45000 that the variable held
    // before is gone.
    EXPECT_DOUBLE_EQ(ok.time, (12 * 3600 + 30 * 60 + 15) / 86400.0);  // time of day alone
}

// No presenter is registered here, so ShowModal answers by itself and the pending true is dropped.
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
    // Rows are indexed in the order they were added: 0 and 3 are the headers, 1 and 2 belong to
    // the first, 4 to the second.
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

// Either flag alone is enough to suppress the three standard rows; they appear only when both are
// false.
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
    // Both flags are global, so the last case would otherwise leave the following tests in
    // compiled mode.
    SimulationRunning = false;
    RunTimeMode = false;
}

TEST(PropertyDialog, RowsReactWhileTheDialogIsOpen)
{
    ScriptedPresenter presenter;
    TDefault_Dlg dialog;
    ModeDependentRows rows(dialog);
    int stateChanges = 0;
    // Counts how often the flag row is switched. Mode 1 disables it and mode 0 enables it again,
    // which gives the two expected below.
    rows.flagRow->OnStateChanged = [&](TProp&) { ++stateChanges; };

    presenter.result = mrCancel;
    // These checks run inside ShowModal, the only time the dialog counts as open. Change acts on
    // the dependent rows at once, before any answer is given.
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
    // One sizing for each of the two mode changes, as the address row appears and disappears.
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
    // The hook belongs to the class and holds a reference to the local counter, so it must be
    // cleared before this test returns.
    TDefault_Dlg::SetFreeHook([&] { ++freed; });
    {
        TDefault_Dlg perPin;
        EXPECT_EQ(perPin.ShowModal(), mrCancel);  // closing frees only the rows
        EXPECT_EQ(freed, 0);
    }
    EXPECT_EQ(freed, 1);
    TDefault_Dlg::SetFreeHook(nullptr);
    { TDefault_Dlg other; }
    // The second dialog was destroyed after the hook was cleared, so the count stays.
    EXPECT_EQ(freed, 1);
}

TEST(PropertyDialog, WhatEachTextRuleTakes)
{
    struct Case {
        TextRule rule;
        const char* text;
        bool taken;
    };
    // Numbers take a comma or a point and blanks around them, but no unit and no second separator.
    // Too large is refused while too small is taken. Whole numbers refuse a letter O among the
    // digits and values beyond the integer range. Hex counts its one to four digits after the
    // optional prefix, so "$1F" passes and "$12345" does not.
    const Case cases[] = {
        {TextRule::Text, "xyz", true},
        {TextRule::Number, "12,5", true},
        {TextRule::Number, " -0.25 ", true},
        {TextRule::Number, "1,5E0009", true},  // as numbers are shown
        {TextRule::Number, "3e-6", true},
        {TextRule::Number, "abc", false},
        {TextRule::Number, "", false},
        {TextRule::Number, "12 V", false},
        {TextRule::Number, "1,2,3", false},
        {TextRule::Number, "$1F", false},
        {TextRule::Number, "INF", false},
        {TextRule::Number, "1e999", false},  // beyond a double
        {TextRule::Number, "1e-400", true},  // 0 for a double
        {TextRule::Number, "4.9e-324", true},
        {TextRule::Number, "+1", true},
        {TextRule::Number, "-0", true},
        {TextRule::WholeNumber, "-80", true},
        {TextRule::WholeNumber, " 65535 ", true},
        {TextRule::WholeNumber, "2,5", false},
        {TextRule::WholeNumber, "3O000", false},
        {TextRule::WholeNumber, "99999999999", false},
        {TextRule::Hex, "378", true},
        {TextRule::Hex, " aBc ", true},
        {TextRule::Hex, "FFFF", true},
        {TextRule::Hex, "xyz", false},
        {TextRule::Hex, "3z8", false},
        {TextRule::Hex, "", false},
        {TextRule::Hex, "12345", false},
        {TextRule::Hex, "-1", false},
        {TextRule::Hex, "$1F", true},
        {TextRule::Hex, "0x2A", true},
        {TextRule::Hex, " 0X03f8 ", true},
        {TextRule::Hex, "$", false},
        {TextRule::Hex, "0x", false},
        {TextRule::Hex, "$12345", false},
        {TextRule::Hex, "x1F", false},
        {TextRule::Hex, "$$1F", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowsRule(c.rule, QString::fromUtf8(c.text)), c.taken) << int(c.rule) << " '" << c.text << "'";
}

// Each case runs two showings within one ShowModal: the first enters the bad text and gets OK,
// which brings one warning and a second showing; the second enters a good number and closes.
TEST(PropertyDialog, OkWithATypedTextARowRefusesSaysSoAndShowsTheDialogAgain)
{
    struct Case {
        std::uint8_t language;
        const char* row;
        // Index into the texts of the row: 0 or 1 for the two ends of a range, 0 for rows with a
        // single text.
        int part;
        const char* typed;
        const char* message;
    };
    // Text that is no number and a number out of range get different messages; "inf" counts as out
    // of range. The message quotes the text as typed, even when it is empty.
    const Case cases[] = {
        {0, "Zahl", 0, "abc", "'abc' ist kein gültiger Gleitkommawert."},
        {1, "Bereich", 1, "1.2.3", "'1.2.3' is not a valid floating point value."},
        {2, "Bereich", 0, "", "'' n'est pas une valeur à virgule flottante valide."},
        {0, "Ganz", 0, "7,5", "'7,5' ist kein gültiger ganzzahliger Wert."},
        {1, "Adresse", 0, "xyz",
         "'xyz' is not a valid hexadecimal value. Expected are 1 to 4 hexadecimal digits (0-9, A-F), "
         "optionally after \"$\" or \"0x\", e.g. 3F8, $3F8 or 0x3F8."},
        {2, "Adresse", 0, "12345",
         "'12345' n'est pas une valeur hexadécimale valide. Sont attendus 1 à 4 chiffres hexadécimaux "
         "(0-9, A-F), précédés au choix de « $ » ou « 0x », p. ex. 3F8, $3F8 ou 0x3F8."},
        {0, "Adresse", 0, "$",
         "'$' ist kein gültiger Hexadezimalwert. Erwartet werden 1 bis 4 Hexadezimalziffern "
         "(0-9, A-F), wahlweise mit \"$\" oder \"0x\" davor, z. B. 3F8, $3F8 oder 0x3F8."},
        // A number beyond the range says so, in each language.
        {0, "Zahl", 0, "1e5000",
         "'1e5000' liegt außerhalb des Zahlenbereichs: erlaubt sind Zahlen bis 1,7E308 (Betrag)."},
        {1, "Bereich", 1, "-1E400", "'-1E400' is out of range: numbers up to 1.7E308 in magnitude are allowed."},
        {2, "Zahl", 0, "inf", "'inf' est hors limites : les nombres sont admis jusqu'à 1,7E308 en valeur absolue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The language is global and picks the message text; it is put back at the end of each
        // case.
        const auto saved = Language;
        Language = c.language;
        RecordingMessages messages;
        ScriptedPresenter presenter;
        QString number = QStringLiteral("1,5"), whole = QStringLiteral("7"), hex = QStringLiteral("0300");
        QString low = QStringLiteral("0"), high = QStringLiteral("10");
        TDefault_Dlg dialog;
        dialog.Caption = QStringLiteral("Block");
        TPropScrollbox& rows = dialog.PropScrollbox;
        rows.AddNumberRow(QStringLiteral("Zahl"), number, 0, 64);
        rows.AddNumberRow(QStringLiteral("Ganz"), whole, 0, 64, TextRule::WholeNumber);
        rows.AddNumberRow(QStringLiteral("Adresse"), hex, 5, 50, TextRule::Hex);
        rows.AddRangeRow(QStringLiteral("Bereich"), low, high);
        std::vector<QString> shown;
        presenter.edit = [&](TDefault_Dlg& d) {
            TProp& row = *d.PropScrollbox.FindRow(QString::fromUtf8(c.row));
            // A range keeps its two texts as a list, other rows a single one. Bringing both to a
            // list lets the part index serve either kind.
            QStringList texts = row.Kind == PropKind::Range ? row.Pending.toStringList() : QStringList{row.Pending.toString()};
            // Taken before the edit, so the second entry is what the dialog kept from the refused
            // attempt.
            shown.push_back(texts[c.part]);
            // Nothing is written back while the dialog shows.
            EXPECT_EQ(QStringList({number, whole, hex, low, high}),
                      QStringList({"1,5", "7", "0300", "0", "10"}));
            // Refused: typed again, blanks around it.
            texts[c.part] = shown.size() == 1 ? QString::fromUtf8(c.typed) : QStringLiteral(" 12 ");
            // A range is handed over whole, with the end that was not edited unchanged. The 12 of
            // the second showing satisfies all three rules, so one retry fits every row.
            row.Change(row.Kind == PropKind::Range ? QVariant(texts) : QVariant(texts[0]));
        };
        EXPECT_EQ(dialog.ShowModal(), mrOk);
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown.back(), QString::fromUtf8(c.typed)) << "shown again with what was typed";
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        ASSERT_FALSE(messages.entries().empty());
        EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Block"));
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
        // The number taken loses its blanks.
        const std::map<std::string, const QString*> variables = {
            {"Zahl", &number}, {"Ganz", &whole}, {"Adresse", &hex}, {"Bereich", c.part == 0 ? &low : &high}};
        // For a range, only the edited end is looked up, chosen by the part.
        EXPECT_EQ(*variables.at(c.row), QStringLiteral("12"));
        Language = saved;
    }
}

TEST(PropertyDialog, ATextTheRowWasPresetWithIsTakenWhateverItsRule)
{
    // A stored value the rule would refuse never blocks the dialog; only
    // what the user typed must be a number.
    RecordingMessages messages;
    ScriptedPresenter presenter;
    QString number = QStringLiteral("NAN"), hex = QStringLiteral("zz");
    QString low = QStringLiteral("INF"), high = QStringLiteral("1");
    TPropScrollbox& rows = the_Default_Dlg().PropScrollbox;
    rows.AddNumberRow(QStringLiteral("Zahl"), number, 0, 64);
    rows.AddNumberRow(QStringLiteral("Adresse"), hex, 4, 50, TextRule::Hex);
    rows.AddRangeRow(QStringLiteral("Bereich"), low, high);
    presenter.edit = [](TDefault_Dlg& d) {
        // Only the upper end changes, from 1 to 2. The lower one is handed back as its preset INF
        // and passes, so a range is judged end by end, not as a whole.
        d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Change(QStringList{QStringLiteral("INF"), QStringLiteral("2")});
    };
    EXPECT_EQ(the_Default_Dlg().ShowModal(), mrOk);
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_EQ(QStringList({number, hex, low, high}), QStringList({"NAN", "zz", "INF", "2"}));
}
