#pragma once
// Meters under test, without real time:
//
// ManualTimers: a timer source (MMTimer.h) whose ticks fall due on a
// ManualClock. Advance moves the clock and fires every tick that falls due,
// in order of time: the ticks of a thread of their own (Gap) on a thread of
// the test, joined before the next one, the window ticks (Watchdog) on the
// calling thread. Stopping an event from another thread waits for its
// running tick, as the system source does.
//
// MeterLine: a meter's COM number mapped onto a pty peer, a ManualClock and
// ManualTimers installed for the scope. Install it before the meters are
// created (their watchdog starts with them) and free them before it.
//   MeterLine line;
//   auto meter = MakeMeter<TMyMeter>();
//   meter->SetPort(MeterLine::kCom);
//   line.Deliver(*meter, telegram);   // sent, received, gap elapsed
//   line.Advance(2000);               // a watchdog tick

#include "core/Clock.h"
#include "core/Globals.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "tests/hardware/support/SerialTestSupport.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// A 14-character line of the Metex family: mode, number right-aligned in 7
// characters, unit in 4, carriage return.
inline QByteArray metexLine(const char* mode, const char* number, const char* unit)
{
    return QByteArray(mode).leftJustified(2, ' ', true) + QByteArray(number).rightJustified(7, ' ', true)
        + QByteArray(unit).leftJustified(4, ' ', true) + '\r';
}

// Input pin k of a meter interface as the hardware component reads it in a
// step: after the step's transfer, which takes the meter's reading.
inline Extended StepRead(TIOInterface& iface, int k)
{
    iface.MachEsJetzt();
    return iface.GetInputValue(k);
}

class ManualTimers : public TMeterTimerSource {
public:
    explicit ManualTimers(ManualClock& clock) : m_clock(clock) {}
    ~ManualTimers() override;

    std::unique_ptr<TTimerEvent> Start(int intervalMs, int resolutionMs, TTickThread thread,
                                       std::function<void()> tick) override;

    // Moves the clock ms forward, firing the ticks that fall due meanwhile.
    void Advance(int ms);
    // The events that run (started and not stopped).
    int Running() const;
    // Makes the next Start fail (a source that cannot start a timer).
    void FailNextStart() { m_failNext = true; }
    // Stops that wait for a running tick to return.
    int StopsWaiting() const;

    struct Entry;

private:
    friend class ManualEvent;
    // No further tick; with wait, a running tick on another thread has
    // returned too.
    void stop(const std::shared_ptr<Entry>& entry, bool wait);

    ManualClock& m_clock;
    mutable std::mutex m_lock;
    std::condition_variable m_idle;
    std::vector<std::shared_ptr<Entry>> m_entries;
    bool m_failNext = false;
    int m_stopsWaiting = 0;
};

class MeterLine {
public:
    static constexpr int kCom = 3;

    MeterLine();
    ~MeterLine();

    // Sends the bytes as the meter, lets the port's event reach the meter
    // (RxChar) and every byte arrive, then lets the gap elapse: one telegram.
    // False when the bytes did not arrive within five seconds.
    bool Deliver(TSerialMultimeter& meter, const QByteArray& bytes, int gapMs = 200);
    // Sends the bytes and lets them reach the meter's RxChar, without the gap.
    bool Arrive(TSerialMultimeter& meter, const QByteArray& bytes);
    // Moves the clock, firing the ticks (watchdog, gap) that fall due.
    void Advance(int ms) { Timers.Advance(ms); }

    ManualClock Clock;
    ManualTimers Timers{Clock};
    PtyPeer Peer;
    PtySerialDevices Devices;

private:
    ScopedClock m_useClock{Clock};
    std::unique_ptr<ScopedSerialDevices> m_useDevices;
};

// The language of the texts for a scope.
class ScopedLanguage {
public:
    explicit ScopedLanguage(int index) : m_old(Language) { Language = std::uint8_t(index); }
    ~ScopedLanguage() { Language = m_old; }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::uint8_t m_old;
};

// The short names of an interface's pins in order.
QStringList PinNames(const TIOInterface& iface);
