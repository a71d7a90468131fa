// The input components: the hex selector's bits and digit, written only on
// a change; the numeric and text inputs, whose outputs change at the
// take-over; the keyboard's code, strobe and clear; their identities, pins
// after a damaged file and symbols.

#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_HexInput.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"
#include "frontpanel/components/BT_Eingabe.h"
#include "frontpanel/components/BT_HexInput.h"
#include "frontpanel/components/BT_Tastatur.h"
#include "tests/components/common/KitTestSupport.h"
#include "core/IniFile.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Outputs first .. first + n - 1 as a number, the first the highest bit.
int Bits(const ComponentBench& bench, int first, int n)
{
    // The value doubles before each output is added, so the first output ends as the highest bit:
    // high, low, high, low gives 1, 2, 5, 10.
    int v = 0;
    for (int i = first; i < first + n; ++i)
        v = v * 2 + (bench.OutputHigh(i) ? 1 : 0);
    return v;
}

TEST(InputComponents, IdentityOfEachClass)
{
    // Set before the components below are built, because the numeric input's prefix depends on the
    // language: under 0 it would be NE and not the NI expected here.
    ScopedLanguage english(1);
    struct Case {
        std::unique_ptr<TIOBauteil> component;
        const char* element;
        const char* prefix;
        int help;
        QStringList inputs, outputs;
        const char* typeName;
    };
    // Pin names stand in pin order, highest bit first, which is the order Bits relies on. The \r
    // belongs to the type name and is compared like any other character.
    Case cases[] = {
        {std::make_unique<TBTHexInput>(), "THexInput", "HI", 18120, {}, {"D3", "D2", "D1", "D0", "$"},
         "HEX selector"},
        {std::make_unique<TBTNumEingabe>(), "TNumEingabe", "NI", 18160, {}, {"A"}, "Numeric\rinput"},
        {std::make_unique<TBTStrEdit>(), "TFP_Str_Edit", "$EDT", 18180, {}, {"$"}, "$Edit"},
        {std::make_unique<TBTTastatur>(), "TTastatur", "KB", 18130, {"/CLR"},
         {"CLK", "D7", "D6", "D5", "D4", "D3", "D2", "D1", "D0"}, "ASCII\rInput"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(c.component->FPElementClass(), QString::fromLatin1(c.element));
        EXPECT_EQ(c.component->TypePrefix(), QString::fromLatin1(c.prefix));
        EXPECT_EQ(c.component->HelpContext, c.help);
        EXPECT_EQ(c.component->GetTypeName(), QString::fromUtf8(c.typeName));
        // Names are gathered into whole lists, so a missing, extra or swapped pin fails as well as
        // a renamed one.
        QStringList inputs, outputs;
        for (const TBauteilPin& p : c.component->Inputs())
            inputs << p.Name();
        for (const TBauteilPin& p : c.component->Outputs())
            outputs << p.Name();
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(outputs, c.outputs);
    }
}

TEST(InputComponents, NumericPrefixFollowsTheLanguageAtCreation)
{
    // Only the first element names std::pair; the braces of the others take their type from it.
    for (auto [language, prefix] : {std::pair{0, "NE"}, {1, "NI"}, {2, "EN"}}) {
        ScopedLanguage scoped{std::uint8_t(language)};
        // A new component in each turn, made while that turn's language is set, since the prefix
        // belongs to the language at creation.
        TBTNumEingabe c;
        EXPECT_EQ(c.TypePrefix(), QString::fromLatin1(prefix)) << language;
    }
}

TEST(InputComponents, StreamsRoundTripAndDamagedPinCountsAreRefused)
{
    TBTHexInput hex;
    TBTNumEingabe num;
    TBTStrEdit edit;
    TBTTastatur kb;
    // The copies are separate objects, so what comes back can only have travelled through the
    // stream and not been left over in the original.
    TBTHexInput hexCopy;
    TBTNumEingabe numCopy;
    TBTStrEdit editCopy;
    TBTTastatur kbCopy;
    // The bytes after the trip must equal those the original writes, so a field that is written
    // but not read back correctly shows as a difference.
    EXPECT_EQ(ComponentBench::RoundTrip(hex, hexCopy, 41), ComponentBench::Write(hex));
    EXPECT_EQ(ComponentBench::RoundTrip(num, numCopy, 41), ComponentBench::Write(num));
    EXPECT_EQ(ComponentBench::RoundTrip(edit, editCopy, 41), ComponentBench::Write(edit));
    EXPECT_EQ(ComponentBench::RoundTrip(kb, kbCopy, 41), ComponentBench::Write(kb));

    struct Case {
        std::unique_ptr<TIOBauteil> component;
        int inputs, outputs;
    } cases[] = {{std::make_unique<TBTHexInput>(), 0, 5},
                 {std::make_unique<TBTNumEingabe>(), 0, 1},
                 {std::make_unique<TBTStrEdit>(), 0, 1},
                 {std::make_unique<TBTTastatur>(), 1, 9}};
    // Each component gets three reads: wrong counts on both sides, one output too many, then its
    // own counts. For the keyboard these are 3/7 and 1/10, both refused, and 1/9, accepted.
    for (Case& c : cases) {
        SCOPED_TRACE(c.component->ClassName().toStdString());
        EXPECT_THROW(ComponentBench::Read(*c.component, withPinCounts(*c.component, 3, 7), 41), StreamError);
        EXPECT_THROW(ComponentBench::Read(*c.component, withPinCounts(*c.component, c.inputs, c.outputs + 1), 41),
                     StreamError);
        // Uses the same object that has just refused two streams, so a refused read must leave it
        // able to take a good one.
        EXPECT_EQ(ComponentBench::Read(*c.component, withPinCounts(*c.component, c.inputs, c.outputs), 41), 0);
        EXPECT_EQ(c.component->InputCount(), c.inputs);
        EXPECT_EQ(c.component->OutputCount(), c.outputs);
    }
}

// ---------------------------------------------------------------- hex selector

TEST(HexInputComponent, WritesBitsAndDigitOnlyWhenTheValueChanges)
{
    // The outputs are preset by hand to values the component would not write for 0. A needless
    // write at the start would therefore show as a lost 5 or a lost "old".
    TBTHexInput c;
    THexInput hex;
    c.SetFPElement(&hex);
    ComponentBench bench(c);
    for (int i = 0; i < 4; ++i)
        c.Output(i).Value = 5;
    c.Output(4).StringValue = QStringLiteral("old");
    bench.Start();
    bench.Step();
    EXPECT_EQ(Bits(bench, 0, 4), 15) << "at the first start with 0 nothing is written";
    EXPECT_EQ(bench.OutputText(4), QStringLiteral("old"));
    // 10 is 1010, so D3 and D1 go high, D2 and D0 go low, and the text output gets the hex digit
    // A.
    hex.SetStand(10);
    bench.Step();
    EXPECT_EQ(Bits(bench, 0, 4), 10);
    EXPECT_EQ(bench.OutputText(4), QStringLiteral("A"));
    EXPECT_EQ(c.LastStand(), 10);
    // D3 is pulled low behind the component's back. The selector still stands at 10, so the step
    // has no change to write and D3 stays low.
    c.Output(0).Value = 0;
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0)) << "unchanged: not written";
    // One click goes from 10 to 9. As a change it writes all the bits again, so the D3 lowered
    // above comes back: 1001.
    QTest::mouseClick(hex.MinusButton(), Qt::LeftButton);
    bench.Step();
    EXPECT_EQ(Bits(bench, 0, 4), 9);
    EXPECT_EQ(bench.OutputText(4), QStringLiteral("9"));
}

TEST(HexInputComponent, FourOutputsOfAnOlderFileHaveNoString)
{
    // Four outputs are the second count the hex selector accepts. The four bits keep their names
    // and only the text output "$" is absent, so the step must not write to it.
    TBTHexInput c;
    EXPECT_EQ(ComponentBench::Read(c, withPinCounts(c, 0, 4), 41), 0);
    ASSERT_EQ(c.OutputCount(), 4);
    EXPECT_EQ(c.Output(3).Name(), QStringLiteral("D0"));
    THexInput hex;
    c.SetFPElement(&hex);
    ComponentBench bench(c);
    // 6 is 0110, so the three lower bits read from output 1 on are 110 and give 6 again.
    hex.SetStand(6);
    bench.Start();
    bench.Step();
    EXPECT_EQ(Bits(bench, 1, 3), 6) << "D2 .. D0 (D3 is inverted in this file)";
}

// ---------------------------------------------------------------- entry fields

TEST(NumEingabeComponent, PutsTheValueOutAtEveryTakeOver)
{
    // The default is put into the field before the element is attached, so the start finds 1.25
    // there. The whole test runs without a step: the start, the Return key and the hotkey each
    // reach the output directly.
    TBTNumEingabe c;
    TNumEingabe num;
    num.Vorgabe = 1.25;
    num.ResetToDefault();
    c.SetFPElement(&num);
    ComponentBench bench(c);
    bench.Start();
    EXPECT_EQ(bench.Output(0), 1.25L) << "the start takes the field over";
    // The comma is taken as the decimal sign, and after the take-over the field shows the value
    // with a point.
    QTest::keyClicks(num.Feld(), QStringLiteral("3,5"));
    EXPECT_EQ(bench.Output(0), 1.25L) << "typing alone puts nothing out";
    QTest::keyClick(num.Feld(), Qt::Key_Return);
    EXPECT_EQ(bench.Output(0), 3.5L) << "at once, without a step";
    EXPECT_EQ(num.FieldText(), QStringLiteral(" 3.5"));
    // A hotkey needs both its key and its action. Reset brings back the 1.25 of Vorgabe and counts
    // as a take-over, so the output follows without Return.
    num.Hotkeys[0]->Key = 'R';
    num.Hotkeys[0]->Action = TNumEingabe::Reset;
    num.HandleKeyDown('R', 0);
    EXPECT_EQ(bench.Output(0), 1.25L);
}

TEST(NumEingabeComponent, AReportAfterTheComponentIsGoneDoesNothing)
{
    // The element is declared outside the inner block so that it outlives the component. Return
    // then makes it report a take-over when nobody is left to receive it.
    TNumEingabe num;
    {
        TBTNumEingabe c;
        c.SetFPElement(&num);
        ComponentBench bench(c);
        bench.Start();
    }
    QTest::keyClicks(num.Feld(), QStringLiteral("2"));
    QTest::keyClick(num.Feld(), Qt::Key_Return);
    // The element goes on working alone and keeps the value typed.
    EXPECT_EQ(num.EingabeWert(), 2);
}

TEST(StrEditComponent, EmptyTextsAndClearReachTheOutputAtOnce)
{
    TBTStrEdit c;
    TFP_Str_Edit edit;
    c.SetFPElement(&edit);
    ComponentBench bench(c);
    // Preset so that taking over an empty text is visible; with an empty output at the beginning
    // the start could do nothing and still pass.
    c.Output(0).StringValue = QStringLiteral("old");
    bench.Start();
    EXPECT_EQ(bench.OutputText(0), QString()) << "an empty text taken over";
    QTest::keyClicks(edit.Feld(), QStringLiteral("Hallo"));
    QTest::keyClick(edit.Feld(), Qt::Key_Return);
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("Hallo"));
    // Clear empties the field and takes the empty text over in one go, so neither Return nor a
    // step is needed for the output to follow.
    edit.Hotkeys[2]->Key = 'C';
    edit.Hotkeys[2]->Action = TFP_Str_Edit::Clear;
    edit.HandleKeyDown('C', 0);
    EXPECT_EQ(bench.OutputText(0), QString());
    EXPECT_EQ(edit.FieldText(), QString());
}

// ---------------------------------------------------------------- keyboard

class KeyboardBench : public ::testing::Test {
protected:
    // The bench takes the component in its constructor, so c has to stay declared before bench:
    // members are built in the order of declaration, not in that of this list.
    KeyboardBench() : bench(c)
    {
        c.SetFPElement(&kb);
        bench.Start();
    }
    // Output 0 is CLK, so the code starts at output 1 with D7 and ends at output 8 with D0.
    int Code() const { return Bits(bench, 1, 8); }
    TBTTastatur c;
    TTastatur kb;
    ComponentBench bench;
};

TEST_F(KeyboardBench, ClkIsHighFromATypedCharacterUntilTheKeyIsReleased)
{
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));
    // A press without a release, since keyClick would send both before the next step and the held
    // state could not be seen. Without Shift the character is the small k.
    QTest::keyPress(kb.Memo(), Qt::Key_K);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    EXPECT_EQ(Code(), 'k');
    bench.Step(3);
    EXPECT_TRUE(bench.OutputHigh(0));
    QTest::keyRelease(kb.Memo(), Qt::Key_K);
    // The release lowers CLK in the next step but leaves the code standing, so the data can still
    // be read after the strobe.
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));
    EXPECT_EQ(Code(), 'k');
    // Return is passed on as a code of its own, 13, and replaces the k.
    QTest::keyClick(kb.Memo(), Qt::Key_Return);
    bench.Step();
    EXPECT_EQ(Code(), 13);
}

TEST_F(KeyboardBench, AFallingClearEmptiesTheTextAndKeepsTheCode)
{
    // Two characters, so that the code outputs show which one counts: the last, b, and it must
    // survive the clearing of the text.
    QTest::keyClicks(kb.Memo(), QStringLiteral("ab"));
    // An open /CLR is stepped first, so the low that follows is a real fall from high to low.
    bench.Disconnect(0);
    bench.Step();
    EXPECT_EQ(kb.Memo()->toPlainText(), QStringLiteral("ab")) << "open reads high";
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_TRUE(kb.Memo()->toPlainText().isEmpty());
    EXPECT_EQ(Code(), 'b');
    // Typed while /CLR stays low. The clear acts on the edge and not on the level, so new text is
    // kept.
    QTest::keyClicks(kb.Memo(), QStringLiteral("c"));
    bench.Step();
    EXPECT_EQ(kb.Memo()->toPlainText(), QStringLiteral("c")) << "held low: no new edge";
    // The high level gets a step of its own, so that the component sees it before the input falls
    // again and can recognise a second edge.
    bench.SetInputBool(0, true);
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_TRUE(kb.Memo()->toPlainText().isEmpty());
}

TEST(InputComponents, ACheckOfASettingsFileChangesNoOutput)
{
    TBTHexInput hexC;
    TBTNumEingabe numC;
    TBTStrEdit editC;
    TBTTastatur kbC;
    THexInput hex;
    TNumEingabe num;
    TFP_Str_Edit edit;
    TTastatur kb;
    const std::pair<TIOBauteil*, TPanelElement*> pairs[] = {{&hexC, &hex}, {&numC, &num}, {&editC, &edit}, {&kbC, &kb}};
    IniFile ini;
    std::vector<std::unique_ptr<ComponentBench>> benches;
    for (auto [c, e] : pairs) {
        // The name is the prefix with a 1, such as HI1, and has to match the section written
        // below, here MainModul.HI1; otherwise the element would not find its values.
        e->SetElementName(c->TypePrefix() + QStringLiteral("1"));
        c->SetFPElement(e);
        benches.push_back(std::make_unique<ComponentBench>(*c));
        // Start and one step let the first writes happen before the outputs are recorded, so a
        // later difference can only come from the settings file.
        benches.back()->Start();
        benches.back()->Step();
    }
    const QString s = QStringLiteral("MainModul.");
    // Each value differs from what the new elements hold, so a check that let one through would
    // change an output.
    ini.writeInteger(s + hexC.TypePrefix() + "1", QStringLiteral("Value"), 9);
    ini.writeFloat(s + numC.TypePrefix() + "1", QStringLiteral("Value"), 4.5);
    ini.writeString(s + editC.TypePrefix() + "1", QStringLiteral("Value"), QStringLiteral("x"));
    ini.writeInteger(s + kbC.TypePrefix() + "1", QStringLiteral("Value"), 255);
    // Takes number and text of each output into one list, so a single comparison covers all four
    // components.
    auto outputs = [&] {
        QStringList all;
        for (auto [c, e] : pairs)
            for (const TBauteilPin& pin : c->Outputs())
                all << QStringLiteral("%1 %2").arg(double(pin.Value)).arg(pin.StringValue);
        return all;
    };
    const QStringList before = outputs();
    // With true as the last argument the file is only checked: the call reports success but must
    // leave the element's state alone.
    for (auto [c, e] : pairs)
        EXPECT_TRUE(e->LoadState(ini, QStringLiteral("MainModul"), true)) << qPrintable(c->ClassName());
    EXPECT_EQ(outputs(), before) << "at once";
    // The step is needed as well, because the hex selector writes its outputs in a step; a changed
    // value inside the element would not show before.
    for (auto& bench : benches)
        bench->Step();
    EXPECT_EQ(outputs(), before) << "and in the next step";
    // The same file is now loaded for real. This proves that the sections are found and the values
    // usable, without which the unchanged outputs above would mean nothing.
    for (auto [c, e] : pairs)
        e->LoadState(ini, QStringLiteral("MainModul"), false);
    for (auto& bench : benches)
        bench->Step();
    EXPECT_EQ(editC.Output(0).StringValue, QStringLiteral("x"));
    EXPECT_EQ(numC.Output(0).Value, 4.5L);
    EXPECT_EQ(hexC.Output(4).StringValue, QStringLiteral("9"));
    // 255 sets all eight bits, so the highest, D7 on output 1, is enough to show that the code
    // arrived.
    EXPECT_TRUE(kbC.Output(1).Value >= 2.5L) << "D7 of 255";
}

TEST(InputComponents, SymbolsDrawInEveryStateAndFollowTheirElements)
{
    TBTHexInput hexC;
    THexInput hex;
    hexC.SetFPElement(&hex);
    TBTNumEingabe numC;
    TNumEingabe num;
    numC.SetFPElement(&num);
    // The text input and the keyboard get no element, so their symbols are also drawn while
    // nothing is attached.
    TBTStrEdit editC;
    TBTTastatur kbC;
    hex.SetStand(13);
    QImage image(400, 300, QImage::Format_RGB32);
    // Declared after the image and so destroyed before it; a painter must not outlive the device
    // it paints on.
    QPainter p(&image);
    // The list type is spelled out because the four pointers have different types and no common
    // one would be deduced.
    for (TGrundBT* c : std::initializer_list<TGrundBT*>{&hexC, &numC, &editC, &kbC}) {
        PaintInEveryState(*c, p);
        c->DrawPinStates(p);
    }
    // The symbol shows the field's text with its leading blank, as the field itself has it, not a
    // bare number.
    EXPECT_EQ(numC.SymbolText(), QStringLiteral(" 0"));
}

} // namespace
