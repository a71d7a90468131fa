#pragma once
// The ramp generator: a falling edge of "|RUN" starts one ramp from "Y1" to
// "Y2" over "T" seconds (the three latched at the start; "RUN" high,
// output "T" the elapsed time); a rising edge cuts it off. A step with an
// edge does nothing else. When the elapsed time passes T the ramp ends
// ("RUN" low, output "T" := T, "Y" unchanged in that step); with T = 0 "Y"
// := "Y2" until then. Not running, "Y" follows "Y0". The elapsed time runs
// on the performance counter of the clock (Clock::instance()). An open
// "|RUN" reads high and never starts a ramp. Simulation start: "RUN" 0,
// not running, last "|RUN" level low. No dialog.

#include "components/analog/AnalogBase.h"

#include <cstdint>

class TBTRampenGenerator : public AnalogComponent {
    QX_CLASS(TBTRampenGenerator)

public:
    enum InPin { Y1, Y2, T, Y0, RUN_IN };
    enum OutPin { RUN, T_OUT, Y };

    TBTRampenGenerator();
    void Calculate() override;
    void SimStart() override;
    // A ramp: (40, 6), (30, 6), (30, -34), (-30, 6), (-40, 6).
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    bool Running() const { return m_running; }

private:
    double m_elapsed = 0;
    std::int64_t m_start = 0;
    bool m_running = false;
    bool m_lastLevel = false;
    Extended m_duration = 0;
    Extended m_y1 = 0;
    Extended m_y2 = 0;
};
