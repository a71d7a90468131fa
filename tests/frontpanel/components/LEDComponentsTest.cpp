// The LED components and the bar components driving their elements: what
// each step hands over, the run's start and stop, the sensor outputs and
// their dialog, the pins after reading.

#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_Leuchtbalken.h"
#include "frontpanel/components/BT_Zeiger.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A component bound to a new element of the class it names.
template <class Element, class Component>
struct LedBound {
    // The component is declared before the element, so the element is destroyed first. That is why
    // the destructor has to detach it.
    Component c;
    std::unique_ptr<TFP_Element> owned;
    Element* e = nullptr;

    LedBound()
    {
        // The classes must be registered before Create can find one by name. Each bound pair calls
        // this, so it has to bear being called again.
        registerFrontPanel();
        owned = PanelElementClasses().Create(c.FPElementClass());
        // Stays null if the registry made an element of another class, which the identity test
        // checks before it uses the pairs.
        e = dynamic_cast<Element*>(owned.get());
        c.SetFPElement(owned.get());
    }
    // The body runs before the members are destroyed, so the component lets go of the element
    // while it still exists.
    ~LedBound() { c.SetFPElement(nullptr); }
};

QStringList names(std::span<const TBauteilPin> pins)
{
    QStringList out;
    for (const TBauteilPin& p : pins)
        out << p.Name();
    return out;
}

TEST(LedComponents, IdentityPinsAndElementClasses)
{
    // The type names expected below are the French ones, so the language has to be set before they
    // are asked for.
    ScopedLanguage french(2);
    LedBound<TPLED, TBTLed> led;
    LedBound<TDuoLED, TBTDuoLED> duo;
    LedBound<TRGBLED, TBTRGB_LED> rgb;
    ASSERT_TRUE(led.e && duo.e && rgb.e) << "TPLed finds TPLED in any letter case";
    EXPECT_EQ(led.c.GetTypeName(), QStringLiteral("Led"));
    EXPECT_EQ(duo.c.GetTypeName(), QStringLiteral("Led double"));
    EXPECT_EQ(rgb.c.GetTypeName(), QStringLiteral("Led RGB"));
    EXPECT_EQ(led.c.TypePrefix() + duo.c.TypePrefix() + rgb.c.TypePrefix(), QStringLiteral("LEDDLEDRGB"));
    EXPECT_EQ(led.c.InputCount(), 1);
    EXPECT_EQ(led.c.OutputCount(), 0);
    EXPECT_EQ(names(duo.c.Inputs()), QStringList({"L1", "L2"}));
    EXPECT_EQ(names(rgb.c.Inputs()), QStringList({"R", "G", "B"}));
    EXPECT_EQ(led.c.HelpContext + duo.c.HelpContext + rgb.c.HelpContext, 18005 + 18010 + 18012);
}

TEST(LedComponents, OpenInputLightsTheLedAndTheRunStartAndStopDarkenIt)
{
    LedBound<TPLED, TBTLed> b;
    ComponentBench bench(b.c);
    // Lit by hand first, so that the darkening at the start can be seen.
    b.e->SetEingeschaltet(true);
    bench.Start();
    EXPECT_FALSE(b.e->Eingeschaltet()) << "a start darkens the LED";
    bench.Step();
    EXPECT_TRUE(b.e->Eingeschaltet()) << "an open input reads high";
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_FALSE(b.e->Eingeschaltet());
    bench.SetInputBool(0, true);
    bench.Step();
    // Counts repaint requests instead of looking at the state: the LED would be lit either way,
    // and only the count tells whether the value was handed over again.
    const int repaints = b.e->RepaintRequests();
    bench.Step(5);
    EXPECT_EQ(b.e->RepaintRequests(), repaints) << "an unchanged input hands nothing over";
    // The input is still high here, so the dark LED comes from the stop and not from a signal.
    bench.Stop();
    EXPECT_FALSE(b.e->Eingeschaltet());
}

TEST(LedComponents, SensorOutputsFollowTheMouseOnTheLed)
{
    LedBound<TPLED, TBTLed> b;
    // A new LED component has no outputs, so the three sensor outputs are switched on before the
    // bench takes it over.
    b.c.SetOutputCount(3);
    EXPECT_EQ(names(b.c.Outputs()), QStringList({"S", "R", "L"}));
    ComponentBench bench(b.c);
    bench.Start();
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0) || bench.OutputHigh(1) || bench.OutputHigh(2));
    // Sends the event straight to the element, without a shown window. sendEvent returns after the
    // event is handled, so the next step already sees the new mouse state.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(4, 4), QPointF(4, 4), button, held, Qt::NoModifier);
        QApplication::sendEvent(b.e, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    EXPECT_FALSE(bench.OutputHigh(1));
    EXPECT_TRUE(bench.OutputHigh(2));
    // Left is released before right is pressed, so L has to fall in the same step in which R
    // rises.
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(1));
    EXPECT_FALSE(bench.OutputHigh(2));
}

TEST(LedComponents, SensorCheckBoxSetsThreeOutputsOrNone)
{
    // The dialog row is looked up by its German caption, so the test needs this language.
    ScopedLanguage german(0);
    TBTLed led;
    ScriptedPresenter dialog;
    // On comes first, so that the second pass has three outputs to take away and does not merely
    // find none.
    for (bool checked : {true, false}) {
        // Runs while the dialog is up. It only sets the pending value, which EditProperties then
        // takes over; checked is copied, so each pass keeps its own.
        dialog.edit = [checked](TDefault_Dlg& d) {
            d.PropScrollbox.FindRow(QStringLiteral("Sensorausgänge"))->Pending = checked;
        };
        EXPECT_EQ(led.EditProperties(), mrOk);
        EXPECT_EQ(led.OutputCount(), checked ? 3 : 0);
        EXPECT_EQ(dialog.help, 18005);
        EXPECT_EQ(dialog.caption, QStringLiteral("LED"));
    }
}

TEST(LedComponents, DuoStatusFromBothInputs)
{
    LedBound<TDuoLED, TBTDuoLED> b;
    ComponentBench bench(b.c);
    bench.Start();
    bench.Step();
    EXPECT_EQ(b.e->CurrentColor(), b.e->ColorBoth) << "open inputs read high";
    // The status counts L1 as 1 and L2 as 2: only L2 gives 2, both give 3, neither gives 0.
    const struct {
        bool l1, l2;
        int status;
    } cases[] = {{true, false, 1}, {false, true, 2}, {false, false, 0}, {true, true, 3}};
    for (const auto& c : cases) {
        bench.SetInputBool(0, c.l1);
        bench.SetInputBool(1, c.l2);
        bench.Step();
        EXPECT_EQ(b.e->DuoLEDStatus(), c.status);
    }
}

TEST(LedComponents, RgbChannelsFromVolts)
{
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // The rows fit 51 per volt, rounded and held within 0 to 255: 2.5 V gives 127.5 and so 128,
    // 0.05 V gives 2.55 and so 3, 12 V stops at 255. A NaN counts as 0.
    const struct {
        long double volts;
        int channel;
    } cases[] = {{2.5L, 128}, {-3, 0}, {12, 255}, {nan, 0}, {5, 255}, {0, 0}, {inf, 255}, {-inf, 0}, {0.05L, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(TBTRGB_LED::Channel(c.volts), c.channel) << double(c.volts);

    LedBound<TRGBLED, TBTRGB_LED> b;
    ComponentBench bench(b.c);
    // One ordinary value, one below the range and one NaN, so the colour shows red at 128 and the
    // other two channels at 0.
    bench.SetInput(0, 2.5L);
    bench.SetInput(1, -3);
    bench.SetInput(2, nan);
    bench.Start();
    bench.Step();
    EXPECT_EQ(b.e->RGBFarbe(), RGB(128, 0, 0));
    // The NaN stays on the third input. It is unequal even to itself, so a plain comparison would
    // see a change in each step and ask for a repaint.
    const int repaints = b.e->RepaintRequests();
    bench.Step(3);
    EXPECT_EQ(b.e->RepaintRequests(), repaints);
    // Unlike the single LED, which a stop darkens, this one is left as the last step set it.
    bench.Stop();
    EXPECT_EQ(b.e->RGBFarbe(), RGB(128, 0, 0)) << "the RGB LED keeps its colour";
}

TEST(LedComponents, StreamsHoldOnlyThePinsOfTheClass)
{
    struct Case {
        std::unique_ptr<TIOBauteil> made, fresh;
        int inputs, outputs;  // in the data
        bool read;            // false: refused as damage
    };
    // The LED accepts one input with no output or with all three sensor outputs, so 1/2 is refused
    // although it lies between them. The other classes get counts that do not fit them.
    Case cases[] = {
        {std::make_unique<TBTLed>(), std::make_unique<TBTLed>(), 1, 3, true},
        {std::make_unique<TBTLed>(), std::make_unique<TBTLed>(), 1, 0, true},
        {std::make_unique<TBTLed>(), std::make_unique<TBTLed>(), 4, 2, false},
        {std::make_unique<TBTLed>(), std::make_unique<TBTLed>(), 1, 2, false},
        {std::make_unique<TBTLed>(), std::make_unique<TBTLed>(), 0, 0, false},
        {std::make_unique<TBTDuoLED>(), std::make_unique<TBTDuoLED>(), 1, 5, false},
        {std::make_unique<TBTRGB_LED>(), std::make_unique<TBTRGB_LED>(), 9, 0, false},
        {std::make_unique<TBTLedBar>(), std::make_unique<TBTLedBar>(), 3, 1, false},
        {std::make_unique<TBTLeuchtbalken>(), std::make_unique<TBTLeuchtbalken>(), 0, 0, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.made->ClassName().toStdString() + " " + std::to_string(c.inputs) + "/" +
                     std::to_string(c.outputs));
        const QByteArray bytes = ComponentBench::Write(*c.made);
        // The sound stream goes first, into the same object that then reads the altered counts.
        EXPECT_EQ(ComponentBench::RoundTrip(*c.made, *c.fresh, 41), bytes);
        const QByteArray data = withPinCounts(*c.made, c.inputs, c.outputs);
        // After a refusal the pin counts are not looked at, so the pass ends here.
        if (!c.read) {
            EXPECT_THROW(ComponentBench::Read(*c.fresh, data, 41), StreamError);
            continue;
        }
        EXPECT_EQ(ComponentBench::Read(*c.fresh, data, 41), 0);
        EXPECT_EQ(c.fresh->InputCount(), c.inputs);
        EXPECT_EQ(c.fresh->OutputCount(), c.outputs);
    }
}

TEST(LedComponents, SymbolsPaintInEveryStateWithTheLedColourWhenLive)
{
    {
        // The block ends the painter and the attached pairs before the check of the live colour
        // begins. The two bars have no element, so their symbols are painted unattached.
        QImage image(800, 800, QImage::Format_RGB32);
        QPainter p(&image);
        LedBound<TPLED, TBTLed> led;
        LedBound<TDuoLED, TBTDuoLED> duo;
        LedBound<TRGBLED, TBTRGB_LED> rgb;
        TBTLedBar bar;
        TBTLeuchtbalken lum;
        for (TIOBauteil* c : std::initializer_list<TIOBauteil*>{&led.c, &duo.c, &rgb.c, &bar, &lum})
            PaintInEveryState(*c, p);
    }
    LedBound<TPLED, TBTLed> live;
    // The LED stays lit in both passes. Grey without a run therefore comes from the symbol itself,
    // which shows the element's colour only while the simulation is running.
    live.e->SetEingeschaltet(true);
    live.c.ShowStates = true;
    const TRect& body = live.c.Body();
    const QPoint centre(body.Left + body.Width() / 2, body.Top + body.Height() / 2 - 12);
    for (bool running : {false, true}) {
        QImage image(800, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        // This is a global flag, so it is set just for the painting and cleared again before the
        // check; left on, it would reach into the tests that follow.
        SimulationRunning = running;
        {
            // The braces end the painter before the pixel is read from the image.
            QPainter p(&image);
            live.c.Paint(p);
        }
        SimulationRunning = false;
        EXPECT_EQ(image.pixelColor(centre), toQColor(running ? clLime : clGray)) << running;
    }
}

// ------------------------------------------------------------------ bars

TEST(BarComponents, StartEmptiesTheBarAtOnceAndKeepsItsTimers)
{
    LedBound<TLEDBAR, TBTLedBar> b;
    // Values that can be recognised afterwards: the start has to empty the bar without waiting for
    // these times and without losing them.
    b.e->SetLEDAttack(5);
    b.e->SetLEDDecay(50);
    b.e->SetWert(100);
    // The attack is ticked by hand, so the test needs no timer. The LEDs are numbered from the
    // top, so index 1 means the full bar.
    for (int i = 0; i < 20; ++i)
        b.e->AttackTick();
    ASSERT_EQ(b.e->CurrentIndex(), 1);
    ComponentBench bench(b.c);
    // Already present before the start, yet the bar must still come up empty; only the next step
    // hands the 50 over.
    bench.SetInput(0, 50);
    bench.Start();
    EXPECT_EQ(b.e->CurrentIndex(), 11) << "empty at once";
    EXPECT_EQ(b.e->LEDAttack(), 5);
    EXPECT_EQ(b.e->LEDDecay(), 50);
    EXPECT_TRUE(b.e->LEDPeakHold());
    EXPECT_EQ(b.e->PeakIndex(), 11) << "the peak marker lies below the lowest LED";
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(b.e->LedLit(i)) << i;
    // 50 of 100 lights the lower five of ten LEDs, 6 to 10, so the target is 6. On the same scale
    // 100 gives 1 and 0 gives 11, just below the last LED.
    bench.Step();
    EXPECT_EQ(double(b.e->Wert()), 50.0);
    EXPECT_EQ(b.e->TargetIndex(), 6);
}

TEST(BarComponents, ValuesReachTheElementOnlyWhenTheyChange)
{
    LedBound<TLeuchtbalken, TBTLeuchtbalken> b;
    ComponentBench bench(b.c);
    bench.SetInput(0, 30);
    bench.Start();
    EXPECT_EQ(b.e->LEDAttack(), 0);
    EXPECT_EQ(b.e->LEDDecay(), 50);
    bench.Step();
    EXPECT_EQ(b.e->LEDProzent(), 30);
    b.e->SetWert(80);  // an element changed behind the component's back
    bench.Step();
    EXPECT_EQ(b.e->LEDProzent(), 80) << "the same input is not handed over again";
    // A change from 30 to NaN is handed over once and empties the bar.
    bench.SetInput(0, std::numeric_limits<long double>::quiet_NaN());
    bench.Step();
    EXPECT_EQ(b.e->LEDProzent(), 0) << "not a number shows an empty bar";
    // The element is moved again to catch a second hand-over. NaN never equals itself, so a plain
    // comparison would send it in this step and bring the bar back to 0.
    b.e->SetWert(80);
    bench.Step();
    EXPECT_EQ(b.e->LEDProzent(), 80) << "a NaN that stays is no change";
}

} // namespace

// LEDs and pointer meters on a shown panel whose signals change in every
// step, stepped as the fast run loop steps (the event loop turns every 17
// steps): they paint at the display rate, not at every turn. Ten turns
// take far less than the display rate's period; the refresh then paints
// each element once.
TEST(PanelRate, ChangingElementsPaintAtTheDisplayRate)
{
    // The panel is declared before its children, so they are destroyed first and take themselves
    // off its list. The other way round it would delete objects that live on the stack.
    QWidget panel;
    panel.resize(400, 200);
    TPLED led(&panel);
    TMeter meter(&panel);
    led.setGeometry(4, 4, 30, 30);
    meter.setGeometry(40, 4, 150, 120);
    meter.SetMTraegheit(0);  // the pointer follows each value at once
    TBTLed ledComponent;
    TBTZeiger meterComponent;
    ledComponent.SetFPElement(&led);
    meterComponent.SetFPElement(&meter);
    ComponentBench ledBench(ledComponent), meterBench(meterComponent);
    ledBench.Start();
    meterBench.Start();
    panel.show();
    // The first paints after showing are worked off here, before the counters are installed, so
    // they do not enter the count.
    TPanelElement::RefreshAll();
    QCoreApplication::processEvents();
    PaintCount ledPaints, meterPaints;
    led.installEventFilter(&ledPaints);
    meter.installEventFilter(&meterPaints);
    int step = 0;
    // Ten turns of 17 steps make 170 steps, numbered 0 to 169. The last is odd and so sets the
    // LED's input high.
    for (int turn = 0; turn < 10; ++turn) {
        for (int k = 0; k < 17; ++k, ++step) {
            // The last step lights the LED, which the panel showed dark.
            ledBench.SetInputBool(0, step % 2 == 1);
            meterBench.SetInput(0, Extended(step % 100) * 0.1L);
            ledBench.Step();
            meterBench.Step();
        }
        QCoreApplication::processEvents();
    }
    // Up to two paints are allowed, since the display's own refresh may fall into the loop; one
    // paint for each turn would give ten.
    EXPECT_LE(ledPaints.Paints, 2);
    EXPECT_LE(meterPaints.Paints, 2);
    // The refresh shows the last values.
    TPanelElement::RefreshAll();
    // The refresh only asks for the paints; the event loop has to turn once more for them to reach
    // the counters.
    QCoreApplication::processEvents();
    EXPECT_GE(ledPaints.Paints, 1);
    EXPECT_GE(meterPaints.Paints, 1);
    // After the loop step is 170, one past the last step made, hence the minus 1.
    EXPECT_EQ(led.Eingeschaltet(), (step - 1) % 2 == 1);
    ledComponent.SetFPElement(nullptr);
    meterComponent.SetFPElement(nullptr);
}
