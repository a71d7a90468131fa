// What two shipped examples do once started: the logic analyser captures
// the counter's bits, and the formula calculator works out the voltage
// divider from its inputs and lights its LED above the limit. Each test
// opens the English file with the real front panel and steps its board as
// a run does, the 50 ms tick included.

#include "app/examples/Examples.h"
#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/window/Frontplatte.h"
#include "frontpanel/components/BT_Displays.h"
#include "frontpanel/components/BT_Eingabe.h"
#include "frontpanel/components/BT_LED.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Analyser.h"
#include "recorders/components/BT_Analyser.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An English example opened with its panel and started.
class StartedExample : public ::testing::Test {
protected:
    void open(const char* fileName)
    {
        RegisterProgramClasses();
        ::Language = 1;
        project.SetPanel(&panel);
        SetFrontPanelWindow(&panel);
        const QString file = QStringLiteral(QX_EXAMPLES_DIR "/") + QLatin1String(kExampleFolders[1]) +
                             QLatin1Char('/') + QLatin1String(fileName);
        ASSERT_TRUE(project.Load(file)) << messages.texts().join(QLatin1Char('\n')).toStdString();
        panel.SetRunMode(true);
        board().PrepareSimulation();
        SimulationRunning = true;
    }
    ~StartedExample() override
    {
        if (SimulationRunning)
            board().StopAll();
        SimulationRunning = false;
        ::Language = 0;
        SetFrontPanelWindow(nullptr);
        project.SetPanel(nullptr);
        EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    }

    TPlatine& board() { return *project.RootBoard(); }
    // The components of class T on the board, in list order.
    template <class T>
    std::vector<T*> all()
    {
        std::vector<T*> found;
        for (const auto& object : board().Objects())
            if (auto* c = dynamic_cast<T*>(object.get()))
                found.push_back(c);
        return found;
    }
    template <class E>
    static E& element(TIOBauteil& component)
    {
        return dynamic_cast<E&>(*component.FPElement());
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            board().SimulationStep();
    }

    RecordingMessages messages;
    // The panel window outlives the project, which holds its elements.
    TFrontplatte panel;
    TProject project;
};

TEST_F(StartedExample, LogicAnalyserShowsTheCounterBits)
{
    open("Logic analyser.prj");
    std::vector<TBT_Analyser*> analysers = all<TBT_Analyser>();
    ASSERT_EQ(analysers.size(), 1u);
    TMyAnalyser& window = *element<TFP_Analyser>(*analysers[0]).Window();

    // Up to a whole counter cycle (64 ticks) until Q3 rises, then 100
    // samples of one tick each.
    steps(5);
    for (int tick = 0; tick < 64 + 100 + 8 && analysers[0]->SampleIndex() == 0; ++tick) {
        board().ClockTickAll();
        steps(5);
    }
    for (int tick = 0; tick < 100 && window.Aufnahme(); ++tick) {
        board().ClockTickAll();
        steps(5);
    }
    ASSERT_FALSE(window.Aufnahme()) << "the capture did not end";

    // Channel 0 is the clock, channels 1 .. 4 are Q0 .. Q3.
    auto level = [&](int channel, int k) { return window.Channels[size_t(channel)]->Levels[size_t(k)]; };
    auto count = [&](int k) {
        int n = 0;
        for (int bit = 0; bit < 4; ++bit)
            n |= int(level(1 + bit, k)) << bit;
        return n;
    };
    // The capture starts as Q3 rises: at 8.
    EXPECT_EQ(count(0), 8);
    int counted = 0;
    for (int k = 1; k < 100; ++k) {
        const int step = (count(k) - count(k - 1) + 16) % 16;
        ASSERT_TRUE(step == 0 || step == 1) << "sample " << k << ": " << count(k - 1) << " -> " << count(k);
        counted += step;
        // The counter moves on the falling clock edge only.
        if (step == 1) {
            EXPECT_TRUE(level(0, k - 1)) << "sample " << k;
            EXPECT_FALSE(level(0, k)) << "sample " << k;
        }
    }
    // 100 samples of 50 ms are 25 clock periods of 200 ms.
    EXPECT_NEAR(counted, 25, 1);

    // The LEDs show the count as it stands.
    std::vector<TBTLed*> leds = all<TBTLed>();
    ASSERT_EQ(leds.size(), 5u);  // the clock, then Q0 .. Q3
    int shown = 0;
    for (int bit = 0; bit < 4; ++bit)
        shown |= int(element<TPLED>(*leds[size_t(1 + bit)]).Eingeschaltet()) << bit;
    const int latest = count(99);
    EXPECT_TRUE(shown == latest || shown == (latest + 1) % 16) << shown << " shown, " << latest << " captured last";
}

TEST_F(StartedExample, FormulaCalculatorWorksOutTheDivider)
{
    open("Formula calculator.prj");
    std::vector<TBTNumEingabe*> inputs = all<TBTNumEingabe>();  // U, R1, R2, limit
    std::vector<TBTNumDisplay*> displays = all<TBTNumDisplay>();  // U_out, I
    std::vector<TBTLed*> leds = all<TBTLed>();
    ASSERT_EQ(inputs.size(), 4u);
    ASSERT_EQ(displays.size(), 2u);
    ASSERT_EQ(leds.size(), 1u);
    auto shown = [&](int i) { return element<TNumDisplay>(*displays[size_t(i)]).DisplayValue(); };
    const TPLED& led = element<TPLED>(*leds[0]);

    struct Case {
        const char* Entry;
        int Input;
        double Out;
        double Current;
        bool Lit;
    };
    const Case cases[] = {
        {nullptr, 0, 12 * 4.7 / 14.7, 12 / 14.7, false},  // the presets: 12 V, 10 and 4.7 kOhm, limit 5 V
        {"22", 2, 12 * 22 / 32.0, 12 / 32.0, true},       // R2 typed in: above the limit
        {"9", 3, 12 * 22 / 32.0, 12 / 32.0, false},       // a higher limit
        {"0", 1, 12, 12 / 22.0, true},                    // R1 shorted: all of U
    };
    for (const Case& c : cases) {
        if (c.Entry) {
            auto& field = element<TNumEingabe>(*inputs[size_t(c.Input)]);
            field.Feld()->setText(QString::fromLatin1(c.Entry));
            field.TakeValue();
        }
        steps(3);
        const std::string what = c.Entry ? std::string(c.Entry) : std::string("presets");
        EXPECT_NEAR(shown(0), c.Out, 1e-9) << what;
        EXPECT_NEAR(shown(1), c.Current, 1e-9) << what;
        EXPECT_EQ(led.Eingeschaltet(), c.Lit) << what;
    }
}

} // namespace
