// The clock elements: their streams, their state keys, the week-timer
// dialog and the timers' properties through it.

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/clocks/FP_StopUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/dialogs/WochenUhrDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Seconds stay at their default. Weekday 2 is Monday; the day timer's entries carry 0 because they
// apply without a weekday.
TSchaltZeit entry(int weekday, int h, int m, bool on)
{
    TSchaltZeit e;
    e.Weekday = std::uint16_t(weekday);
    e.Hour = std::uint16_t(h);
    e.Minute = std::uint16_t(m);
    e.SwitchOn = on;
    return e;
}

// Each clock element with every field of its own away from its default.
std::vector<std::pair<const char*, std::function<std::unique_ptr<TPanelElement>(bool)>>> elements()
{
    // Each maker returns a new element per call: filled when passed true, and with defaults when
    // passed false, which serves as the target to read into.
    return {
        {"stopwatch",
         [](bool fill) {
             auto e = std::make_unique<TStopUhr>();
             if (fill) {
                 e->TextColour = clBlue;
                 e->SetHintergrundFarbe(clYellow);
                 e->resize(200, 40);
             }
             return std::unique_ptr<TPanelElement>(std::move(e));
         }},
        {"alarm clock",
         [](bool fill) {
             auto e = std::make_unique<TSchaltUhr>();
             if (fill) {
                 e->AlarmColour = clGreen;
                 // 06:30:05, or 23405 seconds after midnight.
                 e->SetAlarmSecond(6 * 3600 + 30 * 60 + 5);
                 e->AlarmTime += 3;  // a date part, kept as stored
                 e->AlarmDay = 9;
                 e->resize(150, 60);
             }
             return std::unique_ptr<TPanelElement>(std::move(e));
         }},
        {"week timer",
         [](bool fill) {
             auto e = std::make_unique<TWochenSchaltuhr>();
             if (fill) {
                 // Weekday 9 is no day of the week. Reading must neither refuse nor correct it,
                 // because the copy has to write the same bytes again.
                 e->Schedule.Times = {entry(2, 8, 0, true), entry(2, 17, 0, false), entry(9, 1, 2, true)};
                 e->Tag = -7;
             }
             return std::unique_ptr<TPanelElement>(std::move(e));
         }},
        {"day timer",
         [](bool fill) {
             auto e = std::make_unique<TTagesSchaltuhr>();
             if (fill)
                 e->Schedule.Times = {entry(0, 22, 0, true)};
             return std::unique_ptr<TPanelElement>(std::move(e));
         }},
    };
}

// Writes a filled element, reads it into a default one and writes that again. Comparing bytes
// covers every stored field without naming it, so a field added to the stream is covered once its
// maker sets it.
TEST(ClockElements, StreamsRoundTripByteForByte)
{
    for (const auto& [what, make] : elements()) {
        const QByteArray bytes = ElementBytes(*make(true));
        auto copy = make(false);
        ByteStream s(bytes, false);
        StreamReader r(s);
        // As a version, 255 is above 2, so the alarm clock's weekday is read as well.
        copy->ReadFromStream(r, 255);
        EXPECT_TRUE(s.atEnd()) << what;
        EXPECT_EQ(ElementBytes(*copy), bytes) << what;
        // Shows that the filled element differs from a default one in the stream. Without this, a
        // read that changed nothing could pass the comparison above.
        EXPECT_NE(ElementBytes(*make(false)), bytes) << what;
    }
}

// Tries every shorter length, from the empty stream to one byte missing. Each must throw, so no
// trailing field may quietly fall back to its default. The full length is left out because it
// reads correctly.
TEST(ClockElements, ShortStreamsRaiseStreamError)
{
    for (const auto& [what, make] : elements()) {
        const QByteArray bytes = ElementBytes(*make(true));
        for (int cut = 0; cut < bytes.size(); ++cut) {
            // A new element for each cut, so that nothing read from an earlier one carries over.
            auto e = make(false);
            ByteStream s(bytes.left(cut), false);
            StreamReader r(s);
            EXPECT_THROW(e->ReadFromStream(r, 255), StreamError) << what << " cut at " << cut;
        }
    }
}

TEST(ClockElements, AlarmTimeThatIsNoNumberIsDamage)
{
    TSchaltUhr source;
    QByteArray bytes = ElementBytes(source);
    // NaN has the right size for the field, so only a check of the value itself can catch it; the
    // stream is not short.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The time lies just before the weekday (an Int8 of two bytes).
    bytes.replace(bytes.size() - 2 - 8, 8, QByteArray(reinterpret_cast<const char*>(&nan), 8));
    TSchaltUhr e;
    ByteStream s(bytes, false);
    StreamReader r(s);
    EXPECT_THROW(e.ReadFromStream(r, 255), StreamError);
}

TEST(ClockElements, AlarmBeforeVersionTwoHasNoWeekday)
{
    // A version 1 element: z-order and transparency, then the alarm's fields.
    ByteStream s;
    StreamWriter w(s);
    // The fields must be written in exactly the order the element reads them: after the two common
    // ones come width, height, three colours and the time as a fraction of a day. The third colour
    // is the alarm's.
    w.writeInteger(4);
    w.writeBoolean(false);
    w.writeRawInt16(140);
    w.writeRawInt16(50);
    w.writeRawInt32(std::int32_t(clBlue));
    w.writeRawInt32(std::int32_t(clWhite));
    w.writeRawInt32(std::int32_t(clRed));
    // Three quarters of a day, which is 18:00.
    const double time = 0.75;
    w.writeRaw(&time, 8);
    // Back to the start: the same stream is now read.
    s.setPosition(0);
    TSchaltUhr e;
    // Set before reading to show that a version 1 stream leaves the weekday alone. Reaching the
    // end of the stream afterwards shows that no weekday was looked for either.
    e.AlarmDay = 5;
    StreamReader r(s);
    e.ReadFromStream(r, 1);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(e.AlarmDay, 5);
    EXPECT_EQ(e.AlarmSecondOfDay(), 18 * 3600);
    EXPECT_EQ(e.size(), QSize(140, 50));
    EXPECT_EQ(e.AlarmColour, clRed);
}

// The alarm is stored under the panel's path, a dot and the element's name. LoadState with true as
// its last argument only checks whether the state could be loaded; with false it takes the values
// over.
TEST(ClockElements, AlarmStateKeys)
{
    TSchaltUhr e;
    e.SetElementName(QStringLiteral("Ti1"));
    e.SetAlarmSecond(8 * 3600 + 15 * 60 + 30);
    e.AlarmDay = 2;
    IniFile ini;
    e.SaveState(ini, QStringLiteral("MainModul.Panel"));
    EXPECT_EQ(ini.readInteger("MainModul.Panel.Ti1", "Minute", 0), 15);
    TSchaltUhr back;
    back.SetElementName(QStringLiteral("Ti1"));
    EXPECT_TRUE(back.LoadState(ini, QStringLiteral("MainModul.Panel"), true));
    // The check succeeded but changed nothing, so the alarm is still at midnight.
    EXPECT_EQ(back.AlarmSecondOfDay(), 0);
    EXPECT_TRUE(back.LoadState(ini, QStringLiteral("MainModul.Panel"), false));
    EXPECT_EQ(back.AlarmSecondOfDay(), 8 * 3600 + 15 * 60 + 30);
    EXPECT_EQ(back.AlarmWeekday(), 2);
    // With one key of an existing alarm gone the check fails, unlike the case below, where the
    // alarm is missing altogether.
    ini.deleteKey("MainModul.Panel.Ti1", "Day");
    EXPECT_FALSE(back.LoadState(ini, QStringLiteral("MainModul.Panel"), true));
    // A state file without the alarm (a first run) keeps the alarm as set.
    IniFile empty;
    EXPECT_TRUE(e.LoadState(empty, QStringLiteral("MainModul.Panel"), false));
    EXPECT_EQ(e.AlarmSecondOfDay(), 8 * 3600 + 15 * 60 + 30);
    EXPECT_EQ(e.AlarmWeekday(), 2);
}

TEST(ClockElements, TimerStateLoadsUnderItsNameAndResynchronises)
{
    // 1 January 2024 was a Monday, so noon lies between the two entries, on at 08:00 and off at
    // 17:00, and the output must be on.
    ManualClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    ScopedClock scoped(clock);
    TWochenSchaltuhr e;
    e.SetElementName(QStringLiteral("WTi1"));
    e.Schedule.Times = {entry(2, 8, 0, true), entry(2, 17, 0, false)};
    IniFile ini;
    e.SaveState(ini, QStringLiteral("MainModul.Panel"));
    EXPECT_EQ(ini.readInteger("MainModul.Panel.WTi1", "Day2", 0), 2);
    TWochenSchaltuhr back;
    // The state is found by name, so the second timer needs the same one before it loads.
    back.SetElementName(QStringLiteral("WTi1"));
    EXPECT_TRUE(back.LoadState(ini, QStringLiteral("MainModul.Panel"), false));
    EXPECT_EQ(back.Schedule.Times.size(), 2u);
    // Loading works out the output from the list and the clock; no switching time has to pass
    // first.
    EXPECT_TRUE(back.OutputState());
    // A state file without the timer (a first run) keeps its list.
    IniFile empty;
    EXPECT_TRUE(e.LoadState(empty, QStringLiteral("MainModul.Panel"), false));
    EXPECT_EQ(e.Schedule.Times.size(), 2u);
    // On as well, although nothing was loaded: the output follows the list that was kept.
    EXPECT_TRUE(e.OutputState());
}

// ---------------------------------------------------------------- generic dialogs

TEST(ClockElements, StopwatchAndAlarmDialogRows)
{
    ScopedLanguage german(0);
    // Takes the place of a shown dialog: it records caption, help number and rows, lets the edit
    // function put pending values into rows, and answers with its result. Both edit and result
    // stay in force until set again.
    ScriptedPresenter presenter;
    TStopUhr watch;
    watch.userEdit = true;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Farbe"))->Pending = uint(clRed); };
    EXPECT_EQ(watch.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Stoppuhr"));
    EXPECT_EQ(presenter.help, 18200);
    // Two colours, the hotkey heading, ten hotkeys and three rows at the end.
    EXPECT_EQ(presenter.rows.size(), 2 + 1 + 10 + 3);
    EXPECT_EQ(presenter.rows.mid(0, 4), (QStringList{"Farbe", "Hintergrund", "Hotkeys", "Hotkey 1"}));
    EXPECT_EQ(presenter.rows.last(), QStringLiteral("Zur Laufzeit einstellbar"));
    EXPECT_EQ(watch.TextColour, clRed);

    TSchaltUhr alarm;
    alarm.BackgroundFollowsPanel = true;  // no background row
    presenter.edit = [](TDefault_Dlg& d) {
        // Two rows are called Zeit, the time of day and a colour. The hour, minute and second
        // given here must reach the time: 7 * 3600 + 45 * 60 + 30 = 27930 seconds.
        d.PropScrollbox.FindRow(QStringLiteral("Zeit"))->Pending = QVariantList{7, 45, 30};
        d.PropScrollbox.FindRow(QStringLiteral("Wochentag"))->Pending = 3;
    };
    EXPECT_EQ(alarm.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18205);
    EXPECT_EQ(presenter.rows, (QStringList{"Alarm", "Zeit", "Wochentag", "Farbe", "Zeit", "Alarm", "Hotkeys",
                                           "Hotkey 1", "Hotkey 2", "Hotkey 3", "Hotkey 4", "Hotkey 5", "Optionen",
                                           "Hinweistext"}));
    EXPECT_EQ(alarm.AlarmSecondOfDay(), 7 * 3600 + 45 * 60 + 30);
    EXPECT_EQ(alarm.AlarmWeekday(), 3);

    // On cancel the pending 6 must be dropped, so the weekday stays at the 3 accepted before.
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Wochentag"))->Pending = 6; };
    EXPECT_EQ(alarm.EditProperties(), mrCancel);
    EXPECT_EQ(alarm.AlarmWeekday(), 3);
}

// ---------------------------------------------------------------- dialog

// Puts the editor to a switching time with no line selected and adds it.
void add(TWochenUhr_Dlg& d, int weekdayIndex, int hour, bool on)
{
    // Has to come first: with a line selected, the settings below would change that entry instead
    // of preparing a new one.
    d.ZeitenListbox->setCurrentRow(-1);
    d.TagCombo->setCurrentIndex(weekdayIndex);
    d.STD->setValue(hour);
    d.MIN->setValue(0);
    d.SEK->setValue(0);
    (on ? d.RB_Ein : d.RB_Aus)->setChecked(true);
    d.NeuBtn->click();
}

QStringList lines(const TWochenUhr_Dlg& d)
{
    QStringList l;
    for (int i = 0; i < d.ZeitenListbox->count(); ++i)
        l << d.ZeitenListbox->item(i)->text();
    return l;
}

// Entries are ordered by weekday and time, and at the same time switching off comes before
// switching on. The entry added last therefore lands in the middle, at row 1, and becomes the
// current line.
TEST(WeekTimerDialog, AddsSortedAndKeepsTheSelectionWhileEditing)
{
    ScopedLanguage german(0);
    ManualClock clock;
    ScopedClock scoped(clock);
    TWochenUhr_Dlg d(true);
    d.show();
    EXPECT_FALSE(d.DeleteAllBtn->isEnabled());
    add(d, 1, 8, true);
    add(d, 1, 7, false);
    add(d, 1, 8, false);
    EXPECT_EQ(lines(d), (QStringList{"Mo. 07:00:00 ausschalten", "Mo. 08:00:00 ausschalten",
                                     "Mo. 08:00:00 einschalten"}));
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 1);
    EXPECT_TRUE(d.DeleteBtn->isEnabled());

    d.ZeitenListbox->setCurrentRow(0);
    // Selecting the row in code is followed by the click handler, called by hand, which loads the
    // entry into the editor. The changes after it then apply to that entry.
    d.ZeitenListboxClick();
    EXPECT_EQ(d.STD->value(), 7);
    EXPECT_TRUE(d.RB_Aus->isChecked());
    d.STD->setValue(9);  // the selected entry moves to the end
    EXPECT_EQ(lines(d), (QStringList{"Mo. 08:00:00 ausschalten", "Mo. 08:00:00 einschalten",
                                     "Mo. 09:00:00 ausschalten"}));
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 2);
    // Each change sorts the list again and the selection follows the entry: from row 0 to 2 with
    // the new hour, and back to 0 with Sunday. The delete below therefore removes this entry and
    // leaves the other two.
    d.TagCombo->setCurrentIndex(0);  // to Sunday: first
    EXPECT_EQ(d.ZeitenListbox->currentItem()->text(), QStringLiteral("So. 09:00:00 ausschalten"));
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 0);

    d.DeleteBtn->click();
    EXPECT_EQ(d.Times.size(), 2u);
}

// Driven by keys and clicks only: the selection is never cleared in code.
TEST(WeekTimerDialog, TheEditorChangesOnlyALineTheUserChose)
{
    ScopedLanguage german(0);
    ManualClock clock;
    ScopedClock scoped(clock);
    TWochenUhr_Dlg d(false);
    d.show();
    QApplication::setActiveWindow(&d);
    const auto typeHour = [&](int hour) {
        // Selects the old number so the typed digits replace it instead of being added to it.
        QTest::keyClick(d.STD, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.STD, QString::number(hour));
    };
    // Hides the function of the same name on purpose of this test: that one clears the selection
    // in code, while this one leaves it as the dialog set it.
    const auto add = [&](int hour, QRadioButton* action) {
        typeHour(hour);
        QTest::keyClick(action, Qt::Key_Space);
        QTest::mouseClick(d.NeuBtn, Qt::LeftButton);
    };
    add(8, d.RB_Ein);
    add(7, d.RB_Aus);
    add(8, d.RB_Aus);
    EXPECT_EQ(lines(d), (QStringList{"07:00:00 ausschalten", "08:00:00 ausschalten", "08:00:00 einschalten"}));
    // The new line is selected, yet the user did not choose it. The editor must still count as
    // preparing the next entry, which the typing below relies on.
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 1);  // the line just added
    EXPECT_TRUE(d.ZeitenListbox->currentItem()->isSelected());
    typeHour(6);  // the next entry being made: no line changes
    QTest::keyClick(d.RB_Ein, Qt::Key_Space);
    EXPECT_EQ(lines(d), (QStringList{"07:00:00 ausschalten", "08:00:00 ausschalten", "08:00:00 einschalten"}));

    // A line the user clicks is loaded and then edited.
    QWidget* list = d.ZeitenListbox->viewport();
    // The click goes to the viewport because visualItemRect gives its position in viewport
    // coordinates.
    QTest::mouseClick(list, Qt::LeftButton, {}, d.ZeitenListbox->visualItemRect(d.ZeitenListbox->item(0)).center());
    EXPECT_EQ(d.STD->value(), 7);
    EXPECT_TRUE(d.RB_Aus->isChecked());
    typeHour(9);
    EXPECT_EQ(lines(d), (QStringList{"08:00:00 ausschalten", "08:00:00 einschalten", "09:00:00 ausschalten"}));
    EXPECT_EQ(d.ZeitenListbox->currentRow(), 2);
    // A line reached with the keys, likewise.
    QTest::keyClick(d.ZeitenListbox, Qt::Key_Up);
    // One up from row 2 is the 08:00 entry that switches on.
    EXPECT_EQ(d.STD->value(), 8);
    EXPECT_TRUE(d.RB_Ein->isChecked());
    QTest::keyClick(d.RB_Aus, Qt::Key_Space);
    // Two equal entries may stand side by side; editing one into the other does not merge them.
    EXPECT_EQ(lines(d), (QStringList{"08:00:00 ausschalten", "08:00:00 ausschalten", "09:00:00 ausschalten"}));
}

TEST(WeekTimerDialog, DeleteAllAsksFirst)
{
    ScopedLanguage german(0);
    RecordingMessages messages;
    TWochenUhr_Dlg d(true);
    d.show();
    add(d, 2, 6, true);
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    messages.queueAnswer(Msg::No);
    d.DeleteAllBtn->click();
    EXPECT_EQ(d.Times.size(), 1u);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Liste mit Schaltzeiten komplett löschen?"));
    messages.queueAnswer(Msg::Yes);
    d.DeleteAllBtn->click();
    EXPECT_TRUE(d.Times.empty());
    EXPECT_EQ(d.ZeitenListbox->count(), 0);
}

TEST(WeekTimerDialog, DayTimerEntriesHaveNoWeekdayAndCaptionsFollowTheLanguage)
{
    ScopedLanguage english(1);
    TWochenUhr_Dlg d(false);
    d.show();
    EXPECT_FALSE(d.TagCombo->isVisible());
    // The combo box is hidden for a day timer but can still hold an index. The entry must get
    // weekday 0 all the same.
    d.TagCombo->setCurrentIndex(3);
    add(d, 3, 22, true);
    ASSERT_EQ(d.Times.size(), 1u);
    EXPECT_EQ(d.Times[0].Weekday, 0);
    EXPECT_EQ(lines(d), QStringList{"22:00:00 ON"});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Week timer"));
    EXPECT_EQ(d.NeuBtn->text(), QStringLiteral("&Add >>>"));
    EXPECT_EQ(d.Button1->text(), QStringLiteral("&OK"));
}

TEST(WeekTimerDialog, TheTimerTakesTheListOnOkOnly)
{
    ScopedLanguage german(0);
    ManualClock clock(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    ScopedClock scoped(clock);
    TWochenSchaltuhr e;
    e.userEdit = true;
    e.Schedule.Times = {entry(2, 17, 0, false)};
    // Cancel runs first on purpose: it must leave the single entry in place, so the second dialog
    // also opens with one and OK brings it to two.
    for (bool ok : {false, true}) {
        // Has to be arranged before EditProperties, which does not return until the dialog is
        // closed. The function then works on the open dialog and closes it with one of the two
        // buttons.
        whenModalShows<TWochenUhr_Dlg>([ok](TWochenUhr_Dlg& d) {
            EXPECT_EQ(d.Times.size(), 1u);
            EXPECT_TRUE(d.cb_Editierbar->isVisible());
            add(d, 1, 8, true);
            d.HintEdit->setText(QStringLiteral("Heizung"));
            (ok ? d.Button1 : d.Button2)->click();
        });
        EXPECT_EQ(e.EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(e.Schedule.Times.size(), ok ? 2u : 1u);
        EXPECT_EQ(e.HintText(), ok ? QStringLiteral("Heizung") : QStringLiteral("Wochenschaltuhr"));
        // After cancel only the entry that switches off is there, so the output is off.
        EXPECT_EQ(e.OutputState(), ok);  // resynchronised: Monday 08:00 on lies before noon
    }
}

// The face and the dialog's preview show the desktop's short date, its
// year in four digits, whatever the program's language: a double click on
// the face opens the dialog.
TEST(WeekTimerDialog, FaceAndPreviewShowTheDesktopsShortDate)
{
    ScopedLanguage german(0);
    ManualClock clock(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)));
    ScopedClock scoped(clock);
    // One picture of the face for each desktop. The clock stands at a single moment, so the
    // pictures can differ only through the form of the date.
    std::vector<QImage> faces;
    for (const DesktopDate& d : DesktopDatesOf17December2026()) {
        // In force before the timer is created and until its dialog has closed, so face and
        // preview use the same desktop.
        const ScopedDesktopLocale desktop(d.desktop);
        TWochenSchaltuhr e;
        e.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
        faces.push_back(e.grab().toImage());
        QString preview;
        whenModalShows<TWochenUhr_Dlg>([&](TWochenUhr_Dlg& dialog) {
            // Copied while the dialog is open, since it is gone by the time the text is compared.
            preview = dialog.L_Vorschau->text();
            QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        });
        QTest::mouseDClick(&e, Qt::LeftButton);
        EXPECT_EQ(preview, QString::fromLatin1(d.date));
    }
    // Each desktop's date on the face.
    EXPECT_NE(faces[1], faces[0]);
    EXPECT_NE(faces[2], faces[0]);
    EXPECT_NE(faces[2], faces[1]);
}

} // namespace
