#pragma once
// TRunLoop: what drives a run once it is started. The main window's start
// and stop sequences switch it on and off; it calls back for each step of
// the root board and for the 50 ms display work.
//
// Fast mode runs the steps from a zero-interval timer in batches of 17, so
// the event loop gets its turn after every 17th step (input, timers, the
// stop request) without ever being entered again from inside a step: a
// Stop or Start handled between two batches can never nest run loops. Slow
// mode runs one step per millisecond on a 1 ms timer; when the timer comes
// late, the steps owed since the run started are caught up (a few at most
// per tick), so the rate stays at 1000 steps per second. Time comes from
// Clock::instance().
//
// A driver that waits for its device runs the circuit's step itself and
// lets the event loop turn inside the step; a batch or slow tick that fires
// meanwhile returns at once, so steps never nest through the loop (the
// display tick still runs: it keeps the panel alive while a driver waits).
//
// A step that throws (a component's arithmetic fault, a damaged string, any
// exception) ends stepping: the run stays started and shows its last state
// until it is stopped, and the fault is reported once. No exception leaves
// the timer handlers.

#include <QBasicTimer>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QTimer;

// Before the application object is made: fast mode lets the event loop
// turn after every 17th step, and Qt's own event dispatcher turns it in
// about half the time glib's takes (bench_runloop), so the program uses it
// unless the environment says otherwise (QT_NO_GLIB).
void ChooseFastEventDispatcher();

// The step rate as the status label shows it: below 10000 "9999 Hz",
// otherwise kilohertz with one decimal, "25.0 kHz".
QString StepRateText(std::uint32_t stepsPerSecond);

class TRunLoop : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepsPerBatch = 17;
    static constexpr int kDisplayIntervalMs = 50;
    static constexpr int kTicksPerRate = 20;      // display ticks per rate measurement
    static constexpr int kMaxSlowCatchUp = 20;    // steps one slow tick may run at most

    explicit TRunLoop(QObject* parent = nullptr);
    ~TRunLoop() override;

    // One step of the root board (it advances *StepCounter itself).
    std::function<void()> Step;
    // The display work of every 50 ms tick after the rate (clock tick of
    // the board, pin hint).
    std::function<void()> DisplayWork;
    // A new measured rate (steps in the last 20 ticks).
    std::function<void(std::uint32_t rate)> OnRate;
    // A fault ended stepping; called once per run, outside any step.
    std::function<void(const QString& message)> OnFault;
    // The root board's step counter: read and reset by the rate measurement.
    std::uint32_t* StepCounter = nullptr;

    // Starts the timers of a run in fast or slow mode (the timers are the
    // loop's only state: DisplayTimerActive() tells whether it is started).
    void Start(bool fast);
    // Stops every timer; the run is over.
    void Stop();
    // The speed box changed: fast mode starts its batches at once, slow
    // mode takes over from the next timer tick.
    void SetFast(bool fast);

    bool Fast() const { return m_fast; }
    bool Faulted() const { return m_faulted; }
    bool FastTimerActive() const;
    bool SlowTimerActive() const;
    bool DisplayTimerActive() const;
    std::uint32_t StepsDone() const { return m_steps; }
    // A step of the loop is in progress (the timers fired inside it are
    // turned away).
    bool InStep() const { return m_inStep; }

    // What the timers run (tests call them directly).
    void FastBatch();
    void SlowTick();
    void DisplayTick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // One guarded step; false when it raised a fault.
    bool stepOnce();
    void fault(const QString& message);
    void applyMode();

    // The batches' zero-interval timer calls FastBatch straight from its
    // timer event: the event loop's turn between two batches is the
    // dispatcher's and nothing more.
    QBasicTimer m_fastTimer;
    QTimer* m_slowTimer;
    QTimer* m_displayTimer;
    // Between Start and Stop (whether a run is in progress is
    // SimulationRunning's to say; the run control keeps the two together).
    bool m_started = false;
    bool m_fast = true;
    bool m_faulted = false;
    bool m_inStep = false;
    int m_ticks = 0;
    std::uint32_t m_steps = 0;
    // Slow mode: the tick count at which slow stepping began and the steps
    // run since.
    std::uint32_t m_slowStart = 0;
    std::uint64_t m_slowSteps = 0;
};
