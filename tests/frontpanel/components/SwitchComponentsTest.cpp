// The six switch and push-button components and the plastic lamp component
// with real elements: outputs per state, set-up of the element, prefixes,
// pin counts from damaged streams, symbols.

#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/ReadContext.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/components/BT_Lampe.h"
#include "frontpanel/components/BT_Schalter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A component with a switch element bound and set up as the binder does.
template <class C>
struct SwitchBound {
    // The component keeps the address of the element beside it, so an object of this type must not
    // be copied or moved once it is made.
    C component;
    TSchalter element;
    SwitchBound()
    {
        component.SetFPElement(&element);
        component.SetUpElement(element);
    }
};

TEST(SwitchComponents, OnlyThePushButtonClassesMakeTheirElementAPushButton)
{
    // All six classes use the same element class, so the differing answers come from what each
    // component sets up.
    EXPECT_FALSE(SwitchBound<TBTSchalter>().element.Taster());
    EXPECT_TRUE(SwitchBound<TBTTaster>().element.Taster());
    EXPECT_FALSE(SwitchBound<TBTAnalogSchalter>().element.Taster());
    EXPECT_TRUE(SwitchBound<TBTAnalogTaster>().element.Taster());
    EXPECT_FALSE(SwitchBound<TBTAnalogSchalter2>().element.Taster());
    EXPECT_TRUE(SwitchBound<TBTAnalogTaster2>().element.Taster());
}

TEST(SwitchComponents, TheBinderMakesANewPushButtonsElementAPushButton)
{
    ScopedLanguage german(0);
    // The binder creates the element from its class name, so the classes have to be registered
    // first.
    registerFrontPanel();
    TPanelDesign design;
    TReadContext context;
    TDesignScope scope(context, &design);
    auto bind = [&](TIOBauteil& component) {
        ByteStream s;
        StreamWriter w(s);
        // A single false is the whole stream: with no element stored, the binder has to make a new
        // one and set it up.
        w.writeBoolean(false);  // no stored element data
        // Back to the beginning, as the reader would otherwise start behind the byte just written.
        s.setPosition(0);
        StreamReader r(s);
        ElementBinder().ReadElement(component, r, context);
        // Gives null both when no element was bound and when it is of another class, so the
        // callers check it before use.
        return dynamic_cast<TSchalter*>(component.FPElement());
    };
    TBTTaster taster;
    TSchalter* push = bind(taster);
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->Taster());
    EXPECT_EQ(push->Typ(), Druckschalter);
    EXPECT_EQ(push->HintText(), QStringLiteral("Taster"));
    TBTSchalter schalter;
    TSchalter* sw = bind(schalter);
    ASSERT_NE(sw, nullptr);
    EXPECT_FALSE(sw->Taster());
    EXPECT_EQ(sw->HintText(), QStringLiteral("Schalter"));
    // The bindings are undone while the components and the design still exist; at the end of the
    // test the components go first and the design after them.
    ElementBinder().ReleaseElement(taster);
    ElementBinder().ReleaseElement(schalter);
}

TEST(SwitchComponents, ALogicSwitchOnAtStartDrivesHighFromTheFirstStep)
{
    SwitchBound<TBTSchalter> b;
    b.element.SetEingeschaltet(true);
    ComponentBench bench(b.component);
    bench.Start();
    // Checked before any step has run: the start itself already puts the switch's state on the
    // output.
    EXPECT_EQ(bench.Output(0), 5.0L);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 5.0L);
    b.element.SetEingeschaltet(false);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0.0L);
    // Written only on a change: an output changed by others stays.
    b.component.Output(0).Value = 3.0L;
    // The switch has stayed off since the last step, so this one writes nothing and the 3 remains.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 3.0L);
}

TEST(SwitchComponents, TwoInputsPassTheChosenOne)
{
    SwitchBound<TBTAnalogTaster> b;
    ComponentBench bench(b.component);
    bench.SetInput(0, 3.3L);
    bench.SetInput(1, -2.0L);
    bench.Start();
    bench.Step();
    // Off passes input 0 and on passes input 1, each with its analog value unchanged, negative
    // ones included.
    EXPECT_EQ(bench.Output(0), 3.3L);
    b.element.SetEingeschaltet(true);  // held
    bench.Step();
    EXPECT_EQ(bench.Output(0), -2.0L);
}

TEST(SwitchComponents, TwoOutputsRouteTheInput)
{
    SwitchBound<TBTAnalogSchalter2> b;
    // The pin order is the reverse of the numbers in the names: index 0 is A1, fed when the switch
    // is on, and index 1 is A0, fed when it is off.
    EXPECT_EQ(b.component.Output(0).Name(), QStringLiteral("A1"));
    EXPECT_EQ(b.component.Output(1).Name(), QStringLiteral("A0"));
    ComponentBench bench(b.component);
    bench.Disconnect(0);
    bench.Start();
    bench.Step();
    // With the input open, both outputs read 0.
    EXPECT_EQ(bench.Output(0), 0.0L);
    EXPECT_EQ(bench.Output(1), 0.0L);
    bench.SetInput(0, 7.0L);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0.0L);
    EXPECT_EQ(bench.Output(1), 7.0L);
    b.element.SetEingeschaltet(true);
    bench.Step();
    // Switching over moves the 7 to A1 and also puts A0 back to 0, so the output no longer chosen
    // does not keep its old value.
    EXPECT_EQ(bench.Output(0), 7.0L);
    EXPECT_EQ(bench.Output(1), 0.0L);
}

TEST(SwitchComponents, WithoutAnElementEverySwitchIsOff)
{
    TBTSchalter sw;
    // No element is bound here, so the component has to start and step without one.
    ComponentBench bench(sw);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0.0L);
}

TEST(SwitchComponents, PrefixesAndTypeNamesComeFromTheLanguageOfCreation)
{
    struct Case {
        // A function and not a finished component, because the prefix is settled when the
        // component is made and that has to happen under each language in turn.
        std::function<std::unique_ptr<TIOBauteil>()> make;
        const char* prefix[3];
        int inputs, outputs, help;
    } cases[] = {
        {[] { return std::make_unique<TBTSchalter>(); }, {"S", "SW", "IN"}, 0, 1, 18100},
        {[] { return std::make_unique<TBTTaster>(); }, {"T", "PB", "BP"}, 0, 1, 18105},
        {[] { return std::make_unique<TBTAnalogSchalter>(); }, {"SB", "SWB", "CM"}, 2, 1, 18165},
        {[] { return std::make_unique<TBTAnalogTaster>(); }, {"TB", "PBB", "BP"}, 2, 1, 18165},
        {[] { return std::make_unique<TBTAnalogSchalter2>(); }, {"SA", "SWA", "INA"}, 1, 2, 18170},
        {[] { return std::make_unique<TBTAnalogTaster2>(); }, {"TA", "PBA", "PBA"}, 1, 2, 18170},
    };
    for (const Case& c : cases)
        for (std::uint8_t language : {0, 1, 2}) {
            ScopedLanguage scoped(language);
            auto component = c.make();
            EXPECT_EQ(component->TypePrefix(), QString::fromUtf8(c.prefix[language]));
            EXPECT_EQ(component->InputCount(), c.inputs);
            EXPECT_EQ(component->OutputCount(), c.outputs);
            EXPECT_EQ(component->HelpContext, c.help);
            EXPECT_EQ(component->FPElementClass(), QStringLiteral("TSchalter"));
            // Changes to the next language (2 goes round to 0) while the component exists; its
            // prefix must stay the one it was made with.
            ScopedLanguage other((language + 1) % 3);
            EXPECT_EQ(component->TypePrefix(), QString::fromUtf8(c.prefix[language]));
        }
    ScopedLanguage german(0);
    EXPECT_EQ(TBTAnalogSchalter().GetTypeName(), QStringLiteral("Schalter\r2 Eingänge"));
}

TEST(SwitchComponents, AStreamWithOtherPinCountsIsDamage)
{
    TBTAnalogSchalter2 sw;
    TBTAnalogSchalter2 read;
    // The class has one input and two outputs. Counts of 0 and 0 or of 1 and 1 are refused, and
    // the same object must still accept 1 and 2 afterwards.
    EXPECT_THROW(ComponentBench::Read(read, withPinCounts(sw, 0, 0), 41), StreamError);
    EXPECT_THROW(ComponentBench::Read(read, withPinCounts(sw, 1, 1), 41), StreamError);
    EXPECT_EQ(ComponentBench::Read(read, withPinCounts(sw, 1, 2), 41), 0);
    EXPECT_EQ(read.InputCount(), 1);
    EXPECT_EQ(read.OutputCount(), 2);
    TBTSchalter plain, copy;
    // A component read from a stream and written again gives the same bytes as the one it came
    // from.
    EXPECT_EQ(ComponentBench::RoundTrip(plain, copy, 41), ComponentBench::Write(plain));
}

TEST(SwitchComponents, TheSymbolFollowsTheStateShownLast)
{
    SwitchBound<TBTTaster> b;
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    b.component.Paint(p);
    EXPECT_FALSE(b.component.ShownState());
    b.element.SetEingeschaltet(true);
    // Drawing the pin states takes over the element's present state as the one shown; Paint alone
    // does not.
    b.component.DrawPinStates(p);
    EXPECT_TRUE(b.component.ShownState());
    b.element.SetEingeschaltet(false);
    b.component.Paint(p);  // a repaint alone keeps the state shown last
    // The element is off by now, but no pin states have been drawn since, so the symbol still
    // shows it as on.
    EXPECT_TRUE(b.component.ShownState());
    SwitchBound<TBTAnalogTaster> two;
    // There is no result to compare here; the painting only has to run through in the component's
    // states.
    PaintInEveryState(two.component, p);
    SwitchBound<TBTAnalogTaster2> twoOut;
    PaintInEveryState(twoOut.component, p);
    PaintInEveryState(b.component, p);
}

TEST(LampComponent, TheInputIsTheLampsVoltage)
{
    TBTLampe component;
    TPLampe lamp;
    lamp.LampColor = 0x0000FF;
    component.SetFPElement(&lamp);
    EXPECT_EQ(component.InputCount(), 1);
    EXPECT_EQ(component.OutputCount(), 0);
    EXPECT_EQ(component.Input(0).Name(), QString());
    EXPECT_EQ(component.TypePrefix(), QStringLiteral("LA"));
    ComponentBench bench(component);
    bench.SetInput(0, 2.5L);
    bench.Start();
    bench.Step();
    // 2.5 is half of the 5 that stands for high, so the colour part 0xFF drops to half: 127.5,
    // shown as 0x80.
    EXPECT_EQ(lamp.ShownColour(), TColor(0x000080));
    bench.Disconnect(0);
    bench.Step();
    // An open input leaves the lamp dim and not dark: 0x4C is about three tenths of 0xFF.
    EXPECT_EQ(lamp.ShownColour(), TColor(0x00004C));
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    PaintInEveryState(component, p);
    TBTLampe read;
    // The lamp has one input and no output, so a stream claiming 3 and 2 is refused.
    EXPECT_THROW(ComponentBench::Read(read, withPinCounts(component, 3, 2), 41), StreamError);
}

} // namespace
