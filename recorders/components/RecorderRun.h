#pragma once
// The end of a run, the same for every recorder component (Y(t) and X/Y
// recorders, value table, oscilloscope, logic analyser, pen plotter): what
// its element shows (curves, points, rows, traces, the drawing) stays until
// the next Start, to be looked at, saved, copied or printed after the run.
// So the Stop does not restart the component, as the base Stop does; the
// component only ends what it was doing. A run resumed after a change of
// settings (TIOBauteil::SimResuming) has not ended: nothing ends then.

template <class Base>
class TRecorderRun : public Base {
public:
    void SimStop() final
    {
        if (!Base::SimResuming())
            EndRun();
    }

protected:
    using Base::Base;
    // What the component ends at Stop (a recording, the lamp, an edge it
    // waits for); nothing here.
    virtual void EndRun() {}
};
