// Comparator, trigger, range check, limiter, dead zone, backlash and
// two-position controller.

#include "components/analog/BT_2_Punkt_Regler.h"
#include "components/analog/BT_AnalogVergleicher.h"
#include "components/analog/BT_Limiter.h"
#include "components/analog/BT_RangeCheck.h"
#include "components/analog/BT_Spiel.h"
#include "components/analog/BT_Totzone.h"
#include "components/analog/BT_Trigger.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

// An input value; nullopt leaves the input open.
using In = std::optional<Extended>;

// One step of c with the inputs given (in pin order); the levels of all
// outputs, or the values when `levels` is false.
std::vector<Extended> stepWith(TIOBauteil& c, const std::vector<In>& inputs)
{
    ComponentBench bench(c);
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i])
            bench.SetInput(int(i), *inputs[i]);
        else
            bench.Disconnect(int(i));
    }
    bench.Start();
    bench.Step();
    std::vector<Extended> out;
    for (int i = 0; i < c.OutputCount(); ++i)
        out.push_back(bench.Output(i));
    return out;
}

template <class T>
TIOBauteil* make()
{
    return new T;
}

constexpr Extended H = 5;  // a high level as written
constexpr Extended L = 0;

TEST(Nonlinear, OutputsFollowTheInputs)
{
    const std::optional<Extended> open;
    struct Case {
        const char* what;
        TIOBauteil* (*make)();
        std::vector<In> inputs;
        std::vector<Extended> outputs;
    } cases[] = {
        // Comparator: "A<B", "A=B", "A>B".
        {"comparator open", make<TBTAnalogVgl>, {open, open}, {L, H, L}},
        {"comparator a<b", make<TBTAnalogVgl>, {1, 2}, {H, L, L}},
        {"comparator a>b", make<TBTAnalogVgl>, {-1, -2}, {L, L, H}},
        // Trigger at threshold 0: strictly greater.
        {"trigger 0", make<TBTTrigger>, {0}, {L}},
        {"trigger 0.001", make<TBTTrigger>, {0.001L}, {H}},
        // Range check "XH", "X", "XL" -> "OL", "OK", "OH".
        {"range at top", make<TBTRangeCheck>, {10, 10, 0}, {L, L, H}},
        {"range at bottom", make<TBTRangeCheck>, {10, 0, 0}, {L, H, L}},
        {"range below", make<TBTRangeCheck>, {10, -0.1L, 0}, {H, L, L}},
        {"range inverted", make<TBTRangeCheck>, {0, 5, 10}, {H, L, H}},
        // Limiter "EN", "IN", "LiH", "LiL" -> "ClpL", "ClpH", "A".
        {"limiter above", make<TBTLimiter>, {open, 7, 5, -5}, {L, H, 5}},
        {"limiter below", make<TBTLimiter>, {open, -7, 5, -5}, {H, L, -5}},
        {"limiter inside", make<TBTLimiter>, {open, 3, 5, -5}, {L, L, 3}},
        {"limiter disabled", make<TBTLimiter>, {0, 7, 5, -5}, {L, L, 7}},
        {"limiter lower wins", make<TBTLimiter>, {open, 2, 1, 3}, {H, H, 3}},
        // Dead zone "X", "XL", "XH" -> "Y".
        {"dead zone inside", make<TBT_Totzone>, {0.5L, -1, 1}, {0}},
        {"dead zone above", make<TBT_Totzone>, {3, -1, 1}, {2}},
        {"dead zone below", make<TBT_Totzone>, {-3, -1, 1}, {-2}},
        {"dead zone at XL", make<TBT_Totzone>, {-1, -1, 1}, {0}},
        {"dead zone empty", make<TBT_Totzone>, {4.5L, 0, 0}, {4.5L}},
        {"dead zone inverted", make<TBT_Totzone>, {4, 3, 1}, {1}},
    };
    for (const Case& k : cases) {
        std::unique_ptr<TIOBauteil> c(k.make());
        EXPECT_EQ(stepWith(*c, k.inputs), k.outputs) << k.what;
    }
}

// Steps a component through a sequence of one input's values and collects
// output 0 after each step.
std::vector<Extended> sequence(ComponentBench& bench, int input, const std::vector<Extended>& values)
{
    std::vector<Extended> out;
    for (Extended v : values) {
        bench.SetInput(input, v);
        bench.Step();
        out.push_back(bench.Output(0));
    }
    return out;
}

TEST(Nonlinear, BacklashDragsItsBand)
{
    TBT_Spiel backlash;
    ComponentBench bench(backlash);
    bench.SetInput(1, 2);
    bench.Start();
    bench.LoadState();  // a fresh state file: all 0
    EXPECT_EQ(sequence(bench, 0, {0, 1, 2, 3, 2, 1, 0}), (std::vector<Extended>{0, 0, 1, 2, 2, 2, 1}));
    // A narrower band is re-centred on its middle first: 0..2 becomes
    // 0.5..1.5, so 1.6 moves it.
    bench.SetInput(1, 1);
    EXPECT_EQ(sequence(bench, 0, {1.4L, 1.6L}), (std::vector<Extended>{1, 1.1L}));
}

TEST(Nonlinear, TwoPositionControllerSwitchesOutsideItsHysteresis)
{
    TBT_2_Punkt_Regler controller;
    ComponentBench bench(controller);
    bench.SetInput(0, 20);
    bench.SetInput(2, 2);
    bench.Start();
    bench.LoadState();
    // "X-" falling, then rising: on below 19, off above 21.
    const std::vector<Extended> actual{22, 20, 19, 18.9L, 20, 21, 21.1L, 20};
    const std::vector<Extended> on{L, L, L, H, H, H, L, L};
    EXPECT_EQ(sequence(bench, 1, actual), on);
}

TEST(Nonlinear, StateSurvivesAStopAndAStart)
{
    TBT_2_Punkt_Regler controller;
    TBT_Spiel backlash;
    ComponentBench c(controller);
    ComponentBench b(backlash);
    c.SetInput(0, 20);
    c.SetInput(1, 10);
    b.SetInput(0, 7);
    b.SetInput(1, 2);
    for (ComponentBench* x : {&c, &b}) {
        x->Start();
        x->LoadState();
        x->Step();
        x->SaveState();
        x->Stop();
    }
    EXPECT_TRUE(controller.On());
    EXPECT_EQ(backlash.Value(), 6);
    EXPECT_EQ(c.Ini().readBool(controller.StateSection(QStringLiteral("MAIN")), QStringLiteral("Status"), false), true);
    const QString s = backlash.StateSection(QStringLiteral("MAIN"));
    EXPECT_EQ(b.Ini().readFloat(s, QStringLiteral("Output"), -1), 6);
    EXPECT_EQ(b.Ini().readFloat(s, QStringLiteral("HLimit"), -1), 7);
    EXPECT_EQ(b.Ini().readFloat(s, QStringLiteral("LLimit"), -1), 5);

    // A new run in a new program: the outputs come from the state file.
    TBT_2_Punkt_Regler controller2;
    TBT_Spiel backlash2;
    ComponentBench c2(controller2);
    ComponentBench b2(backlash2);
    c2.Start();
    b2.Start();
    controller2.LoadState(c.Ini(), QStringLiteral("MAIN"));
    backlash2.LoadState(b.Ini(), QStringLiteral("MAIN"));
    EXPECT_TRUE(c2.OutputHigh(0));
    EXPECT_EQ(b2.Output(0), 6);
    EXPECT_EQ(backlash2.Upper(), 7);
    EXPECT_EQ(backlash2.Lower(), 5);
}

TEST(Nonlinear, StartLeavesOrClearsTheOutputsByClass)
{
    // Range check and dead zone keep their outputs; comparator and limiter
    // clear them.
    TBTRangeCheck range;
    TBT_Totzone zone;
    TBTAnalogVgl comparator;
    TBTLimiter limiter;
    for (TIOBauteil* c : std::initializer_list<TIOBauteil*>{&range, &zone, &comparator, &limiter})
        for (int i = 0; i < c->OutputCount(); ++i)
            c->Output(i).Value = 3;
    for (TIOBauteil* c : std::initializer_list<TIOBauteil*>{&range, &zone, &comparator, &limiter}) {
        ComponentBench bench(*c);
        bench.Start();
        const bool keeps = c == &range || c == &zone;
        for (int i = 0; i < c->OutputCount(); ++i)
            EXPECT_EQ(bench.Output(i), keeps ? 3 : 0) << c->GetTypeName().toStdString() << " output " << i;
    }
}

TEST(Nonlinear, TriggerThresholdInDialogStreamAndHint)
{
    ScriptedPresenter presenter;
    TBTTrigger trigger;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Schwelle"));
        ASSERT_NE(row, nullptr);
        row->Pending = QStringLiteral("2,5");
    };
    EXPECT_EQ(trigger.EditProperties(), mrOk);
    EXPECT_EQ(trigger.Threshold(), 2.5L);
    EXPECT_EQ(presenter.caption, trigger.GetName());
    EXPECT_EQ(presenter.help, 18415);
    EXPECT_TRUE(trigger.GetHint().endsWith(QStringLiteral("\r= ") + NumberToText(2.5L)));
    EXPECT_EQ(stepWith(trigger, {2.5L}), std::vector<Extended>{L});
    EXPECT_EQ(stepWith(trigger, {2.6L}), std::vector<Extended>{H});

    // The threshold is the last raw 10-byte block of the stream.
    const Extended odd = 1.0L / 3.0L;
    trigger.SetThreshold(odd);
    const QByteArray data = ComponentBench::Write(trigger);
    EXPECT_EQ(std::memcmp(data.constData() + data.size() - 10, &odd, 10), 0);
    TBTTrigger back;
    EXPECT_EQ(ComponentBench::Read(back, data, 41), 0);
    EXPECT_EQ(back.Threshold(), odd);
}

TEST(Nonlinear, ComparatorNamesByLanguage)
{
    struct Case {
        std::uint8_t language;
        const char* prefix;
        const char* name;
    } cases[] = {
        {0, "AVG", "Analog-\rVergleicher"}, {1, "ACP", "Analogue\rcomparator"}, {2, "CPA", "Comparateur\ranalogique"}};
    for (const Case& k : cases) {
        ScopedLanguage language(k.language);
        TBTAnalogVgl c;
        EXPECT_EQ(c.TypePrefix(), QString::fromUtf8(k.prefix));
        EXPECT_EQ(c.GetTypeName(), QString::fromUtf8(k.name));
    }
}

} // namespace
