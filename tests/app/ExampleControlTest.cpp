// What two shipped examples show when they run: the traffic light's lamps
// go through red, red + amber, green and amber in turn, and the temperature
// loop's plant follows its knob on the meter within seconds, without wild
// overshoot. Each runs the English file on a manual clock, a step every
// millisecond and the 50 ms tick, as the workbench runs it.

#include "app/Families.h"
#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ExampleRun : public ::testing::Test {
protected:
    ExampleRun()
    {
        RegisterProgramClasses();
        ::Language = 1;
        project.SetPanel(&panel);
    }
    ~ExampleRun() override
    {
        if (running) {
            project.RootBoard()->StopAll();
            SimulationRunning = false;
        }
        project.SetPanel(nullptr);
        ::Language = 0;
    }

    void Open(const char* name)
    {
        const QString file = QStringLiteral(QX_EXAMPLES_DIR "/Examples/") + QLatin1String(name);
        ASSERT_TRUE(project.Load(file)) << name << ": " << messages.texts().join(QLatin1Char('\n')).toStdString();
    }

    // The elements of the root board's components of class E, in board order.
    template <class E>
    std::vector<E*> Elements() const
    {
        std::vector<E*> found;
        TPlatine& board = *project.RootBoard();
        for (int i = 0; i < board.ObjectCount(); ++i)
            if (auto* c = dynamic_cast<TIOBauteil*>(board.Object(i)))
                if (auto* e = dynamic_cast<E*>(c->FPElement()))
                    found.push_back(e);
        return found;
    }

    void Start()
    {
        SimulationRunning = true;
        running = true;
        project.RootBoard()->PrepareSimulation();
    }
    // Runs for `ms` milliseconds: a step a millisecond, the tick every 50.
    void Run(int ms)
    {
        TPlatine& board = *project.RootBoard();
        for (int i = 0; i < ms; ++i) {
            clock.advanceMilliseconds(1);
            board.SimulationStep();
            if (++elapsed % 50 == 0)
                board.ClockTickAll();
        }
    }

    ManualClock clock;
    ScopedClock scoped{clock};
    RecordingMessages messages;
    TFrontplatte panel;
    TProject project;
    bool running = false;
    long elapsed = 0;
};

TEST_F(ExampleRun, TrafficLightGoesThroughItsFourPhases)
{
    Open("Traffic light.prj");
    const std::vector<TPLampe*> lamps = Elements<TPLampe>();  // red, amber, green
    ASSERT_EQ(lamps.size(), 3u);
    Start();
    // The phase of each second of two cycles, read in the middle of it.
    const char* const expected[8] = {"R", "R", "R", "RA", "G", "G", "G", "A"};
    Run(500);
    for (int second = 0; second < 16; ++second) {
        QString lit;
        if (lamps[0]->IstSpannung() > 2.5L)
            lit += QLatin1Char('R');
        if (lamps[1]->IstSpannung() > 2.5L)
            lit += QLatin1Char('A');
        if (lamps[2]->IstSpannung() > 2.5L)
            lit += QLatin1Char('G');
        EXPECT_EQ(lit, QLatin1String(expected[second % 8])) << "second " << second;
        Run(1000);
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(ExampleRun, TemperatureFollowsTheKnobWithoutWildOvershoot)
{
    Open("Temperature loop.prj");
    const std::vector<TPoti*> knobs = Elements<TPoti>();
    const std::vector<TMeter*> meters = Elements<TMeter>();
    ASSERT_EQ(knobs.size(), 1u);
    ASSERT_EQ(meters.size(), 1u);
    TMeter& meter = *meters[0];
    const double start = knobs[0]->Wert();
    Start();

    // Heats from 0 to the knob's set point, then the knob is turned up by
    // 40 degrees: within 4 s the plant is 90 % there, it peaks less than
    // 15 % of the step above and has settled 15 s after the turn.
    struct Phase {
        double SetPoint;
        double From;
    };
    for (const Phase& phase : {Phase{start, 0}, Phase{start + 40, start}}) {
        knobs[0]->SetWert(phase.SetPoint);
        const double step = phase.SetPoint - phase.From;
        Run(4000);
        EXPECT_GT(meter.MWert(), phase.From + 0.9 * step) << "set point " << phase.SetPoint;
        double peak = meter.MWert();
        for (int i = 0; i < 110; ++i) {
            Run(100);
            peak = std::max(peak, meter.MWert());
        }
        EXPECT_LT(peak, phase.SetPoint + 0.15 * step) << "set point " << phase.SetPoint;
        EXPECT_NEAR(meter.MWert(), phase.SetPoint, 0.5) << "set point " << phase.SetPoint;
    }
    EXPECT_TRUE(messages.entries().empty());
}

} // namespace
