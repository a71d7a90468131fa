/*
 * Runs timers on a clock the test moves by hand and feeds meters through a pty, so only the
 * arrival of the bytes takes real time. Start enters a timer in a shared list; Advance picks the
 * earliest one due, moves the clock there and runs its tick. One mutex guards the list and the run
 * state and is released during a tick, so that the tick may start or stop timers itself.
 */
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <thread>

struct ManualTimers::Entry {
    std::int64_t IntervalUs = 0;
    TTickThread Thread = TTickThread::Own;
    std::function<void()> Tick;
    std::int64_t DueUs = 0;
    bool Stopped = false;
    bool Running = false;
    std::thread::id Runner;
};

class ManualEvent final : public TTimerEvent {
public:
    ManualEvent(ManualTimers& timers, std::shared_ptr<ManualTimers::Entry> entry)
        : m_timers(timers), m_entry(std::move(entry))
    {
    }
    // Waits for a tick running on another thread, so the owner may then free what the tick uses;
    // Cancel does not wait.
    ~ManualEvent() override { m_timers.stop(m_entry, true); }
    void Cancel() override { m_timers.stop(m_entry, false); }

private:
    ManualTimers& m_timers;
    std::shared_ptr<ManualTimers::Entry> m_entry;
};

namespace {

std::int64_t nowUs(const ManualClock& clock)
{
    return clock.performanceCounter() * 1'000'000 / clock.performanceFrequency();
}

}  // namespace

ManualTimers::~ManualTimers() = default;

std::unique_ptr<TTimerEvent> ManualTimers::Start(int intervalMs, int, TTickThread thread, std::function<void()> tick)
{
    std::lock_guard lock(m_lock);
    if (m_failNext) {
        m_failNext = false;
        return nullptr;
    }
    // At least 1 ms: with an interval of 0 the due time would never move on, and Advance would
    // fire the same tick forever.
    const std::int64_t interval = std::int64_t(std::max(intervalMs, 1)) * 1000;
    auto entry = std::make_shared<Entry>();
    entry->IntervalUs = interval;
    entry->Thread = thread;
    entry->Tick = std::move(tick);
    entry->DueUs = nowUs(m_clock) + interval;
    m_entries.push_back(entry);
    return std::make_unique<ManualEvent>(*this, entry);
}

void ManualTimers::stop(const std::shared_ptr<Entry>& entry, bool wait)
{
    std::unique_lock lock(m_lock);
    entry->Stopped = true;
    std::erase(m_entries, entry);
    // A tick that stops its own timer must not wait here, as it would wait for itself to return.
    if (wait && entry->Runner != std::this_thread::get_id() && entry->Running) {
        ++m_stopsWaiting;
        m_idle.wait(lock, [&] { return !entry->Running; });
        --m_stopsWaiting;
    }
}

int ManualTimers::StopsWaiting() const
{
    std::lock_guard lock(m_lock);
    return m_stopsWaiting;
}

int ManualTimers::Running() const
{
    std::lock_guard lock(m_lock);
    return int(m_entries.size());
}

void ManualTimers::Advance(int ms)
{
    const std::int64_t target = nowUs(m_clock) + std::int64_t(ms) * 1000;
    for (;;) {
        std::shared_ptr<Entry> next;
        {
            std::lock_guard lock(m_lock);
            // The strict comparison lets the timer started first win a tie.
            for (const auto& e : m_entries)
                if (e->DueUs <= target && (!next || e->DueUs < next->DueUs))
                    next = e;
            if (!next) {
                m_clock.advanceMicroseconds(target - nowUs(m_clock));
                return;
            }
            m_clock.advanceMicroseconds(std::max<std::int64_t>(next->DueUs - nowUs(m_clock), 0));
            // Counted from the due time, not from now: a 10 ms timer started at 0 ticks at 10 and
            // 20 under Advance(25).
            next->DueUs += next->IntervalUs;
            // Set under the same lock as the choice, so a stop that comes before the tick thread
            // has started waits too.
            next->Running = true;
        }
        auto run = [&] {
            {
                std::lock_guard lock(m_lock);
                next->Runner = std::this_thread::get_id();
            }
            next->Tick();
            std::lock_guard lock(m_lock);
            next->Runner = {};
            next->Running = false;
            m_idle.notify_all();
        };
        if (next->Thread == TTickThread::Own)
            std::thread(run).join();
        else
            run();
    }
}

MeterLine::MeterLine()
{
    Devices.Map(kCom, Peer.SlavePath());
    m_useDevices = std::make_unique<ScopedSerialDevices>(Devices);
    InstallMeterTimers(&Timers);
}

MeterLine::~MeterLine()
{
    // The members are destroyed after this body, so the pointer to Timers is withdrawn first.
    InstallMeterTimers(nullptr);
}

bool MeterLine::Arrive(TSerialMultimeter& meter, const QByteArray& bytes)
{
    const int before = std::max(meter.ComPort.InQueCount(), 0);
    Peer.Send(bytes);
    QElapsedTimer waited;
    waited.start();
    // Every byte in the port's queue, then the port's event to the meter.
    while (meter.ComPort.InQueCount() < before + bytes.size()) {
        if (waited.elapsed() > 5000)
            return false;
        std::this_thread::yield();
    }
    // The event comes through the Qt loop, which has to be pumped here. A gap still enabled from
    // an earlier call ends the loop at once.
    while (!meter.Gap.Enabled()) {
        if (waited.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool MeterLine::Deliver(TSerialMultimeter& meter, const QByteArray& bytes, int gapMs)
{
    if (!Arrive(meter, bytes))
        return false;
    Advance(gapMs);
    return true;
}

QStringList PinNames(const TIOInterface& iface)
{
    QStringList names;
    for (const auto& p : iface.Pins)
        names << p->ShortName;
    return names;
}
