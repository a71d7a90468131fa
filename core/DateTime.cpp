/*
 * Converts between QDateTime and the day count stored in files, and formats times and dates for
 * display. The display functions take the desktop locale's pattern and adapt it letter run by
 * letter run, leaving quoted text alone.
 */
#include "core/DateTime.h"

#include "core/Clock.h"
#include "core/NumberConventions.h"

#include <algorithm>
#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
}

TDateTime toDateTimeValue(const QDateTime& dt)
{
    // 1900-01-01 at 18:00 lies two days after the epoch and gives 2.75.
    const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
    const double ms = static_cast<double>(dt.time().msecsSinceStartOfDay());
    return days + ms / 86400000.0;
}

QDateTime fromDateTimeValue(TDateTime value)
{
    if (!std::isfinite(value))
        value = 0.0;
    // floor, not truncation, keeps the time of day positive before the epoch: -0.25 gives day -1
    // and 18:00, the inverse of toDateTimeValue.
    double day = std::floor(value);
    long long ms = std::llround((value - day) * 86400000.0);
    // Rounding can reach a full day, as with 1.999999999999, and QTime has no 24:00. The carry
    // turns this into 00:00 of the next day.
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

namespace {

// The format with each run of one pattern letter outside quoted text
// replaced by rewrite(letter, count); everything else stays.
template <class Rewrite>
QString rewriteFormat(const QString& format, Rewrite rewrite)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            // A quoted literal ('' inside stands for one quote).
            while (end < format.size() && !(format[end] == QLatin1Char('\'') &&
                                            (end + 1 >= format.size() || format[end + 1] != QLatin1Char('\''))))
                end += format[end] == QLatin1Char('\'') ? 2 : 1;
            // Steps past the closing quote. Without one the loop has run to the end of the format,
            // and the min keeps the position inside it.
            end = std::min(end + 1, format.size());
            out += format.mid(i, end - i);
        } else if (c.isLetter()) {
            while (end < format.size() && format[end] == c)
                ++end;
            out += rewrite(c, end - i);
        } else {
            out += c;
        }
        i = end;
    }
    return out;
}

} // namespace

QString DesktopTimeFormat(const QLocale& desktop)
{
    const QString format = desktop.timeFormat(QLocale::LongFormat);
    if (format == QLocale::c().timeFormat(QLocale::LongFormat))
        return QStringLiteral("hh:mm:ss");
    // Without the time zone ("t" .. "tttt").
    return rewriteFormat(format, [](QChar letter, qsizetype count) {
               // "HH:mm:ss t" becomes "HH:mm:ss " here; trimming then removes the blank left
               // behind.
               return letter == QLatin1Char('t') ? QString() : QString(count, letter);
           })
        .trimmed();
}

QString DesktopDateFormat(const QLocale& desktop)
{
    const QString format = desktop.dateFormat(QLocale::ShortFormat);
    if (format == QLocale::c().dateFormat(QLocale::ShortFormat))
        return QStringLiteral("dd.MM.yyyy");
    // A two-digit year shows all four.
    return rewriteFormat(format, [](QChar letter, qsizetype count) {
        // "dd.MM.yy" becomes "dd.MM.yyyy"; runs of other letters or lengths are put back
        // unchanged.
        return QString(letter == QLatin1Char('y') && count == 2 ? 4 : count, letter);
    });
}

QString DesktopTimeText(const QTime& time)
{
    const QLocale desktop = DesktopLocale();
    return desktop.toString(time, DesktopTimeFormat(desktop));
}

QString DesktopDateText(const QDate& date)
{
    const QLocale desktop = DesktopLocale();
    return desktop.toString(date, DesktopDateFormat(desktop));
}
