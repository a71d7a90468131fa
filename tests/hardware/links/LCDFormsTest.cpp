// The LCD's settings dialog and the format dialog of an insert, driven as a
// user does, and the dialog reached through the hardware component.

#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/LCDDlg.h"
#include "hardware/framework/forms/LCDFormatDlg.h"
#include "hardware/framework/links/LCD.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/PinEditDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The dialog over an LCD's settings copies, as Configure shows it.
struct Editing {
    // The LCD is declared before the dialog, so it is destroyed after it, and the dialog never
    // outlives the settings it was loaded from.
    TLCD lcd;
    TLCDDlg dialog;
    Editing()
    {
        // The copies in Settings are made before Load, because the dialog shows and edits those
        // copies and not the LCD's live fields.
        lcd.getKonfigData();
        dialog.Load(lcd);
    }
    // Ends the edit as Cancel does: the snapshot is read back, so what a test leaves in Settings
    // is not taken over. The body runs while both members still exist.
    ~Editing() { lcd.RestoreConfig(); }
    // Gives the edited copy of a screen, not the one in lcd.Screens. The number counts from 0 and
    // is not checked here.
    TLCDScreen& Screen(int n) { return lcd.Settings.Screens[size_t(n)]; }
};

TEST(LCDDialog, ShowsTheSettings)
{
    struct Case {
        std::uint16_t base;
        const char* checked;
        QString edit;
    };
    // The base address alone decides which button is checked: 378, 278 and 0 have their own, and
    // any other value falls to rb_User. The text is upper-case hex filled to three digits, so 0x80
    // reads "080", but address 0 is a single "0".
    const Case cases[] = {
        {0x378, "LPT1", QStringLiteral("378")},
        {0x278, "LPT2", QStringLiteral("278")},
        {0, "none", QStringLiteral("0")},
        {0x3BC, "user", QStringLiteral("3BC")},
        {0x80, "user", QStringLiteral("080")},
    };
    for (const Case& c : cases) {
        TLCD lcd;
        lcd.BaseAddress = c.base;
        lcd.DialogScreen = 17;
        lcd.ClearOnStop = true;
        lcd.ControlPort->DisplayType = 12;
        lcd.getKonfigData();
        TLCDDlg dialog;
        dialog.Load(lcd);
        // The name in the table is turned into the button of this dialog, which exists only inside
        // the loop. A name that matches none of the three means rb_User.
        const QRadioButton* expected = QString::fromLatin1(c.checked) == QLatin1String("LPT1")   ? dialog.rb_LPT1
                                       : QString::fromLatin1(c.checked) == QLatin1String("LPT2") ? dialog.rb_LPT2
                                       : QString::fromLatin1(c.checked) == QLatin1String("none") ? dialog.rb_None
                                                                                                  : dialog.rb_User;
        EXPECT_TRUE(expected->isChecked()) << c.checked;
        EXPECT_EQ(dialog.ed_Address->text(), c.edit) << c.checked;
        // The address can be typed only for the user's own port; with the other three buttons the
        // edit is locked.
        EXPECT_EQ(dialog.ed_Address->isEnabled(), expected == dialog.rb_User) << c.checked;
        EXPECT_EQ(dialog.cb_Type->currentText(), QStringLiteral("4x20"));
        EXPECT_EQ(dialog.cb_Screen->count(), 256);
        EXPECT_EQ(dialog.cb_Screen->currentIndex(), 17);
        EXPECT_TRUE(dialog.cb_ClearOnStop->isChecked());
        // This LCD stands alone. When the dialog is reached through TBTHardware the box is
        // visible, as OkTakesTheCopiesAndCancelDropsThem checks.
        EXPECT_TRUE(dialog.cb_RuntimeEdit->isHidden());
        EXPECT_FALSE(dialog.Unfolded());
        lcd.RestoreConfig();
    }
    // The item texts depend on the language, so it is set before the dialog is built. The number
    // stands in decimal and hex: 171 is 10 * 16 + 11, hence $AB.
    Language = 0;
    TLCD lcd;
    lcd.getKonfigData();
    TLCDDlg dialog;
    dialog.Load(lcd);
    EXPECT_EQ(dialog.cb_Screen->itemText(171), QStringLiteral("Schirm 171 ($AB)"));
    // The first insert is selected and shown.
    EXPECT_EQ(dialog.lb_Program->currentRow(), 0);
    EXPECT_EQ(dialog.lb_Program->item(0)->text(), QStringLiteral("TEXT(\"[#0]\")"));
    EXPECT_EQ(dialog.ed_Text->text(), QStringLiteral("[#0]"));
    // No kind is chosen yet, so there is nothing to add, and the selected TEXT insert has no
    // format to set.
    EXPECT_FALSE(dialog.btn_Add->isEnabled());
    EXPECT_FALSE(dialog.btn_Format->isEnabled());
    lcd.RestoreConfig();
}

TEST(LCDDialog, PortButtonsFillTheAddress)
{
    Editing e;
    e.dialog.rb_LPT2->click();
    EXPECT_EQ(e.dialog.ed_Address->text(), QStringLiteral("278"));
    EXPECT_FALSE(e.dialog.ed_Address->isEnabled());
    e.dialog.rb_User->click();
    EXPECT_TRUE(e.dialog.ed_Address->isEnabled());
    // Lower case is accepted: Store reads "3bc" as the hex number 0x3BC.
    e.dialog.ed_Address->setText(QStringLiteral("3bc"));
    // Store writes into lcd.Settings. The LCD's own BaseAddress would change only when the copies
    // are taken over.
    e.dialog.Store();
    EXPECT_EQ(e.lcd.Settings.BaseAddress, 0x3BC);
    e.dialog.rb_None->click();
    EXPECT_EQ(e.dialog.ed_Address->text(), QStringLiteral("0"));
}

TEST(LCDDialog, OkWithAnEmptyUserAddressIsRefused)
{
    RecordingMessages messages;
    Editing e;
    e.dialog.show();
    e.dialog.rb_User->click();
    e.dialog.ed_Address->clear();
    // A refused OK has three effects, checked in turn: the dialog stays open, one message names
    // the broken rule and the empty text, and the focus goes to the edit at fault.
    e.dialog.OKBtn->click();
    EXPECT_TRUE(e.dialog.isVisible());
    EXPECT_EQ(messages.texts(), QStringList{RefusalMessage(TextRule::Hex, QString())});
    EXPECT_EQ(e.dialog.focusWidget(), e.dialog.ed_Address);
    e.dialog.ed_Address->setText(QStringLiteral("3bc"));
    e.dialog.OKBtn->click();
    EXPECT_FALSE(e.dialog.isVisible());
    EXPECT_EQ(e.dialog.result(), int(mrOk));
    // A port button needs no address of its own.
    messages.clear();
    e.dialog.show();
    // The edit is emptied on purpose. The click on rb_None then puts "0" into it, so OK finds an
    // address and closes without a message.
    e.dialog.ed_Address->clear();
    e.dialog.rb_None->click();
    e.dialog.OKBtn->click();
    EXPECT_FALSE(e.dialog.isVisible());
    EXPECT_TRUE(messages.entries().empty());
}

// Typed key by key: the edit lets through what every hex row takes.
TEST(LCDDialog, TheUserAddressTakesTheHexFormsOfEveryHexRow)
{
    // Both prefixes, "$" and "0x" with either case of the x, are allowed, and a leading zero
    // changes nothing: "$03F8" gives 0x3F8.
    const struct {
        const char* typed;
        std::uint16_t address;
    } cases[] = {{"$1F", 0x1F}, {"0x2A", 0x2A}, {"0X3bc", 0x3BC}, {"$03F8", 0x3F8}, {"0x0278", 0x278}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingMessages messages;
        Editing e;
        e.dialog.show();
        e.dialog.rb_User->click();
        e.dialog.ed_Address->clear();
        // These are real key events, so a character the edit does not let through would be missing
        // from the text compared next. A call of setText would not show that.
        QTest::keyClicks(e.dialog.ed_Address, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.dialog.ed_Address->text(), QString::fromLatin1(c.typed));
        e.dialog.OKBtn->click();
        EXPECT_FALSE(e.dialog.isVisible());
        EXPECT_TRUE(messages.entries().empty());
        e.dialog.Store();
        EXPECT_EQ(e.lcd.Settings.BaseAddress, c.address);
    }
}

TEST(LCDDialog, EditsTheProgramOfAScreen)
{
    Editing e;
    TLCDDlg& d = e.dialog;
    d.cb_Screen->setCurrentIndex(3);
    // The rows of the kind list stand in the order of the kind constants, so a constant serves as
    // the row number.
    d.lb_Kinds->setCurrentRow(ikInt);
    EXPECT_TRUE(d.btn_Add->isEnabled());
    d.btn_Add->click();
    // A new screen already holds one TEXT insert. The INT insert is appended behind it at index 1
    // and becomes the selected one.
    ASSERT_EQ(e.Screen(3).Inserts.size(), 2u);
    EXPECT_EQ(d.lb_Program->currentRow(), 1);
    EXPECT_TRUE(d.btn_Format->isEnabled());
    // The parameter edits act on the selected insert at once; no Store is called before the values
    // are checked below.
    d.se_Row->setValue(2);
    d.se_Column->setValue(5);
    d.cb_Input->setCurrentIndex(4);
    // This reference is used only up to the next Add or Delete, since both can move the inserts in
    // memory.
    const TInsert& added = e.Screen(3).Inserts[1];
    EXPECT_EQ(added.Kind, ikInt);
    EXPECT_EQ(added.Row, 2);
    EXPECT_EQ(added.Column, 5);
    EXPECT_EQ(added.Channel, 4);
    // The caption follows the new channel, and rewriting the line must not lose the selection.
    EXPECT_EQ(d.lb_Program->item(1)->text(), QStringLiteral("INT(IN4)"));
    EXPECT_EQ(d.lb_Program->currentRow(), 1);

    // A TEXT insert edits its text; a TIME insert neither text nor input.
    d.lb_Program->setCurrentRow(0);
    d.ed_Text->setText(QStringLiteral("Hallo"));
    // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand
    // to reach the dialog as a user's edit would.
    emit d.ed_Text->textEdited(d.ed_Text->text());
    EXPECT_EQ(e.Screen(3).Inserts[0].Text, QStringLiteral("Hallo"));
    EXPECT_EQ(d.lb_Program->item(0)->text(), QStringLiteral("TEXT(\"Hallo\")"));
    // The list is now TEXT, INT, TIME, with the new insert selected in row 2.
    d.lb_Kinds->setCurrentRow(ikTime);
    d.btn_Add->click();
    EXPECT_EQ(d.lb_Program->currentRow(), 2);
    EXPECT_FALSE(d.btn_Format->isEnabled());
    EXPECT_FALSE(d.ParameterGroup->isEnabled());

    // Deleting moves the selection one up; the first stays first.
    d.btn_Delete->click();
    // TIME was the last line, so the selection moves from row 2 to the INT insert in row 1.
    EXPECT_EQ(e.Screen(3).Inserts.size(), 2u);
    EXPECT_EQ(d.lb_Program->currentRow(), 1);
    d.lb_Program->setCurrentRow(0);
    d.btn_Delete->click();
    // With row 0 deleted the selection cannot move up. It stays at 0, where the INT insert has
    // taken the place of the TEXT insert.
    EXPECT_EQ(d.lb_Program->currentRow(), 0);
    EXPECT_EQ(e.Screen(3).Inserts.front().Kind, ikInt);
    d.btn_Delete->click();
    EXPECT_TRUE(e.Screen(3).Inserts.empty());
    EXPECT_FALSE(d.btn_Delete->isEnabled());
    // The other screens are untouched.
    EXPECT_EQ(e.Screen(2).Inserts.size(), 1u);
}

TEST(LCDDialog, OkTakesTheCopiesAndCancelDropsThem)
{
    // Configure answers mrCancel at once when no form is installed, so this object has to live
    // through both runs.
    HardwareForms forms;
    for (const bool ok : {true, false}) {
        TBTHardware hardware(std::make_unique<TLCD>());
        // The hardware component owns the LCD. This reference is borrowed and is valid as long as
        // hardware lives, which is until the end of the pass.
        auto& lcd = static_cast<TLCD&>(*hardware.Interface());
        bool seen = false;
        // EditProperties does not return before the dialog closes, so the user's steps are queued
        // first and run inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TLCDDlg*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves the lambda and not the test, so the flag set after it tells
            // the test body that the steps were reached.
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_FALSE(d->cb_RuntimeEdit->isHidden());
            d->cb_RuntimeEdit->setChecked(true);
            d->rb_LPT1->click();
            d->cb_Type->setCurrentIndex(2);
            d->cb_ClearOnStop->setChecked(true);
            // The screen is chosen before the text is edited, because the edit changes the screen
            // shown at that moment.
            d->cb_Screen->setCurrentIndex(9);
            d->ed_Text->setText(QStringLiteral("neun"));
            emit d->ed_Text->textEdited(d->ed_Text->text());
            (ok ? d->OKBtn : d->CancelBtn)->click();
        });
        EXPECT_EQ(hardware.EditProperties(), ok ? int(mrOk) : int(mrCancel));
        EXPECT_TRUE(seen);
        EXPECT_EQ(lcd.BaseAddress, ok ? 0x378 : 0);
        EXPECT_EQ(lcd.ControlPort->BaseAddress, ok ? 0x378 : 0);
        EXPECT_EQ(lcd.ControlPort->DisplayType, ok ? 2 : kLcdDefaultType);
        EXPECT_EQ(lcd.ClearOnStop, ok);
        // OK also keeps the screen last shown, so the next dialog can open on it; the first test
        // loads 17 and finds it selected.
        EXPECT_EQ(lcd.DialogScreen, ok ? 9 : 0);
        EXPECT_EQ(lcd.Screens[9].Inserts.front().Text, ok ? QStringLiteral("neun") : QStringLiteral("[#9]"));
        EXPECT_EQ(hardware.RunTimeAdjustable, ok);
    }
}

// A description typed into the unfolded pin editor shows right after
// Return, whole in its cell or by the grid's sideways bar, and names the
// range box; the editor widens as far as the screen has room.
TEST(LCDDialog, ATypedPinDescriptionShowsWholeAndTheDialogStaysOnTheScreen)
{
    for (const QString& text : longDescriptions()) {
        SCOPED_TRACE(std::to_string(text.size()) + " characters");
        Editing e;
        e.dialog.show();
        // The widths checked below are real only once the window is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.dialog));
        QTest::mouseClick(e.dialog.btn_Expand, Qt::LeftButton);
        // Lets the events caused by unfolding run before the view is looked at.
        QCoreApplication::processEvents();
        TPinEditView& view = *e.dialog.PinEdit1;
        ASSERT_TRUE(view.isVisible());
        // A pin other than the one shown first.
        ASSERT_GT(view.Grid->rowCount(), 1);
        typeDescription(view, 1, text);
        expectDescriptionShown(view, 1, text);
        // The editor is no wider than the screen leaves it beside the
        // dialog's other columns (the test's screen is narrower than the
        // folded dialog).
        const int others = e.dialog.frameGeometry().width() - view.width();
        EXPECT_LE(view.width(), std::max(210, e.dialog.screen()->availableGeometry().width() - others));
        e.dialog.done(mrCancel);
    }
}

// A pin whose description is wider than the grid: the unfolded pin editor
// opens its grid at its left edge with the pin names, and the range box's
// title fits the box with the pin's short name.
TEST(LCDDialog, ALongPinDescriptionLeavesTheGridAtItsLeftEdge)
{
    const QString text = longDescriptions().back();
    TLCD lcd;
    lcd.getKonfigData();
    ASSERT_FALSE(lcd.SubPorts.empty());
    // The description is in place before Load, so the grid meets the long text while it is being
    // filled and not through typing.
    lcd.SubPorts.front()->Pin(0).Description = text;
    TLCDDlg dialog;
    dialog.Load(lcd);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.btn_Expand, Qt::LeftButton);
    // Keeps the event loop running for 20 ms, so that layout work queued by the unfolding is done
    // before the grid's position is checked.
    QTest::qWait(20);
    TPinEditView& view = *dialog.PinEdit1;
    ASSERT_TRUE(view.isVisible());
    EXPECT_EQ(view.Grid->item(0, 1)->text(), text);
    expectGridAtItsLeftEdge(view, 0);
    expectRangeBoxNames(view, text, view.Grid->item(0, 0)->text());
    dialog.done(mrCancel);
    lcd.RestoreConfig();
}

TEST(LCDFormatDialog, EnablesWhatTheKindUses)
{
    // Places, decimals, high/low, sign, no leading zero, flush right.
    struct Case {
        std::uint8_t kind;
        std::array<bool, 6> enabled;
    };
    // The high and low texts serve BOOL and BIN alone, and decimals serve FIXED alone. TEXT and
    // TIME use none of the six.
    const Case cases[] = {
        {ikText, {false, false, false, false, false, false}}, {ikInt, {true, false, false, true, true, true}},
        {ikFixed, {true, true, false, true, true, true}},     {ikExp, {true, false, false, true, false, true}},
        {ikHex, {true, false, false, false, false, false}},   {ikBool, {false, false, true, false, false, false}},
        {ikBin, {true, false, true, false, false, false}},    {ikBar, {true, false, false, false, false, true}},
        {ikTime, {false, false, false, false, false, false}}, {ikString, {true, false, false, false, false, false}},
    };
    // One dialog serves all the cases, so Load must also switch off what the kind before it had
    // switched on.
    TLCDFormatDLG dlg;
    for (const Case& c : cases) {
        TInsert in;
        in.Kind = c.kind;
        dlg.Load(in, 12);
        const std::array<bool, 6> got = {dlg.se_Places->isEnabled(),       dlg.se_Decimals->isEnabled(),
                                         dlg.ed_High->isEnabled(),         dlg.cb_Signed->isEnabled(),
                                         dlg.cb_NoLeadingZero->isEnabled(), dlg.cb_RightAligned->isEnabled()};
        EXPECT_EQ(got, c.enabled) << int(c.kind);
        // With 12, the type LCDTest knows as 4x20, a bar or a string may take 20 places, the full
        // width of that display. The other kinds stop at 8.
        EXPECT_EQ(dlg.se_Places->maximum(), c.kind == ikBar || c.kind == ikString ? 20 : 8) << int(c.kind);
        EXPECT_EQ(dlg.windowTitle(), InsertCaption(in));
    }
}

TEST(LCDFormatDialog, StoresEveryValue)
{
    TLCDFormatDLG dlg;
    TInsert in;
    in.Kind = ikFixed;
    dlg.Load(in, 11);
    // The box is the reverse of LeadingZeros: a new insert has no leading zeros, so the box is
    // checked, and unchecking it below stores true.
    EXPECT_TRUE(dlg.cb_NoLeadingZero->isChecked());
    dlg.se_Places->setValue(3);
    dlg.se_Decimals->setValue(1);
    dlg.cb_NoLeadingZero->setChecked(false);
    dlg.cb_Signed->setChecked(false);
    dlg.cb_RightAligned->setChecked(false);
    // Both text edits are disabled for FIXED, but setText still works on them, and Store takes the
    // texts even for a kind that does not use them.
    dlg.ed_High->setText(QStringLiteral("an"));
    dlg.ed_Low->setText(QStringLiteral("aus"));
    dlg.Store(in);
    EXPECT_EQ(in.Places, 3);
    EXPECT_EQ(in.Decimals, 1);
    EXPECT_TRUE(in.LeadingZeros);
    EXPECT_FALSE(in.Signed);
    EXPECT_FALSE(in.RightAligned);
    EXPECT_EQ(in.HighText, QStringLiteral("an"));
    EXPECT_EQ(in.LowText, QStringLiteral("aus"));
    // Through the settings dialog: Cancel changes nothing, OK refreshes.
    Editing e;
    e.dialog.lb_Kinds->setCurrentRow(ikInt);
    e.dialog.btn_Add->click();
    // Cancel comes first, while Places still has its default of 5. After the OK pass the value
    // would be 2 and a Cancel could no longer be told apart.
    for (const bool ok : {false, true}) {
        // The click on btn_Format returns only when the format dialog has closed, so the answer is
        // queued beforehand.
        QTimer::singleShot(0, [&] {
            e.dialog.FormatDlg->se_Places->setValue(2);
            (ok ? e.dialog.FormatDlg->OKBtn : e.dialog.FormatDlg->CancelBtn)->click();
        });
        e.dialog.btn_Format->click();
        EXPECT_EQ(e.Screen(0).Inserts[1].Places, ok ? 2 : 5);
    }
}

} // namespace
