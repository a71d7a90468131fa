/*
 * Turns a list of on and off times into one output state. Resync finds the state that should hold
 * now and marks the entries already passed; Evaluate, called repeatedly, then carries out the
 * entries that fall due. Both walk the list from the front and rely on it being in ComesBefore
 * order, which SortSwitchingTimes establishes; loading does not sort. NextIndex, the Done marks,
 * LastWeekday and the previous time form the shared position, and Resync rebuilds it after a day
 * change, a clock set back or a new list. LoadState ends with a Resync, whereas ReadList leaves
 * that to the caller.
 */
#include "frontpanel/elements/clocks/SwitchingTimes.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/components/BT_Uhren.h"

#include <algorithm>
#include <utility>

// Copies what the user sets and leaves Done alone, as that belongs to the running schedule.
void TSchaltZeit::Assign(const TSchaltZeit& source)
{
    Hour = source.Hour;
    Minute = source.Minute;
    Second = source.Second;
    Weekday = source.Weekday;
    SwitchOn = source.SwitchOn;
}

void TSchaltZeit::WriteRecord(StreamWriter& w) const
{
    // A record is four 16-bit values in this order and one byte. ReadRecord must match it, as
    // nothing in the stream names the fields.
    for (std::uint16_t v : {Hour, Minute, Second, Weekday})
        w.writeRawInt16(std::int16_t(v));
    w.writeRawByte(SwitchOn ? 1 : 0);
}

void TSchaltZeit::ReadRecord(StreamReader& r)
{
    Hour = std::uint16_t(r.readRawInt16());
    Minute = std::uint16_t(r.readRawInt16());
    Second = std::uint16_t(r.readRawInt16());
    Weekday = std::uint16_t(r.readRawInt16());
    SwitchOn = r.readRawByte() != 0;
}

// Orders by weekday, then time, and puts off before on at the same second, so that on wins there.
// Two off entries at the same time each come before the other; this is not the strict order
// std::sort requires.
bool ComesBefore(const TSchaltZeit& a, const TSchaltZeit& b)
{
    if (a.Weekday != b.Weekday)
        return a.Weekday < b.Weekday;
    if (a.TimeOfDay() != b.TimeOfDay())
        return a.TimeOfDay() < b.TimeOfDay();
    return !a.SwitchOn;
}

void SortSwitchingTimes(TSwitchingTimes& list)
{
    const int n = int(list.size());
    // An exchange sort with a fixed number of steps, which ends even where ComesBefore holds both
    // ways.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (ComesBefore(list[size_t(j)], list[size_t(i)]))
                std::swap(list[size_t(i)], list[size_t(j)]);
}

void DeleteSwitchingTime(TSwitchingTimes& list, int index)
{
    // An index outside the list, such as -1, is ignored.
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
}

QString WeekdayText(const TSchaltZeit& entry)
{
    return uhren::WeekdayAbbreviation(entry.Weekday, "Je");
}

QString ActionText(const TSchaltZeit& entry)
{
    return entry.SwitchOn ? Lang3("einschalten", "ON", "ON") : Lang3("ausschalten", "OFF", "OFF");
}

QString ListLine(const TSchaltZeit& entry, bool weekly)
{
    const QString day = weekly ? WeekdayText(entry) + QStringLiteral(". ") : QString();
    return day + uhren::TimeText(entry.TimeOfDay()) + QLatin1Char(' ') + ActionText(entry);
}

// ---------------------------------------------------------------- schedule

TSchaltZeit TSwitchingSchedule::nowEntry(const QDateTime& now) const
{
    TSchaltZeit e;
    const QTime t = now.time();
    e.Hour = std::uint16_t(t.hour());
    e.Minute = std::uint16_t(t.minute());
    e.Second = std::uint16_t(t.second());
    // A daily schedule uses weekday 0, so that against entries with weekday 0 only the time
    // decides. SwitchOn keeps its default and settles ties in ComesBefore.
    e.Weekday = m_weekly ? std::uint16_t(uhren::Weekday(now.date())) : 0;
    return e;
}

// For a daily list of 06:00 on and 22:00 off at 12:00, the first entry is passed: the output goes
// on, it is marked Done and NextIndex becomes 1. An empty list leaves the output as it is.
void TSwitchingSchedule::Resync(const QDateTime& now)
{
    for (TSchaltZeit& e : Times)
        e.Done = false;
    LastWeekday = uhren::Weekday(now.date());
    if (Times.empty())
        return;
    const TSchaltZeit n = nowEntry(now);
    m_previous.Assign(n);
    NextIndex = 0;
    if (ComesBefore(Times.front(), n)) {
        for (int i = 0; i < int(Times.size()); ++i) {
            NextIndex = i;
            TSchaltZeit& e = Times[size_t(i)];
            if (!ComesBefore(e, n))
                break;
            OutputState = e.SwitchOn;
            e.Done = true;
        }
    } else {
        // Nothing has passed yet in this cycle, so the last entry of the previous one still holds:
        // at 05:00 the list above gives off, from 22:00.
        OutputState = Times.back().SwitchOn;
    }
}

void TSwitchingSchedule::Evaluate(const QDateTime& now)
{
    // Each round carries one entry out or stops; a list of n entries
    // needs at most n + 1 rounds.
    for (size_t round = 0; round <= Times.size() + 1; ++round) {
        // A new day clears the Done marks through Resync; without it, a daily list would run once
        // and then stand still.
        if (uhren::Weekday(now.date()) != LastWeekday)
            Resync(now);
        if (Times.empty())
            return;
        const TSchaltZeit n = nowEntry(now);
        // The clock was set back, so entries marked Done may lie ahead again.
        if (ComesBefore(n, m_previous))
            Resync(now);
        m_previous.Assign(n);
        // Times can be replaced from outside, which may leave the index past its end.
        if (NextIndex < 0 || NextIndex >= int(Times.size()))
            NextIndex = 0;
        TSchaltZeit& e = Times[size_t(NextIndex)];
        // The walk has wrapped round to an entry already carried out; nothing more is due until
        // the next Resync.
        if (e.Done)
            return;
        if (m_weekly && n.Weekday != e.Weekday)
            return;
        if (ComesBefore(n, e))
            return;
        // If several entries have fallen due since the last call, the rounds carry them out in
        // order and the last one decides the output.
        OutputState = e.SwitchOn;
        e.Done = true;
        NextIndex = NextIndex + 1 >= int(Times.size()) ? 0 : NextIndex + 1;
    }
}

namespace {

QString key(const char* stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

} // namespace

void TSwitchingSchedule::SaveState(IniFile& ini, const QString& section) const
{
    // Entries are numbered from 1, as in "Hour1". LoadState reads no further than this count, so
    // keys left from a longer list do no harm.
    ini.writeInteger(section, QStringLiteral("ActionCount"), int(Times.size()));
    for (int n = 1; n <= int(Times.size()); ++n) {
        const TSchaltZeit& e = Times[size_t(n - 1)];
        ini.writeInteger(section, key("Hour", n), e.Hour);
        ini.writeInteger(section, key("Minute", n), e.Minute);
        ini.writeInteger(section, key("Second", n), e.Second);
        if (m_weekly)
            ini.writeInteger(section, key("Day", n), e.Weekday);
        ini.writeBool(section, key("Action", n), e.SwitchOn);
    }
}

bool TSwitchingSchedule::LoadState(IniFile& ini, const QString& section, bool checkOnly, const QDateTime& now)
{
    // The limit keeps a wrong count in the file from causing a huge list; a negative one becomes
    // 0.
    const int count = std::clamp(ini.readInteger(section, QStringLiteral("ActionCount"), 0), 0, kMaxSwitchingTimes);
    if (checkOnly) {
        if (!ini.valueExists(section, QStringLiteral("ActionCount")))
            return false;
        for (int n = 1; n <= count; ++n) {
            for (const char* stem : {"Hour", "Minute", "Second", "Action"})
                if (!ini.valueExists(section, key(stem, n)))
                    return false;
            if (m_weekly && !ini.valueExists(section, key("Day", n)))
                return false;
        }
        return true;
    }
    // Without a saved list (a first run) the list stays as set.
    if (!ini.valueExists(section, QStringLiteral("ActionCount"))) {
        // The list is kept, but the time has moved on, so the output is still worked out anew.
        Resync(now);
        return true;
    }
    TSwitchingTimes read;
    read.reserve(size_t(count));
    for (int n = 1; n <= count; ++n) {
        TSchaltZeit e;
        e.Hour = std::uint16_t(ini.readInteger(section, key("Hour", n), 0));
        e.Minute = std::uint16_t(ini.readInteger(section, key("Minute", n), 0));
        e.Second = std::uint16_t(ini.readInteger(section, key("Second", n), 0));
        e.Weekday = m_weekly ? std::uint16_t(ini.readInteger(section, key("Day", n), 0)) : 0;
        e.SwitchOn = ini.readBool(section, key("Action", n), false);
        read.push_back(e);
    }
    Times = std::move(read);
    Resync(now);
    return true;
}

void TSwitchingSchedule::WriteList(StreamWriter& w) const
{
    w.writeInteger(int(Times.size()));
    for (const TSchaltZeit& e : Times)
        e.WriteRecord(w);
}

void TSwitchingSchedule::ReadList(StreamReader& r)
{
    const std::int32_t count = r.readInteger();
    if (count < 0 || count > kMaxSwitchingTimes)
        r.fail(StreamError::Kind::BadValue,
               Lang3("%1 Schaltzeiten", "%1 switching times", "%1 heures de commutation").arg(count));
    // The count is checked before it sizes the list. Records go into a separate list, so an
    // exception while reading leaves Times as it was.
    TSwitchingTimes read(static_cast<size_t>(count));
    for (TSchaltZeit& e : read)
        e.ReadRecord(r);
    Times = std::move(read);
}
