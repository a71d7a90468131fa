/*
 * Answers numbered questions about the computer as text, read afresh from Qt, the C library, /proc
 * and the keyboard LEDs under /sys/class/leds. The item number ties the parts together: it is both
 * the position in the name table and the case label in SystemInfoValue, which hands the work to a
 * small helper or a locale call. A file that cannot be read ends up as empty text, 0 or "False",
 * so a caller cannot tell it from a real value of that kind. Only the name list and two compiled
 * patterns are kept between calls.
 */
#include "components/misc/SystemInfo.h"

#include <QCalendar>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QTimeZone>

#include <climits>
#include <clocale>
#include <pwd.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace misc {

namespace {

// The position is the item number, so the order must match the cases of SystemInfoValue. An entry
// inserted in the middle would shift the meaning of every later number.
const char* const kNames[kInfoItemCount] = {
    "BuildNumber", "CapsLock", "ColorDepth", "ComputerName", "CurrentUser", "DefaultLanguage", "FontSmoothing",
    "KeyboardDelay", "KeyboardSpeed", "LocaleAfternoonSymbol", "LocaleCalendarType", "LocaleCurrencyDigits",
    "LocaleCurrencyGrouping", "LocaleCurrencySymbol", "LocaleDateSeparator", "LocaleDecimalSeparator",
    "LocaleDigits", "LocaleFirstDayOfWeek", "LocaleFirstWeekOfYear", "LocaleCurrency", "LocaleListSeparator",
    "LocaleLongDateFormat", "LocaleMeasureSystem", "LocaleMonthDecimalSeparator", "LocaleMorningSymbol",
    "LocaleNegativeCurrencyFormat", "LocaleNegativeNumberFormat", "LocaleNegativeSign", "LocaleNumericGrouping",
    "LocalePositiveSign", "LocaleShortDateFormat", "LocaleShortTimeFormat", "LocaleThousand",
    "LocaleThousandSeparator", "LocaleTime", "LocaleTimeSeparator", "LocaleZero", "MemoryLoaded", "MemPageFree",
    "MemPageTotal", "MemPhysFree", "MemPhysTotal", "MemVirtExtended", "MemVirtFree", "MemVirtTotal",
    "NumLockState", "Platform", "PlusAvailable", "ProcessorNumber", "ProcessorType", "RegisteredCompany",
    "RegisteredOwner", "ScreenHeight", "ScreenPPI", "ScreenSaveActive", "ScreenSaverDelay", "ScreenWidth",
    "ScrollLockState", "SnapToDefaultButton", "TempPath", "TimeZone", "TimeZoneDiff", "VersionWIN", "WarningBeep",
    "WindowAnimation", "WinPath", "WinSysPath",
    // The workbench's own items.
    "Caption", "SimFreq", "ActiveFrontPanel", "CompiledApplication"};

QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A file that cannot be opened reads as empty text, which the parsers below treat as a missing
// key.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A keyboard LED's state, as the kernel shows it ("input3::capslock").
bool ledOn(const QString& name)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    // Several keyboards can each have such an LED; one that is lit is enough. Without a matching
    // LED the state counts as off.
    for (const QString& entry : leds.entryList({QStringLiteral("*::") + name}, QDir::Dirs | QDir::System))
        if (readFile(leds.filePath(entry) + QStringLiteral("/brightness")).trimmed().toInt() > 0)
            return true;
    return false;
}

// A missing key comes back from MemInfoBytes as -1 and is shown as 0.
QString meminfoBytes(const char* key)
{
    return QString::number(std::max<qint64>(0, MemInfoBytes(readFile(QStringLiteral("/proc/meminfo")),
                                                            QString::fromLatin1(key))));
}

// The share of the physical memory in use, in percent.
QString memoryLoad()
{
    const QString info = readFile(QStringLiteral("/proc/meminfo"));
    const qint64 total = MemInfoBytes(info, QStringLiteral("MemTotal"));
    const qint64 available = MemInfoBytes(info, QStringLiteral("MemAvailable"));
    // Guards the division and tells a missing line from a real 0. With a total of 16000 and 4000
    // available the result is 12000 * 100 / 16000 = 75; fractions are cut off.
    if (total <= 0 || available < 0)
        return QString();
    return QString::number((total - available) * 100 / total);
}

// Commit limit and commit charge: the memory the system promises processes.
QString virtualMemory(bool freePart)
{
    const QString info = readFile(QStringLiteral("/proc/meminfo"));
    const qint64 limit = MemInfoBytes(info, QStringLiteral("CommitLimit"));
    const qint64 committed = MemInfoBytes(info, QStringLiteral("Committed_AS"));
    const qint64 value = freePart ? limit - committed : limit;
    // With overcommit the charge can exceed the limit, so the free part may be negative and is
    // then shown as 0.
    return QString::number(std::max<qint64>(0, value));
}

QString cpuModel()
{
    static const QRegularExpression model(QStringLiteral("^model name\\s*:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
    // Each processor has its own "model name" line; the first match stands for all. Without such a
    // line the result is empty.
    return model.match(readFile(QStringLiteral("/proc/cpuinfo"))).captured(1).trimmed();
}

int processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the processors this process may run on, which can be fewer than the machine has. The
    // call fails when the kernel's mask is larger than cpu_set_t, and the number of online
    // processors is used instead.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

QString userName()
{
    // The record lies in static storage that a later getpwuid call may overwrite, so the name is
    // copied into a QString at once.
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// The full name of the account (the first field of its comment).
QString ownerName()
{
    const passwd* pw = getpwuid(geteuid());
    return pw && pw->pw_gecos ? QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0) : QString();
}

// The kernel's build count, the number after "#" in its version.
QString buildNumber()
{
    utsname u{};
    if (uname(&u) != 0)
        return QStringLiteral("0");
    static const QRegularExpression build(QStringLiteral("#(\\d+)"));
    // A version starting "#45-" gives "45". Without a match the capture is empty and the result is
    // "0".
    const QString n = build.match(QString::fromLatin1(u.version)).captured(1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

QString platform()
{
    utsname u{};
    return uname(&u) == 0 ? QString::fromLatin1(u.sysname) : QSysInfo::kernelType();
}

// The first character of a date or time format that is no letter.
QString separatorOf(const QString& format)
{
    // "dd.MM.yyyy" gives "." and "HH:mm" gives ":". Apostrophes are skipped because they only
    // quote literal text in a format.
    for (const QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    return QString();
}

QScreen* screen()
{
    // Screens exist only under a QGuiApplication. Under a plain QCoreApplication this gives null,
    // which screenValue turns into 0.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}

QString screenValue(int (*read)(const QScreen&))
{
    const QScreen* s = screen();
    return QString::number(s ? read(*s) : 0);
}

const lconv& localeConventions()
{
    // The structure belongs to the C library and may be overwritten by a later localeconv or
    // setlocale call, so callers use it at once. It follows the C locale set for the process, not
    // QLocale.
    return *std::localeconv();
}

QString localeText(const char* text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

QString currencyDigits()
{
    const char digits = localeConventions().frac_digits;
    // CHAR_MAX is the C library's mark for "not specified", as in the plain "C" locale.
    return digits == CHAR_MAX ? QString() : QString::number(int(digits));
}

} // namespace

const QStringList& SystemInfoNames()
{
    // Built on the first call and then kept, so the returned reference stays valid. Indexes 0..66
    // get "SYS - ", 67..70 get "QX - ".
    static const QStringList names = [] {
        QStringList list;
        for (int k = 0; k < kInfoItemCount; ++k)
            list << (k < kSystemInfoItems ? QStringLiteral("SYS - ") : QStringLiteral("QX - ")) +
                        QString::fromLatin1(kNames[k]);
        return list;
    }();
    return names;
}

qint64 MemInfoBytes(const QString& meminfo, const QString& key)
{
    // The line start and the colon make the key match as a whole, and escaping allows keys with
    // brackets such as "Active(anon)".
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) +
                                      QStringLiteral(":\\s*(\\d+)\\s*(kB)?"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(meminfo);
    if (!m.hasMatch())
        return -1;
    const qint64 n = m.captured(1).toLongLong();
    // "MemTotal: 16 kB" gives 16 * 1024 = 16384; a line without a unit is a plain count and stays
    // unscaled.
    return m.captured(2).isEmpty() ? n : n * 1024;
}

QString GroupingText(const char* grouping)
{
    QStringList parts;
    // The condition only catches a null pointer; the end of the text is handled inside, since it
    // adds the closing "0".
    for (const char* g = grouping; g; ++g) {
        if (*g == 0) {
            // The last group repeats.
            if (!parts.isEmpty())
                parts << QStringLiteral("0");
            break;
        }
        // CHAR_MAX means no further grouping, so no "0" follows: "\3" gives "3;0", but a 3
        // followed by CHAR_MAX gives just "3". An empty grouping gives empty text.
        if (*g == CHAR_MAX)
            break;
        parts << QString::number(int(*g));
    }
    return parts.join(QLatin1Char(';'));
}

QString SystemInfoValue(int item)
{
    // Most locale items come from this QLocale, while the currency digits, both groupings and the
    // monetary separators come from localeconv.
    const QLocale locale = QLocale::system();
    switch (item) {
    case 0: return buildNumber();
    case 1: return yesNo(ledOn(QStringLiteral("capslock")));
    case 2: return screenValue([](const QScreen& s) { return std::min(s.depth(), 255); });
    case 3: return QSysInfo::machineHostName();
    case 4: return userName();
    case 5: return QLocale::languageToString(locale.language());
    case 6: return yesNo(false);
    case 7:
    case 8: return QStringLiteral("0");
    case 9: return locale.pmText();
    case 10: return QCalendar().name();
    case 11: return currencyDigits();
    case 12: return GroupingText(localeConventions().mon_grouping);
    case 13: return locale.currencySymbol();
    case 14: return separatorOf(locale.dateFormat(QLocale::ShortFormat));
    case 15: return locale.decimalPoint();
    case 16: return QString();
    // Qt counts Monday as 1 and Sunday as 7, so the result runs from 0 to 6.
    case 17: return QString::number(int(locale.firstDayOfWeek()) - 1);  // Monday is 0
    case 18: return QString();
    case 19: return locale.currencySymbol(QLocale::CurrencyIsoCode);
    case 20: return QString();
    case 21: return locale.dateFormat(QLocale::LongFormat);
    // 0 is metric; both the US and the UK imperial systems give 1.
    case 22: return QStringLiteral("%1").arg(locale.measurementSystem() == QLocale::MetricSystem ? 0 : 1);
    case 23: return localeText(localeConventions().mon_decimal_point);
    case 24: return locale.amText();
    case 25:
    case 26: return QString();
    case 27: return locale.negativeSign();
    case 28: return GroupingText(localeConventions().grouping);
    case 29: return locale.positiveSign();
    case 30: return locale.dateFormat(QLocale::ShortFormat);
    case 31: return locale.timeFormat(QLocale::ShortFormat);
    case 32: return localeText(localeConventions().mon_thousands_sep);
    case 33: return locale.groupSeparator();
    case 34: return locale.timeFormat(QLocale::LongFormat);
    case 35: return separatorOf(locale.timeFormat(QLocale::ShortFormat));
    case 36: return locale.zeroDigit();
    case 37: return memoryLoad();
    case 38: return meminfoBytes("SwapFree");
    case 39: return meminfoBytes("SwapTotal");
    // MemAvailable also counts cache the kernel can reclaim, and memoryLoad uses the same figure,
    // so the two items agree.
    case 40: return meminfoBytes("MemAvailable");
    case 41: return meminfoBytes("MemTotal");
    case 42: return QStringLiteral("0");
    case 43: return virtualMemory(true);
    case 44: return virtualMemory(false);
    case 45: return yesNo(ledOn(QStringLiteral("numlock")));
    case 46: return platform();
    case 47: return yesNo(false);
    case 48: return QString::number(std::min(processors(), 255));
    case 49: return cpuModel();
    case 50: return QString();
    case 51: return ownerName();
    case 52: return screenValue([](const QScreen& s) { return s.geometry().height(); });
    case 53: return screenValue([](const QScreen& s) { return qRound(s.logicalDotsPerInch()); });
    case 54: return yesNo(false);
    case 55: return QStringLiteral("0");
    case 56: return screenValue([](const QScreen& s) { return s.geometry().width(); });
    case 57: return yesNo(ledOn(QStringLiteral("scrolllock")));
    case 58: return yesNo(false);
    // QDir::tempPath has no slash at its end, so one is added for appending file names.
    case 59: return QDir::tempPath() + QLatin1Char('/');
    // One hour east of UTC the offset is 3600 seconds, which gives -60.
    case 60: return QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Minutes to add to the local time to get UTC.
    case 61: return QString::number(-QDateTime::currentDateTime().offsetFromUtc() / 60);
    case 62: return QSysInfo::prettyProductName();
    case 63:
    case 64: return yesNo(false);
    case 65:
    case 66: return QString();
    // Also reached by the workbench's own items 67..70, whose values do not come from here.
    default: return QString();
    }
}

} // namespace misc
