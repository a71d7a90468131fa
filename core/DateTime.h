#pragma once
// Date and time values as the files store them: days since 1899-12-30 as a
// real, the time of day as the fraction.

#include <QDateTime>

using TDateTime = double;

TDateTime toDateTimeValue(const QDateTime& dt);
QDateTime fromDateTimeValue(TDateTime value);
// The clock's current local date and time (Clock::instance().now()).
TDateTime NowValue();
