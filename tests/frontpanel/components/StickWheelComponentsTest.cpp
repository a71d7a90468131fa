// The joystick and thumbwheel components: the joystick's outputs, the
// thumbwheel's pulses from its queue of steps, identity and damaged files;
// and a settings-file check on every input element of the group, which must
// leave every output as it is.

#include "core/IniFile.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"
#include "frontpanel/elements/adjustors/FP_Raendel.h"
#include "frontpanel/elements/lists/FP_Setliste.h"
#include "frontpanel/components/BT_Joystick.h"
#include "frontpanel/components/BT_Listen.h"
#include "frontpanel/components/BT_Raendel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

TEST(Joystick, OutputsFollowTheKnob)
{
    TFPJoystick stick;
    stick.ResetToDefault();
    TBTJoyst component;
    component.SetFPElement(&stick);
    ComponentBench bench(component);
    bench.Start();
    bench.Step();
    // The pins run MOV, Y, X, so X is read at index 2 and Y at index 1.
    EXPECT_EQ(bench.Output(2), 0.0L);
    EXPECT_EQ(bench.Output(1), 0.0L);
    EXPECT_FALSE(bench.OutputHigh(0));
    stick.SetValue({50, -100});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 7), QPointF(7, 7), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Sent straight to the knob, so no window has to be shown. The press raises MOV and leaves the
    // position set above as it is.
    QCoreApplication::sendEvent(stick.Knob, &press);
    bench.Step();
    EXPECT_EQ(bench.Output(2), 50.0L) << "X";
    EXPECT_EQ(bench.Output(1), -100.0L) << "Y";
    EXPECT_TRUE(bench.OutputHigh(0)) << "MOV";
}

// One rising edge of "|CLK" and the level of "U/D" then.
struct Edge {
    // Counted from 1 over the whole test. A negative number marks a step in which "U/D" changed
    // without a rising edge, so such a change makes a comparison with the expected edges fail.
    int step;
    bool up;
    bool operator==(const Edge&) const = default;
};

// Binds a thumbwheel to its component and records the pulses that come out. Tests queue steps on
// the wheel, by wheel events or directly, and run() then turns the outputs of the following steps
// into a list of edges.
class WheelBench : public ::testing::Test {
protected:
    WheelBench() { component.SetFPElement(&wheel); }
    // Runs n steps and lists the rising edges of "|CLK" (1-based steps).
    std::vector<Edge> run(int n)
    {
        std::vector<Edge> edges;
        for (int i = 1; i <= n; ++i) {
            // Both levels are taken before the step, since an edge is the difference between two
            // steps.
            const bool before = bench.OutputHigh(0);
            const bool upBefore = bench.OutputHigh(1);
            bench.Step();
            // A member and not a local count, so the numbering goes on from one run() to the next.
            ++steps;
            if (!before && bench.OutputHigh(0))
                edges.push_back({steps, bench.OutputHigh(1)});
            else if (bench.OutputHigh(1) != upBefore)
                edges.push_back({-steps, bench.OutputHigh(1)});  // U/D moved without an edge
        }
        return edges;
    }
    void notch(int n)
    {
        // Qt reports one notch of a usual mouse wheel as an angle of 120, so n notches are 120 *
        // n.
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * n), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&wheel, &event);
    }
    TFPRaendel wheel;
    TBTRaendel component;
    ComponentBench bench{component};
    int steps = 0;
};

TEST_F(WheelBench, ThreeNotchesGiveThreePulsesTwelveStepsApart)
{
    bench.Start();
    run(1);
    notch(1);
    notch(1);
    notch(1);
    // Step 1 was used up by the run before the notches, so the first pulse rises at step 2 and the
    // others follow at 14 and 26. The last one is low again from step 32, well before the run ends
    // at step 41.
    EXPECT_EQ(run(40), (std::vector<Edge>{{2, true}, {14, true}, {26, true}}));
    EXPECT_FALSE(bench.OutputHigh(0));
    EXPECT_TRUE(wheel.Steps().empty());
}

TEST_F(WheelBench, UpThenDownChangesUDOnlyAtTheSecondRisingEdge)
{
    bench.Start();
    wheel.StepUp();
    wheel.StepDown();
    // Both wheel steps wait in the queue from the beginning, yet "U/D" goes low only with the
    // second pulse, at 1 + 12 = 13. An earlier change would show up as an entry with a negative
    // step.
    EXPECT_EQ(run(30), (std::vector<Edge>{{1, true}, {13, false}}));
    // Each pulse is high for 6 steps.
    TFPRaendel other;
    TBTRaendel c2;
    c2.SetFPElement(&other);
    ComponentBench b2(c2);
    b2.Start();
    other.StepUp();
    std::vector<bool> clk;
    for (int i = 0; i < 13; ++i) {
        b2.Step();
        clk.push_back(b2.OutputHigh(0));
    }
    // Six steps high and six low make up the 12 steps of a pulse. The thirteenth stays low because
    // the queue is empty; with another wheel step waiting it would be high.
    EXPECT_EQ(clk, (std::vector<bool>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(WheelBench, AnEmptyQueueLeavesTheOutputsAndAStartDropsOldSteps)
{
    // Set high beforehand, so that a "U/D" cleared by the start or by an idle step would be
    // noticed.
    component.Output(1).Value = 5;
    bench.Start();
    // An empty list means more than no pulse: run() would also have listed a change of "U/D".
    EXPECT_EQ(run(20), std::vector<Edge>{});
    EXPECT_TRUE(bench.OutputHigh(1)) << "U/D unchanged";
    bench.Stop();
    // Turned between two runs. Without clearing the queue, the next start would give two pulses
    // for movements made before it.
    wheel.StepDown();
    wheel.StepDown();
    bench.Start();
    EXPECT_TRUE(wheel.Steps().empty()) << "steps before the run are dropped";
    EXPECT_EQ(run(20), std::vector<Edge>{});
}

TEST(StickWheelComponents, IdentityAndDamagedPinCounts)
{
    ScopedLanguage french(2);
    struct Case {
        std::unique_ptr<TIOBauteil> component;
        const char *element, *prefix;
        int help;
        const char* typeName;
        QStringList outputs;
    };
    Case cases[] = {
        {std::make_unique<TBTJoyst>(), "TFPJoystick", "JST", 18175, "Joystick\r(virt.)", {"MOV", "Y", "X"}},
        {std::make_unique<TBTRaendel>(), "TFPRaendel", "RDL", 18135, "Molette", {"|CLK", "U/D"}},
        {std::make_unique<TBTSetliste>(), "TSetliste", "SL", 18140, "Liste de réglages", {"$", "i"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(c.component->FPElementClass(), QLatin1String(c.element));
        EXPECT_EQ(c.component->TypePrefix(), QLatin1String(c.prefix));
        EXPECT_EQ(c.component->HelpContext, c.help);
        EXPECT_EQ(c.component->GetTypeName(), QString::fromUtf8(c.typeName));
        QStringList names;
        for (int i = 0; i < c.component->OutputCount(); ++i)
            names << c.component->Output(i).Name();
        EXPECT_EQ(names, c.outputs);
        const int outputs = c.component->OutputCount();
        // The stream's pin counts must match those of the class exactly: too many are refused
        // here, and one output too few in the next check. The joystick, for one, takes 0 inputs
        // and 3 outputs and refuses 0 and 2.
        EXPECT_THROW(ComponentBench::Read(*c.component, withPinCounts(*c.component, 3, 9), 41), StreamError);
        EXPECT_THROW(ComponentBench::Read(*c.component, withPinCounts(*c.component, 0, outputs - 1), 41),
                     StreamError);
        // Reads into the same component that has just refused two streams, so a refusal must not
        // spoil it for a later read.
        EXPECT_EQ(ComponentBench::Read(*c.component, withPinCounts(*c.component, 0, outputs), 41), 0);
        EXPECT_EQ(c.component->InputCount(), 0);
        EXPECT_EQ(c.component->OutputCount(), outputs);
    }
}

// A settings-file check asks every element whether its key is there: the
// elements stay as they are, and so do the outputs of their components.
TEST(StickWheelComponents, ACheckOnlyLoadChangesNoOutput)
{
    TAuswahlliste list;
    list.SetEntries({"a", "b", "c"});
    // Entry 1 is chosen because the file below holds 2; a check that really loaded the value would
    // move the list.
    list.Choose(1);
    TSetliste sets;
    TFPJoystick stick;
    stick.ResetToDefault();
    TFPRaendel wheel;
    TBTAuswahlliste listC;
    TBTSetliste setsC;
    TBTJoyst stickC;
    TBTRaendel wheelC;
    std::vector<std::pair<TPanelElement*, TIOBauteil*>> pairs = {
        {&list, &listC}, {&sets, &setsC}, {&stick, &stickC}, {&wheel, &wheelC}};
    IniFile ini;
    std::vector<std::unique_ptr<ComponentBench>> benches;
    for (auto& [element, component] : pairs) {
        element->SetElementName(component->TypePrefix() + QLatin1Char('1'));
        const QString s = QStringLiteral("MainModul.") + element->ElementName();
        // Writes all four keys for each element, so that each finds its own whichever of them it
        // asks for.
        for (const char* key : {"Value", "Index", "ValueX", "ValueY"})
            ini.writeInteger(s, QLatin1String(key), 2);
        component->SetFPElement(element);
        benches.push_back(std::make_unique<ComponentBench>(*component));
        benches.back()->Start();
        // One step before the outputs are noted, so that they already show the state of their
        // elements.
        benches.back()->Step();
    }
    // Reads the outputs anew at each call, in the order of the pairs, which makes two results
    // comparable place by place.
    auto outputs = [&pairs] {
        std::vector<Extended> values;
        for (auto& [element, component] : pairs)
            for (int i = 0; i < component->OutputCount(); ++i)
                values.push_back(component->Output(i).Value);
        return values;
    };
    const std::vector<Extended> before = outputs();
    // The last argument asks for the check alone; true as the answer means that the key was found.
    for (auto& [element, component] : pairs)
        EXPECT_TRUE(element->LoadState(ini, QStringLiteral("MainModul"), true)) << element->ElementName().toStdString();
    // The components take up their element's state in a step, so the outputs are compared only
    // after some steps have run.
    for (auto& bench : benches)
        bench->Step(20);
    EXPECT_EQ(outputs(), before);
    // The same file loaded for real moves the list and the joystick.
    list.LoadState(ini, QStringLiteral("MainModul"), false);
    stick.LoadState(ini, QStringLiteral("MainModul"), false);
    for (auto& bench : benches)
        bench->Step();
    // Shows that the values in the file do differ from the current ones, without which the
    // equality above would prove nothing.
    EXPECT_NE(outputs(), before);
}

} // namespace
