/*
 * Shows the current time above an alarm time and keeps that alarm in the stream, the ini file and
 * the property dialog. The alarm is held as a fraction of a day, but painting, saving and editing
 * all go through AlarmSecondOfDay, and the dialog and LoadState set it through SetAlarmSecond, so
 * whole seconds are what counts there. This class does not compare the alarm with the clock; it
 * exposes the alarm through IAlarmClockElement and reports a reset hotkey through the callback
 * given to SetOnReset.
 */
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>

#include <cmath>

TSchaltUhr::TSchaltUhr(QWidget* parent) : TClockFaceElement(parent)
{
    LaufzeitEinstellbar = true;
    SetHint(Lang3("Wecker", "Alarm clock", "Heure d´alarme"));
    for (int i = 0; i < 5; ++i)
        AddHotkey();
    // A hotkey's Action is an index into this list, so HotkeyPressed tests for 1 to find the
    // reset. Reordering the texts would change what stored hotkeys do.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= RST")};
}

int TSchaltUhr::AlarmSecondOfDay() const
{
    const double fraction = AlarmTime - std::floor(AlarmTime);
    // Rounds to the nearest second, as a fraction such as 27000 / 86400 = 0.3125 (07:30) need not
    // multiply back exactly in general. A fraction just below 1 would round to 86400, which the
    // clamp holds at 86399. Since floor rounds down, -0.25 counts as 0.75.
    return std::clamp(int(std::floor(fraction * 86400.0 + 0.5)), 0, 86399);
}

void TSchaltUhr::SetAlarmSecond(int secondOfDay)
{
    AlarmTime = double(std::clamp(secondOfDay, 0, 86399)) / 86400.0;
}

void TSchaltUhr::InvalidateClockLine()
{
    const int e = BevelExtent();
    // Covers only the upper line: at a height of 48 it ends at y 23, and the alarm line starts at
    // y 24. The alarm line does not change with the clock.
    update(QRect(QPoint(e, e), QPoint(width() - e - 1, height() / 2 - 1)));
}

void TSchaltUhr::HotkeyPressed(THotkey& hotkey)
{
    if (hotkey.Action == 1 && m_onReset)
        m_onReset();
}

void TSchaltUhr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int fontHeight = PaintTwoLineFace(p);
    const int e = BevelExtent();
    const int x0 = LineLeft();
    // The times start in a fixed column past the weekday, 34 pixels on for a font height of 20, so
    // they stay aligned when a daily alarm shows no weekday.
    const int x1 = x0 + int(std::lround(fontHeight * 1.7));
    p.setPen(toQColor(AlarmColour));
    if (AlarmDay > 0)
        DrawLine(p, x0, height() / 2, fontHeight, uhren::AlarmWeekdayText(AlarmDay) + QStringLiteral(", "));
    DrawLine(p, x1, height() / 2, fontHeight, uhren::TimeText(AlarmSecondOfDay()));
    const QDateTime now = Clock::instance().now();
    p.setPen(toQColor(TextColour));
    DrawLine(p, x0, e + 2, fontHeight, uhren::AlarmWeekdayText(uhren::Weekday(now.date())) + QStringLiteral(", "));
    DrawLine(p, x1, e + 2, fontHeight, uhren::TimeText(uhren::SecondOfDay(now.time())));
}

void TSchaltUhr::WriteToStream(StreamWriter& w)
{
    WriteFace(w);
    w.writeRawInt32(std::int32_t(AlarmColour));
    w.writeRaw(&AlarmTime, 8);
    w.writeInteger(AlarmDay);
}

void TSchaltUhr::ReadFromStream(StreamReader& r, int fileVersion)
{
    ReadFace(r, fileVersion);
    AlarmColour = TColor(r.readRawInt32());
    const qint64 at = r.stream().position();
    double time = 0;
    r.readRaw(&time, 8);
    // NaN or infinity has no usable fraction, and converting the result to int in AlarmSecondOfDay
    // would be undefined.
    if (!std::isfinite(time))
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Weckzeit", "alarm time", "heure d´alarme"));
    AlarmTime = time;
    // Streams below version 2 carry no weekday. Reading one there would consume the data that
    // follows, so AlarmDay keeps its value.
    if (fileVersion >= 2)
        AlarmDay = r.readInteger();
}

int TSchaltUhr::EditProperties()
{
    TPropScrollbox& rows = the_Default_Dlg().PropScrollbox;
    TDateTime time = double(AlarmSecondOfDay()) / 86400.0;
    // A day beyond the list shows no item and stays unless one is picked.
    int day = AlarmDay;
    TColor text = TextColour;
    TColor alarm = AlarmColour;
    TColor back = HintergrundFarbe;
    QString hint = HintText();
    bool runTime = LaufzeitEinstellbar;
    rows.AddCaptionRow(Translate(QStringLiteral("Alarm")));
    rows.AddDayTimeRow(Translate(QStringLiteral("Zeit")), time);
    QStringList days;
    // The position in this list is the value of AlarmDay: 0 for daily, 1 for Sunday up to 7 for
    // Saturday. The order must not change.
    for (const char* d : {"Täglich", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"})
        days << Translate(QString::fromUtf8(d));
    rows.AddComboRow(Translate(QStringLiteral("Wochentag")), day, days, 120);
    rows.AddCaptionRow(Translate(QStringLiteral("Farbe")));
    rows.AddColorRow(Translate(QStringLiteral("Zeit")), text);
    rows.AddColorRow(Translate(QStringLiteral("Alarm")), alarm);
    AddBackgroundRow(rows, back);
    AddClosingRows(rows, hint, runTime);
    const int result = ShowElementDialog(18205, hint, runTime);
    if (result == mrOk) {
        // Drops whole days and rounds to a second; a result of 86400 is clamped in SetAlarmSecond.
        // The update() in ShowElementDialog merely schedules a paint, so the values set here are
        // in place when it happens.
        SetAlarmSecond(int(std::floor((time - std::floor(time)) * 86400.0 + 0.5)));
        AlarmDay = day;
        TextColour = text;
        AlarmColour = alarm;
        SetHintergrundFarbe(back);
    }
    return result;
}

void TSchaltUhr::SaveState(IniFile& ini, const QString& section)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    const int t = AlarmSecondOfDay();
    // 27015 seconds are stored as hour 7, minute 450 % 60 = 30 and second 15.
    ini.writeInteger(s, QStringLiteral("Hour"), t / 3600);
    ini.writeInteger(s, QStringLiteral("Minute"), t / 60 % 60);
    ini.writeInteger(s, QStringLiteral("Second"), t % 60);
    ini.writeInteger(s, QStringLiteral("Day"), AlarmDay);
}

bool TSchaltUhr::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    // Only reports whether all four keys exist; the alarm is left alone.
    if (checkOnly) {
        for (const char* key : {"Hour", "Minute", "Second", "Day"})
            if (!ini.valueExists(s, QString::fromLatin1(key)))
                return false;
        return true;
    }
    // A key that was never saved (a first run) keeps the alarm as set.
    const int t = AlarmSecondOfDay();
    // Each part is clamped by itself, so an hour of 30 becomes 23 and leaves minute and second as
    // they are.
    const int h = std::clamp(ini.readInteger(s, QStringLiteral("Hour"), t / 3600), 0, 23);
    const int m = std::clamp(ini.readInteger(s, QStringLiteral("Minute"), t / 60 % 60), 0, 59);
    const int sec = std::clamp(ini.readInteger(s, QStringLiteral("Second"), t % 60), 0, 59);
    SetAlarmSecond(h * 3600 + m * 60 + sec);
    AlarmDay = ini.readInteger(s, QStringLiteral("Day"), AlarmDay);
    update();
    return true;
}
