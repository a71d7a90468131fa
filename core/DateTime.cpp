#include "core/DateTime.h"

#include "core/Clock.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
}

TDateTime toDateTimeValue(const QDateTime& dt)
{
    const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
    const double ms = static_cast<double>(dt.time().msecsSinceStartOfDay());
    return days + ms / 86400000.0;
}

QDateTime fromDateTimeValue(TDateTime value)
{
    if (!std::isfinite(value))
        value = 0.0;
    double day = std::floor(value);
    long long ms = std::llround((value - day) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        day += 1.0;
    }
    return QDateTime(kEpoch.addDays(static_cast<qint64>(day)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

TDateTime NowValue()
{
    return toDateTimeValue(Clock::instance().now());
}
