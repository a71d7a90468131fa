// The component model: layout, signal access, pin counts, hint, state
// sections and the component data stream.

#include "core/Bt_Front.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/ReadContext.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A bare component with chosen pin counts and a type name.
class Plain : public TIOBauteil {
    // The type name and counts can change after construction, so one class serves the layout,
    // signal, naming and stream tests alike.
    QX_CLASS(Plain)

public:
    // Without arguments there are no pins. The stream tests start from that state, so the pins
    // they check afterwards come from the data read.
    Plain(int inputs = 0, int outputs = 0)
    {
        SetInputCount(inputs);
        SetOutputCount(outputs);
    }
    // Returns a field, not a constant, so a test can swap the type name on a live component. A
    // component without a name of its own then answers GetName with the new type name.
    QString GetTypeName() const override { return typeName; }
    // Any counts: the probe of the stream layout itself.
    bool AllowsPinCounts(int, int) const override { return true; }
    QString typeName = QStringLiteral("Plain");
};

// Offsets from the component's (X, Y). The layout loop adds 1000 and 2000 before comparing.
struct PinAt {
    int x, y;
};

// ---------------------------------------------------------------- layout

TEST(ComponentLayout, BodyPinsAndBoundsFollowCountsAndMirror)
{
    // The expected numbers follow from a pitch of 40. The body is 40 high per pin on the fuller
    // side, counted as at least one pin, plus 40: five inputs give 240. The first pin of the
    // shorter side is centred in half-pitches of 20: with two inputs against nine outputs the body
    // is 400 high, 20 / 3 rounds to 7, so input 0 lies at 140 and input 1 one pitch below at 180.
    // Pins on the right side run from the bottom up, those on the left from the top down,
    // whichever kind sits there.
    struct Case {
        int inputs, outputs;
        bool mirrored;
        TRect body;  // relative to (X, Y)
        std::vector<PinAt> ins, outs;
        TRect bounds;
    } cases[] = {
        {1, 1, false, {0, 0, 100, 80}, {{-40, 40}}, {{140, 40}}, {-68, -8, 168, 88}},
        {1, 1, true, {0, 0, 100, 80}, {{140, 40}}, {{-40, 40}}, {-68, -8, 168, 88}},
        {2, 1, false, {0, 0, 100, 120}, {{-40, 40}, {-40, 80}}, {{140, 60}}, {-68, -8, 168, 128}},
        // Output 0 lowest; inputs step round(2.5) = 2 pitches.
        {3, 4, false, {0, 0, 100, 200}, {{-40, 40}, {-40, 80}, {-40, 120}},
         {{140, 160}, {140, 120}, {140, 80}, {140, 40}}, {-68, -8, 168, 208}},
        {3, 4, true, {0, 0, 100, 200}, {{140, 120}, {140, 80}, {140, 40}},
         {{-40, 40}, {-40, 80}, {-40, 120}, {-40, 160}}, {-68, -8, 168, 208}},
        // Only an output; no pins at all; only an input, mirrored.
        {0, 1, false, {0, 0, 100, 80}, {}, {{140, 40}}, {-8, -8, 168, 88}},
        {0, 0, false, {0, 0, 100, 80}, {}, {}, {-68, -8, 108, 88}},
        {1, 0, true, {0, 0, 100, 80}, {{140, 40}}, {}, {-8, -8, 168, 88}},
        // Body width by the longer side.
        {5, 1, false, {0, 0, 140, 240}, {{-40, 40}, {-40, 80}, {-40, 120}, {-40, 160}, {-40, 200}}, {{180, 120}},
         {-68, -8, 208, 248}},
        {2, 9, false, {0, 0, 160, 400}, {{-40, 140}, {-40, 180}}, {}, {-68, -8, 228, 408}},  // step round(20 / 3) = 7 pitches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inputs << " in, " << c.outputs << " out, mirrored " << c.mirrored);
        Plain comp(c.inputs, c.outputs);
        comp.X = 1000;
        comp.Y = 2000;
        comp.SetMirrored(c.mirrored);
        EXPECT_EQ(comp.Body(), c.body.Moved(1000, 2000));
        EXPECT_EQ(comp.GetBounds(), c.bounds.Moved(1000, 2000));
        // Only the pins listed in a case are compared. The last case has nine outputs but an empty
        // output list, so it checks the inputs, the body and the bounds alone.
        for (size_t i = 0; i < c.ins.size(); ++i) {
            EXPECT_EQ(comp.Input(int(i)).X, 1000 + c.ins[i].x) << "input " << i;
            EXPECT_EQ(comp.Input(int(i)).Y, 2000 + c.ins[i].y) << "input " << i;
            EXPECT_EQ(comp.Input(int(i)).PinLength, 40);
        }
        for (size_t i = 0; i < c.outs.size(); ++i) {
            EXPECT_EQ(comp.Output(int(i)).X, 1000 + c.outs[i].x) << "output " << i;
            EXPECT_EQ(comp.Output(int(i)).Y, 2000 + c.outs[i].y) << "output " << i;
        }
    }
}

TEST(ComponentLayout, MoveLaysPinsOutAgainAndHitTestUsesDevicePixels)
{
    Plain comp(1, 1);
    // Y starts at 300 as well: after the move by -40 the component lies at 260, and its single pin
    // 40 below that.
    EXPECT_EQ(comp.X, 300);  // where a new component lies
    comp.MoveBy(100, -40);
    EXPECT_EQ(comp.Input(0).X, 400 - 40);
    EXPECT_EQ(comp.Input(0).Y, 260 + 40);

    // Zoom 5: 254 board units are 80 pixels.
    QTransform t;
    t.scale(80.0 / 254, 80.0 / 254);
    // Each edge is scaled and rounded to the nearest pixel: 332 * 80 / 254 = 104.57 gives 105, and
    // 568 * 80 / 254 = 178.9 gives 179.
    const TRect px = MapToDevice(comp.GetBounds(), t);  // board 332..568 x 252..348
    EXPECT_EQ(px, (TRect{105, 79, 179, 110}));
    EXPECT_TRUE(comp.HitTest(QPoint(105, 79), t));
    // Right and bottom edges are exclusive: with edges at 179 and 110, pixel (178, 109) is the
    // last one hit and column 179 already misses.
    EXPECT_TRUE(comp.HitTest(QPoint(178, 109), t));
    EXPECT_FALSE(comp.HitTest(QPoint(179, 100), t));
    EXPECT_FALSE(comp.HitTest(QPoint(104, 100), t));
}

// ---------------------------------------------------------- signal access

TEST(ComponentSignals, InputReadsFollowSourceAndInversion)
{
    // Open means that the bench is given no source for the pin. Such an input reads high as a bool
    // and as level 5, but as the number 0.
    enum Src { Open, Number, Text };
    struct Case {
        Src src;
        Extended value;
        QString text;
        bool inverted;
        // The three reads differ for the same source. A bool is high from 2.5 upwards, 2.5
        // included, while an inverted level turns to 0 only above 2.5. At exactly 2.5 inverted,
        // the bool is therefore false but the level is 5. The value read merely changes sign, so
        // -7 inverted reads as 7, yet as a bool it is low turned high.
        bool asBool;
        Extended asValue;
        Extended asLevel;
    } cases[] = {
        {Open, 0, {}, false, true, 0.0L, 5.0L},
        {Open, 0, {}, true, false, -0.0L, 0.0L},
        {Number, 2.5L, {}, false, true, 2.5L, 2.5L},
        {Number, 2.5L, {}, true, false, -2.5L, 5.0L},  // level: not above 2.5
        {Number, 2.4999L, {}, false, false, 2.4999L, 2.4999L},
        {Number, 3.0L, {}, true, false, -3.0L, 0.0L},
        {Number, -7.0L, {}, true, true, 7.0L, 5.0L},
        {Text, 0, QStringLiteral("tRuE"), false, true, 5.0L, 5.0L},
        {Text, 0, QStringLiteral("it is TRUE"), true, false, -5.0L, 0.0L},
        {Text, 0, QStringLiteral("12,5 V"), false, true, 12.5L, 12.5L},
        {Text, 0, QStringLiteral("1.5"), false, false, 1.5L, 1.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Plain comp(1, 0);
        ComponentBench bench(comp);
        // The inversion belongs to the reading pin, not to the source, so it applies to an open
        // input too.
        comp.Input(0).Inverted = c.inverted;
        if (c.src == Number)
            bench.SetInput(0, c.value);
        else if (c.src == Text)
            bench.SetInputText(0, c.text);
        EXPECT_EQ(comp.GetInputBool(0), c.asBool);
        EXPECT_EQ(comp.GetInputValue(0), c.asValue);
        // -0.0 and 0.0 compare equal, so the line above cannot tell them apart. The sign bit shows
        // that an inverted open input really gives a negated zero.
        EXPECT_EQ(std::signbit(comp.GetInputValue(0)), std::signbit(c.asValue));
        EXPECT_EQ(comp.GetInputLevel(0), c.asLevel);
    }
}

TEST(ComponentSignals, TextSourceIsReadFromItsStringNotItsValue)
{
    Plain comp(1, 0);
    ComponentBench bench(comp);
    bench.SetInputText(0, QStringLiteral("1"));
    // The number 5 would read high. The bool stays false because the text "1" is converted
    // instead, and 1 lies below 2.5.
    bench.SourceOf(0).Value = 5.0L;  // written as a number later
    EXPECT_FALSE(comp.GetInputBool(0));
    EXPECT_EQ(comp.GetInputString(0), QStringLiteral("1"));

    // Writing a number turns the source back into a numeric one. Its text form has a decimal comma
    // and stops after eight places here.
    bench.SetInput(0, 1.0L / 3);
    EXPECT_EQ(comp.GetInputString(0), QStringLiteral("0,33333333"));
    // Without a source the string is empty, although the same open pin reads high as a bool.
    bench.Disconnect(0);
    EXPECT_EQ(comp.GetInputString(0), QString());
}

TEST(ComponentSignals, InputWordClampsAndRoundsHalvesToEven)
{
    // The range is 0 to 65535, and NAN counts as 0. A half goes to the even neighbour, so 2.5
    // gives 2 but 3.5 gives 4; 65535.5 would round to 65536 and is held at 65535.
    const struct {
        Extended in;
        std::int64_t word;
    } cases[] = {{70000, 65535}, {-3, 0}, {2.5L, 2}, {3.5L, 4}, {65535.4L, 65535}, {65535.5L, 65535},
                 {0.5L, 0}, {1.5L, 2}, {NAN, 0}, {-0.0L, 0}};
    Plain comp(1, 0);
    ComponentBench bench(comp);
    for (const auto& c : cases) {
        bench.SetInput(0, c.in);
        EXPECT_EQ(comp.GetInputWord(0), c.word) << double(c.in);
    }
    // An open input gives the word 0, in line with its value and not with its high bool.
    bench.Disconnect(0);
    EXPECT_EQ(comp.GetInputWord(0), 0);
}

// Three single-output components whose outputs share one net.
struct WiredNet {
    // The components are members because the net is joined through the addresses of their output
    // pins, which have to stay valid as long as the net is used.
    Plain a{0, 1}, b{0, 1}, c{0, 1};
    WiredNet()
    {
        TWiredNet::Join({&a.Output(0), &b.Output(0), &c.Output(0)});
    }
    // Reads the value at each pin, so a comparison also proves that a write by one driver has
    // reached the other two.
    std::vector<Extended> values() const { return {a.Output(0).Value, b.Output(0).Value, c.Output(0).Value}; }
};

TEST(ComponentSignals, WiredOutputsGiveOrOfLevelsAndSumOfValues)
{
    WiredNet net;
    net.a.SetOutputBool(0, false);
    net.b.SetOutputBool(0, true);
    net.c.SetOutputBool(0, false);
    EXPECT_EQ(net.values(), (std::vector<Extended>{5, 5, 5}));
    // The net drops only now, when the last high driver goes low. Each driver's own contribution
    // is remembered between writes.
    net.b.SetOutputBool(0, false);
    EXPECT_EQ(net.values(), (std::vector<Extended>{0, 0, 0}));

    net.a.SetOutputValue(0, 1);
    net.b.SetOutputValue(0, 2);
    net.c.SetOutputValue(0, 3);
    EXPECT_EQ(net.values(), (std::vector<Extended>{6, 6, 6}));

    // An inverted driver contributes its negated value; a level write sums too.
    net.c.Output(0).Inverted = true;
    // The earlier 1 and 2 still count, and the inverted third output adds -1.5: 1 + 2 - 1.5 = 1.5
    // on every pin.
    net.c.SetOutputLevel(0, 1.5L);
    EXPECT_EQ(net.values(), (std::vector<Extended>{1.5L, 1.5L, 1.5L}));
}

TEST(ComponentSignals, OutputWritesAloneHonourInversion)
{
    Plain comp(0, 1);
    TBauteilPin& out = comp.Output(0);
    comp.SetOutputBool(0, true);
    EXPECT_EQ(out.Value, 5.0L);
    out.Inverted = true;
    comp.SetOutputBool(0, true);
    EXPECT_EQ(out.Value, 0.0L);
    // For an inverted output the two full levels swap, 5 becoming 0 and 0 becoming 5, while a
    // level in between such as 1.5 is negated like a plain value.
    comp.SetOutputLevel(0, 1.5L);
    EXPECT_EQ(out.Value, -1.5L);
    comp.SetOutputLevel(0, 5.0L);
    EXPECT_EQ(out.Value, 0.0L);
    comp.SetOutputLevel(0, 0.0L);
    EXPECT_EQ(out.Value, 5.0L);
    comp.SetOutputValue(0, 2.0L);
    EXPECT_EQ(out.Value, -2.0L);
    // Text ignores the inversion and carries its number.
    comp.SetOutputString(0, QStringLiteral("true"));
    EXPECT_EQ(out.StringValue, QStringLiteral("true"));
    EXPECT_EQ(out.Value, 5.0L);
    // The number is found behind other characters and keeps its own sign. The output is still
    // inverted here, yet the value stays -3.25.
    comp.SetOutputString(0, QStringLiteral("U=-3,25"));
    EXPECT_EQ(out.Value, -3.25L);
}

// ------------------------------------------------------------- pin counts

TEST(ComponentPins, CountChangesRecreateNameAndNotify)
{
    // While the Plain constructor runs, virtual calls do not reach this override, and the counter
    // is initialised after it. The counter therefore sees only the count changes made on the
    // finished object.
    class Named : public Plain {
    public:
        Named() : Plain(0, 0) {}
        void NameInputs() override
        {
            ++namedInputs;
            // Pin 0 exists only with a count above zero, so the override must not touch it
            // otherwise.
            if (InputCount() > 0)
                Input(0).SetName(QStringLiteral("/CLEAR_ALL_INPUTS"));
        }
        int namedInputs = 0;
    } comp;

    std::vector<std::string> calls;
    comp.OnBeforePinsChange = [&](TIOBauteil&) { calls.push_back("before"); };
    // Recording the count inside the callback shows that the new pins are already in place when it
    // runs.
    comp.OnAfterPinsChange = [&](TIOBauteil& c) { calls.push_back("after " + std::to_string(c.InputCount())); };

    comp.SetInputCount(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after 3"}));
    EXPECT_EQ(comp.namedInputs, 1);
    EXPECT_EQ(comp.Input(0).Name(), QStringLiteral("/CLEAR_ALL"));  // cut to 10
    EXPECT_EQ(comp.Input(2).Name(), QStringLiteral("E2"));
    EXPECT_EQ(comp.Input(2).Y, comp.Y + 120);  // laid out

    // The same count: notified before, pins and their settings kept.
    comp.Input(1).Inverted = true;
    // The address is compared as well as the flag: pins recreated with copied settings would still
    // break pointers held elsewhere, such as an input's Source.
    TBauteilPin* kept = &comp.Input(1);
    calls.clear();
    comp.SetInputCount(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    EXPECT_EQ(&comp.Input(1), kept);
    EXPECT_TRUE(comp.Input(1).Inverted);

    comp.SetOutputCount(2);
    EXPECT_EQ(comp.Output(1).Name(), QStringLiteral("A1"));
    EXPECT_FALSE(comp.Output(1).Inverted);
    // Counts outside the range are clamped instead of refused: negative ones to 0, large ones to
    // kMaxPinCount.
    comp.SetInputCount(-5);
    EXPECT_EQ(comp.InputCount(), 0);
    comp.SetInputCount(100000);
    EXPECT_EQ(comp.InputCount(), kMaxPinCount);
}

TEST(ComponentPins, TextPinFlagFollowsTheName)
{
    TBauteilPin p;
    p.SetName(QStringLiteral("$IN"));
    EXPECT_TRUE(p.IsText());
    // Only a leading $ marks a text pin. It also survives the cut to ten characters, since the
    // name is cut at its end.
    p.SetName(QStringLiteral("IN$"));
    EXPECT_FALSE(p.IsText());
    p.SetName(QStringLiteral("$ABCDEFGHIJK"));
    EXPECT_EQ(p.Name(), QStringLiteral("$ABCDEFGHI"));
    EXPECT_TRUE(p.IsText());
}

// A count change during a run keeps every pin another component may point
// at alive until the next preparation (run this under -DQX_SANITIZE=ON).
TEST(ComponentPins, CountChangeDuringRunLeavesNoDanglingPointers)
{
    Plain driver(0, 1), other(0, 1), reader(1, 0);
    // This reference is kept across the count change on purpose, to look at the retired pin. It
    // must not be used once ReleaseRetiredPins has run.
    TBauteilPin& old = driver.Output(0);
    TWiredNet::Join({&driver.Output(0), &other.Output(0)});
    reader.Input(0).Source = &driver.Output(0);

    // The flag is what makes the count change below retire the old pins instead of freeing them at
    // once.
    SimulationRunning = true;
    driver.SetOutputBool(0, true);
    driver.SetOutputCount(3);  // as a run-time dialog would
    ASSERT_TRUE(driver.HasRetiredPins());
    EXPECT_NE(&driver.Output(0), &old);
    EXPECT_FALSE(driver.Output(0).Wired);  // new pins join nets at the next start

    // The others keep working on the old pin until the run ends.
    EXPECT_TRUE(reader.GetInputBool(0));
    // The old net still holds the high level driver wrote before its pins were replaced, so a low
    // from the other output does not pull it down.
    other.SetOutputBool(0, false);
    EXPECT_EQ(old.Value, 5.0L);
    driver.SetOutputBool(2, true);
    EXPECT_EQ(reader.GetInputValue(0), 5.0L);
    SimulationRunning = false;

    // The next preparation binds afresh and frees the old pins.
    reader.Input(0).Source = &driver.Output(0);
    // Order matters: the reader has been bound to a new pin and the other output leaves the old
    // net before the retired pins are freed, so neither refers to them any more.
    other.Output(0).Wired.reset();
    driver.ReleaseRetiredPins();
    EXPECT_FALSE(driver.HasRetiredPins());
    // The reader goes low with this write, which proves that it now follows the new output 0.
    driver.SetOutputBool(0, false);
    EXPECT_FALSE(reader.GetInputBool(0));
}

// ------------------------------------------------------- identity and hint

TEST(ComponentIdentity, HintStateSectionAndName)
{
    TTestAnd gate;
    gate.SetNumber(3);
    // The hint is built from lines separated by CR: prefix with number, name, type name. The name
    // line is left out while the name equals the type name, as it does here.
    EXPECT_EQ(gate.GetHint(), QStringLiteral("AND 3\rAND"));
    // The section joins the sheet name and the component by a dot, with no blank between prefix
    // and number as the hint has.
    EXPECT_EQ(gate.StateSection(QStringLiteral("MAIN")), QStringLiteral("MAIN.AND3"));
    EXPECT_EQ(gate.StateSection(QStringLiteral("MAIN_MCR1")), QStringLiteral("MAIN_MCR1.AND3"));
    // A CR inside the name would look like a line break in the hint, so it is stored as a blank.
    gate.SetName(QStringLiteral("Tor\r1"));
    EXPECT_EQ(gate.GetName(), QStringLiteral("Tor 1"));
    EXPECT_EQ(gate.GetHint(), QStringLiteral("AND 3\rTor 1\rAND"));

    // No prefix: no first line. A type name with a CR: the default name
    // shows a blank there, and so differs from the type name.
    Plain vcc(0, 1);
    vcc.typeName = QStringLiteral("Vcc (+5V)");
    EXPECT_EQ(vcc.GetHint(), QStringLiteral("Vcc (+5V)"));
    vcc.typeName = QStringLiteral("Frequenz-\rzähler");
    EXPECT_EQ(vcc.GetName(), QStringLiteral("Frequenz- zähler"));
    EXPECT_EQ(vcc.GetHint(), QStringLiteral("Frequenz- zähler\rFrequenz-\rzähler"));

    // Fixed capacities.
    vcc.SetTypePrefix(QStringLiteral("ABCDEFGHIJKL"));
    // Longer text is cut without an error: the prefix to 10 characters, the element class below to
    // 20.
    EXPECT_EQ(vcc.TypePrefix(), QStringLiteral("ABCDEFGHIJ"));
    vcc.SetFPElementClass(QStringLiteral("TFP_AVeryLongElementClassName"));
    EXPECT_EQ(vcc.FPElementClass().size(), 20);
}

TEST(ComponentIdentity, PanelBoundHintAppendsTheElementHint)
{
    // The constructor sets up only the output and the prefix. The help context and body colour
    // checked below come from the base class.
    class Front : public TBTFront {
    public:
        Front()
        {
            SetOutputCount(1);
            SetTypePrefix(QStringLiteral("LED"));
        }
        QString GetTypeName() const override { return QStringLiteral("LED"); }
    } led;
    led.SetNumber(2);
    EXPECT_EQ(led.HelpContext, 17900);
    EXPECT_EQ(led.BodyColor1, RGB(234, 234, 234));
    EXPECT_EQ(led.GetHint(), QStringLiteral("LED 2\rLED"));
    TTestElement element;
    // Binding an element changes nothing while its hint is empty. Once it has one, the hint is
    // added as a last line in quotes.
    led.SetFPElement(&element);
    EXPECT_EQ(led.GetHint(), QStringLiteral("LED 2\rLED"));
    element.Hint = QStringLiteral("Pumpe an");
    EXPECT_EQ(led.GetHint(), QStringLiteral("LED 2\rLED\r\"Pumpe an\""));
}

TEST(ComponentIdentity, SelectionReachesTheStubWires)
{
    Plain comp(1, 1);
    TSegment stubIn, stubOut;
    comp.Input(0).Stub = &stubIn;
    comp.Output(0).Stub = &stubOut;
    std::vector<TBauteil*> reported;
    // The callback is global and captures a local list by reference, so it has to be cleared again
    // before this test returns.
    OnStubSelectionChanged = [&](TBauteil& s) { reported.push_back(&s); };
    comp.SetSelected(true);
    OnStubSelectionChanged = nullptr;
    EXPECT_TRUE(comp.GetSelected());
    EXPECT_TRUE(stubIn.GetSelected());
    EXPECT_TRUE(stubOut.GetSelected());
    // Each stub is reported once, the input's before the output's.
    EXPECT_EQ(reported, (std::vector<TBauteil*>{&stubIn, &stubOut}));
}

// ------------------------------------------------------------------ stream

// A component with two inputs (the second inverted) and one inverted
// output, mirrored, named and adjustable at run time.
void configure(Plain& c)
{
    c.X = 1240;
    c.Y = 19980;
    // The counts come before the inversion flags: the pins must exist, and a later change of count
    // would create new ones without the flags.
    c.SetInputCount(2);
    c.SetOutputCount(1);
    c.SetMirrored(true);
    c.Input(1).Inverted = true;
    c.Output(0).Inverted = true;
    c.RunTimeAdjustable = true;
    c.SetName(QStringLiteral("Ventil Süd"));
}

// The component part as a file of the given version holds it.
QByteArray storedAs(int version, bool withInverted, bool withNameAndFlag)
{
    ByteStream s;
    StreamWriter w(s);
    // The order is fixed: a leading integer, X, Y, the input count, the output count and the
    // mirror flag.
    w.writeInteger(0);
    w.writeInteger(1240);
    w.writeInteger(19980);
    w.writeInteger(2);
    w.writeInteger(1);
    w.writeBoolean(true);
    if (withInverted) {
        // One flag per pin without a count of its own, inputs first: input 0, input 1, output 0. A
        // reader needs the pin counts read before to know how many follow.
        w.writeBoolean(false);
        w.writeBoolean(true);
        w.writeBoolean(true);
    }
    if (withNameAndFlag) {
        w.writeBoolean(true);
        w.writeString(QStringLiteral("Ventil Süd"));
    }
    Q_UNUSED(version);
    return s.data();
}

TEST(ComponentStream, CurrentLayoutRoundTripsByteForByte)
{
    Plain c;
    configure(c);
    const QByteArray bytes = ComponentBench::Write(c);
    EXPECT_EQ(bytes, storedAs(41, true, true));
    // 40 is the first version with the run-time flag and the name, as the test of older files
    // shows with 39.
    for (int version : {40, 41, 255}) {
        Plain fresh;
        EXPECT_EQ(ComponentBench::RoundTrip(c, fresh, version), bytes) << version;
        // The body and pin positions are not stored. Equal ones show that the layout was worked
        // out again from the counts, the position and the mirror flag.
        EXPECT_EQ(fresh.Body(), c.Body());
        EXPECT_EQ(fresh.Input(0).X, c.Input(0).X);
        EXPECT_TRUE(fresh.Mirrored());
    }
}

TEST(ComponentStream, OlderFilesLackInversionFlagAndName)
{
    // The cases stand on both sides of each change: inversion flags are absent in 2 and present
    // from 3 on, while flag and name are still absent in 39.
    struct Case {
        int version;
        bool inverted, nameAndFlag;
    } cases[] = {{2, false, false}, {3, true, false}, {39, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Plain fresh(2, 1);
        fresh.Input(1).Inverted = true;  // same count: pins kept, flags must still be cleared
        // The name and the run-time flag are set first so that the checks below can tell a reset
        // from a field left alone.
        fresh.SetName(QStringLiteral("vorher"));
        fresh.RunTimeAdjustable = true;
        EXPECT_EQ(ComponentBench::Read(fresh, storedAs(c.version, c.inverted, c.nameAndFlag), c.version), 0);
        EXPECT_EQ(fresh.X, 1240);
        EXPECT_EQ(fresh.Y, 19980);
        EXPECT_TRUE(fresh.Mirrored());
        EXPECT_EQ(fresh.Input(1).Inverted, c.inverted);
        EXPECT_EQ(fresh.Output(0).Inverted, c.inverted);
        EXPECT_FALSE(fresh.RunTimeAdjustable);
        EXPECT_EQ(fresh.GetName(), QStringLiteral("Plain"));
        // Written back in the current layout.
        Plain expected;
        configure(expected);
        // What the old file lacks is set to its default, so the byte comparison covers the whole
        // component and not just the fields checked above.
        expected.Input(1).Inverted = expected.Output(0).Inverted = c.inverted;
        expected.RunTimeAdjustable = false;
        expected.SetName(QStringLiteral("Plain"));
        EXPECT_EQ(ComponentBench::Write(fresh), ComponentBench::Write(expected));
    }
}

TEST(ComponentStream, ALibrarySampleDiscardsTheStoredName)
{
    Plain c;
    configure(c);
    const QByteArray bytes = ComponentBench::Write(c);
    Plain fresh;
    fresh.typeName = QStringLiteral("Ventil");
    ByteStream stream(bytes, false);
    StreamReader reader(stream);
    TReadContext library(41, true);
    {
        // The scope hands the context to the reader for the block only; afterwards the reader has
        // none again. The context itself is declared outside and so outlives it.
        const TReaderContextScope carried(reader, library);
        fresh.ReadFromStream(reader, 41);
    }
    EXPECT_EQ(reader.context(), nullptr);
    // The stored name is dropped but still read. Otherwise data that follows the component in a
    // stream would be read from the wrong place.
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(fresh.GetName(), QStringLiteral("Ventil"));
    EXPECT_TRUE(fresh.RunTimeAdjustable);
}

TEST(ComponentStream, DamagedDataRaisesStreamError)
{
    Plain c;
    configure(c);
    const QByteArray good = ComponentBench::Write(c);
    // Cuts the data at every length from empty to one byte short, so each field is once the one
    // that breaks off. A fresh component each time keeps one failed read from affecting the next.
    for (int n = 0; n < good.size(); ++n) {
        Plain fresh;
        EXPECT_THROW(ComponentBench::Read(fresh, good.left(n), 41), StreamError) << n << " bytes";
    }

    auto withCount = [](int count) {
        ByteStream s;
        StreamWriter w(s);
        // Each of these small integers takes two bytes, a type byte and the number, which puts the
        // count at offset 6.
        for (int v : {0, 10, 10})
            w.writeInteger(v);
        w.writeInteger(count);
        w.writeInteger(0);
        w.writeBoolean(false);
        return s.data();
    };
    for (int bad : {-1, kMaxPinCount + 1, 1 << 30}) {
        Plain fresh;
        // Caught by hand, not with EXPECT_THROW, because the kind and the offset of the error are
        // checked too.
        try {
            ComponentBench::Read(fresh, withCount(bad), 41);
            ADD_FAILURE() << bad;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::BadValue) << bad;
            EXPECT_EQ(e.offset(), 6) << bad;  // where the count stands
        }
    }
    Plain fresh;
    // The limit itself is accepted. Version 2 is used because it expects no inversion flags; under
    // 41 the same bytes would end too early, with one flag due for each pin.
    EXPECT_EQ(ComponentBench::Read(fresh, withCount(kMaxPinCount), 2), 0);
    EXPECT_EQ(fresh.InputCount(), kMaxPinCount);

    // A string where a number belongs.
    QByteArray wrong = good;
    // The leading 0 takes bytes 0 and 1, so byte 2 is the type byte of X.
    wrong[2] = char(ValueType::String);
    EXPECT_THROW(ComponentBench::Read(fresh, wrong, 41), StreamError);
}

TEST(ComponentStream, ClassDataFollowsWithItsOwnVersion)
{
    TTestConst k;
    k.Value = -12.75L;
    k.Output(0).Inverted = true;
    for (int version : {41, 255}) {
        TTestConst fresh;
        EXPECT_EQ(ComponentBench::RoundTrip(k, fresh, version), ComponentBench::Write(k));
        EXPECT_EQ(fresh.Value, -12.75L);
    }
    // Data of version 0 carries no value: the default applies, and the
    // object takes its own version again.
    ByteStream s;
    StreamWriter w(s);
    k.DataVersion = 0;
    // The qualified call writes only the base part, with the version 0 set above, and leaves out
    // the value that the class's own method would add.
    k.TGrundBT::WriteToStream(w);
    TTestConst old;
    // Differs from the default of 5, so the check below proves that reading sets the default and
    // does not just leave the old value.
    old.Value = 1;
    EXPECT_EQ(ComponentBench::Read(old, s.data(), 41), 0);
    EXPECT_EQ(old.Value, 5.0L);
    EXPECT_EQ(old.DataVersion, TTestConst::kDataVersion);
}

// ------------------------------------------------------------ test bench

TEST(ComponentBench, DrivesStepsAndKeepsState)
{
    TTestAnd gate(3);
    ComponentBench bench(gate);
    bench.SetInputBool(0, true);
    bench.SetInputText(1, QStringLiteral("TRUE"));
    bench.Start();
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));  // input 2 open reads high
    // Inputs 0 and 1 stay high; the open input now reads low and alone pulls the gate down.
    gate.Input(2).Inverted = true;
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));

    // Sources survive a count change.
    gate.SetInputCount(2);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    bench.Stop();
    EXPECT_FALSE(SimulationRunning);

    TTestConst k;
    k.SetNumber(4);
    k.Value = 2.25L;
    ComponentBench kb(k);
    kb.SaveState(QStringLiteral("MAIN_MCR1"));
    EXPECT_TRUE(kb.Ini().valueExists(QStringLiteral("MAIN_MCR1.K4"), QStringLiteral("Value")));
    // Overwritten so that 2.25 can only come back from the saved state.
    k.Value = 0;
    kb.LoadState(QStringLiteral("MAIN_MCR1"));
    EXPECT_EQ(k.Value, 2.25L);
    kb.Start();
    // The value is on the output after Start alone, before any step.
    EXPECT_EQ(kb.Output(0), 2.25L);
    kb.Ini().clear();
    kb.LoadState();
    EXPECT_EQ(k.Value, 5.0L);  // missing key: the default
}

} // namespace
