#pragma once
// The meters' timers.
//
// TMMTimer is the periodic timer whose tick runs on a thread of its own (the
// end of a telegram, 200 ms after its first byte); TWindowTimer ticks on the
// GUI thread (the meters' watchdog). Both take their ticks from the
// installed timer source (MeterTimers()): the system source runs every
// TMMTimer on a periodic thread of its own and every TWindowTimer on a
// QTimer; tests install a source that fires the ticks on a ManualClock
// (tests/hardware/serial_port_meters/meters/ManualTimers.h).
//
// Stopping a timer from any thread but its own tick waits until a tick that
// is running has returned, so an object whose handler the tick calls may be
// freed right after the stop. A tick may stop (and start) its own timer; the
// stop then takes effect when the tick returns.

#include "core/Messages.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

// The thread a timer's ticks run on.
enum class TTickThread {
    Own,  // a thread of the timer's own
    Gui,  // the GUI thread (the thread that started the timer)
};

// One running periodic event of a timer source. Destroying it stops it:
// from any thread but the one its tick runs on, the destructor waits for a
// running tick to return; from inside the tick it returns at once and no
// further tick follows.
class TTimerEvent {
public:
    virtual ~TTimerEvent() = default;
    // No tick starts after this; returns at once (a running tick goes on).
    virtual void Cancel() = 0;
};

// Where the timers take their ticks from.
class TMeterTimerSource {
public:
    virtual ~TMeterTimerSource() = default;
    // A periodic event that calls tick every intervalMs (the first time
    // intervalMs after the start) on the given thread; nullptr when none
    // can be started.
    virtual std::unique_ptr<TTimerEvent> Start(int intervalMs, int resolutionMs, TTickThread thread,
                                               std::function<void()> tick) = 0;
};

// The installed source (the system's unless another is installed).
TMeterTimerSource& MeterTimers();
// Installs a source (nullptr: the system's again). The caller keeps it and
// uninstalls it before freeing it; timers started from it must be stopped
// by then.
void InstallMeterTimers(TMeterTimerSource* source);
TMeterTimerSource& SystemMeterTimers();

// Raised when a TMMTimer cannot be started.
class EMMTimer : public MessageError {
public:
    using MessageError::MessageError;
};

// A periodic timer on the installed source: Enabled starts and stops it,
// Interval and Resolution changed while enabled restart it.
class TTickTimer {
public:
    TTickTimer(TTickThread thread, int intervalMs);
    // Stops the timer (waiting for a running tick, see above).
    virtual ~TTickTimer();
    TTickTimer(const TTickTimer&) = delete;
    TTickTimer& operator=(const TTickTimer&) = delete;

    bool Enabled() const;
    // True starts the timer (a running one starts again), false stops it.
    void SetEnabled(bool on);
    int Interval() const;
    void SetInterval(int ms);

    // Called on every tick with the timer as sender; set before enabling.
    std::function<void(TTickTimer* sender)> OnTimer;

protected:
    int resolution() const;
    void setResolution(int ms);
    // The source could not start the event; Enabled stays true.
    virtual void startFailed() {}
    // The identifier of the running event, 0 when none runs.
    std::uint32_t timerId() const;

private:
    void restartLocked(std::unique_lock<std::mutex>& lock);
    void tick();

    const TTickThread m_thread;
    mutable std::mutex m_lock;
    bool m_enabled = false;
    int m_interval;
    int m_resolution = 10;
    std::uint32_t m_timerId = 0;
    std::unique_ptr<TTimerEvent> m_event;
    // An event its own tick stopped: it finishes when the tick returns and
    // is freed by the next start or stop from another thread.
    std::unique_ptr<TTimerEvent> m_stopped;
};

// The multimedia timer: ticks on a thread of its own. Enabled false,
// Interval 100, Resolution 10 when created.
class TMMTimer : public TTickTimer {
public:
    TMMTimer();

    int Resolution() const { return resolution(); }
    void SetResolution(int ms) { setResolution(ms); }
    // The running event's identifier; 0 when none runs.
    std::uint32_t TimerID() const { return timerId(); }

protected:
    // Raises EMMTimer("Unable to start multimedia timer.").
    void startFailed() override;
};

// The window timer: ticks on the GUI thread. Enabled false, Interval 1000
// when created.
class TWindowTimer : public TTickTimer {
public:
    TWindowTimer();
};
