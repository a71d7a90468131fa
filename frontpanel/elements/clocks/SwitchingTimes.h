#pragma once
// Switching times of the week and day timers: one entry is a weekday
// (0 every day, 1 Sunday .. 7 Saturday), a time of day and an action (on or
// off). A list is kept in the order of ComesBefore (weekday, time, off
// before on) and carried out in list order by a TSwitchingSchedule.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

class IniFile;
class StreamReader;
class StreamWriter;

// The most entries a list holds; a count read beyond it is cut (settings)
// or damaged (stream).
inline constexpr int kMaxSwitchingTimes = 10000;

struct TSchaltZeit {
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint16_t Weekday = 0;
    bool SwitchOn = false;
    bool Selected = false;  // the dialog's selected entry, kept across sorting
    bool Done = false;      // carried out in the current cycle

    // Copies the switching time and action, not Selected and Done.
    void Assign(const TSchaltZeit& source);
    // Seconds since midnight.
    int TimeOfDay() const { return Hour * 3600 + Minute * 60 + Second; }
    // The 9-byte record: hour, minute, second, weekday (2 bytes each, little
    // endian) and the action byte (0 or 1).
    void WriteRecord(StreamWriter& writer) const;
    void ReadRecord(StreamReader& reader);
};

using TSwitchingTimes = std::vector<TSchaltZeit>;

// Weekday, then time of day, then an off entry before an on entry; two
// equal off entries each come before the other, two equal on entries
// neither.
bool ComesBefore(const TSchaltZeit& a, const TSchaltZeit& b);
// Exchange sort by ComesBefore (the order the lists have always had).
void SortSwitchingTimes(TSwitchingTimes& list);
// When index lies in the list, removes that entry.
void DeleteSwitchingTime(TSwitchingTimes& list, int index);
// The two-letter weekday in the current language (French Thursday "Je");
// empty for 0 and anything outside 1..7.
QString WeekdayText(const TSchaltZeit& entry);
// "einschalten"/"ausschalten" in German, "ON"/"OFF" otherwise.
QString ActionText(const TSchaltZeit& entry);
// The list line: weekday text and ". " when weekdays count, the time, a
// blank and the action text.
QString ListLine(const TSchaltZeit& entry, bool weekly);

// A timer's list with its run-time state: which entries are done, the next
// one to carry out and the switching state.
class TSwitchingSchedule {
public:
    explicit TSwitchingSchedule(bool weekly) : m_weekly(weekly) {}

    bool Weekly() const { return m_weekly; }
    TSwitchingTimes Times;
    bool OutputState = false;
    int NextIndex = 0;
    int LastWeekday = 0;

    // The state due at `now`: every entry before now is done, the last of
    // them gives the state; with none before now, the last entry of the
    // list does (the state left over from the previous week or day).
    void Resync(const QDateTime& now);
    // Carries out, in list order, every entry that has come due since the
    // previous evaluation; a new day, the same second again or a clock set
    // back resynchronises.
    void Evaluate(const QDateTime& now);

    // "ActionCount" and per entry "Hour"n, "Minute"n, "Second"n, "Day"n
    // (weekly only) and "Action"n, n from 1.
    void SaveState(IniFile& ini, const QString& section) const;
    // Check-only: whether every key is there, nothing changes. Otherwise the
    // list is read in its stored order (counts cut to 0..kMaxSwitchingTimes)
    // and resynchronised at `now`; without "ActionCount" the list stays.
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly, const QDateTime& now);

    // The stream part: count (Int) and the records. A count outside
    // 0..kMaxSwitchingTimes raises StreamError.
    void WriteList(StreamWriter& writer) const;
    void ReadList(StreamReader& reader);

private:
    TSchaltZeit nowEntry(const QDateTime& now) const;
    bool m_weekly;
    TSchaltZeit m_previous;
};
