// Switching times: the record, the order, the texts, and the schedule the
// week and day timers carry out, with its settings keys.

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/elements/clocks/SwitchingTimes.h"
#include "tests/components/common/KitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks single switching times first and then the schedule that carries them out. A schedule is
// given its Times, Resync works out the state that should hold at a starting moment, and Evaluate
// is then called with later moments to carry out what has become due. An entry takes effect only
// once the clock is past its second, and a moment earlier than the previous one leads to a new
// synchronisation. The order of the list matters throughout, because entries are worked off by
// index. Weekdays count from 1 for Sunday, and the daily schedules here use 0.
TSchaltZeit entry(int weekday, int h, int m, int s, bool on)
{
    TSchaltZeit e;
    e.Weekday = std::uint16_t(weekday);
    e.Hour = std::uint16_t(h);
    e.Minute = std::uint16_t(m);
    e.Second = std::uint16_t(s);
    e.SwitchOn = on;
    return e;
}

// 1 January 2024 is a Monday (weekday 2).
QDateTime at(int day, int h, int m, int s = 0)
{
    // Day 7 is therefore a Sunday and day 8 the Monday after it, which the week timer needs to run
    // over the end of a week.
    return QDateTime(QDate(2024, 1, day), QTime(h, m, s));
}

TEST(SwitchingTimes, TheRecordIsNineBytesAndRoundTrips)
{
    const TSchaltZeit e = entry(7, 23, 59, 58, true);
    ByteStream s;
    StreamWriter w(s);
    e.WriteRecord(w);
    // Four 16-bit words, low byte first, then one byte for the switch state: 17 00 is hour 23, 3b
    // 00 minute 59, 3a 00 second 58, 07 00 the weekday. The weekday comes after the time here,
    // although entry takes it first.
    EXPECT_EQ(s.data(), QByteArray::fromHex("17003b003a00070001"));
    // The writer leaves the position behind the record, so reading needs a rewind.
    s.setPosition(0);
    StreamReader r(s);
    TSchaltZeit back;
    back.ReadRecord(r);
    EXPECT_EQ(back.Hour, 23);
    EXPECT_EQ(back.Minute, 59);
    EXPECT_EQ(back.Second, 58);
    EXPECT_EQ(back.Weekday, 7);
    EXPECT_TRUE(back.SwitchOn);
}

TEST(SwitchingTimes, OrderIsWeekdayTimeThenOffBeforeOn)
{
    struct Case {
        TSchaltZeit a, b;
        // What ComesBefore is expected to return for (a, b) and for (b, a). Two equal off entries
        // give true both ways, so the function is not the strict ordering that std::sort requires.
        bool aFirst, bFirst;
    } cases[] = {
        {entry(2, 8, 0, 0, false), entry(2, 8, 0, 0, false), true, true},  // equal off: each before the other
        {entry(2, 8, 0, 0, true), entry(2, 8, 0, 0, true), false, false},  // equal on: neither
        {entry(2, 8, 0, 0, false), entry(2, 8, 0, 0, true), true, false},
        {entry(2, 8, 0, 0, true), entry(3, 7, 0, 0, false), true, false},
        {entry(2, 7, 59, 59, true), entry(2, 8, 0, 0, false), true, false},
        {entry(7, 0, 0, 0, true), entry(9, 0, 0, 0, true), true, false},  // weekday 9 after Saturday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComesBefore(c.a, c.b), c.aFirst);
        EXPECT_EQ(ComesBefore(c.b, c.a), c.bFirst);
    }
}

TEST(SwitchingTimes, SortDeleteAndAssign)
{
    // Sunday is weekday 1 and so moves to the front despite its later time; of the two Monday
    // entries at 08:00 the off one goes first.
    TSwitchingTimes list = {entry(2, 8, 0, 0, true), entry(2, 7, 0, 0, false), entry(2, 8, 0, 0, false),
                            entry(1, 9, 0, 0, true)};
    SortSwitchingTimes(list);
    ScopedLanguage german(0);
    QStringList lines;
    for (const TSchaltZeit& e : list)
        lines << ListLine(e, true);
    EXPECT_EQ(lines, (QStringList{"So. 09:00:00 einschalten", "Mo. 07:00:00 ausschalten", "Mo. 08:00:00 ausschalten",
                                  "Mo. 08:00:00 einschalten"}));
    // Valid indexes are 0 to 3, so 4, one past the end, and -1 are both ignored and the list keeps
    // its four entries.
    DeleteSwitchingTime(list, 4);
    DeleteSwitchingTime(list, -1);
    EXPECT_EQ(list.size(), 4u);
    DeleteSwitchingTime(list, 0);
    EXPECT_EQ(list.front().Hour, 7);

    TSchaltZeit source = entry(3, 1, 2, 3, true);
    source.Selected = source.Done = true;
    TSchaltZeit copy;
    copy.Assign(source);
    // 1 * 3600 + 2 * 60 + 3 = 3723 seconds since midnight. Assign takes over the time but not the
    // Selected and Done marks, which were set in the source to show this.
    EXPECT_EQ(copy.TimeOfDay(), 3723);
    EXPECT_FALSE(copy.Selected || copy.Done);
}

TEST(SwitchingTimes, TextsByLanguage)
{
    struct Case {
        int language, weekday;
        bool on;
        const char* line;
    } cases[] = {
        {0, 5, true, "Do. 06:30:00 einschalten"}, {1, 5, false, "Th. 06:30:00 OFF"},
        {2, 5, true, "Je. 06:30:00 ON"},          {2, 1, true, "Di. 06:30:00 ON"},
        {0, 9, true, ". 06:30:00 einschalten"},
    };
    // A weekday without a name, such as 9, leaves just the full stop in front of the time.
    for (const Case& c : cases) {
        ScopedLanguage language(std::uint8_t(c.language));
        EXPECT_EQ(ListLine(entry(c.weekday, 6, 30, 0, c.on), true), QString::fromUtf8(c.line));
    }
    ScopedLanguage german(0);
    // With false as second argument the weekday and its full stop are left out.
    EXPECT_EQ(ListLine(entry(0, 6, 30, 0, false), false), QStringLiteral("06:30:00 ausschalten"));
}

// ---------------------------------------------------------------- schedule

TEST(Schedule, WeekTimerFollowsItsEntries)
{
    // The checks of a case run on one schedule in sequence, so their moments must ascend; going
    // back would resynchronise it.
    struct Check {
        QDateTime when;
        bool on;
    };
    struct Case {
        const char* what;
        QDateTime start;
        bool startOn;
        std::vector<Check> checks;
    } cases[] = {
        {"Monday noon",
         at(1, 12, 0),
         true,
         {{at(1, 16, 59, 59), true}, {at(1, 17, 0, 0), true}, {at(1, 17, 0, 1), false}, {at(2, 12, 0), false}}},
        {"Sunday", at(7, 12, 0), false, {{at(7, 23, 59, 59), false}, {at(8, 8, 0, 1), true}}},
        {"Monday early", at(1, 7, 0), false, {{at(1, 8, 0, 0), false}, {at(1, 8, 0, 1), true}}},
    };
    for (const Case& c : cases) {
        TSwitchingSchedule s(true);
        s.Times = {entry(2, 8, 0, 0, true), entry(2, 17, 0, 0, false)};
        // At Monday noon the 08:00 entry is the latest one passed, so the output is on. On Sunday,
        // and on Monday at 07:00, the latest is the 17:00 entry of the Monday before, so it is
        // off.
        s.Resync(c.start);
        EXPECT_EQ(s.OutputState, c.startOn) << c.what;
        for (const Check& check : c.checks) {
            s.Evaluate(check.when);
            EXPECT_EQ(s.OutputState, check.on) << c.what << " " << check.when.toString().toStdString();
        }
    }
}

TEST(Schedule, EntriesOfOneSecondAreCarriedOutInListOrder)
{
    TSwitchingSchedule s(false);
    s.Times = {entry(0, 7, 0, 0, true), entry(0, 7, 0, 0, false)};
    SortSwitchingTimes(s.Times);
    EXPECT_FALSE(s.Times[0].SwitchOn);  // off first
    s.Resync(at(1, 6, 0));
    // No entry has passed at 06:00, so the search wraps round to the end of the list.
    EXPECT_TRUE(s.OutputState);  // the last entry, left over from yesterday
    s.Evaluate(at(1, 6, 59, 59));
    s.Evaluate(at(1, 7, 0, 0));
    EXPECT_TRUE(s.OutputState);
    s.Evaluate(at(1, 7, 0, 1));
    EXPECT_TRUE(s.OutputState);
    // Off and then on ends in the same state as before, so only the Done marks show that both
    // entries were carried out.
    EXPECT_TRUE(s.Times[0].Done && s.Times[1].Done);
}

TEST(Schedule, AClockSetBackResynchronises)
{
    TSwitchingSchedule s(false);
    s.Times = {entry(0, 8, 0, 0, true), entry(0, 9, 0, 0, false)};
    s.Resync(at(1, 9, 30));
    EXPECT_FALSE(s.OutputState);
    s.Evaluate(at(1, 9, 30, 1));
    // At 08:30:01 only the 08:00 entry has passed: the output goes on again and index 1, the 09:00
    // entry, is next once more.
    s.Evaluate(at(1, 8, 30, 1));  // an hour back
    EXPECT_TRUE(s.OutputState);
    EXPECT_EQ(s.NextIndex, 1);
    s.Evaluate(at(1, 9, 0, 1));
    EXPECT_FALSE(s.OutputState);
}

TEST(Schedule, AnUnsortedListKeepsItsOrder)
{
    TSwitchingSchedule s(false);
    // Read from a settings file as it stands: 10:00 on before 09:00 off.
    s.Times = {entry(0, 10, 0, 0, true), entry(0, 9, 0, 0, false)};
    s.Resync(at(1, 8, 0));
    EXPECT_FALSE(s.OutputState);
    EXPECT_EQ(s.NextIndex, 0);
    s.Evaluate(at(1, 9, 0, 1));  // the 09:00 entry waits for the 10:00 one
    EXPECT_FALSE(s.OutputState);
    // On and then off leaves the output off. A sorted list would have ended with the 10:00 entry
    // and left it on.
    s.Evaluate(at(1, 10, 0, 1));  // both due now: carried out in list order
    EXPECT_FALSE(s.OutputState);
    EXPECT_EQ(s.Times[0].Hour, 10);
}

TEST(Schedule, AnEmptyListKeepsTheState)
{
    TSwitchingSchedule s(true);
    // Set by hand, because with no entries neither Resync nor Evaluate has anything to derive a
    // state from.
    s.OutputState = true;
    s.Resync(at(1, 8, 0));
    s.Evaluate(at(2, 8, 0));
    EXPECT_TRUE(s.OutputState);
}

TEST(Schedule, SettingsKeysRoundTripAndCheckOnlyChangesNothing)
{
    for (bool weekly : {true, false}) {
        TSwitchingSchedule s(weekly);
        s.Times = {entry(weekly ? 4 : 0, 10, 0, 0, true), entry(weekly ? 2 : 0, 9, 5, 7, false)};
        IniFile ini;
        s.SaveState(ini, QStringLiteral("MainModul.Panel.WTi1"));
        EXPECT_EQ(ini.readInteger("MainModul.Panel.WTi1", "ActionCount", 0), 2);
        // Day keys are written only for a weekly schedule; entry keys are numbered from 1.
        EXPECT_EQ(ini.valueExists("MainModul.Panel.WTi1", "Day1"), weekly);
        TSwitchingSchedule back(weekly);
        // The true argument asks for a check only: the result is reported but Times stays empty.
        EXPECT_TRUE(back.LoadState(ini, QStringLiteral("MainModul.Panel.WTi1"), true, at(1, 12, 0)));
        EXPECT_TRUE(back.Times.empty());
        EXPECT_TRUE(back.LoadState(ini, QStringLiteral("MainModul.Panel.WTi1"), false, at(1, 12, 0)));
        ASSERT_EQ(back.Times.size(), 2u);
        EXPECT_EQ(back.Times[0].Hour, 10);  // stored order kept
        EXPECT_EQ(back.Times[1].TimeOfDay(), 9 * 3600 + 5 * 60 + 7);
        EXPECT_EQ(back.Times[0].Weekday, weekly ? 4 : 0);
        EXPECT_TRUE(back.Times[0].SwitchOn);

        // Removes one key of the second entry, Day2 or Action2, which is enough to make the check
        // fail.
        const char* key = weekly ? "Day2" : "Action2";
        ini.deleteKey("MainModul.Panel.WTi1", key);
        back.Times.clear();
        EXPECT_FALSE(back.LoadState(ini, QStringLiteral("MainModul.Panel.WTi1"), true, at(1, 12, 0))) << key;
        EXPECT_TRUE(back.Times.empty());
        EXPECT_FALSE(back.LoadState(ini, QStringLiteral("Nothing"), true, at(1, 12, 0)));
    }
}

TEST(Schedule, ActionCountIsCappedBeforeAnythingIsRead)
{
    struct Case {
        int count;
        size_t read;
    } cases[] = {{-5, 0}, {0, 0}, {3, 3}, {2000000000, size_t(kMaxSwitchingTimes)}};
    for (const Case& c : cases) {
        IniFile ini;
        ini.writeInteger("S", "ActionCount", c.count);
        TSwitchingSchedule s(false);
        // No entry keys exist, yet loading succeeds: missing keys are an error only in the
        // check-only pass. A negative count reads as zero and a huge one is cut to
        // kMaxSwitchingTimes.
        EXPECT_TRUE(s.LoadState(ini, QStringLiteral("S"), false, at(1, 12, 0)));
        EXPECT_EQ(s.Times.size(), c.read) << c.count;
    }
}

TEST(Schedule, StreamCountOutsideItsRangeIsDamage)
{
    for (int count : {-1, kMaxSwitchingTimes + 1}) {
        ByteStream bytes;
        StreamWriter w(bytes);
        w.writeInteger(count);
        bytes.setPosition(0);
        StreamReader r(bytes);
        TSwitchingSchedule s(true);
        // Unlike the settings file, the stream does not cap a bad count but throws.
        EXPECT_THROW(s.ReadList(r), StreamError) << count;
    }
}

} // namespace
