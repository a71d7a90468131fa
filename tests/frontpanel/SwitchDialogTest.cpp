// The switch dialog: what it shows of an element, what OK writes back,
// what Cancel leaves, and the previews.

#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/dialogs/FP_SchalterDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so the guard and the German captions are set up before
// the test body and are taken down in reverse order after it.
class SwitchDialogTest : public ::testing::Test {
protected:
    PanelGlobalsGuard globals;
    ScopedLanguage german{0};
};

TEST_F(SwitchDialogTest, APushButtonShowsOffInADisabledDefaultGroupAndOkSwitchesItOff)
{
    TSchalter e;
    e.SetTaster(true);
    e.SetEingeschaltet(true);
    // These start as the opposite of what is expected, so a callback that never runs makes the
    // test fail.
    bool offChecked = false, groupEnabled = true;
    QString offCaption;
    // The callback has to be registered before EditProperties, which returns only when the dialog
    // has closed. It must therefore press a button itself, or the test would wait for ever. What
    // it sees is copied into locals for the checks afterwards.
    whenModalShows<TSchalterDlg>([&](TSchalterDlg& d) {
        offChecked = d.RB_DefOff->isChecked();
        offCaption = d.RB_DefOff->text();
        groupEnabled = d.DefaultBox->isEnabled();
        d.RB_DefOn->setChecked(true);  // cannot be taken over a disabled group
        d.Button1->click();
    });
    // 1 is the result of OK; Cancel gives 2.
    EXPECT_EQ(e.EditProperties(), 1);
    EXPECT_TRUE(offChecked);
    EXPECT_EQ(offCaption, QStringLiteral("O&FF"));
    EXPECT_FALSE(groupEnabled);
    EXPECT_FALSE(e.GetEingeschaltet());
    EXPECT_FALSE(e.DefaultState);
}

// The dialog opens with a visible focus on its first control; Tab from
// there into "Default" lands on the ticked button, so a Space there leaves
// the default as it was.
TEST_F(SwitchDialogTest, OpensWithAVisibleFocusAndTabLandsOnTheTickedDefault)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "ON" : "OFF");
        TSchalter e;
        e.DefaultState = on;
        bool shown = false;
        whenModalShows<TSchalterDlg>([&](TSchalterDlg& d) {
            shown = true;
            // The window manager gives the dialog the keys.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // Qt names a focus widget only while a window of the program is active, hence the wait
            // before this line. The null checks further down turn a missing focus into a failed
            // expectation and not a crash.
            QWidget* first = QApplication::focusWidget();
            EXPECT_EQ(first, d.TypCombo);
            if (first) {
                // The same control is painted with and without the focus, and equal pictures would
                // mean that the user sees no mark. The focus is then given back, so that Tab
                // starts from this control.
                const QImage focused = first->grab().toImage();
                first->clearFocus();
                EXPECT_NE(first->grab().toImage(), focused) << "the focus does not show";
                first->setFocus(Qt::ActiveWindowFocusReason);
                QTest::keyClick(first, Qt::Key_Tab);
            }
            EXPECT_EQ(QApplication::focusWidget(), on ? d.RB_DefOn : d.RB_DefOff);
            // Space ticks the button that has the focus. Had Tab landed on the other one, OK would
            // store the opposite default and the last check would fail.
            if (QWidget* now = QApplication::focusWidget())
                QTest::keyClick(now, Qt::Key_Space);
            d.Button1->click();
        });
        EXPECT_EQ(e.EditProperties(), 1);
        EXPECT_TRUE(shown);
        EXPECT_EQ(e.DefaultState, on);
    }
}

TEST_F(SwitchDialogTest, OkLeavesTheSwitchInItsChosenDefaultAndLook)
{
    TSchalter e;
    whenModalShows<TSchalterDlg>([](TSchalterDlg& d) {
        // The index in the combo boxes is the enum value itself, for the type as for the colour.
        d.Typ->setCurrentIndex(Drehschalter);
        d.Farbe->setCurrentIndex(rot);
        d.TurnStock(1);
        d.RB_DefOn->setChecked(true);
        d.HintEdit->setText(QStringLiteral("Pumpe"));
        d.Button1->click();
    });
    EXPECT_EQ(e.EditProperties(), 1);
    EXPECT_EQ(e.Typ(), Drehschalter);
    EXPECT_EQ(e.Farbe(), rot);
    EXPECT_EQ(e.Rotation, 1);
    EXPECT_TRUE(e.DefaultState);
    EXPECT_TRUE(e.GetEingeschaltet());
    EXPECT_EQ(e.HintText(), QStringLiteral("Pumpe"));
    // The picture of 40 by 40 plus a border of 3 pixels on each side. A quarter turn does not
    // change the size of a square.
    EXPECT_EQ(e.size(), QSize(46, 46));
}

TEST_F(SwitchDialogTest, ALampAngleOf270ShowsAs270Again)
{
    TSchalter e;
    whenModalShows<TSchalterDlg>([](TSchalterDlg& d) {
        d.TypCombo->setCurrentIndex(dsLamp);
        // Index 3 is 270 degrees. The lamp counts in tenths of a degree and holds this angle as
        // 2700 - 3600 = -900, which the second dialog has to turn back into the entry for 270.
        d.cbWinkel->setCurrentIndex(3);
        d.CB_Form->setCurrentIndex(5);  // "Raute"
        d.Button1->click();
    });
    e.EditProperties();
    EXPECT_EQ(e.Darstellung(), dsLamp);
    EXPECT_EQ(e.LampFace().Angle(), -900);
    EXPECT_EQ(e.LampFace().LedClass(), ialcRomb);
    EXPECT_FALSE(e.LampFace().isHidden());
    QString angle, shape;
    whenModalShows<TSchalterDlg>([&](TSchalterDlg& d) {
        angle = d.cbWinkel->currentText();
        shape = d.CB_Form->currentText();
        // The second dialog is only looked at, so it is left by Cancel.
        d.Button2->click();
    });
    e.EditProperties();
    EXPECT_EQ(angle, QStringLiteral("270°"));
    EXPECT_EQ(shape, QStringLiteral("Raute"));
}

TEST_F(SwitchDialogTest, CancelChangesNothingButHotkeysChangedOnTheWay)
{
    TSchalter e;
    ScriptedPresenter hotkeys;
    QStringList hotkeyRows;
    // The hotkey dialog opens while the switch dialog is still up, and the presenter answers it
    // with this callback.
    hotkeys.edit = [&](TDefault_Dlg& d) {
        hotkeyRows = hotkeys.rows;
        // The labels count from 1, so this row belongs to Hotkeys[1]. In the list the key comes
        // first, Ctrl third and the action last.
        d.PropScrollbox.FindRow(QStringLiteral("Hotkey 2"))->Pending =
            QVariantList{int('H'), false, true, false, 2};
    };
    whenModalShows<TSchalterDlg>([](TSchalterDlg& d) {
        d.TypCombo->setCurrentIndex(dsFace);
        d.Text->setText(QStringLiteral("Nothing"));
        d.RB_DefOn->setChecked(true);
        d.HotBtn->click();
        d.Button2->click();
    });
    EXPECT_EQ(e.EditProperties(), 2);
    EXPECT_EQ(hotkeys.caption, QStringLiteral("Hotkeys"));
    EXPECT_EQ(hotkeyRows.size(), 10);
    EXPECT_EQ(e.Darstellung(), dsStock);
    EXPECT_EQ(e.ButtonFace().Caption(), QStringLiteral("Click"));
    EXPECT_FALSE(e.DefaultState);
    // Confirmed hotkeys go to the element at once, so the later Cancel of the switch dialog does
    // not take them back.
    EXPECT_EQ(e.Hotkeys[1]->Key, 'H');
    EXPECT_TRUE(e.Hotkeys[1]->Ctrl);
    EXPECT_EQ(e.Hotkeys[1]->Action, 2);
}

TEST_F(SwitchDialogTest, UserPicturesWithoutFilesLeaveEmptyPicturesAndBadFilesAMessage)
{
    TSchalter e;
    RecordingMessages messages;
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
    ASSERT_TRUE(writeTestFile(bad, "no picture"));
    const QString good = dir.filePath(QStringLiteral("good.bmp"));
    TBitmap picture;
    picture.Image = QImage(4, 6, QImage::Format_RGB32);
    picture.Image.fill(Qt::red);
    ASSERT_TRUE(writeTestFile(good, BitmapFileImage(picture)));
    bool badLoaded = true, goodLoaded = false;
    whenModalShows<TSchalterDlg>([&](TSchalterDlg& d) {
        d.TypCombo->setCurrentIndex(dsUser);
        // The first argument picks the picture: true for on, false for off.
        badLoaded = d.LoadUserPicture(true, bad);
        goodLoaded = d.LoadUserPicture(false, good);
        d.TurnUser(1);
        d.Button1->click();
    });
    e.EditProperties();
    EXPECT_FALSE(badLoaded);
    EXPECT_TRUE(goodLoaded) << (messages.entries().empty() ? std::string() : messages.entries().back().text.toStdString());
    // Only the bad file may report; loading the good one stays silent.
    EXPECT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(e.OnBitmap.IsEmpty());
    // One quarter turn makes 6 by 4 out of the 4 by 6 picture.
    EXPECT_EQ(e.OffBitmap.Image.size(), QSize(6, 4));
    e.grab();  // an empty picture shows only frame and background
}

TEST_F(SwitchDialogTest, TheStockPreviewTurnsBackAndForth)
{
    TSchalterDlg d;
    d.Typ->setCurrentIndex(Kippschalter2);
    for (int i = 0; i < 4; ++i)
        d.TurnStock(1);
    // Four quarter turns come round to 0, and one turn back from 0 gives 3. An odd number of turns
    // swaps the sides of 27 by 40.
    EXPECT_EQ(d.Rotation, 0);
    EXPECT_EQ(d.Image1->size(), QSize(27, 40));
    d.TurnStock(-1);
    EXPECT_EQ(d.Rotation, 3);
    EXPECT_EQ(d.Image1->size(), QSize(40, 27));
    // The picture of 100 by 144 is halved to 50 by 72, and the rotation of 3 is kept, which makes
    // it 72 by 50.
    d.Typ->setCurrentIndex(Wippe1);
    EXPECT_EQ(d.Image1->size(), QSize(72, 50));  // halved, still turned back
    d.ShowRepresentation(dsFace);
    EXPECT_FALSE(d.VorschauTimer.isActive());
    d.ShowRepresentation(dsLamp);
    EXPECT_TRUE(d.VorschauTimer.isActive());
    // Called by hand, so the test need not wait for the timer to fire.
    d.Blink();
    EXPECT_EQ(d.Lampe->LedOn(), d.PreviewPhase);
}

TEST_F(SwitchDialogTest, CaptionsFollowTheLanguage)
{
    // Overrides the German of the fixture until the end of the test. It stands before the dialog,
    // so that the dialog is built with English already set.
    ScopedLanguage english(1);
    TSchalterDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Switch / Push button"));
    EXPECT_EQ(d.TypCombo->itemText(3), QStringLiteral("Plastic lamp switch"));
    EXPECT_EQ(d.Typ->itemText(4), QStringLiteral("Flip switch II"));
    EXPECT_EQ(d.Button2->text(), QStringLiteral("&Cancel"));
}

} // namespace
