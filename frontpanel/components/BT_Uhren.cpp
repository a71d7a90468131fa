/*
 * Runs the stopwatch, the alarm clock and the week and day timers, and formats times as text. The
 * stopwatch works on performance counter values kept in its element: elapsed time is the current
 * count minus the start count, so pausing, resetting and loading come down to moving these two.
 * The alarm clock and the timers work from ClockTick instead and look at the time once in 20
 * ticks. Events of the stopwatch and alarm elements reach their components through guarded
 * callbacks, and methods that need an element do without its part when there is none.
 */
#include "frontpanel/components/BT_Uhren.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/IniFile.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- texts

namespace uhren {

int Weekday(const QDate& date)
{
    // Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7, the numbering the abbreviation tables
    // below use with 1 taken off.
    return date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
}

int SecondOfDay(const QTime& time)
{
    return time.hour() * 3600 + time.minute() * 60 + time.second();
}

QString TimeText(int secondOfDay)
{
    // The second addition is needed because % keeps the sign in C++: -1 becomes 86399, shown as
    // 23:59:59, and 86400 becomes 00:00:00.
    const int s = ((secondOfDay % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString WeekdayAbbreviation(int weekday, const char* frenchThursday)
{
    static const char* const german[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    static const char* const english[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    static const char* const french[] = {"Di", "Lu", "Ma", "Me", "", "Ve", "Sa"};
    // Other numbers give an empty text, and GetHint then shows the alarm time without a weekday.
    if (weekday < 1 || weekday > 7)
        return {};
    const int i = weekday - 1;
    return Lang3(german[i], english[i], weekday == 5 ? frenchThursday : french[i]);
}

QString AlarmWeekdayText(int weekday)
{
    return WeekdayAbbreviation(weekday, "Ju");
}

QString StopwatchText(std::int64_t ms, bool running)
{
    // 3723456 ms splits into 1 h, 2 min, 3 s and 456 ms and reads 01:02:03:456.
    const std::int64_t h = ms / 3600000;
    std::int64_t r = ms - h * 3600000;
    const std::int64_t m = r / 60000;
    r -= m * 60000;
    const std::int64_t s = r / 1000;
    const std::int64_t f = r - s * 1000;
    QString text = QStringLiteral("%1:%2:%3:%4")
                       .arg(h, 2, 10, QLatin1Char('0'))
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(s, 2, 10, QLatin1Char('0'))
                       .arg(f, 3, 10, QLatin1Char('0'));
    // While running, the last two digits read 00, so 456 ms shows as 400 and the text changes at
    // most ten times a second.
    if (running)
        text.replace(text.size() - 2, 2, QStringLiteral("00"));
    return text;
}

} // namespace uhren

namespace {

bool fell(bool& last, bool now)
{
    // True in the one call where the level goes from high to low; last has to be updated on each
    // call, or the same edge would be reported again.
    const bool edge = last && !now;
    last = now;
    return edge;
}

void nameAll(std::span<TBauteilPin> pins, std::initializer_list<const char*> names)
{
    // Extra names are dropped when a component has fewer pins, and extra pins keep the name they
    // had.
    int i = 0;
    for (const char* name : names) {
        if (i >= int(pins.size()))
            return;
        pins[size_t(i++)].SetName(QString::fromUtf8(name));
    }
}

QPen symbolPen(const TIOBauteil& c, int width)
{
    return BoardPen(c.GetSelected() ? clRed : c.SymbolColor, width);
}

// An event that calls the component only while it lives.
std::function<void()> guarded(const std::shared_ptr<int>& alive, std::function<void()> call)
{
    // The callback holds a weak token, so it does not prolong the life of the component's m_alive
    // and does nothing once that is released. The captured component is not touched before the
    // check.
    return [token = std::weak_ptr<int>(alive), call = std::move(call)] {
        if (!token.expired())
            call();
    };
}

} // namespace

// ---------------------------------------------------------------- stopwatch

TBTStopUhr::TBTStopUhr()
{
    SetFPElementClass(QStringLiteral("TStopUhr"));
    SetTypePrefix(QStringLiteral("Stp"));
    HelpContext = 18200;
    SetInputCount(3);
    SetOutputCount(2);
}

TBTStopUhr::~TBTStopUhr()
{
    // From here on the guarded callbacks do nothing, even if the element still holds them.
    m_alive.reset();
}

QString TBTStopUhr::GetTypeName() const
{
    return Lang3("Stoppuhr", "Stop watch", "Chronomètre");
}

void TBTStopUhr::NameInputs()
{
    nameAll(Inputs(), {"|RUN", "|STP", "|RST"});
}

void TBTStopUhr::NameOutputs()
{
    nameAll(Outputs(), {"T", "$T"});
}

void TBTStopUhr::SetUpElement(TFP_Element& element)
{
    if (auto* w = dynamic_cast<IStopwatchElement*>(&element))
        w->SetEvents(guarded(m_alive, [this] { Start(); }), guarded(m_alive, [this] { Stop(); }),
                     guarded(m_alive, [this] { Reset(); }));
}

void TBTStopUhr::putOutText(IStopwatchElement& w)
{
    if (OutputCount() > 1)
        SetOutputString(1, w.TimeText());
}

void TBTStopUhr::Start()
{
    IStopwatchElement* w = watch();
    if (!w)
        return;
    // Moves the start forward by the pause, which keeps the elapsed time: start 100, current 150
    // and now 1000 give start 950, elapsed 50 as before. A running watch is left alone, since the
    // shift would drop the time since its last update.
    if (!w->Running()) {
        const std::int64_t now = Clock::instance().performanceCounter();
        w->SetCounts(w->StartCount() + (now - w->CurrentCount()), now);
    }
    w->SetRunning(true);
}

void TBTStopUhr::Stop()
{
    IStopwatchElement* w = watch();
    if (!w || !w->Running())
        return;
    // Takes a last reading, so the time since the previous Calculate is counted too.
    w->SetCounts(w->StartCount(), Clock::instance().performanceCounter());
    w->SetRunning(false);
    w->UpdateText();
    // The stopped time is put out rounded to milliseconds, 1.23456 s as 1.235, whereas Calculate
    // puts out the unrounded value while running.
    const double seconds = double(w->CurrentCount() - w->StartCount()) / double(Clock::instance().performanceFrequency());
    if (OutputCount() > 0)
        SetOutputValue(0, Extended(std::round(seconds * 1000.0) / 1000.0));
    putOutText(*w);
}

void TBTStopUhr::Reset()
{
    // A reset also stops the watch, because SimStart clears the running flag along with the time.
    SimStart();
    if (IStopwatchElement* w = watch())
        w->UpdateText();
}

void TBTStopUhr::SimStart()
{
    IStopwatchElement* w = watch();
    if (!w)
        return;
    w->SetCounts(w->StartCount(), w->StartCount());
    w->SetRunning(false);
    w->UpdateText();
    if (OutputCount() > 0)
        SetOutputValue(0, 0.0L);
    putOutText(*w);
}

void TBTStopUhr::Calculate()
{
    const int n = std::min(InputCount(), 3);
    // The edges are read first and acted on afterwards in a fixed order, so with several in one
    // step the later action wins: run and stop together leave the watch stopped, and a reset
    // leaves it stopped at zero.
    bool edge[3] = {false, false, false};
    for (int i = 0; i < n; ++i)
        edge[i] = fell(m_last[i], GetInputBool(i));
    if (edge[0])
        Start();
    if (edge[1])
        Stop();
    if (edge[2])
        Reset();
    IStopwatchElement* w = watch();
    if (!w || !w->Running())
        return;
    w->SetCounts(w->StartCount(), Clock::instance().performanceCounter());
    w->UpdateText();
    if (OutputCount() > 0)
        SetOutputValue(0, Extended(w->CurrentCount() - w->StartCount()) /
                              Extended(Clock::instance().performanceFrequency()));
    putOutText(*w);
}

// "TimeH"/"TimeL" hold the elapsed counter units (as earlier files have
// them); "TimeMs" holds the elapsed milliseconds, which do not depend on
// the counter's frequency and are preferred on reading.
void TBTStopUhr::SaveState(IniFile& ini, const QString& boardName)
{
    IStopwatchElement* w = watch();
    if (!w)
        return;
    const QString section = StateSection(boardName);
    const std::int64_t elapsed = w->CurrentCount() - w->StartCount();
    const std::int64_t frequency = Clock::instance().performanceFrequency();
    ini.writeBool(section, QStringLiteral("Running"), w->Running());
    // The signed halves carry the bit pattern: 2^32 + 5 units give TimeH 1 and TimeL 5, and a low
    // half from 2^31 up is stored as a negative number that LoadState casts back to unsigned.
    ini.writeInteger(section, QStringLiteral("TimeH"), std::int32_t(elapsed >> 32));
    ini.writeInteger(section, QStringLiteral("TimeL"), std::int32_t(std::uint32_t(elapsed & 0xFFFFFFFF)));
    // Whole seconds and the rest are converted apart, so that elapsed is not multiplied by 1000 as
    // a whole, which could overflow. At 10000000 units a second, 25000000 units give 2 * 1000 +
    // 500 = 2500 ms.
    const std::int64_t ms = elapsed / frequency * 1000 + elapsed % frequency * 1000 / frequency;
    ini.writeString(section, QStringLiteral("TimeMs"), QString::number(ms));
}

void TBTStopUhr::LoadState(IniFile& ini, const QString& boardName)
{
    IStopwatchElement* w = watch();
    if (!w)
        return;
    const QString section = StateSection(boardName);
    const std::int64_t now = Clock::instance().performanceCounter();
    const std::int64_t frequency = Clock::instance().performanceFrequency();
    std::int64_t elapsed = 0;
    bool haveMs = false;
    // At most 99 hours and a day (the watch stops itself at 99 hours).
    constexpr std::int64_t kMaxMs = 100LL * 3600000;
    const QString msText = ini.readString(section, QStringLiteral("TimeMs")).trimmed();
    const std::int64_t ms = msText.toLongLong(&haveMs);
    // Qt's conversion ends the number at a NUL (a damaged file): such a
    // value is none, and the counter units are read instead.
    if (haveMs && !msText.contains(QChar(0))) {
        // The inverse of SaveState's conversion, after limiting the value to 0 up to 100 hours:
        // 2500 ms at 10000000 units a second give 25000000 units again.
        const std::int64_t m = std::clamp<std::int64_t>(ms, 0, kMaxMs);
        elapsed = m / 1000 * frequency + m % 1000 * frequency / 1000;
    } else {
        const std::int64_t high = ini.readInteger(section, QStringLiteral("TimeH"), 0);
        const std::uint32_t low = std::uint32_t(ini.readInteger(section, QStringLiteral("TimeL"), 0));
        elapsed = std::clamp<std::int64_t>(high * (std::int64_t(1) << 32) + std::int64_t(low), 0,
                                           kMaxMs / 1000 * frequency);
    }
    // The start is placed as far before now as the saved time is long, so the time between saving
    // and loading does not count.
    w->SetCounts(now - elapsed, now);
    w->UpdateText();
    const double seconds = double(elapsed) / double(frequency);
    if (OutputCount() > 0)
        SetOutputValue(0, Extended(std::round(seconds * 1000.0) / 1000.0));
    putOutText(*w);
    w->SetRunning(ini.readBool(section, QStringLiteral("Running"), false));
}

void TBTStopUhr::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2;
    painter.save();
    QPen pen = symbolPen(*this, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(cx - 30, cy - 44), QPoint(cx + 30, cy + 16)));
    painter.setBrush(pen.color());
    painter.drawEllipse(QRect(QPoint(cx - 3, cy - 17), QPoint(cx + 4, cy - 10)));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawLine(cx, cy - 14, cx, cy - 40);
    painter.drawLine(cx, cy - 14, cx + 20, cy - 14);
    painter.restore();
}

// ---------------------------------------------------------------- clock face

void DrawClockFace(TIOBauteil& c, QPainter& painter)
{
    const TRect& b = c.Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2;
    painter.save();
    QPen pen = symbolPen(c, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(cx - 16, cy - 28), QPoint(cx + 16, cy + 4)));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The top and the bottom quarter of the outer ring (angles in 1/16 degree).
    const QRect ring(QPoint(cx - 22, cy - 34), QPoint(cx + 22, cy + 10));
    painter.drawArc(ring, 45 * 16, 90 * 16);
    painter.drawArc(ring, 225 * 16, 90 * 16);
    painter.setBrush(pen.color());
    painter.drawEllipse(QRect(QPoint(cx - 2, cy - 14), QPoint(cx + 3, cy - 9)));
    painter.drawLine(cx, cy - 12, cx, cy - 24);
    painter.drawLine(cx, cy - 12, cx + 10, cy - 12);
    painter.restore();
}

// ---------------------------------------------------------------- alarm clock

TBTSchaltUhr::TBTSchaltUhr()
{
    SetFPElementClass(QStringLiteral("TSchaltUhr"));
    SetTypePrefix(QStringLiteral("Ti"));
    HelpContext = 18205;
    WantsClockTick = true;
    SetInputCount(1);
    SetOutputCount(1);
}

TBTSchaltUhr::~TBTSchaltUhr()
{
    m_alive.reset();
}

QString TBTSchaltUhr::GetTypeName() const
{
    return Lang3("Wecker", "Alarm clock", "Alarme horloge");
}

void TBTSchaltUhr::NameInputs()
{
    nameAll(Inputs(), {"|RST"});
}

void TBTSchaltUhr::NameOutputs()
{
    nameAll(Outputs(), {"Q"});
}

void TBTSchaltUhr::SetUpElement(TFP_Element& element)
{
    if (auto* a = dynamic_cast<IAlarmClockElement*>(&element))
        a->SetOnReset(guarded(m_alive, [this] { Reset(); }));
}

void TBTSchaltUhr::SimStart()
{
    if (IAlarmClockElement* a = alarm())
        a->SetOnReset(guarded(m_alive, [this] { Reset(); }));
    m_ticks = 0;
    if (OutputCount() > 0)
        SetOutputBool(0, false);
    m_last = false;
    // Checking starts from the present time, so an alarm time that passed before the start or
    // reset does not fire.
    m_lastCheck = uhren::SecondOfDay(Clock::instance().now().time());
    m_triggered = false;
}

void TBTSchaltUhr::Calculate()
{
    if (InputCount() > 0 && fell(m_last, GetInputBool(0)))
        SimStart();
}

// The alarm fires once its time has been passed since the last check, at
// most a second late, also across midnight; the last check time moves on
// at every check, on other weekdays too, so a weekday alarm fires at its
// time and not at the first check after midnight.
void TBTSchaltUhr::ClockTick()
{
    if (++m_ticks < 20)
        return;
    m_ticks = 0;
    IAlarmClockElement* a = alarm();
    if (!a)
        return;
    a->InvalidateClockLine();
    const QDateTime now = Clock::instance().now();
    const int c = m_lastCheck;
    const int e = uhren::SecondOfDay(now.time());
    m_lastCheck = e;
    if (a->AlarmWeekday() > 0 && uhren::Weekday(now.date()) != a->AlarmWeekday())
        return;
    const int d = a->AlarmSecondOfDay();
    // Seconds after c up to and including e count as passed. The second half is for e below c, a
    // day change: c 86399, e 1 and d 0 fire by d <= e, while c 86398, e 1 and d 86399 fire by c <
    // d.
    const bool passed = (c < d && d <= e) || (e < c && (d <= e || c < d));
    if (passed) {
        // Q stays high until a reset; m_triggered mirrors it for SaveState.
        m_triggered = true;
        if (OutputCount() > 0)
            SetOutputBool(0, true);
    }
}

QString TBTSchaltUhr::GetHint() const
{
    QString hint = TBTFront::GetHint();
    if (IAlarmClockElement* a = alarm()) {
        hint += QLatin1Char('\r');
        const QString day = uhren::AlarmWeekdayText(a->AlarmWeekday());
        if (!day.isEmpty())
            hint += day + QStringLiteral(". ");
        hint += uhren::TimeText(a->AlarmSecondOfDay());
    }
    return hint;
}

void TBTSchaltUhr::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeBool(StateSection(boardName), QStringLiteral("Triggered"), m_triggered);
}

void TBTSchaltUhr::LoadState(IniFile& ini, const QString& boardName)
{
    m_triggered = ini.readBool(StateSection(boardName), QStringLiteral("Triggered"), false);
    // Q is set from the restored flag at once, without waiting for a tick.
    if (OutputCount() > 0)
        SetOutputBool(0, m_triggered);
}

void TBTSchaltUhr::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawClockFace(*this, painter);
}

// ---------------------------------------------------------------- timers

TBTTimerBase::TBTTimerBase()
{
    WantsClockTick = true;
    SetInputCount(0);
    SetOutputCount(1);
}

void TBTTimerBase::NameOutputs()
{
    nameAll(Outputs(), {"Q"});
}

void TBTTimerBase::SimStart()
{
    m_ticks = 0;
    ITimerElement* t = timer();
    if (!t)
        return;
    // Resync comes before the output is read, so Q has the element's state from the start and not
    // just after 20 ticks.
    t->Resync();
    if (OutputCount() > 0)
        SetOutputBool(0, t->OutputState());
}

void TBTTimerBase::ClockTick()
{
    if (++m_ticks < 20)
        return;
    m_ticks = 0;
    ITimerElement* t = timer();
    if (!t)
        return;
    t->InvalidateClock();
    t->Evaluate();
    if (OutputCount() > 0)
        SetOutputBool(0, t->OutputState());
}

void TBTTimerBase::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawClockFace(*this, painter);
}

TBTWochenSchaltuhr::TBTWochenSchaltuhr()
{
    // This class and the day timer differ just in element class, prefix, help number and type
    // name; the timing is shared in TBTTimerBase.
    SetFPElementClass(QStringLiteral("TWochenSchaltuhr"));
    SetTypePrefix(QStringLiteral("WTi"));
    HelpContext = 18215;
}

QString TBTWochenSchaltuhr::GetTypeName() const
{
    return Lang3("Wochenschaltuhr", "Week timer", "Timer semaine");
}

TBTTagesSchaltuhr::TBTTagesSchaltuhr()
{
    SetFPElementClass(QStringLiteral("TTagesSchaltuhr"));
    SetTypePrefix(QStringLiteral("DTi"));
    HelpContext = 18210;
}

QString TBTTagesSchaltuhr::GetTypeName() const
{
    return Lang3("Tagesschaltuhr", "Day timer", "Timer journalier");
}
