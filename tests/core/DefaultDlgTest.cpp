/*
 * Drives a property dialog with simulated mouse and key events and checks what reaches the
 * variables bound to its rows. A test adds rows to the dialog's PropScrollbox, has open() prepare
 * and show the form, looks up editors by caption, works their widgets and closes with OK or
 * Cancel. The form's result then goes to Finish, and after that the bound variables are compared.
 * Finish also empties the row list and the editors, which is what lets one form and dialog be
 * filled several times within a test. Simulation state, run-time mode, language and the presenter
 * are shared by the whole program, so the tests that change them put them back.
 */
#include "core/ui/DefaultDlg.h"

#include "core/Format.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/ui/FormatDlg.h"
#include "core/ui/PropEditors.h"

#include "tests/core/ModeDependentRows.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

namespace {

// Every kind of row bound to its own variable.
struct Settings {
    // Apart from the format, editAll moves these values away from their start, so a value that
    // slips through Cancel or gets lost at OK shows up. OK writes into the members themselves, so
    // a Settings object has to live until Finish has run.
    TColor color = clRed;
    TFont font;
    TFont style;
    THotkey hotkey;
    // Three entries let two Down keys in the function box move Action from 0 to 2, the last one.
    // The hotkey row receives this list by address, so the list must stay alive as long as the
    // row.
    QStringList functions{QStringLiteral("= TOG"), QStringLiteral("= RST"), QStringLiteral("= SET")};
    int combo = 0;
    int image = 1;
    QString unit = QStringLiteral("V");
    QString text = QStringLiteral("abc");
    QStringList lines{QStringLiteral("eins")};
    bool flag = false;
    QString openName = QStringLiteral("a.txt");
    QString saveName = QStringLiteral("b.csv");
    int spin = 5;
    QString low = QStringLiteral("1"), high = QStringLiteral("2");
    TDateTime time = 45000.5;  // 12:00:00 on some day
    TFormat format;

    Settings()
    {
        // value(0) gives an empty name instead of failing when no font family is installed.
        font.Name = QFontDatabase::families().value(0);
        font.Size = 10;
        style.Style = TFont::Bold;
        hotkey.Key = 'A';
        hotkey.Action = 0;
    }

    // The captions serve as keys for finding the editors later, so each is used once here. A new
    // row kind needs a row here, a step in editAll and a check in both the Cancel and the OK test.
    void addRows(TPropScrollbox& rows)
    {
        QList<QImage> images;
        // One picture for each of the three entries of the image row, told apart by the hues 0, 90
        // and 180.
        for (int i = 0; i < 3; ++i) {
            QImage image(24, 12, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 90, 200, 200));
            images << image;
        }
        rows.AddCaptionRow(QStringLiteral("Gruppe"));
        rows.AddColorRow(QStringLiteral("Farbe"), color);
        rows.AddFontNameRow(QStringLiteral("Schrift"), font);
        rows.AddFontStyleRow(QStringLiteral("Stil"), style);
        rows.AddHotkeyRow(QStringLiteral("Hotkey"), hotkey, &functions);
        rows.AddComboRow(QStringLiteral("Combo"), combo, {QStringLiteral("a"), QStringLiteral("b")}, 80);
        rows.AddImageComboRow(QStringLiteral("Bild"), image,
                              {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, 90, images);
        rows.AddEditComboRow(QStringLiteral("Einheit"), unit, {QStringLiteral("V"), QStringLiteral("A")}, 80);
        // The 5 is the maximum length and the 120 the width of the field. editAll types ten
        // characters, "neuer Text", and only "neuer" arrives.
        rows.AddEditRow(QStringLiteral("Text"), text, 5, 120);
        rows.AddMemoRow(QStringLiteral("Memo"), lines, 120, 40);
        rows.AddCheckRow(QStringLiteral("Flag"), flag);
        rows.AddFileRow(QStringLiteral("Datei"), openName, 0, 150, QStringLiteral("Text|*.txt"), QStringLiteral("txt"));
        rows.AddSaveFileRow(QStringLiteral("Ziel"), saveName, 0, 150, QStringLiteral("CSV|*.csv"),
                            QStringLiteral("csv"));
        rows.AddSpinRow(QStringLiteral("Spin"), spin, 1, 10, 60);
        rows.AddRangeRow(QStringLiteral("Bereich"), low, high);
        rows.AddDayTimeRow(QStringLiteral("Zeit"), time);
        rows.AddFormatRow(QStringLiteral("Format"), format);
    }
};

// The test framework builds a new fixture for each test, so rows, window size and recorded
// messages do not carry over from one test to the next.
class DefaultDlgTest : public ::testing::Test {
protected:
    TempExeFolder exe;  // Colors.dat of the colour chooser
    // Collects the message texts raised during a test, so that a refused input can be checked by
    // its wording.
    RecordingMessages messages;
    TDefault_DlgForm form;
    TDefault_Dlg dialog;

    // Rows have to be added before this call, because the editors exist only afterwards. The form
    // is shown without a modal loop, so the test keeps control, and processEvents lets pending
    // show, layout and focus events take effect before positions or focus are read.
    void open()
    {
        form.Prepare(dialog);
        form.show();
        QApplication::processEvents();
    }

    // An unknown caption and an editor of another type both come out as null. EXPECT_NE records
    // the failure and carries on, since gtest's ASSERT macros work only in functions returning
    // void. A test that wants to stop at a missing editor adds its own ASSERT_NE.
    template <class E>
    E* row(const QString& caption)
    {
        auto* editor = dynamic_cast<E*>(form.PropScrollbox->Editor(caption));
        EXPECT_NE(editor, nullptr) << caption.toStdString();
        return editor;
    }

    // Ctrl+A selects the old content, so the first typed character replaces it. Going through key
    // events makes a line edit apply its input rules and emit textEdited, which a plain setText
    // does not.
    static void retype(QWidget* edit, const QString& text)
    {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    // Edits every row the way a user does.
    void editAll()
    {
        // The handler has to be registered before the click: the chooser is modal, and the click
        // does not return until it has been closed.
        whenModalShows<QColorDialog>([](QColorDialog& d) {
            d.setCurrentColor(QColor(0, 0, 255));
            d.accept();
        });
        QTest::mouseClick(row<TColorPropEditor>(QStringLiteral("Farbe"))->ColorButton, Qt::LeftButton);

        auto* font = row<TFontNamePropEditor>(QStringLiteral("Schrift"));
        // Down selects the second entry of the name box, which the OK test expects as the new font
        // name.
        QTest::keyClick(font->NameCombo, Qt::Key_Down);
        retype(font->SizeCombo->lineEdit(), QStringLiteral("14"));

        // Button 1 is italic. The buttons toggle independently, so the bold set by Settings stays
        // and the result is bold plus italic.
        QTest::mouseClick(row<TFontStylePropEditor>(QStringLiteral("Stil"))->StyleButtons[1], Qt::LeftButton);

        auto* hotkey = row<THotkeyPropEditor>(QStringLiteral("Hotkey"));
        // Down moves the key from A to B. Shift and Ctrl are switched on while Alt is left alone,
        // so the checks can tell the three modifiers apart.
        QTest::keyClick(hotkey->KeyCombo, Qt::Key_Down);
        QTest::mouseClick(hotkey->ShiftBtn, Qt::LeftButton);
        QTest::mouseClick(hotkey->CtrlBtn, Qt::LeftButton);
        QTest::keyClick(hotkey->FunctionCombo, Qt::Key_Down);
        QTest::keyClick(hotkey->FunctionCombo, Qt::Key_Down);

        QTest::keyClick(row<TComboPropEditor>(QStringLiteral("Combo"))->ComboBox, Qt::Key_Down);
        QTest::keyClick(row<TImageComboPropEditor>(QStringLiteral("Bild"))->ComboBox, Qt::Key_Down);
        retype(row<TEditComboPropEditor>(QStringLiteral("Einheit"))->ComboBox->lineEdit(), QStringLiteral("mV"));
        retype(row<TEditPropEditor>(QStringLiteral("Text"))->LineEdit, QStringLiteral("neuer Text"));
        auto* memo = row<TMemoPropEditor>(QStringLiteral("Memo"))->Memo;
        // Ctrl+End puts the cursor behind "eins" first. Without it, the new line could be inserted
        // before the existing text instead of after it.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("zwei"));
        QTest::keyClick(row<TCheckPropEditor>(QStringLiteral("Flag"))->CheckBox, Qt::Key_Space);
        // Both file names are typed into the field, so no file chooser opens here; browsing has a
        // test of its own.
        retype(row<TFilePropEditor>(QStringLiteral("Datei"))->LineEdit, QStringLiteral("c.txt"));
        retype(row<TSaveFilePropEditor>(QStringLiteral("Ziel"))->LineEdit, QStringLiteral("d.csv"));
        auto* spin = row<TSpinPropEditor>(QStringLiteral("Spin"))->SpinBox;
        // The first five presses take the value from 5 to the limit of 10, and the other five must
        // have no effect.
        for (int i = 0; i < 10; ++i)  // stops at the maximum
            QTest::keyClick(spin, Qt::Key_Up);
        auto* range = row<TRangePropEditor>(QStringLiteral("Bereich"));
        retype(range->LowEdit, QStringLiteral("-5"));
        retype(range->HighEdit, QStringLiteral("5"));
        // Takes 12:00:00 to 13:07:00. The hour goes up by one, the minutes are typed, and Down on
        // second 0 must neither wrap to 59 nor borrow from the minutes.
        auto* time = row<TDayTimePropEditor>(QStringLiteral("Zeit"));
        QTest::keyClick(time->HourSpin, Qt::Key_Up);
        retype(time->MinuteSpin, QStringLiteral("7"));
        QTest::keyClick(time->SecondSpin, Qt::Key_Down);  // 0 is the minimum
    }
};

} // namespace

// The reference is a second, freshly built Settings rather than a copy; this works because the
// constructor gives the same values each time. The last two checks make sure that a cancelled
// dialog is emptied just like an accepted one.
TEST_F(DefaultDlgTest, CancelAfterEditingEveryRowChangesNothing)
{
    Settings s;
    const Settings before;
    s.addRows(dialog.PropScrollbox);
    open();
    editAll();
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_EQ(dialog.Finish(form.result()), mrCancel);

    EXPECT_EQ(s.color, before.color);
    EXPECT_EQ(s.font, before.font);
    EXPECT_EQ(s.style, before.style);
    EXPECT_EQ(s.hotkey.Key, 'A');
    EXPECT_FALSE(s.hotkey.Shift || s.hotkey.Ctrl || s.hotkey.Alt);
    EXPECT_EQ(s.hotkey.Action, 0);
    EXPECT_EQ(s.combo, 0);
    EXPECT_EQ(s.image, 1);
    EXPECT_EQ(s.unit, before.unit);
    EXPECT_EQ(s.text, before.text);
    EXPECT_EQ(s.lines, before.lines);
    EXPECT_FALSE(s.flag);
    EXPECT_EQ(s.openName, before.openName);
    EXPECT_EQ(s.saveName, before.saveName);
    EXPECT_EQ(s.spin, 5);
    EXPECT_EQ(s.low, before.low);
    EXPECT_EQ(s.high, before.high);
    EXPECT_EQ(s.time, before.time);
    EXPECT_TRUE(dialog.PropScrollbox.Rows().empty());
    EXPECT_TRUE(form.PropScrollbox->Editors().empty());
}

TEST_F(DefaultDlgTest, OkAfterEditingEveryRowWritesEveryValueBack)
{
    Settings s;
    s.addRows(dialog.PropScrollbox);
    open();
    // The name is read now because the editors are gone once Finish has run. Entry 1 is where the
    // Down key in editAll will land.
    const QString secondFont = row<TFontNamePropEditor>(QStringLiteral("Schrift"))->NameCombo->itemText(1);
    editAll();
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(dialog.Finish(form.result()), mrOk);

    // The chooser delivered red 0, green 0, blue 255. Swapping red and blue during conversion
    // would give red, the start value, and fail here.
    EXPECT_EQ(s.color, clBlue);
    EXPECT_EQ(s.font.Name, secondFont);
    EXPECT_EQ(s.font.Size, 14);
    EXPECT_EQ(s.style.Style, TFont::Bold | TFont::Italic);
    EXPECT_EQ(s.hotkey.Key, 'B');
    EXPECT_TRUE(s.hotkey.Shift);
    EXPECT_TRUE(s.hotkey.Ctrl);
    EXPECT_FALSE(s.hotkey.Alt);
    EXPECT_EQ(s.hotkey.Action, 2);
    EXPECT_EQ(s.combo, 1);
    EXPECT_EQ(s.image, 2);
    EXPECT_EQ(s.unit, QStringLiteral("mV"));
    EXPECT_EQ(s.text, QStringLiteral("neuer"));  // maximum length 5
    EXPECT_EQ(s.lines, (QStringList{QStringLiteral("eins"), QStringLiteral("zwei")}));
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.openName, QStringLiteral("c.txt"));
    EXPECT_EQ(s.saveName, QStringLiteral("d.csv"));
    EXPECT_EQ(s.spin, 10);
    EXPECT_EQ(s.low, QStringLiteral("-5"));
    EXPECT_EQ(s.high, QStringLiteral("5"));
    // 13:07:00 is 47220 of the day's 86400 seconds, about 0.5465. The 45000 whole days of the
    // start value are dropped.
    EXPECT_DOUBLE_EQ(s.time, (13 * 3600 + 7 * 60) / 86400.0);  // the time of day alone
    EXPECT_TRUE(form.PropScrollbox->Editors().empty());
}

// Presses OK without any edit. A value that its widget cannot show must not be replaced by
// whatever the widget shows instead. The time is the one value expected to change, from 45000.5 to
// 0.5.
TEST_F(DefaultDlgTest, UntouchedRowsWriteBackWhatTheyShowed)
{
    Settings s;
    // The list added below has only the entries 0 and 1, so 7 selects nothing and the box reports
    // -1.
    int outside = 7;
    int beyond = 40;  // beyond its box's range
    THotkey plain;
    plain.Key = 'Z';
    plain.Action = 3;
    // A QLineEdit holds at most 32767 characters by default. With 40000, the text would come back
    // cut off if a maximum length of 0 left that default in place.
    QString longText(40000, QLatin1Char('x'));
    s.addRows(dialog.PropScrollbox);
    dialog.PropScrollbox.AddComboRow(QStringLiteral("Leer"), outside, {QStringLiteral("a"), QStringLiteral("b")}, 60);
    dialog.PropScrollbox.AddHotkeyRow(QStringLiteral("Ohne"), plain, nullptr);
    dialog.PropScrollbox.AddEditRow(QStringLiteral("Lang"), longText, 0, 100);
    dialog.PropScrollbox.AddSpinRow(QStringLiteral("Weit"), beyond, 1, 10, 64);
    const Settings before;
    open();
    auto* combo = row<TComboPropEditor>(QStringLiteral("Leer"))->ComboBox;
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(row<THotkeyPropEditor>(QStringLiteral("Ohne"))->FunctionCombo->isHidden());
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    dialog.Finish(form.result());

    EXPECT_EQ(outside, 7);  // no item shown and none picked: the value stays
    EXPECT_EQ(beyond, 40);  // shown as 10, not set: the value stays
    EXPECT_EQ(plain.Key, 'Z');
    EXPECT_EQ(plain.Action, 3);  // no function list shown: the action stays
    EXPECT_EQ(longText.size(), 40000);  // maximum length 0: no limit
    EXPECT_EQ(s.color, before.color);
    EXPECT_EQ(s.font, before.font);
    EXPECT_EQ(s.hotkey.Key, 'A');
    EXPECT_EQ(s.unit, before.unit);
    EXPECT_EQ(s.lines, before.lines);
    EXPECT_EQ(s.spin, before.spin);
    EXPECT_DOUBLE_EQ(s.time, 0.5);  // the date part goes
}

// Accepting the format dialog changes the bound TFormat itself while the property dialog is still
// open. The checks on the format therefore come before any OK, and the Cancel at the end cannot
// take the change back.
TEST_F(DefaultDlgTest, FormatRowChangesTheFormatAtOnce)
{
    TFormat format;
    dialog.PropScrollbox.AddFormatRow(QStringLiteral("Anzeigeformat"), format);
    open();
    auto* editor = row<TFormatPropEditor>(QStringLiteral("Anzeigeformat"));
    EXPECT_FALSE(editor->ChangeBtn->isHidden());
    EXPECT_EQ(editor->KindLabel->text(), QStringLiteral("Fliesskomma"));

    // Filled by the handler while the click on ChangeBtn is still in progress, so it can be
    // compared right after that click returns.
    QString caption;
    whenModalShows<TFormatDlg>([&](TFormatDlg& d) {
        caption = d.windowTitle();
        EXPECT_EQ(d.fStellen->value(), 3);  // preset from the format
        // Qt's radio buttons react only on their indicator and text. The click therefore aims near
        // the left edge, not at the centre, which may lie beside the text in a wide button.
        QTest::mouseClick(d.FixedBtn, Qt::LeftButton, {}, QPoint(6, d.FixedBtn->height() / 2));
        d.VK->setValue(5);
        d.NK->setValue(1);
        QTest::keyClicks(d.SuffixEdit, QStringLiteral(" V"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(editor->ChangeBtn, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Anzeigeformat"));
    EXPECT_EQ(format.Flags, TFormatOptions::Fixed);
    EXPECT_EQ(format.Digits, 5);
    EXPECT_EQ(format.Decimals, 1);
    EXPECT_EQ(format.Suffix, QStringLiteral(" V"));
    EXPECT_EQ(editor->KindLabel->text(), QStringLiteral("Fest"));
    EXPECT_GE(editor->PropPanel->width() - editor->ChangeBtn->width(),
              editor->KindLabel->x() + editor->KindLabel->width());  // the button covers no text

    // A click on the label opens it too; Cancel there keeps the format.
    whenModalShows<TFormatDlg>([](TFormatDlg& d) {
        QTest::mouseClick(d.UnformattedBtn, Qt::LeftButton, {}, QPoint(6, 6));
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    QTest::mouseClick(editor->KindLabel, Qt::LeftButton);
    EXPECT_EQ(format.Flags, TFormatOptions::Fixed);

    // Cancelling the property dialog leaves the format changed.
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    dialog.Finish(form.result());
    EXPECT_EQ(format.Digits, 5);
}

TEST_F(DefaultDlgTest, ColourRowTakesTheChosenColourOnlyAtOk)
{
    // clBtnFace refers to a desktop colour and holds no red, green and blue parts. Writing the
    // chooser's colour back after a Cancel would turn it into a fixed RGB value, even if both
    // looked the same.
    TColor color = clBtnFace;
    dialog.PropScrollbox.AddColorRow(QStringLiteral("Farbe"), color);
    open();
    auto* editor = row<TColorPropEditor>(QStringLiteral("Farbe"));
    EXPECT_EQ(editor->ColorButton->Color(), clBtnFace);
    // Cancel in the chooser keeps a system colour as it is.
    whenModalShows<QColorDialog>([](QColorDialog& d) { d.reject(); });
    QTest::mouseClick(editor->ColorButton, Qt::LeftButton);
    EXPECT_EQ(editor->ColorButton->Color(), clBtnFace);
    // A click on the value column opens the chooser as well.
    whenModalShows<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(1, 2, 3));
        d.accept();
    });
    // The event is sent to the panel itself and not to the button, so it tests the panel's own
    // click handling.
    QTest::mouseClick(editor->PropPanel, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(editor->ColorButton->Color(), RGB(1, 2, 3));
    EXPECT_EQ(color, clBtnFace);
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    dialog.Finish(form.result());
    EXPECT_EQ(color, RGB(1, 2, 3));
}

TEST_F(DefaultDlgTest, FileRowsBrowseWithTheRowsFilter)
{
    // The chooser is to pick this file for opening, so it has to exist beforehand.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("werte.txt")), {}));
    QString name, target;
    dialog.PropScrollbox.AddFileRow(QStringLiteral("Datei"), name, 0, 150,
                                    QStringLiteral("Textdateien (*.txt)|*.txt;*.log|Alle|*.*"), QStringLiteral("txt"));
    dialog.PropScrollbox.AddSaveFileRow(QStringLiteral("Ziel"), target, 0, 150, QStringLiteral("CSV|*.csv"),
                                        QStringLiteral(".csv"));
    open();

    QStringList filters;
    // Starts with the opposite of the expected mode, so the check below fails if the handler does
    // not run. The second chooser profits in the same way, as mode then still holds AcceptOpen.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    whenModalShows<QFileDialog>([&](QFileDialog& d) {
        filters = d.nameFilters();
        mode = d.acceptMode();
        d.setDirectory(exe.path());
        d.selectFile(exe.file(QStringLiteral("werte.txt")));
        // accept is protected in QFileDialog but public in QDialog. The cast makes the call
        // compile, and since accept is virtual, QFileDialog's own version still runs.
        static_cast<QDialog&>(d).accept();
    });
    row<TFilePropEditor>(QStringLiteral("Datei"))->BrowseAction->trigger();
    // The patterns come from the part behind the bar, with semicolons turned into spaces, and
    // replace the pattern already written in the label. "Textdateien (*.txt)|*.txt;*.log" thus
    // becomes "Textdateien (*.txt *.log)" and does not show two bracketed lists.
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Textdateien (*.txt *.log)"), QStringLiteral("Alle (*.*)")}));
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);

    QString suffix;
    whenModalShows<QFileDialog>([&](QFileDialog& d) {
        mode = d.acceptMode();
        suffix = d.defaultSuffix();
        d.reject();
    });
    row<TSaveFilePropEditor>(QStringLiteral("Ziel"))->BrowseAction->trigger();
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    // The row was created with ".csv"; the chooser has to report the suffix without the dot.
    EXPECT_EQ(suffix, QStringLiteral("csv"));

    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    dialog.Finish(form.result());
    // Only the file name is compared, because the folder is a temporary one that differs between
    // runs. The target stays empty because its chooser was rejected.
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("werte.txt"));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(DefaultDlgTest, CollapsingAGroupRestacksTheRowsAndResizesTheDialog)
{
    bool flags[5] = {};
    TPropScrollbox& rows = dialog.PropScrollbox;
    rows.AddCaptionRow(QStringLiteral("Eins"));
    rows.AddCheckRow(QStringLiteral("a"), flags[0]);
    rows.AddCheckRow(QStringLiteral("b"), flags[1]);
    rows.AddCheckRow(QStringLiteral("c"), flags[2]);
    rows.AddCaptionRow(QStringLiteral("Zwei"));
    rows.AddCheckRow(QStringLiteral("d"), flags[3]);
    rows.AddCheckRow(QStringLiteral("e"), flags[4]);
    open();
    const int height = form.height();
    // A group header is 16 pixels high and an ordinary row 25, so the rows take 32 + 125 = 157
    // pixels above the button panel.
    EXPECT_EQ(height, 2 * 16 + 5 * 25 + TDefault_DlgForm::BottomPanelHeight);
    auto* two = form.PropScrollbox->Editor(QStringLiteral("Zwei"));
    EXPECT_EQ(two->y(), 16 + 3 * 25);

    auto* one = row<TCaptionPropEditor>(QStringLiteral("Eins"));
    QTest::mouseClick(one->PropPanel, Qt::LeftButton);
    EXPECT_EQ(one->CaptionLabel->text(), QStringLiteral("Eins..."));
    for (const char* hidden : {"a", "b", "c"})
        EXPECT_TRUE(form.PropScrollbox->Editor(QLatin1String(hidden))->isHidden()) << hidden;
    // With the three rows of the first group hidden, the second header moves from 91 up to 16,
    // directly below the first. Row "e" then starts at 16 + 16 + 25 = 57, and the window loses 75
    // pixels.
    EXPECT_EQ(two->y(), 16);
    EXPECT_EQ(form.PropScrollbox->Editor(QStringLiteral("e"))->y(), 16 + 16 + 25);
    EXPECT_EQ(form.height(), height - 3 * 25);

    QTest::mouseClick(one->PropPanel, Qt::LeftButton);
    EXPECT_EQ(one->CaptionLabel->text(), QStringLiteral("Eins"));
    EXPECT_FALSE(form.PropScrollbox->Editor(QStringLiteral("b"))->isHidden());
    EXPECT_EQ(two->y(), 16 + 3 * 25);
    EXPECT_EQ(form.height(), height);
}

TEST_F(DefaultDlgTest, ManyRowsScrollAndTheDialogIsWiderByTheScrollBar)
{
    // The vector gets its full size at once. The rows are bound to its elements, and growing it
    // later could move the elements and leave the rows pointing at freed memory.
    std::vector<QString> texts(30);
    dialog.PropScrollbox.AddCaptionRow(QStringLiteral("Alle"));
    for (std::size_t i = 0; i < texts.size(); ++i)
        dialog.PropScrollbox.AddEditRow(QStringLiteral("Zeile %1").arg(i), texts[i], 0, 120);
    open();
    QScrollBar* bar = form.PropScrollbox->verticalScrollBar();
    // The header and thirty rows need 16 + 750 = 766 pixels. The form stops at its maximum height,
    // so the rest is reached by scrolling.
    EXPECT_EQ(form.PropScrollbox->RunningTop(), 16 + 30 * 25);
    EXPECT_EQ(form.height(), TDefault_DlgForm::MaxHeight);
    // The extra width makes room for the scroll bar, which would otherwise cover the right end of
    // the rows.
    EXPECT_EQ(form.width(), form.PropScrollbox->RowWidth() + TDefault_DlgForm::ScrollBarAllowance);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_TRUE(bar->isVisible());

    // Collapsing the last group scrolls back to the top; the dialog shrinks
    // to the header and loses the scroll bar's width.
    bar->setValue(bar->maximum());
    auto* header = row<TCaptionPropEditor>(QStringLiteral("Alle"));
    QTest::mouseClick(header->PropPanel, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(form.height(), 16 + TDefault_DlgForm::BottomPanelHeight);
    EXPECT_EQ(form.width(), form.PropScrollbox->RowWidth());
    QTest::mouseClick(header->PropPanel, Qt::LeftButton);
    EXPECT_EQ(form.height(), TDefault_DlgForm::MaxHeight);
    // The dialog has to be closed and finished before it is filled again; otherwise the 31 old
    // rows would still be in it when the single row is measured.
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    dialog.Finish(form.result());

    // Few rows: as wide as the rows, as high as rows and buttons.
    QString one;
    dialog.PropScrollbox.AddEditRow(QStringLiteral("Name"), one, 0, 120);
    open();
    EXPECT_EQ(form.width(), form.PropScrollbox->RowWidth());
    EXPECT_EQ(form.height(), 25 + TDefault_DlgForm::BottomPanelHeight);
    EXPECT_FALSE(form.PropScrollbox->verticalScrollBar()->isVisible());
}

TEST_F(DefaultDlgTest, NameColumnFitsTheWidestCaption)
{
    // Captions of an exact pixel width in the name label's font.
    const QFontMetrics fm(QLabel().font());
    // Tries strings of up to 39 m and 39 i and returns the first whose measured width equals the
    // target. If m were 10 and i 3 pixels wide, a target of 50 would give two m and ten i. When no
    // such pair fits, dots are added as a third, narrow character. An empty result means that the
    // font allows no exact match.
    auto captionOfWidth = [&fm](int target) {
        for (int a = 0; a < 40; ++a)
            for (int b = 0; b < 40; ++b) {
                const QString s = QString(a, QLatin1Char('m')) + QString(b, QLatin1Char('i'));
                if (fm.horizontalAdvance(s) == target)
                    return s;
            }
        for (int a = 0; a < 40; ++a)
            for (int b = 0; b < 40; ++b)
                for (int c = 0; c < 40; ++c) {
                    const QString s = QString(a, QLatin1Char('m')) + QString(b, QLatin1Char('i')) +
                                      QString(c, QLatin1Char('.'));
                    if (fm.horizontalAdvance(s) == target)
                        return s;
                }
        return QString();
    };
    // The expected column is the caption width plus 10, but at least 100. So 89 gives 99 and is
    // raised to 100, 90 hits the limit exactly, and 120 gives 130.
    struct Case {
        int captionWidth, nameColumn;
    } cases[] = {{50, 100}, {89, 100}, {90, 100}, {120, 130}};
    for (const Case& c : cases) {
        const QString caption = captionOfWidth(c.captionWidth);
        ASSERT_FALSE(caption.isEmpty()) << "no caption of width " << c.captionWidth;
        bool flag = false;
        // Sixty W are far wider than any of the tested captions, so a header that took part in the
        // measurement would change the column in each case.
        dialog.PropScrollbox.AddCaptionRow(QString(60, QLatin1Char('W')));  // headers do not count
        dialog.PropScrollbox.AddCheckRow(QStringLiteral("x"), flag);
        dialog.PropScrollbox.AddCheckRow(caption, flag);
        open();
        EXPECT_EQ(form.PropScrollbox->NameColumnWidth(), c.nameColumn) << c.captionWidth;
        EXPECT_EQ(form.PropScrollbox->Editor(caption)->NamePanel->width(), c.nameColumn);
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
}

// Gives the same caption to a group header and to an ordinary row, as each has a label of its own.
// A single ampersand disappears, a doubled one leaves one, and one at the end, with no letter to
// mark, disappears too.
TEST_F(DefaultDlgTest, AnAmpersandInACaptionMarksItsAcceleratorAndIsNotShown)
{
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Hints o&n/off", "Hints on/off"},
        {"Rahmen && Hintergrund", "Rahmen & Hintergrund"},
        {"Ende&", "Ende"},
        {"Ohne", "Ohne"},
    };
    for (const auto& c : cases) {
        bool flag = false;
        dialog.PropScrollbox.AddCaptionRow(QString::fromUtf8(c.caption));
        dialog.PropScrollbox.AddCheckRow(QString::fromUtf8(c.caption), flag);
        open();
        // Both rows have the same caption, so a lookup by caption could not tell them apart and
        // the editors are taken by position. The size is asserted first because the indexing below
        // depends on it.
        const auto& editors = form.PropScrollbox->Editors();
        ASSERT_EQ(editors.size(), 2u);
        auto* header = dynamic_cast<TCaptionPropEditor*>(editors[0]);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->CaptionLabel->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(editors[1]->NameLabel->text(), QString::fromUtf8(c.shown));
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
}

TEST_F(DefaultDlgTest, NarrowRowsWidenTheNameColumnTo180)
{
    bool flag = false;
    QString text;
    dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
    open();
    // Content 100 (a check box is narrower than 96) + name 100 = 200.
    EXPECT_EQ(form.PropScrollbox->RowWidth(), 200);
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    dialog.Finish(form.result());

    dialog.PropScrollbox.AddEditRow(QStringLiteral("a"), text, 0, 300);
    open();
    // The name column takes 100 and the field 300, with 4 pixels on either side of the field: 408
    // in all. One row needs no scroll bar, so the form has exactly this width.
    EXPECT_EQ(form.PropScrollbox->RowWidth(), 100 + 4 + 300 + 4);
    EXPECT_EQ(form.width(), 408);
}

TEST_F(DefaultDlgTest, StandardRowsAreMissingDuringARun)
{
    QString name = QStringLiteral("Motor");
    bool adjustable = false, flag = false;
    for (const bool running : {false, true}) {
        SimulationRunning = running;
        dialog.PropScrollbox.AddCheckRow(QStringLiteral("Eigen"), flag);
        AddStandardRows(dialog.PropScrollbox, name, adjustable);
        open();
        // Editor answers null for a caption that has no row, which is how a missing row is
        // recognised here.
        const bool shown = form.PropScrollbox->Editor(QStringLiteral("Optionen")) != nullptr;
        EXPECT_EQ(shown, !running);
        EXPECT_EQ(form.PropScrollbox->Editor(QStringLiteral("Name")) != nullptr, !running);
        // Outside a run, AddStandardRows contributes three editors, Name and Optionen among them,
        // next to the test's own row. During a run only that own row is left.
        EXPECT_EQ(form.PropScrollbox->Editors().size(), running ? 1u : 4u);
        if (!running) {
            EXPECT_EQ(row<TEditPropEditor>(QStringLiteral("Name"))->LineEdit->text(), QStringLiteral("Motor"));
        }
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
    // The flag belongs to the whole program. Left set, it would make later tests miss the standard
    // rows.
    SimulationRunning = false;
}

// The Name row shows the longest default names whole (a component's name is
// its type name until the user gives it one), and the dialog grows with it.
TEST_F(DefaultDlgTest, NameRowShowsLongDefaultNamesWhole)
{
    for (const char* text : {"Takt, einstellbar 0.01Hz...1kHz", "Pulse, adjustable 0.01Hz...1kHz",
                             "Taktgenerator 0,1s...1000s", "Reset à la mise sous tension"}) {
        QString name = QString::fromUtf8(text);
        bool adjustable = false;
        AddStandardRows(dialog.PropScrollbox, name, adjustable);
        open();
        const QLineEdit* edit = row<TEditPropEditor>(QStringLiteral("Name"))->LineEdit;
        // The edit's text area, as the style lays it out, less the edit's own
        // two-pixel margins on either side.
        QStyleOptionFrame option;
        // Describes the field to the style much as the edit does when it paints itself, so that
        // subElementRect returns the area really left for text inside the frame.
        option.initFrom(edit);
        option.rect = edit->rect();
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        EXPECT_GE(area.width() - 4, edit->fontMetrics().horizontalAdvance(name)) << text;
        // The field's right end is converted to form coordinates and compared with the visible
        // width. A field wide enough for its text would still be cut off if the dialog had not
        // grown with it.
        const QPoint right = edit->mapTo(&form, QPoint(edit->width(), 0));
        EXPECT_LE(right.x(), form.PropScrollbox->viewport()->width()) << text;
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
}

TEST_F(DefaultDlgTest, CaptionFocusHelpAndPinsButton)
{
    bool flag = false;
    int pinClicks = 0;
    dialog.Caption = QStringLiteral("AND\r1\r2");
    dialog.HelpContext = 1234;
    dialog.PinButtonVisible = true;
    // The handler gets the dialog it belongs to; comparing addresses makes sure that it is this
    // object and not a copy.
    dialog.OnPinButton = [&](TDefault_Dlg& d) {
        ++pinClicks;
        EXPECT_EQ(&d, &dialog);
    };
    dialog.PropScrollbox.AddCaptionRow(QStringLiteral("Gruppe"));
    dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
    open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("AND 1 2"));  // the title is one line
    // The group header comes first but has nothing to type into, so the focus has to go to the
    // check box below it.
    EXPECT_EQ(QApplication::focusWidget(), row<TCheckPropEditor>(QStringLiteral("a"))->CheckBox);
    EXPECT_FALSE(form.HelpBtn->isHidden());
    EXPECT_FALSE(form.PinBtn->isHidden());
    EXPECT_EQ(form.PinBtn->geometry(), QRect(5, 19, 24, 24));
    // Starting 82 pixels from the right edge and 78 wide, the button leaves a margin of 4.
    EXPECT_EQ(form.OKBtn->geometry(), QRect(form.width() - 82, 18, 78, 25));
    // QRect::right() is the last pixel inside the rectangle, so adding 4 leaves a gap of 3 pixels
    // between the buttons.
    EXPECT_EQ(form.CancelBtn->geometry().right() + 4, form.OKBtn->x());
    EXPECT_GT(form.CancelBtn->x(), form.HelpBtn->geometry().right());
    QTest::mouseClick(form.PinBtn, Qt::LeftButton);
    EXPECT_EQ(pinClicks, 1);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), mrCancel);
    // Closing hides the pin button on the form, and Finish also clears the dialog's flag. Whoever
    // wants the button has to ask for it again before each use.
    EXPECT_TRUE(form.PinBtn->isHidden());
    dialog.Finish(form.result());
    EXPECT_FALSE(dialog.PinButtonVisible);

    // Help and F1 open the help page of the dialog's context.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("help/1234.html")), "<html></html>"));
    // Records help calls. HelpContext is not set again below, because unlike PinButtonVisible it
    // outlives Finish.
    HelpRequests help;
    dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
    open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTest::mouseClick(form.HelpBtn, Qt::LeftButton);
    // One entry comes from F1 and one from the button; both have to lead to the same page.
    EXPECT_EQ(help.opened, QStringList(2, QStringLiteral("1234.html")));
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    dialog.Finish(form.result());

    // No help without a help context, nor in a compiled program.
    for (const auto& [context, compiled] : {std::pair{0, false}, std::pair{1234, true}}) {
        RunTimeMode = compiled;
        dialog.HelpContext = context;
        dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
        open();
        EXPECT_TRUE(form.HelpBtn->isHidden());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // The count stays at the two requests made above, so F1 must not even ask for help here,
        // let alone open a page.
        EXPECT_EQ(help.asked.size(), 2);
        EXPECT_TRUE(form.PinBtn->isHidden());
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
    RunTimeMode = false;
}

// The keys start on the first control that takes typing or a choice; a
// colour's button, which opens a chooser, is passed by unless no row has
// another control.
TEST_F(DefaultDlgTest, TheKeysStartOnTheFirstFieldOrChoiceNotOnAChooserButton)
{
    TColor color = clRed;
    QString text;
    int index = 0;
    const QStringList items = {QStringLiteral("x"), QStringLiteral("y")};
    // Each case has one function that adds its rows and another that names the widget expected to
    // have the focus. The second must not be called before open(), because the editors do not
    // exist until then.
    const struct {
        const char* name;
        std::function<void()> rows;
        std::function<QWidget*()> first;
    } cases[] = {
        {"colour, then text",
         [&] {
             dialog.PropScrollbox.AddColorRow(QStringLiteral("c"), color);
             dialog.PropScrollbox.AddEditRow(QStringLiteral("t"), text, 20, 100);
         },
         [&] { return row<TEditPropEditor>(QStringLiteral("t"))->LineEdit; }},
        {"colour, then a drop-down",
         [&] {
             dialog.PropScrollbox.AddColorRow(QStringLiteral("c"), color);
             dialog.PropScrollbox.AddComboRow(QStringLiteral("k"), index, items, 100);
         },
         [&] { return row<TComboPropEditor>(QStringLiteral("k"))->ComboBox; }},
        {"only a colour",
         [&] { dialog.PropScrollbox.AddColorRow(QStringLiteral("c"), color); },
         [&] { return row<TColorPropEditor>(QStringLiteral("c"))->ColorButton; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.rows();
        open();
        EXPECT_EQ(QApplication::focusWidget(), c.first());
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
}

TEST_F(DefaultDlgTest, TabGoesThroughTheRowsThenTheButtons)
{
    bool flag = false;
    QString low, high;
    dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
    dialog.PropScrollbox.AddRangeRow(QStringLiteral("b"), low, high);
    open();
    auto* range = row<TRangePropEditor>(QStringLiteral("b"));
    // The focus starts on the check box, so the list begins with the stop after it. Five Tab keys
    // go full circle: both range fields, Cancel, OK and back to the check box.
    const QWidget* expected[] = {range->LowEdit, range->HighEdit, form.CancelBtn, form.OKBtn,
                                 row<TCheckPropEditor>(QStringLiteral("a"))->CheckBox};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << next->objectName().toStdString() << " expected, focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

TEST_F(DefaultDlgTest, ShowModalAnswersOneForOkAndTwoForCancel)
{
    // ShowModal takes no form as argument and shows itself through this presenter. It has to be
    // set back to null at the end, because the form is destroyed with the fixture and the static
    // pointer would outlive it.
    TDefault_Dlg::SetPresenter(&form);
    bool flag = false;
    for (const auto& [ok, expected] : {std::pair{true, mrOk}, std::pair{false, mrCancel}}) {
        flag = false;
        dialog.PropScrollbox.AddCheckRow(QStringLiteral("a"), flag);
        // A structured binding cannot be captured directly in C++17, hence the copy ok = ok. The
        // handler has to be registered before ShowModal, which returns only when the window
        // closes.
        whenModalShows<TDefault_DlgForm>([ok = ok](TDefault_DlgForm& f) {
            auto* check = dynamic_cast<TCheckPropEditor*>(f.PropScrollbox->Editor(QStringLiteral("a")));
            ASSERT_NE(check, nullptr);
            QTest::keyClick(check->CheckBox, Qt::Key_Space);
            if (ok)
                QTest::keyClick(&f, Qt::Key_Return);  // the default button
            else
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.ShowModal(), expected);
        // Space ticks the box in both rounds, so the flag ends up true after OK and stays false
        // after Cancel.
        EXPECT_EQ(flag, ok);
        EXPECT_TRUE(dialog.PropScrollbox.Rows().empty());
    }
    TDefault_Dlg::SetPresenter(nullptr);
}

TEST_F(DefaultDlgTest, AnOkTheDialogRefusesKeepsTheWindowOpenWithWhatWasTyped)
{
    QString text = QStringLiteral("alt");
    dialog.PropScrollbox.AddEditRow(QStringLiteral("Text"), text, 5, 120);
    std::vector<QString> asked;
    // Set after AddEditRow, because LastRow has to be the text row. The captured reference is good
    // only until Finish empties the row list. Pending holds the typed text while the bound
    // variable still has its old value.
    dialog.CanAccept = [&asked, &row = dialog.PropScrollbox.LastRow()] {
        asked.push_back(row.Pending.toString());
        return row.Pending.toString() == QStringLiteral("gut");
    };
    open();
    auto* edit = row<TEditPropEditor>(QStringLiteral("Text"));
    ASSERT_NE(edit, nullptr);
    retype(edit->LineEdit, QStringLiteral("bad"));
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(edit->LineEdit->text(), QStringLiteral("bad"));
    EXPECT_EQ(text, QStringLiteral("alt")) << "nothing written back";
    retype(edit->LineEdit, QStringLiteral("gut"));
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialog.Finish(form.result()), mrOk);
    EXPECT_EQ(text, QStringLiteral("gut"));
    // Exactly two entries: the check runs once for each click on OK and not while typing.
    EXPECT_EQ(asked, (std::vector<QString>{QStringLiteral("bad"), QStringLiteral("gut")}));
    EXPECT_FALSE(dialog.CanAccept) << "the next use starts without the check";
}

TEST_F(DefaultDlgTest, OkWithATextANumberRowRefusesKeepsTheWindowOpenWithThatTextInFocus)
{
    QString low = QStringLiteral("0"), high = QStringLiteral("10");
    dialog.Caption = QStringLiteral("Messwerk");
    dialog.PropScrollbox.AddRangeRow(QStringLiteral("Bereich"), low, high);
    open();
    auto* range = row<TRangePropEditor>(QStringLiteral("Bereich"));
    ASSERT_NE(range, nullptr);
    retype(range->HighEdit, QStringLiteral("abc"));
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(range->HighEdit->text(), QStringLiteral("abc"));
    // Asks the form for its focus widget, which works even if the window is not the active one;
    // QApplication::focusWidget() would depend on that.
    EXPECT_EQ(form.focusWidget(), range->HighEdit);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'abc' ist kein gültiger Gleitkommawert.")});
    EXPECT_EQ(high, QStringLiteral("10")) << "nothing written back";
    // Correcting the text and pressing OK again shows that a refusal leaves nothing behind that
    // would block the next attempt.
    retype(range->HighEdit, QStringLiteral("20"));
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dialog.Finish(form.result()), mrOk);
    EXPECT_EQ(high, QStringLiteral("20"));
}

TEST_F(DefaultDlgTest, ADialogOpenedFromAnotherGetsItsOwnWindow)
{
    bool outer = false, inner = false;
    dialog.PropScrollbox.AddCheckRow(QStringLiteral("aussen"), outer);
    open();
    // A second dialog object, presented through a form that is still busy with the first. Reusing
    // that form would throw away the outer dialog's editors.
    TDefault_Dlg hardware;
    hardware.PinButtonVisible = true;
    hardware.PropScrollbox.AddCheckRow(QStringLiteral("innen"), inner);
    whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
        EXPECT_NE(&f, &form);
        EXPECT_FALSE(f.PinBtn->isHidden());
        auto* check = dynamic_cast<TCheckPropEditor*>(f.PropScrollbox->Editor(QStringLiteral("innen")));
        ASSERT_NE(check, nullptr);
        QTest::keyClick(check->CheckBox, Qt::Key_Space);
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    });
    // Present runs the inner window to its end and returns its answer, which Finish needs to
    // decide whether the value is written back.
    EXPECT_EQ(hardware.Finish(form.Present(hardware)), mrOk);
    EXPECT_TRUE(inner);
    // The outer dialog is untouched and still open.
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.PropScrollbox->Editor(QStringLiteral("aussen")), nullptr);
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.Finish(form.result()), mrCancel);
    EXPECT_FALSE(outer);
}

TEST_F(DefaultDlgTest, EveryEditRaisesItsRowsChangeEventWithItsValue)
{
    Settings s;
    s.addRows(dialog.PropScrollbox);
    // Keeps only the latest event of each row, so the intermediate values sent while typing or
    // stepping are overwritten by the final one.
    std::map<QString, QVariant> last;
    for (const auto& r : dialog.PropScrollbox.Rows()) {
        // The pointer is borrowed from the dialog's row list and is good until Finish empties that
        // list. Within the loop the name hides the fixture's row() helper.
        TProp* row = r.get();
        row->OnChange = [&last, row](const QVariant& value) { last[row->Caption] = value; };
    }
    open();
    editAll();
    for (const auto& r : dialog.PropScrollbox.Rows()) {
        // A header has no value to report, and editAll leaves the format row alone, so neither is
        // expected in the map.
        if (r->Kind == PropKind::Caption || r->Kind == PropKind::Format)
            continue;
        // Checked with count because last[...] would silently add an empty value for a row that
        // raised no event.
        ASSERT_TRUE(last.count(r->Caption)) << r->Caption.toStdString();
        // What the event carried is what the row shows and OK writes back.
        EXPECT_EQ(last[r->Caption], r->Pending) << r->Caption.toStdString();
    }
    EXPECT_EQ(last[QStringLiteral("Spin")], 10);
    // A range row reports both fields together, low first, even when only one of them was edited.
    EXPECT_EQ(last[QStringLiteral("Bereich")], (QStringList{QStringLiteral("-5"), QStringLiteral("5")}));
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    dialog.Finish(form.result());
    // The events carried 10, yet the bound variable still holds 5: listening to changes does not
    // write anything back.
    EXPECT_EQ(s.spin, 5);
}

TEST_F(DefaultDlgTest, ADriverShowsHidesAndDisablesRowsWhileOpen)
{
    TDefault_Dlg::SetPresenter(&form);
    ModeDependentRows rows(dialog);
    whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
        const int closed = f.height();
        // Two rows of 25 pixels are visible at the start, as the Adresse row is hidden while the
        // mode is 0.
        EXPECT_EQ(closed, 2 * 25 + TDefault_DlgForm::BottomPanelHeight);
        auto* combo = dynamic_cast<TComboPropEditor*>(f.PropScrollbox->Editor(QStringLiteral("Modus")));
        ASSERT_NE(combo, nullptr);
        QTest::keyClick(combo->ComboBox, Qt::Key_Down);
        auto* addressEditor = f.PropScrollbox->Editor(QStringLiteral("Adresse"));
        auto* flagEditor = f.PropScrollbox->Editor(QStringLiteral("Flag"));
        EXPECT_FALSE(addressEditor->isHidden());
        EXPECT_FALSE(flagEditor->PropPanel->isEnabled());
        // The window grows by one row when Adresse appears, and the Flag row below it moves from
        // 25 to 50. Going back to mode 0 must undo the disabled state as well as the height and
        // the position.
        EXPECT_EQ(f.height(), closed + 25);
        EXPECT_EQ(flagEditor->y(), 2 * 25);
        QTest::keyClick(combo->ComboBox, Qt::Key_Up);
        EXPECT_TRUE(addressEditor->isHidden());
        EXPECT_TRUE(flagEditor->PropPanel->isEnabled());
        EXPECT_EQ(f.height(), closed);
        EXPECT_EQ(flagEditor->y(), 25);
        QTest::keyClick(combo->ComboBox, Qt::Key_Down);
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(rows.mode, 1);
    // One event for each of the keys Down, Up and Down, so showing and hiding rows raises no
    // further mode changes.
    EXPECT_EQ(rows.changes, (std::vector<QVariant>{1, 0, 1}));
    TDefault_Dlg::SetPresenter(nullptr);
}


TEST_F(DefaultDlgTest, FontStyleButtonsSpeakTheLanguageAndShowTheirWholeCaption)
{
    const std::uint8_t saved = Language;
    // The guard restores the language even when the ASSERT_NE below leaves the test early.
    const auto restore = qScopeGuard([saved] { Language = saved; });
    // Language 0 shows the German captions, while 1 and 2 share the English ones.
    const struct {
        std::uint8_t language;
        std::array<const char*, 4> captions;
    } cases[] = {
        {0, {"Fett", "Kursiv", "Unterstrichen", "Durchgestrichen"}},
        {1, {"BOLD", "ITALIC", "UNDER", "STRIKE"}},
        {2, {"BOLD", "ITALIC", "UNDER", "STRIKE"}},
    };
    for (const auto& c : cases) {
        Language = c.language;
        // Lives for one round only, which is enough because Finish drops the row bound to it
        // before the round ends.
        TFont style;
        dialog.PropScrollbox.AddFontStyleRow(QStringLiteral("Stil"), style);
        open();
        auto* editor = row<TFontStylePropEditor>(QStringLiteral("Stil"));
        ASSERT_NE(editor, nullptr);
        int right = 0;
        for (size_t i = 0; i < 4; ++i) {
            const QToolButton* b = editor->StyleButtons[i];
            EXPECT_EQ(b->text(), QString::fromUtf8(c.captions[i])) << int(c.language);
            EXPECT_GE(b->width(), 47);
            // A button is at least 47 pixels wide and otherwise grows with its text plus 6, which
            // matters for long captions such as "Durchgestrichen".
            EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text()) + 6) << b->text().toStdString();
            EXPECT_GT(b->x(), right) << "buttons overlap";
            // Holds the last pixel the button covers, so the next one may start directly beside it
            // but not on it.
            right = b->x() + b->width() - 1;
        }
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        dialog.Finish(form.result());
    }
}
