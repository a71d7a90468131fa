/*
 * Wraps a TSwitchingSchedule as a panel element that shows the current date and time. The schedule
 * does the switching; this class passes it the time from Clock, stores it after the face data and
 * lets a dialog edit a copy of its list. Whoever replaces the list must call Resync afterwards,
 * since the schedule's position and output refer to the entries it held before. The week and day
 * timers differ only in the weekly flag, help context and default hint.
 */
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/dialogs/WochenUhrDlg.h"

#include <QPainter>

TTimerElement::TTimerElement(bool weekly, int helpContext, const QString& hint, QWidget* parent)
    : TClockFaceElement(parent), Schedule(weekly), m_helpContext(helpContext)
{
    LaufzeitEinstellbar = true;
    SetHint(hint);
}

void TTimerElement::Resync()
{
    Schedule.Resync(Clock::instance().now());
}

void TTimerElement::Evaluate()
{
    Schedule.Evaluate(Clock::instance().now());
}

void TTimerElement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int fontHeight = PaintTwoLineFace(p);
    const QDateTime now = Clock::instance().now();
    DrawLine(p, LineLeft(), BevelExtent() + 2, fontHeight, DesktopDateText(now.date()));
    DrawLine(p, LineLeft(), height() / 2, fontHeight, uhren::TimeText(uhren::SecondOfDay(now.time())));
}

void TTimerElement::WriteToStream(StreamWriter& w)
{
    WriteFace(w);
    w.writeInteger(Tag);
    Schedule.WriteList(w);
}

void TTimerElement::ReadFromStream(StreamReader& r, int fileVersion)
{
    ReadFace(r, fileVersion);
    Tag = r.readInteger();
    // Only fills the list. The output that belongs to the new entries is worked out by Resync.
    Schedule.ReadList(r);
}

int TTimerElement::EditProperties()
{
    TWochenUhr_Dlg dlg(Schedule.Weekly(), this);
    dlg.setWindowTitle(HintText());
    dlg.HelpContext = m_helpContext;
    dlg.SetColours(TextColour, HintergrundFarbe);
    // The dialog edits copies, so cancelling leaves the running schedule untouched. Assign leaves
    // out the Done mark, which has no meaning in the dialog.
    for (const TSchaltZeit& e : Schedule.Times) {
        TSchaltZeit copy;
        copy.Assign(e);
        dlg.Times.push_back(copy);
    }
    dlg.SetHint(HintText());
    dlg.SetEditable(LaufzeitEinstellbar, userEdit);
    const int result = dlg.exec();
    // 1 is QDialog::Accepted.
    if (result == 1) {
        LaufzeitEinstellbar = dlg.Editable();
        SetHint(dlg.Hint());
        TextColour = dlg.TextColour();
        SetHintergrundFarbe(dlg.BackgroundColour());
        TSwitchingTimes times;
        for (const TSchaltZeit& e : dlg.Times) {
            TSchaltZeit copy;
            copy.Assign(e);
            times.push_back(copy);
        }
        Schedule.Times = std::move(times);
        // The new list may be shorter or ordered differently, so NextIndex, the Done marks and the
        // output are derived afresh from the current time.
        Resync();
    }
    update();
    return result;
}

void TTimerElement::SaveState(IniFile& ini, const QString& section)
{
    Schedule.SaveState(ini, section + QLatin1Char('.') + ElementName());
}

bool TTimerElement::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const bool ok = Schedule.LoadState(ini, section + QLatin1Char('.') + ElementName(), checkOnly,
                                       Clock::instance().now());
    // A check changes nothing, so it needs no repaint.
    if (!checkOnly)
        update();
    return ok;
}

// The weekly flag makes entries count on their own weekday; with false, as for the day timer, the
// current weekday is taken as 0 and the list repeats daily.
TWochenSchaltuhr::TWochenSchaltuhr(QWidget* parent)
    : TTimerElement(true, 18215, Lang3("Wochenschaltuhr", "Week timer", "Timer semaine"), parent)
{
}

TTagesSchaltuhr::TTagesSchaltuhr(QWidget* parent)
    : TTimerElement(false, 18210, Lang3("Tagesschaltuhr", "Day timer", "Timer journalier"), parent)
{
}
