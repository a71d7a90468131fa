#pragma once
// TRunController: starts and stops a run of the root board.
//
// It owns the run loop (TRunLoop) and keeps the run's order: the board is
// prepared, SimulationRunning (the program's one mark of a run; the boards'
// Running() and this Running() read it) goes on, the services hear
// RunStarting, the loop starts; at the stop the loop ends, the live levels
// go off, every component of every board stops, the services hear
// RunStopped. Each step of the loop is the board's step followed by the
// live display when the step marked it due (the step itself never paints). What a window shows around these points (status label,
// cursors, editing switch, front panel, saved states) it does in the hooks
// below, each called at its point; every hook may be empty.
//
// A start while a run goes on changes only the speed. A board that cannot
// be prepared is stopped again and the fault is reported; no run starts.
// The boxes that only inform, shown while the run starts (a device that
// cannot be opened, a driver that is missing), wait until the start is done
// (THeldBoxes): they come one after another over the windows the start
// shows; a refused start shows them at once, and its reason after them.

#include <QString>

#include <functional>
#include <memory>

class TPlatine;
class TRunLoop;
class TServiceList;

class TRunController {
public:
    // `rootBoard` gives the board the run steps (the project's root board
    // at the time of the call).
    TRunController(std::function<TPlatine*()> rootBoard, TServiceList& services);
    ~TRunController();

    // Before the board is prepared (not called when a run goes on).
    std::function<void()> Preparing;
    // The board could not be prepared; its components are stopped next and
    // the fault is reported after.
    std::function<void(const QString& error)> PrepareFailed;
    // The board is prepared; SimulationRunning follows.
    std::function<void()> Starting;
    // SimulationRunning is on; the services and the loop start next (load
    // the saved states here).
    std::function<void()> Started;
    // SimulationRunning went off and the loop stopped; the live levels and
    // the components stop next (save the states here).
    std::function<void()> Stopping;
    // Every component stopped, the services heard RunStopped.
    std::function<void()> Stopped;

    // Starts a run in fast or slow mode; true when it started. During a run
    // only the speed follows `fast`.
    bool Start(bool fast);
    // The stop sequence; without a run only the loop's timers stop.
    void Stop();
    bool Running() const;

    TRunLoop& Loop() const { return *m_loop; }

private:
    std::function<TPlatine*()> m_rootBoard;
    // The board the loop steps, from the start to the stop of a run.
    TPlatine* m_running = nullptr;
    TServiceList& m_services;
    std::unique_ptr<TRunLoop> m_loop;
};
