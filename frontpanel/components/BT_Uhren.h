#pragma once
// The clocks of the front panel: the stopwatch, the alarm clock and the
// week and day timers, with the element interfaces they drive.
//
// Time comes from Clock::instance(): the stopwatch reads the performance
// counter in every step; the alarm clock and the timers read the wall clock
// once a second, on every 20th 50 ms clock tick.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <memory>

class IniFile;

namespace uhren {

// 1 Sunday .. 7 Saturday.
int Weekday(const QDate& date);
// Whole seconds since midnight (milliseconds dropped).
int SecondOfDay(const QTime& time);
// "hh:mm:ss" of a second of the day (taken modulo a day).
QString TimeText(int secondOfDay);
// A two-letter weekday in the current language, French Thursday as given
// (the alarm clock says "Ju", the timers "Je"); empty for 0 and anything
// outside 1..7.
QString WeekdayAbbreviation(int weekday, const char* frenchThursday);
// The alarm clock's two-letter weekday in the current language (French
// Thursday "Ju"); empty for 0 and anything outside 1..7.
QString AlarmWeekdayText(int weekday);
// The stopwatch's "hh:mm:ss:mmm" of an elapsed time; a running watch shows
// tenths ("…:200").
QString StopwatchText(std::int64_t milliseconds, bool running);

} // namespace uhren

// ---------------------------------------------------------------- stopwatch

// What the stopwatch component reads and sets on its element. The elapsed
// time is CurrentCount - StartCount performance-counter units.
class IStopwatchElement {
public:
    virtual ~IStopwatchElement() = default;
    virtual bool Running() const = 0;
    virtual void SetRunning(bool running) = 0;
    virtual std::int64_t StartCount() const = 0;
    virtual std::int64_t CurrentCount() const = 0;
    virtual void SetCounts(std::int64_t start, std::int64_t current) = 0;
    // The text of the elapsed time (which may stop the watch at 99 hours),
    // repainted when it changed.
    virtual void UpdateText() = 0;
    virtual QString TimeText() const = 0;
    // The start, stop and reset asked for by the menu and the hotkeys
    // (none: nothing happens).
    virtual void SetEvents(std::function<void()> start, std::function<void()> stop, std::function<void()> reset) = 0;
};

// Starts, stops and resets its watch on falling edges of "|RUN", "|STP" and
// "|RST" (in that order within a step); "T" is the elapsed time in seconds,
// "$T" its text. The elapsed time is kept across runs in the state file.
class TBTStopUhr : public TElementBound<IStopwatchElement, TBTFront> {
    QX_CLASS(TBTStopUhr)

public:
    TBTStopUhr();
    ~TBTStopUhr() override;
    void Paint(QPainter& painter) override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    void Calculate() override;
    void SimStart() override;
    void NameInputs() override;
    void NameOutputs() override;
    QString GetTypeName() const override;
    void SetUpElement(TFP_Element& element) override;

    void Start();
    void Stop();
    void Reset();

private:
    IStopwatchElement* watch() const { return m_element; }
    void putOutText(IStopwatchElement& w);
    bool m_last[3] = {false, false, false};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// ---------------------------------------------------------------- alarm clock

class IAlarmClockElement {
public:
    virtual ~IAlarmClockElement() = default;
    virtual int AlarmSecondOfDay() const = 0;
    // 0 daily, 1 Sunday .. 7 Saturday.
    virtual int AlarmWeekday() const = 0;
    // Redraws the line of the current time.
    virtual void InvalidateClockLine() = 0;
    virtual void SetOnReset(std::function<void()> reset) = 0;
};

// Sets "Q" once the alarm time has been passed since the last check (once
// a second) and keeps it set until a falling "|RST", the element's reset
// hotkey or a new run.
class TBTSchaltUhr : public TElementBound<IAlarmClockElement, TBTFront> {
    QX_CLASS(TBTSchaltUhr)

public:
    TBTSchaltUhr();
    ~TBTSchaltUhr() override;
    void Paint(QPainter& painter) override;
    void ClockTick() override;
    QString GetHint() const override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    void Calculate() override;
    void SimStart() override;
    void NameInputs() override;
    void NameOutputs() override;
    QString GetTypeName() const override;
    void SetUpElement(TFP_Element& element) override;

    void Reset() { SimStart(); }
    bool Triggered() const { return m_triggered; }

private:
    IAlarmClockElement* alarm() const { return m_element; }
    int m_ticks = 0;
    bool m_last = false;
    int m_lastCheck = 0;  // second of the day
    bool m_triggered = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// ---------------------------------------------------------------- timers

class ITimerElement {
public:
    virtual ~ITimerElement() = default;
    // The state due now, from the list and the wall clock.
    virtual void Resync() = 0;
    // Carries out the entries that have come due.
    virtual void Evaluate() = 0;
    virtual bool OutputState() const = 0;
    // Redraws date and time.
    virtual void InvalidateClock() = 0;
};

// The common part of the week and day timer components: "Q" follows the
// element's switching state, evaluated once a second.
class TBTTimerBase : public TElementBound<ITimerElement, TBTFront> {
public:
    void Paint(QPainter& painter) override;
    void ClockTick() override;
    void SimStart() override;
    void NameOutputs() override;

protected:
    TBTTimerBase();
    ITimerElement* timer() const { return m_element; }

private:
    int m_ticks = 0;
};

class TBTWochenSchaltuhr : public TBTTimerBase {
    QX_CLASS(TBTWochenSchaltuhr)

public:
    TBTWochenSchaltuhr();
    QString GetTypeName() const override;
};

class TBTTagesSchaltuhr : public TBTTimerBase {
    QX_CLASS(TBTTagesSchaltuhr)

public:
    TBTTagesSchaltuhr();
    QString GetTypeName() const override;
};

// The clock face of the alarm clock and timer symbols.
void DrawClockFace(TIOBauteil& component, QPainter& painter);
