// The knob and slider components: what they write and when, the digital
// set-up of their elements, their identity and their pins after a damaged
// file.

#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Slider.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

namespace {

// The eight outputs D7 .. D0 as a number.
int Byte(const ComponentBench& bench)
{
    int n = 0;
    // Output 0 is D7 and carries the highest weight. For 200 the outputs read 1 1 0 0 1 0 0 0,
    // that is 128 + 64 + 8.
    for (int i = 0; i < 8; ++i)
        n = n * 2 + (bench.OutputHigh(i) ? 1 : 0);
    return n;
}

TEST(AdjustorComponents, IdentityOfEachClass)
{
    ScopedLanguage english(1);
    struct Case {
        std::unique_ptr<TIOBauteil> component;
        const char* element;
        const char* prefix;
        int help, outputs;
        const char* typeName;
    };
    Case cases[] = {
        {std::make_unique<TBTPoti>(), "TPoti", "PT", 18150, 1, "Adjustor analogue\r(Potentiometer)"},
        {std::make_unique<TBTDPoti>(), "TDPoti", "DPT", 18110, 8, "Adjustor digital\r(Potentiometer)"},
        {std::make_unique<TBTSlider>(), "TSlider", "SR", 18155, 1, "Adjustor analogue\r(Slider)"},
        {std::make_unique<TBTDSlider>(), "TDSlider", "DSR", 18115, 8, "Slider (digital)"},
    };
    // Taken by reference, since a Case holds a unique_ptr and cannot be copied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(c.component->FPElementClass(), QString::fromLatin1(c.element));
        EXPECT_EQ(c.component->TypePrefix(), QString::fromLatin1(c.prefix));
        EXPECT_EQ(c.component->HelpContext, c.help);
        EXPECT_EQ(c.component->InputCount(), 0);
        // Fatal, because outputs 0 and 7 are accessed below and must exist.
        ASSERT_EQ(c.component->OutputCount(), c.outputs);
        EXPECT_EQ(c.component->GetTypeName(), QString::fromUtf8(c.typeName));
        if (c.outputs == 8) {
            EXPECT_EQ(c.component->Output(0).Name(), QStringLiteral("D7"));
            EXPECT_EQ(c.component->Output(7).Name(), QStringLiteral("D0"));
        }
    }
}

TEST(AdjustorComponents, AnalogKnobWritesItsValueOnlyWhenItChanges)
{
    TBTPoti component;
    TPoti knob;
    component.SetFPElement(&knob);
    ComponentBench bench(component);
    // One step of the knob is worth half a unit here: position 100 gives 50.0 and 101 gives 50.5.
    knob.SetStellung(100);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 50.0L);
    component.Output(0).Value = -1;  // stands for another driver on the net
    bench.Step();
    EXPECT_EQ(bench.Output(0), -1.0L) << "unchanged: not written";
    knob.SetStellung(101);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 50.5L);
    // A new run writes in its first step.
    component.Output(0).Value = -1;
    bench.Stop();
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 50.5L);
}

TEST(AdjustorComponents, DigitalKnobDrivesTheBitsAndDoesNotRewriteAtANewStart)
{
    TBTDPoti component;
    TDPoti knob;
    component.SetFPElement(&knob);
    ComponentBench bench(component);
    knob.SetStellung(200);
    bench.Start();
    bench.Step();
    EXPECT_EQ(Byte(bench), 200);
    EXPECT_TRUE(bench.OutputHigh(0));   // D7
    EXPECT_TRUE(bench.OutputHigh(1));   // D6
    EXPECT_TRUE(bench.OutputHigh(4));   // D3
    EXPECT_FALSE(bench.OutputHigh(7));  // D0
    bench.Stop();
    // Clears D7 from outside. If the new run wrote the unchanged 200 again, D7 would be high after
    // the step. This is where the digital knob differs from the analogue one.
    component.Output(0).Value = 0;
    bench.Start();
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0)) << "the knob has not moved: nothing written";
    knob.SetStellung(3);
    bench.Step();
    // Going from 200 to 3 has to clear D6 and D3 as well as set D1 and D0, so the low bits alone
    // would not be enough.
    EXPECT_EQ(Byte(bench), 3);
}

TEST(AdjustorComponents, DigitalSliderWritesAllBitsInTheFirstStepOfEveryRun)
{
    TBTDSlider component;
    TDSlider slider;
    component.SetFPElement(&slider);
    ComponentBench bench(component);
    slider.SetWert(78);  // reachable on the 139 pixels of the groove
    bench.Start();
    bench.Step();
    EXPECT_EQ(Byte(bench), 78);
    bench.Stop();
    // All eight outputs are cleared while the slider stays put. Reading 78 again, 64 + 8 + 4 + 2,
    // proves that the first step writes every bit without a movement, unlike the digital knob.
    for (int i = 0; i < 8; ++i)
        component.Output(i).Value = 0;
    bench.Start();
    bench.Step();
    EXPECT_EQ(Byte(bench), 78);
}

TEST(AdjustorComponents, AnalogSliderFollowsItsElement)
{
    TBTSlider component;
    TSlider slider;
    component.SetFPElement(&slider);
    ComponentBench bench(component);
    bench.Start();
    bench.Step();
    // The element has not been touched yet, so this is its starting value.
    EXPECT_EQ(bench.Output(0), 0.0L);
    slider.SetStellung(149);
    bench.Step();
    // Position 149 gives exactly 255.0, with no rounding left over at this end.
    EXPECT_EQ(bench.Output(0), 255.0L);
}

TEST(AdjustorComponents, NumbersAreRoundedHalfToEvenAndNaNGivesZero)
{
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. A value too large for an int
    // ends at 2147483647 instead of being converted directly, which would be undefined in C++; NaN
    // has no nearest number and gives 0.
    struct Case {
        double value;
        int n;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {200.4, 200}, {std::nan(""), 0}, {1e300, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(TBTDigitalAdjustor::ElementNumber(c.value), c.n) << c.value;
}

TEST(AdjustorComponents, SetUpMakesTheElementDigital)
{
    TBTDPoti knobComponent;
    TPoti knob;
    // A plain TPoti is passed on purpose: the component turns it digital and sets its maximum to
    // 255, the largest number eight outputs can show.
    knobComponent.SetUpElement(knob);
    EXPECT_TRUE(knob.BisteDigital());
    EXPECT_EQ(knob.MaxWert(), 255);
    TBTDSlider sliderComponent;
    TSlider slider;
    // Start values that differ from the expected ones, so the test shows that the set-up replaces
    // both the range and GanzWert.
    slider.SetMaxWert(1000);
    slider.GanzWert = false;
    sliderComponent.SetUpElement(slider);
    EXPECT_TRUE(slider.BisteDigital());
    EXPECT_EQ(slider.MaxWert(), 255);
    EXPECT_TRUE(slider.GanzWert);
    // The analog components leave their elements as they are.
    TBTPoti analog;
    TPoti plain;
    analog.SetUpElement(plain);
    EXPECT_FALSE(plain.BisteDigital());
}

TEST(AdjustorComponents, StreamRoundTripsAndKeepsThePins)
{
    TBTDSlider source;
    TBTDSlider fresh;
    const QByteArray data = ComponentBench::Write(source);
    // Compares the bytes after a round trip through a second component with those written directly
    // from the source.
    EXPECT_EQ(ComponentBench::RoundTrip(source, fresh, 40), data);
    // A file that gives the component other pins is damage.
    TBTPoti eight;
    // Eight outputs and two inputs instead of the one output and no inputs of a TBTPoti. The
    // reader must throw StreamError rather than take over the pin counts from the data.
    eight.SetOutputCount(8);
    eight.SetInputCount(2);
    TBTPoti read;
    EXPECT_THROW(ComponentBench::Read(read, ComponentBench::Write(eight), 40), StreamError);
}

} // namespace
