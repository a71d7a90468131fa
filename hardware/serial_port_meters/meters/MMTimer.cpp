#include "hardware/serial_port_meters/meters/MMTimer.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// A periodic thread: waits on the steady clock, calls the tick, and ends
// when stopped. Its state is shared with the thread, which may outlive the
// event when its own tick freed it.
class ThreadEvent final : public TTimerEvent {
public:
    ThreadEvent(int intervalMs, std::function<void()> tick) : m_state(std::make_shared<State>())
    {
        m_thread = std::thread([state = m_state, intervalMs, tick = std::move(tick)] {
            run(*state, std::chrono::milliseconds(std::max(intervalMs, 1)), tick);
        });
    }

    ~ThreadEvent() override
    {
        Cancel();
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

    void Cancel() override
    {
        {
            std::lock_guard lock(m_state->Lock);
            m_state->Stop = true;
        }
        m_state->Wake.notify_all();
    }

private:
    struct State {
        std::mutex Lock;
        std::condition_variable Wake;
        bool Stop = false;
    };

    static void run(State& state, std::chrono::milliseconds interval, const std::function<void()>& tick)
    {
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now() + interval;
        for (;;) {
            {
                std::unique_lock lock(state.Lock);
                if (state.Wake.wait_until(lock, next, [&] { return state.Stop; }))
                    return;
            }
            try {
                tick();
            } catch (...) {
                // A tick never ends its thread by an exception.
            }
            {
                std::lock_guard lock(state.Lock);
                if (state.Stop)
                    return;
            }
            next += interval;
            // A tick that overran its period does not make the next ones
            // come in a burst.
            const auto now = Clock::now();
            if (next < now)
                next = now + interval;
        }
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

// A QTimer in the thread that started it.
class WindowEvent final : public TTimerEvent {
public:
    WindowEvent(int intervalMs, std::function<void()> tick) : m_timer(new QTimer)
    {
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(tick));
        m_timer->start(std::max(intervalMs, 1));
    }
    // From the timer's thread (a tick that stops its own timer).
    void Cancel() override { m_timer->stop(); }
    ~WindowEvent() override
    {
        if (m_timer->thread() == QThread::currentThread()) {
            delete m_timer;
        } else {
            QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
            m_timer->deleteLater();
        }
    }

private:
    QTimer* m_timer;
};

class SystemSource final : public TMeterTimerSource {
public:
    std::unique_ptr<TTimerEvent> Start(int intervalMs, int, TTickThread thread, std::function<void()> tick) override
    {
        if (thread == TTickThread::Own)
            return std::make_unique<ThreadEvent>(intervalMs, std::move(tick));
        return std::make_unique<WindowEvent>(intervalMs, std::move(tick));
    }
};

std::atomic<TMeterTimerSource*> g_source{nullptr};
std::atomic<std::uint32_t> g_nextId{0};
// The timer whose tick runs on this thread.
thread_local const TTickTimer* t_ticking = nullptr;

}  // namespace

TMeterTimerSource& SystemMeterTimers()
{
    static SystemSource source;
    return source;
}

TMeterTimerSource& MeterTimers()
{
    TMeterTimerSource* source = g_source.load();
    return source ? *source : SystemMeterTimers();
}

void InstallMeterTimers(TMeterTimerSource* source)
{
    g_source.store(source);
}

TTickTimer::TTickTimer(TTickThread thread, int intervalMs) : m_thread(thread), m_interval(intervalMs) {}

TTickTimer::~TTickTimer()
{
    SetEnabled(false);
    std::unique_ptr<TTimerEvent> stopped;
    {
        std::lock_guard lock(m_lock);
        stopped = std::move(m_stopped);
    }
}

bool TTickTimer::Enabled() const
{
    std::lock_guard lock(m_lock);
    return m_enabled;
}

int TTickTimer::Interval() const
{
    std::lock_guard lock(m_lock);
    return m_interval;
}

int TTickTimer::resolution() const
{
    std::lock_guard lock(m_lock);
    return m_resolution;
}

std::uint32_t TTickTimer::timerId() const
{
    std::lock_guard lock(m_lock);
    return m_timerId;
}

void TTickTimer::SetEnabled(bool on)
{
    std::unique_lock lock(m_lock);
    m_enabled = on;
    restartLocked(lock);
}

void TTickTimer::SetInterval(int ms)
{
    std::unique_lock lock(m_lock);
    if (ms == m_interval)
        return;
    m_interval = ms;
    if (m_enabled)
        restartLocked(lock);
}

void TTickTimer::setResolution(int ms)
{
    std::unique_lock lock(m_lock);
    if (ms == m_resolution)
        return;
    m_resolution = ms;
    if (m_enabled)
        restartLocked(lock);
}

void TTickTimer::restartLocked(std::unique_lock<std::mutex>& lock)
{
    // Stop the running event. From inside its own tick it is parked (it ends
    // when the tick returns); from elsewhere it is freed outside the lock,
    // which waits for a running tick, with any parked one.
    std::unique_ptr<TTimerEvent> running = std::move(m_event);
    std::unique_ptr<TTimerEvent> finished;
    m_timerId = 0;
    if (t_ticking == this) {
        if (running) {
            running->Cancel();
            finished = std::move(m_stopped);
            m_stopped = std::move(running);
        }
    } else {
        finished = std::move(m_stopped);
    }
    lock.unlock();
    running.reset();
    finished.reset();
    lock.lock();
    if (!m_enabled || m_event)
        return;
    m_event = MeterTimers().Start(m_interval, m_resolution, m_thread, [this] { tick(); });
    if (!m_event) {
        lock.unlock();
        startFailed();
        lock.lock();
        return;
    }
    m_timerId = ++g_nextId;
    if (m_timerId == 0)
        m_timerId = ++g_nextId;
}

void TTickTimer::tick()
{
    struct Mark {
        const TTickTimer* Outer = t_ticking;
        explicit Mark(const TTickTimer* timer) { t_ticking = timer; }
        ~Mark() { t_ticking = Outer; }
    } mark(this);
    if (OnTimer)
        OnTimer(this);
}

TMMTimer::TMMTimer() : TTickTimer(TTickThread::Own, 100) {}

void TMMTimer::startFailed()
{
    throw EMMTimer(QStringLiteral("Unable to start multimedia timer."));
}

TWindowTimer::TWindowTimer() : TTickTimer(TTickThread::Gui, 1000) {}
