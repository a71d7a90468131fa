#pragma once
// Date and time values as the files store them: days since 1899-12-30 as a
// real, the time of day as the fraction.

#include <QDateTime>
#include <QLocale>
#include <QString>

using TDateTime = double;

TDateTime toDateTimeValue(const QDateTime& dt);
QDateTime fromDateTimeValue(TDateTime value);
// The clock's current local date and time (Clock::instance().now()).
TDateTime NowValue();

// ---- times and dates as the desktop shows them

// The desktop's regional formats (LC_TIME, as QLocale::system() reads it;
// DesktopLocale() in core/NumberConventions.h):
// the long time format without its time zone, the short date format with
// its year widened to four digits. Where the desktop gives none (its
// formats are the C locale's) the fixed forms "hh:mm:ss" and "dd.MM.yyyy".
QString DesktopTimeFormat(const QLocale& desktop);
QString DesktopDateFormat(const QLocale& desktop);
// A time of day and a date in those formats of DesktopLocale().
QString DesktopTimeText(const QTime& time);
QString DesktopDateText(const QDate& date);
