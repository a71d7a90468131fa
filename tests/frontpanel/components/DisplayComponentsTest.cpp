// The display components driving their elements: what each input gives,
// that an unchanged input hands nothing over, the counter's edges and reset,
// the ASCII display's clocking, and the text display's stream and dialog.

#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/displays/FP_7Segment.h"
#include "frontpanel/elements/displays/FP_ASCII.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/displays/FP_HexDisplay.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/components/BT_Displays.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The expected text comes from the element's own number format, so the comparison does not depend
// on the number of decimals or the decimal sign.
QString NumberFormatted(const TNumDisplay& display, double value)
{
    return display.NumberFormat.FormatValue(value);
}

// A component bound to an element of its own class, on a bench.
template <class C, class E>
struct DisplayBound {
    // Binding does not start the bench, so a test can set inputs and element values first and then
    // see what Start() makes of them.
    DisplayBound() { c.SetFPElement(&e); }
    ~DisplayBound() { c.SetFPElement(nullptr); }
    // The element is declared first and the bench last: the bench refers to the component, and the
    // component to the element until the destructor above unbinds them.
    E e;
    C c;
    ComponentBench bench{c};
};

// ------------------------------------------------------------ numeric

TEST(NumDisplayComponent, HandsOverOnlyChangedValues)
{
    DisplayBound<TBTNumDisplay, TNumDisplay> b;
    EXPECT_EQ(b.c.FPElementClass(), QStringLiteral("TNumDisplay"));
    // A value other than zero is set beforehand, so the zero after Start() must come from the
    // component.
    b.e.SetDisplayValue(3);
    b.bench.Start();
    EXPECT_EQ(b.e.DisplayValue(), 0.0);
    b.bench.SetInput(0, 2.5L);
    b.bench.Step();
    EXPECT_EQ(b.e.DisplayValue(), 2.5);
    // The element counts its invalidations. Steps with an unchanged input must leave the count
    // alone.
    const long long once = b.e.Invalidations();
    b.bench.Step(5);
    EXPECT_EQ(b.e.Invalidations(), once);
    // NaN is unequal even to itself, so a plain comparison with the last value would hand it over
    // again in every step.
    b.bench.SetInput(0, std::numeric_limits<Extended>::quiet_NaN());
    b.bench.Step();
    const long long nan = b.e.Invalidations();
    b.bench.Step(3);
    EXPECT_EQ(b.e.Invalidations(), nan);
}

// A value that changes in every step is only taken in the step: the
// display formats it and invalidates what changed at the display rate,
// once for all the values that came since, and shows the last of them.
TEST(NumDisplayComponent, FormatsAtTheDisplayRateNotInTheStep)
{
    DisplayBound<TBTNumDisplay, TNumDisplay> b;
    std::vector<QRect> rects;
    b.e.resize(200, 32);
    b.bench.Start();
    // This refresh works off whatever the resize and the start left pending, so the log holds only
    // what the steps below cause.
    TPanelElement::RefreshAll();
    b.e.SetInvalidationLog(&rects);
    for (int i = 1; i <= 500; ++i) {
        // Quarters are exact in binary, so the last value, 500 * 0.25 = 125, can be compared for
        // equality.
        b.bench.SetInput(0, Extended(i) * 0.25L);
        b.bench.Step();
    }
    // The steps have changed the value but logged no rectangle; drawing work is left to the
    // refresh below.
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(b.e.DisplayValue(), 125.0);
    TPanelElement::RefreshAll();
    EXPECT_FALSE(rects.empty());
    const size_t once = rects.size();
    EXPECT_EQ(b.e.ShownText(), NumberFormatted(b.e, 125.0));
    // A refresh with nothing new since the last one must add no rectangle.
    TPanelElement::RefreshAll();
    EXPECT_EQ(rects.size(), once);
    // The log is unhooked here because the vector is declared after the display and is destroyed
    // before it.
    b.e.SetInvalidationLog(nullptr);
}

TEST(NumDisplayComponent, UnformattedFormatShowsTheInputText)
{
    DisplayBound<TBTNumDisplay, TNumDisplay> b;
    // With this flag the text on the input is shown as it stands and the numeric value remains
    // zero.
    b.e.SetFormatFlags(TFormatOptions::Unformatted);
    b.bench.SetInputText(0, QStringLiteral("Stufe 3"));
    b.bench.Start();
    b.bench.Step();
    EXPECT_EQ(b.e.UserText(), QStringLiteral("Stufe 3"));
    EXPECT_EQ(b.e.DisplayValue(), 0.0);
}

TEST(NumDisplayComponent, WithoutElementNothingHappens)
{
    TBTNumDisplay c;
    ComponentBench bench(c);
    // The input changes while no element is bound, so the step must do without one; the symbol
    // then has no text to show.
    bench.SetInput(0, 1);
    bench.Start();
    bench.Step();
    EXPECT_EQ(c.SymbolText(), QString());
}

// ------------------------------------------------------------ LED

TEST(LEDDisplayComponent, OpenInputsGiveWhiteAndOn)
{
    DisplayBound<TBTLEDDisplay, TLEDDisplay> b;
    // The element starts dark blue and switched off, so both results below have to come from the
    // open inputs.
    b.e.SetLedRGB(1, 2, 3);
    b.e.SetDisplayOn(false);
    b.bench.Start();
    b.bench.Step();
    EXPECT_EQ(b.e.LedActiveColour(), clWhite);
    EXPECT_TRUE(b.e.DisplayOn());
    EXPECT_EQ(b.c.InputCount(), 5);
    EXPECT_EQ(b.c.Input(4).Name(), QStringLiteral("EN"));
}

TEST(LEDDisplayComponent, ColourPartsFromLevels)
{
    // A level of 5 gives the full 255, which is 51 per unit: 1 gives 51, and 2.5 gives 127.5,
    // rounded to 128. Levels below 0 and above 5 are held at the ends of the range.
    const std::pair<Extended, int> cases[] = {{2.5L, 128}, {0, 0}, {5, 255}, {-1, 0}, {7, 255}, {1, 51}};
    for (const auto& [level, part] : cases)
        EXPECT_EQ(TBTLEDDisplay::ColourPart(level), part) << double(level);
    DisplayBound<TBTLEDDisplay, TLEDDisplay> b;
    // Inputs 1 to 3 are red, green and blue. Blue is left open and reads as full level, hence the
    // 255 in the colour below.
    b.bench.SetInput(1, 2.5L);
    b.bench.SetInput(2, 0);
    b.bench.SetInputBool(4, false);
    b.bench.Start();
    b.bench.Step();
    EXPECT_EQ(b.e.LedActiveColour(), RGB(128, 0, 255));
    EXPECT_EQ(b.e.LedRed, 128);
    EXPECT_FALSE(b.e.DisplayOn());
}

// ------------------------------------------------------------ string and text

TEST(StrDisplayComponent, ShowsTheStringAndStartsWithAPlaceholder)
{
    DisplayBound<TBTStrDisplay, TTDisplay> b;
    b.bench.Start();
    // Start() puts the placeholder there; the input's text replaces it in the first step.
    EXPECT_EQ(b.e.UserText(), QStringLiteral("$String"));
    b.bench.SetInputText(0, QStringLiteral("Grüße"));
    b.bench.Step();
    EXPECT_EQ(b.e.UserText(), QStringLiteral("Grüße"));
}

TEST(TextDisplayComponent, InputsChooseTheText)
{
    DisplayBound<TBTTextDisplay, TTDisplay> b;
    // Each text names its own index, so the text shown tells which index the inputs formed.
    for (int i = 0; i < TBTTextDisplay::kTexts; ++i)
        b.c.Texts[std::size_t(i)] = QStringLiteral("T%1").arg(i);
    b.bench.Start();
    EXPECT_EQ(b.e.UserText(), Translate(QStringLiteral("Text")));
    b.bench.Step();
    EXPECT_EQ(b.e.UserText(), QStringLiteral("T15"));  // open inputs read high
    // E0 is the lowest bit: E0 and E2 high give 1 + 4 = 5, E1 and E3 high give 2 + 8 = 10.
    const struct {
        bool e0, e1, e2, e3;
        const char* text;
    } cases[] = {{false, false, false, false, "T0"}, {true, false, true, false, "T5"}, {false, true, false, true, "T10"}};
    for (const auto& k : cases) {
        b.bench.SetInputBool(0, k.e0);
        b.bench.SetInputBool(1, k.e1);
        b.bench.SetInputBool(2, k.e2);
        b.bench.SetInputBool(3, k.e3);
        b.bench.Step();
        EXPECT_EQ(b.e.UserText(), QString::fromLatin1(k.text));
    }
}

TEST(TextDisplayComponent, StreamHoldsSixteenBlocksAndRoundTrips)
{
    TBTTextDisplay source;
    source.Texts[0] = QStringLiteral("Auf");
    source.Texts[15] = QStringLiteral("Größe");
    TBTTextDisplay plain;
    // A difference of zero shows that the texts do not change the stream's length, so the blocks
    // can be found by counting back from the end.
    const qsizetype extra = ComponentBench::Write(source).size() - ComponentBench::Write(plain).size();
    EXPECT_EQ(extra, 0);  // fixed blocks whatever the texts
    const QByteArray bytes = ComponentBench::Write(source);
    TBTTextDisplay copy;
    EXPECT_EQ(ComponentBench::Read(copy, bytes, 41), 0);
    EXPECT_EQ(copy.Texts[15], QStringLiteral("Größe"));
    EXPECT_EQ(ComponentBench::RoundTrip(source, copy, 41), bytes);
    // The last 16 x 51 bytes are the blocks: length byte, then 50 bytes.
    const QByteArray blocks = bytes.right(16 * 51);
    EXPECT_EQ(blocks[0], 3);
    EXPECT_EQ(blocks.mid(1, 3), QByteArray("Auf"));
    // The cuts fall 0, 7, 14 and so on into the 816 bytes of the blocks, some on the start of a
    // block and others inside one. Each leaves at least one byte missing, so reading must throw.
    for (qsizetype cut = bytes.size() - 16 * 51; cut < bytes.size(); cut += 7) {
        TBTTextDisplay damaged;
        EXPECT_THROW(ComponentBench::Read(damaged, bytes.left(cut), 41), StreamError) << cut;
    }
}

TEST(TextDisplayComponent, DialogEditsCopiesCutToFiftyCharacters)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TBTTextDisplay c;
    c.Texts[2] = QStringLiteral("alt");
    // The callback plays the user: it types into the row of the third text while the dialog is
    // open. The 60 characters are more than the 50 a stored block can hold.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("E = 2"))->Pending = QString(60, QLatin1Char('x'));
    };
    EXPECT_TRUE(c.HasDialog);
    EXPECT_EQ(c.EditProperties(), mrOk);
    EXPECT_EQ(c.Texts[2], QString(50, QLatin1Char('x')));
    EXPECT_EQ(presenter.help, 18035);
    EXPECT_EQ(presenter.rows.mid(0, 2), (QStringList{QStringLiteral("Text"), QStringLiteral("E = 0")}));
    // After a cancel, the emptied row must not reach the component, so the text from the first
    // round has to be still there.
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("E = 2"))->Pending = QString(); };
    c.EditProperties();
    EXPECT_EQ(c.Texts[2], QString(50, QLatin1Char('x')));
}

// ------------------------------------------------------------ seven segments

TEST(SevenSegmentComponent, OpenInputsShowAnEightAndUnchangedInputsRebuildNothing)
{
    DisplayBound<TBT7Segment, T7Segment> b;
    b.bench.Start();
    // Start() leaves the digit dark; the open inputs, which read high, light it only in the first
    // step.
    EXPECT_EQ(b.e.SegmentMask(), 0u);
    b.bench.Step();
    EXPECT_EQ(b.e.SegmentMask(), 0x7Fu);
    EXPECT_EQ(b.c.SegmentMask(), 0x7Fu);
    // Ten steps with the same mask must not rebuild the segments, while the one change below must
    // do so exactly once.
    const int builds = b.e.SegmentControl().Builds();
    b.bench.Step(10);
    EXPECT_EQ(b.e.SegmentControl().Builds(), builds);
    b.bench.SetInputBool(6, false);  // g dark: a zero
    b.bench.Step();
    // Input 6 is bit 6 of the mask: 0x7F - 0x40 = 0x3F, all segments but the middle one.
    EXPECT_EQ(b.e.SegmentMask(), 0x3Fu);
    EXPECT_EQ(b.e.SegmentControl().Builds(), builds + 1);
}

// ------------------------------------------------------------ hex

TEST(HexDisplayComponent, InputsGiveTheDigit)
{
    DisplayBound<TBTHexDisplay, THexDisplay> b;
    b.bench.Start();
    b.bench.Step();
    EXPECT_EQ(b.e.ShownChar(), QLatin1Char('F'));
    // E0 is the lowest bit, so E0 and E3 high give 1 + 8 = 9; the open inputs before gave 15,
    // shown as F.
    b.bench.SetInputBool(0, true);
    b.bench.SetInputBool(1, false);
    b.bench.SetInputBool(2, false);
    b.bench.SetInputBool(3, true);
    b.bench.Step();
    EXPECT_EQ(b.e.Stand(), 9);
    EXPECT_EQ(b.e.ShownChar(), QLatin1Char('9'));
}

// ------------------------------------------------------------ counter

class CounterComponent : public ::testing::Test {
protected:
    // Open inputs read high. The two clocks are therefore set low, so that a pulse begins with a
    // rise, and the reset, which acts when low, is set high.
    void SetUp() override
    {
        b.bench.SetInputBool(0, false);
        b.bench.SetInputBool(1, false);
        b.bench.SetInputBool(2, true);
    }
    // Up or down input high for one step, then low again.
    void pulse(int input)
    {
        // The count changes in the second step, at the fall; the first step only lets the
        // component see the input high.
        b.bench.SetInputBool(input, true);
        b.bench.Step();
        b.bench.SetInputBool(input, false);
        b.bench.Step();
    }
    DisplayBound<TBTCounter, TCounter> b;
};

TEST_F(CounterComponent, CountsFallingEdgesAndWraps)
{
    // The count has four digits: 9998 goes to 9999 and then to 0, and one pulse down from 0 leads
    // back to 9999.
    b.e.SetCount(9998);
    b.bench.Start();
    EXPECT_EQ(b.bench.Output(0), 9998);
    pulse(0);
    EXPECT_EQ(b.e.Count(), 9999);
    pulse(0);
    EXPECT_EQ(b.e.Count(), 0);
    EXPECT_EQ(b.bench.Output(0), 0);
    pulse(1);
    EXPECT_EQ(b.e.Count(), 9999);
}

TEST_F(CounterComponent, ResetLowHoldsThePresetAndIgnoresEdges)
{
    // The preset differs from the current count, so a reset that merely kept the 5 or went to zero
    // would show.
    b.e.Vorgabe = 20;
    b.e.SetCount(5);
    b.bench.Start();
    b.bench.SetInputBool(2, false);
    pulse(0);
    pulse(0);
    EXPECT_EQ(b.e.Count(), 20);
    EXPECT_EQ(b.bench.Output(0), 20);
    // The edges that came during the reset are dropped, not saved up: the next pulse gives 21 and
    // not 23.
    b.bench.SetInputBool(2, true);
    pulse(0);
    EXPECT_EQ(b.e.Count(), 21);
}

TEST_F(CounterComponent, AnUpClockHighAtTheStartCountsOnceAtItsFall)
{
    // This overrides the low level from SetUp(). A clock that is already high at the start is no
    // edge yet, and its fall counts once however many steps follow.
    b.bench.SetInputBool(0, true);
    b.bench.Start();
    b.bench.Step(3);
    EXPECT_EQ(b.e.Count(), 0);
    b.bench.SetInputBool(0, false);
    b.bench.Step(3);
    EXPECT_EQ(b.e.Count(), 1);
}

TEST_F(CounterComponent, OneOutputWhateverIsAsked)
{
    // The request for four outputs is ignored; the counter keeps its single one.
    b.c.SetOutputCount(4);
    EXPECT_EQ(b.c.OutputCount(), 1);
    EXPECT_EQ(b.c.Output(0).Name(), QStringLiteral("Z"));
}

TEST_F(CounterComponent, CountSurvivesStopAndStartThroughTheElementState)
{
    b.e.SetElementName(QStringLiteral("CO1"));
    b.bench.Start();
    pulse(0);
    pulse(0);
    b.bench.Stop();
    IniFile ini;
    b.e.SaveState(ini, QStringLiteral("MAIN"));
    b.e.SetCount(0);  // what a restart without state would show
    b.e.LoadState(ini, QStringLiteral("MAIN"), false);
    // The start must take over the count held by the element instead of clearing it, as the output
    // shows before the first step.
    b.bench.Start();
    EXPECT_EQ(b.bench.Output(0), 2);
    pulse(0);
    EXPECT_EQ(b.e.Count(), 3);
}

// ------------------------------------------------------------ ASCII

class AsciiComponent : public ::testing::Test {
protected:
    // Puts `code` on D0..D7 and runs one clock period: rise, then fall.
    void send(int code)
    {
        // Bit i of the code goes to input i, so D0 is the lowest bit. Input 8 is the clock and
        // input 9 the clear, which acts when low. The data is set before the rise because the rise
        // latches it.
        for (int i = 0; i < 8; ++i)
            b.bench.SetInputBool(i, code & (1 << i));
        b.bench.SetInputBool(8, true);
        b.bench.Step();
        b.bench.SetInputBool(8, false);
        b.bench.Step();
    }
    DisplayBound<TBTASCII_Display, TASCII_Display> b;
};

TEST_F(AsciiComponent, LatchesOnTheRiseAndWritesOnTheFall)
{
    // An open clock reads high, so it is set low before the start; otherwise the first high would
    // be no rise.
    b.bench.SetInputBool(8, false);
    b.bench.Start();
    for (int i = 0; i < 8; ++i)
        b.bench.SetInputBool(i, 'A' & (1 << i));
    b.bench.SetInputBool(8, true);
    b.bench.Step();
    EXPECT_EQ(b.c.Zeichencode(), 'A');
    EXPECT_TRUE(b.e.Lines().isEmpty());
    // With all data low, the fall can give the "A" only from the latched code; reading the inputs
    // again would give code 0, which writes nothing.
    for (int i = 0; i < 8; ++i)
        b.bench.SetInputBool(i, false);  // changed data after the rise
    b.bench.SetInputBool(8, false);
    b.bench.Step();
    EXPECT_EQ(b.e.Lines(), QStringList{QStringLiteral("A")});
    send(0);  // code 0 writes nothing
    send('b');
    // Codes 13 and 10 together make a single line break, so "c" lands in the second line with no
    // empty one between.
    send(13);
    send(10);
    send('c');
    EXPECT_EQ(b.e.Lines(), (QStringList{QStringLiteral("Ab"), QStringLiteral("c")}));
    // Code 18 empties the display.
    send(18);
    EXPECT_TRUE(b.e.Lines().isEmpty());
}

TEST_F(AsciiComponent, OpenDataInputsWriteCode255)
{
    b.bench.SetInputBool(8, false);
    b.bench.Start();
    b.bench.SetInputBool(8, true);
    b.bench.Step();
    b.bench.SetInputBool(8, false);
    b.bench.Step();
    // All eight data bits read high, 0xFF, and the code is shown as the character of the same
    // number.
    EXPECT_EQ(b.e.Lines(), QStringList{QString(QChar(0xFF))});
}

TEST_F(AsciiComponent, ClearLowClearsAndIgnoresTheClock)
{
    b.bench.SetInputBool(8, false);
    b.bench.Start();
    send('x');
    b.bench.SetInputBool(9, false);
    // While clear is low, this clock period neither latches nor writes: the code stays 0 and the
    // earlier "x" is gone as well.
    send('y');
    EXPECT_TRUE(b.e.Lines().isEmpty());
    EXPECT_EQ(b.c.Zeichencode(), 0);
    b.bench.SetInputBool(9, true);
    send('z');
    EXPECT_EQ(b.e.Lines(), QStringList{QStringLiteral("z")});
}

// ------------------------------------------------------------ identities

TEST(DisplayComponents, PrefixesPinsAndTypeNames)
{
    ScopedLanguage english(1);
    // Each entry owns its component. A plain array builds the entries in place, whereas a vector's
    // initializer list would have to copy the unique_ptr.
    struct Case {
        std::unique_ptr<TIOBauteil> c;
        const char* prefix;
        const char* element;
        int help;
        const char* firstInput;
        int inputs;
        const char* typeName;
    };
    Case cases[] = {
        {std::make_unique<TBTNumDisplay>(), "ND", "TNumDisplay", 18030, "", 1, "Numeric display"},
        {std::make_unique<TBTLEDDisplay>(), "LD", "TLEDDisplay", 18044, "IN", 5, "LED display"},
        {std::make_unique<TBTStrDisplay>(), "$DSP", "TTDisplay", 18042, "$", 1, "$Display"},
        {std::make_unique<TBTTextDisplay>(), "TD", "TTDisplay", 18035, "E0", 4, "Text display"},
        {std::make_unique<TBT7Segment>(), "7Seg", "T7Segment", 18045, "a", 7, "7-Segment \rDisplay"},
        {std::make_unique<TBTHexDisplay>(), "HD", "THexDisplay", 18040, "E0", 4, "HEX display"},
        {std::make_unique<TBTCounter>(), "CO", "TCounter", 18050, "|UP", 3, "Counter"},
        {std::make_unique<TBTASCII_Display>(), "ASCII", "TASCII_Display", 18090, "D0", 10, "ASCII display"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.c->TypePrefix(), QString::fromLatin1(k.prefix));
        EXPECT_EQ(k.c->FPElementClass(), QString::fromLatin1(k.element));
        EXPECT_EQ(k.c->HelpContext, k.help) << k.prefix;
        EXPECT_EQ(k.c->InputCount(), k.inputs) << k.prefix;
        EXPECT_EQ(k.c->Input(0).Name(), QString::fromLatin1(k.firstInput)) << k.prefix;
        EXPECT_EQ(k.c->GetTypeName(), QString::fromLatin1(k.typeName)) << k.prefix;
    }
}

TEST(DisplayComponents, SymbolsDrawInEveryState)
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter p(&image);
    // The origin is moved into the picture so that parts of a symbol drawn to the left of it or
    // above it still fall on the image.
    p.translate(250, 250);
    std::unique_ptr<TGrundBT> all[] = {
        std::make_unique<TBTNumDisplay>(), std::make_unique<TBTLEDDisplay>(), std::make_unique<TBTStrDisplay>(),
        std::make_unique<TBTTextDisplay>(), std::make_unique<TBT7Segment>(), std::make_unique<TBTHexDisplay>(),
        std::make_unique<TBTCounter>(), std::make_unique<TBTASCII_Display>(),
    };
    // No element is bound and no picture is compared; the drawing has to come through in each
    // state.
    for (auto& c : all) {
        PaintInEveryState(*c, p);
        c->DrawPinStates(p);
    }
}

TEST(DisplayComponents, SymbolTextFollowsTheElementDuringARun)
{
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    DisplayBound<TBTNumDisplay, TNumDisplay> b;
    // With states shown during a run, the symbol carries the element's own text instead of a
    // second formatting of the input.
    b.c.ShowStates = true;
    b.bench.SetInput(0, 12.5L);
    b.bench.Start();
    b.bench.Step();
    b.c.DrawPinStates(p);
    EXPECT_EQ(b.c.SymbolText(), b.e.ShownText());
    EXPECT_EQ(b.e.ShownText(), QStringLiteral(" 12,5000"));
    b.bench.Stop();
}

TEST(DisplayComponents, OtherStoredPinCountsAreDamage)
{
    TBTCounter c;
    // Each pair departs from the counter's three inputs and one output in one number: too many
    // inputs, no output, too few inputs.
    for (auto [inputs, outputs] : {std::pair{7, 1}, std::pair{3, 0}, std::pair{2, 1}}) {
        TBTCounter copy;
        EXPECT_THROW(ComponentBench::Read(copy, withPinCounts(c, inputs, outputs), 41), StreamError) << inputs;
    }
    TBTCounter copy;
    // The true counts pass through the same helper and are accepted, so the errors above come from
    // the counts and not from the rewriting.
    EXPECT_EQ(ComponentBench::Read(copy, withPinCounts(c, 3, 1), 41), 0);
    EXPECT_EQ(copy.Input(2).Name(), QStringLiteral("/RST"));
}

} // namespace
