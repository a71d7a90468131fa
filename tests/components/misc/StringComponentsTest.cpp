// The string components: one table of single-step cases, the components
// with a memory (buffer, hold) step by step, pins and streams, dialogs.

#include "components/misc/StringComponents.h"
#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

namespace {

// A type of its own for an open pin, so that a case can tell it from an empty text and from the
// number 0, which are both real inputs.
struct Open {};
// An input: a text source, a number source, or nothing.
using In = std::variant<QString, double, Open>;
// An expected output: a text or a number.
using Out = std::variant<QString, double>;

using Make = std::function<std::unique_ptr<TIOBauteil>()>;
// Gives a function that builds the component and not the component itself. The table therefore
// holds no live objects, and each case gets a new one when its turn comes.
template <class T>
Make make()
{
    return [] { return std::make_unique<T>(); };
}

// The place of an entry in `inputs` is the number of its pin, and pins after the last entry are
// not touched. Whether `expected` holds a text or a number decides which side of the output is
// read.
struct Case {
    const char* what;
    Make component;
    std::vector<In> inputs;
    int output;
    Out expected;
};

// Levels are plain numbers in this table. They are used as inputs and also as expected outputs,
// for example where the comparison or the text "True" gives a high level.
constexpr double H = 5.0;  // a high level
constexpr double L = 0.0;

// Character codes are limited first and then cut to their low byte. 321 is 0x141 and leaves 0x41,
// "A". 70000 would leave 112, "p", if it were only cut; limited first it gives 255, "ÿ". In the
// same way -3 gives 0 and not 253. A character that the code page lacks counts as "?", code 63.
TEST(StringComponents, OneStep)
{
    // Comparison goes by code page bytes: € is 0x80 and lies below ÿ with 0xFF, though its Unicode
    // number is higher. Replacing without case pairs ÿ with Ÿ, but µ has its capital outside the
    // code page and stays. Upper and lower change only a to z, so ä and ÿ are kept. The number 1.5
    // has length 3 because it is written "1,5". For the multiplexer, S0 and S2 high select 1 + 4 =
    // 5.
    const Case cases[] = {
        // Character from a code and back: cp1252, rounded, clamped, low byte.
        {"chr rounds", make<TBTStrChr>(), {65.4}, 0, S("A")},
        {"chr clamps below", make<TBTStrChr>(), {-3.0}, 0, QString(QChar(0))},
        {"chr clamps above", make<TBTStrChr>(), {70000.0}, 0, S("ÿ")},
        {"chr low byte", make<TBTStrChr>(), {321.0}, 0, S("A")},
        {"chr euro", make<TBTStrChr>(), {128.0}, 0, S("€")},
        {"asc euro", make<TBTStrASCII>(), {S("€x")}, 0, 128.0},
        {"asc empty", make<TBTStrASCII>(), {S("")}, 0, 0.0},
        {"asc outside the code page", make<TBTStrASCII>(), {S("中")}, 0, 63.0},
        // Copy.
        {"copy P 0 is 1", make<TBTStrCopy>(), {S("Hello"), 0.0, 2.0}, 0, S("He")},
        {"copy P beyond", make<TBTStrCopy>(), {S("Hello"), 6.0, 3.0}, 0, S("")},
        {"copy the rest", make<TBTStrCopy>(), {S("Hello"), 3.0, 10.0}, 0, S("llo")},
        {"copy N 0", make<TBTStrCopy>(), {S("Hello"), 2.0, 0.0}, 0, S("")},
        // Replace.
        {"replace all, case", make<TBTStrReplace>(), {S("aXbxc"), S("x"), S("-"), H, H}, 0, S("aXb-c")},
        {"replace all, no case", make<TBTStrReplace>(), {S("aXbxc"), S("x"), S("-"), H, L}, 0, S("a-b-c")},
        {"replace first, no case", make<TBTStrReplace>(), {S("aXbxc"), S("x"), S("-"), L, L}, 0, S("a-bxc")},
        {"replace first, case", make<TBTStrReplace>(), {S("aXbxc"), S("x"), S("-"), L, H}, 0, S("aXb-c")},
        {"replace open switches", make<TBTStrReplace>(), {S("aBab"), S("b"), S("c"), Open{}, Open{}}, 0, S("aBac")},
        {"replace empty old", make<TBTStrReplace>(), {S("abc"), S(""), S("x"), H, H}, 0, S("abc")},
        {"replace cp1252 case", make<TBTStrReplace>(), {S("ÿxŸ"), S("Ÿ"), S("y"), H, L}, 0, S("yxy")},
        {"replace no cp1252 upper", make<TBTStrReplace>(), {S("µ"), S("Μ"), S("y"), H, L}, 0, S("µ")},
        // Compare by cp1252 bytes.
        {"cmp euro below y", make<TBTStrCompare>(), {S("€"), S("ÿ")}, 2, H},
        {"cmp euro not above", make<TBTStrCompare>(), {S("€"), S("ÿ")}, 0, L},
        {"cmp greater", make<TBTStrCompare>(), {S("b"), S("a")}, 0, H},
        {"cmp equal", make<TBTStrCompare>(), {S("ab"), S("ab")}, 1, H},
        {"cmp prefix smaller", make<TBTStrCompare>(), {S("a"), S("ab")}, 2, H},
        {"cmp case counts", make<TBTStrCompare>(), {S("a"), S("A")}, 0, H},
        // Insert, length, position.
        {"insert P 0", make<TBTStrInsert>(), {S("abc"), S("X"), 0.0}, 0, S("Xabc")},
        {"insert P 2", make<TBTStrInsert>(), {S("abc"), S("X"), 2.0}, 0, S("aXbc")},
        {"insert beyond appends", make<TBTStrInsert>(), {S("abc"), S("X"), 9.0}, 0, S("abcX")},
        {"length of a number", make<TBTStrLength>(), {1.5}, 0, 3.0},
        {"length open", make<TBTStrLength>(), {Open{}}, 0, 0.0},
        {"pos", make<TBTStrPos>(), {S("hello"), S("l")}, 0, 3.0},
        {"pos empty", make<TBTStrPos>(), {S("hello"), S("")}, 0, 0.0},
        {"pos none", make<TBTStrPos>(), {S("hello"), S("L")}, 0, 0.0},
        // Trim, case, index, delete.
        {"trim both", make<TBTStrTrim>(), {S(" \t a b\n"), H, H}, 0, S("a b")},
        {"trim open", make<TBTStrTrim>(), {S("  a  "), Open{}, Open{}}, 0, S("a")},
        {"trim right", make<TBTStrTrim>(), {S(" a "), L, H}, 0, S(" a")},
        {"trim left", make<TBTStrTrim>(), {S(" a "), H, L}, 0, S("a ")},
        {"upper", make<TBTStrUpper>(), {S("aBz1äÿ"), H}, 0, S("ABZ1äÿ")},
        {"lower", make<TBTStrUpper>(), {S("aBZ1ÄŸ"), L}, 0, S("abz1ÄŸ")},
        {"index 0", make<TBTStrIndex>(), {S("abc"), 0.0}, 0, S("")},
        {"index 2", make<TBTStrIndex>(), {S("abc"), 2.0}, 0, S("b")},
        {"index beyond", make<TBTStrIndex>(), {S("abc"), 4.0}, 0, S("")},
        {"delete", make<TBTStrDelete>(), {S("abcdef"), 2.0, 3.0}, 0, S("aef")},
        {"delete P 0", make<TBTStrDelete>(), {S("abc"), 0.0, 2.0}, 0, S("abc")},
        {"delete beyond", make<TBTStrDelete>(), {S("abc"), 5.0, 1.0}, 0, S("abc")},
        {"delete the rest", make<TBTStrDelete>(), {S("abc"), 3.0, 9.0}, 0, S("ab")},
        // Numbers and texts.
        {"value comma", make<TBT_Str_Value>(), {S("x 1,5 y")}, 0, 1.5},
        {"value true", make<TBT_Str_Value>(), {S("is True")}, 0, 5.0},
        {"value hex", make<TBT_Str_Value>(), {S("$1F")}, 0, 31.0},
        {"value none", make<TBT_Str_Value>(), {S("none")}, 0, 0.0},
        {"add joins", make<TBTStrPlus>(), {1.5, S("x")}, 0, S("1,5x")},
        // Splitter: output index n - k carries number k.
        {"part 1 of a;;b", make<TBTStrParts>(), {S("a;;b")}, 3, S("a")},
        {"part 2 of a;;b", make<TBTStrParts>(), {S("a;;b")}, 2, S("")},
        {"part 3 of a;;b", make<TBTStrParts>(), {S("a;;b")}, 1, S("b")},
        {"part 4 of a;;b", make<TBTStrParts>(), {S("a;;b")}, 0, S("")},
        {"part 1 of ;x", make<TBTStrParts>(), {S(";x")}, 3, S("")},
        {"part 2 of ;x", make<TBTStrParts>(), {S(";x")}, 2, S("x")},
        {"part beyond the 4th", make<TBTStrParts>(), {S("a;b;c;d;e")}, 0, S("d")},
        // Multiplexer of 8: EN, S0..S2, $0..$7.
        {"mux EN open", make<TBTStrMux>(),
         {Open{}, H, L, H, S("0"), S("1"), S("2"), S("3"), S("4"), S("5"), S("6"), S("7")}, 0, S("5")},
        {"mux EN low", make<TBTStrMux>(),
         {L, H, L, H, S("0"), S("1"), S("2"), S("3"), S("4"), S("5"), S("6"), S("7")}, 0, S("")},
        {"mux open data", make<TBTStrMux>(), {H, L, L, L}, 0, S("")},
        {"hold open follows", make<TBTStrHold>(), {S("abc"), Open{}}, 0, S("abc")},
    };
    for (const Case& k : cases) {
        // Names the case in a failure message, since all cases fail on the same lines.
        SCOPED_TRACE(k.what);
        const auto c = k.component();
        ComponentBench bench(*c);
        for (int i = 0; i < int(k.inputs.size()); ++i) {
            // The type held by the entry decides how the pin is driven: text, number or no
            // connection.
            if (const auto* t = std::get_if<QString>(&k.inputs[size_t(i)]))
                bench.SetInputText(i, *t);
            else if (const auto* v = std::get_if<double>(&k.inputs[size_t(i)]))
                bench.SetInput(i, Extended(*v));
            else
                bench.Disconnect(i);
        }
        // One step is all a case gets, so the table only suits components whose output follows
        // from the inputs of that step. Those that need edges or a memory have tests of their own
        // below.
        bench.Start();
        bench.Step();
        if (const auto* t = std::get_if<QString>(&k.expected))
            EXPECT_EQ(bench.OutputText(k.output), *t);
        else
            EXPECT_EQ(bench.Output(k.output), Extended(std::get<double>(k.expected)));
    }
}

TEST(StringComponents, ConstantFromSimulationStartAndInItsHint)
{
    TBT_Str_Fest constant;
    // The text is set before the bench is made, and no step is run below. The output must carry it
    // from Start() on.
    constant.SetConstant(S("12,5 V"));
    ComponentBench bench(constant);
    bench.Start();
    EXPECT_EQ(bench.OutputText(0), S("12,5 V"));
    EXPECT_EQ(bench.Output(0), 12.5L);  // the text's number is the output's value
    EXPECT_TRUE(constant.GetHint().endsWith(S("\r= \"12,5 V\"")));
}

TEST(StringComponents, FormatWritesTheNumberInItsFormat)
{
    TBTStrFormat format;
    format.Format().Prefix = S("U=");
    ComponentBench bench(format);
    bench.SetInput(0, 1.5L);
    bench.Start();
    bench.Step();
    // The expected text comes from the component's own format object, so the test does not depend
    // on the default layout of numbers. The check of the prefix after it shows that the changed
    // format is really used.
    EXPECT_EQ(bench.OutputText(0), format.Format().FormatValue(1.5L));
    EXPECT_TRUE(bench.OutputText(0).startsWith(S("U=")));
}

// "$" 0, "|W" 1, "|R" 2, "/CLR" 3, "N" 4.
TEST(StringBuffer, WritesAndTakesOnFallingEdges)
{
    TBTStrBuffer buffer;
    ComponentBench bench(buffer);
    // One clock pulse: a step with the input high, then a step with it low. The second step holds
    // the falling edge on which the buffer acts.
    const auto pulse = [&](int input) {
        bench.SetInputBool(input, true);
        bench.Step();
        bench.SetInputBool(input, false);
        bench.Step();
    };
    // With N at 3, two writes make "ABCD" on output 0. The read then moves the first three
    // characters to output 1 and leaves "D" in the buffer.
    bench.SetInput(4, 3);
    bench.Start();
    bench.SetInputText(0, S("AB"));
    pulse(1);
    bench.SetInputText(0, S("CD"));
    pulse(1);
    EXPECT_EQ(bench.OutputText(0), S("ABCD"));
    pulse(2);
    EXPECT_EQ(bench.OutputText(1), S("ABC"));
    EXPECT_EQ(bench.OutputText(0), S("D"));

    // "N" open takes nothing and leaves the buffer.
    bench.Disconnect(4);
    // The read still happens, but with nothing to take: output 1 loses its "ABC" and becomes
    // empty, while the "D" stays.
    pulse(2);
    EXPECT_EQ(bench.OutputText(1), S(""));
    EXPECT_EQ(bench.OutputText(0), S("D"));

    // "/CLR" low empties both, in every step it stays low.
    bench.SetInputBool(3, false);
    bench.SetInputText(0, S("EF"));
    // /CLR is low in both steps of this pulse, so the falling edge of |W cannot bring "EF" into
    // the buffer. The "D" from before is gone too.
    pulse(1);
    EXPECT_EQ(bench.OutputText(0), S(""));
    EXPECT_EQ(buffer.Buffer(), S(""));
}

TEST(StringBuffer, OpenClockInTheFirstStepIsNoEdge)
{
    TBTStrBuffer buffer;
    ComponentBench bench(buffer);
    bench.SetInputText(0, S("x"));
    bench.Start();
    bench.Step();  // "|W" open: a change from the stored low, no edge
    EXPECT_EQ(buffer.Buffer(), S(""));
    // An open clock counts as high, so driving the pin low now is a real falling edge and writes
    // the "x". This also shows that the empty buffer before was not due to a missing input text.
    bench.SetInputBool(1, false);
    bench.Step();
    EXPECT_EQ(buffer.Buffer(), S("x"));
}

TEST(StringState, BufferAndHoldKeepTheirTextsInTheStateFile)
{
    TBTStrBuffer buffer;
    // The number is part of the name under which the state is kept: 3 gives the section
    // "MAIN.$BUF3".
    buffer.SetNumber(3);
    ComponentBench bench(buffer);
    bench.SetInput(4, 2);
    bench.Start();
    bench.SetInputText(0, S("XYZ"));
    // Both clocks go high together and then fall one after the other. |W falls first and stores
    // "XYZ". |R falls in the next step, takes two characters, "XY", and leaves "Z". The text is
    // written before it is read, and both saved values are not empty.
    bench.SetInputBool(1, true);
    bench.SetInputBool(2, true);
    bench.Step();
    bench.SetInputBool(1, false);
    bench.Step();
    bench.SetInputBool(2, false);
    bench.Step();
    // Must come before Stop(), which empties the outputs.
    bench.SaveState();
    bench.Stop();
    EXPECT_EQ(bench.Ini().readString(S("MAIN.$BUF3"), S("Buffer")), S("Z"));
    EXPECT_EQ(bench.Ini().readString(S("MAIN.$BUF3"), S("Data")), S("XY"));
    EXPECT_EQ(bench.OutputText(0), S(""));  // the stop resets

    bench.Start();
    // No step is run between loading and the checks, so the texts can only come from the saved
    // state.
    bench.LoadState();
    EXPECT_EQ(bench.OutputText(0), S("Z"));
    EXPECT_EQ(bench.OutputText(1), S("XY"));
    EXPECT_EQ(buffer.Buffer(), S("Z"));

    TBTStrHold hold;
    hold.SetNumber(1);
    ComponentBench holdBench(hold);
    holdBench.SetInputText(0, S("kept"));
    holdBench.Start();
    // This step takes the text while the component still follows its input. Without it there would
    // be nothing to hold.
    holdBench.Step();
    holdBench.SetInputBool(1, false);  // hold
    holdBench.SetInputText(0, S("new"));
    // The new text is on the input, but the low level keeps the old one at the output.
    holdBench.Step();
    EXPECT_EQ(holdBench.OutputText(0), S("kept"));
    holdBench.SaveState();
    holdBench.Stop();
    EXPECT_EQ(holdBench.Ini().readString(S("MAIN.$HLD1"), S("Hold")), S("kept"));
    holdBench.Start();
    holdBench.LoadState();
    // The input still carries "new" at this point, so "kept" must come from the state file.
    EXPECT_EQ(holdBench.OutputText(0), S("kept"));
}

TEST(StringPins, VariableCountsComeBackFromTheStream)
{
    TBTStrPlus add;
    // The second object is made with its default pins and has to take its count from the stream.
    add.SetInputCount(5);
    TBTStrPlus addBack;
    EXPECT_EQ(ComponentBench::Read(addBack, ComponentBench::Write(add), 41), 0);
    // Ends the test if the count is wrong, because the fifth input is used in the next line.
    ASSERT_EQ(addBack.InputCount(), 5);
    EXPECT_EQ(addBack.Input(4).Name(), S("$5"));

    TBTStrMux mux;
    EXPECT_EQ(mux.InputCount(), 12);  // 8 channels when new
    // Size index 3 means 16 channels. With EN, four select inputs and 16 texts that makes 21
    // inputs. S3 is then input 4, and the texts start at input 5, so "$15" is input 20.
    mux.SetSizeIndex(3);
    TBTStrMux muxBack;
    EXPECT_EQ(ComponentBench::Read(muxBack, ComponentBench::Write(mux), 41), 0);
    ASSERT_EQ(muxBack.InputCount(), 21);
    EXPECT_EQ(muxBack.Channels(), 16);
    EXPECT_EQ(muxBack.Input(4).Name(), S("S3"));
    EXPECT_EQ(muxBack.Input(20).Name(), S("$15"));

    TBTStrParts parts;
    // The outputs are numbered backwards: with 7 parts output 0 is "$7" and output 6 is "$1".
    parts.SetParts(7);
    parts.SetSeparator(',');
    TBTStrParts partsBack;
    EXPECT_EQ(ComponentBench::Read(partsBack, ComponentBench::Write(parts), 41), 0);
    ASSERT_EQ(partsBack.OutputCount(), 7);
    EXPECT_EQ(partsBack.Output(0).Name(), S("$7"));
    EXPECT_EQ(partsBack.Output(6).Name(), S("$1"));
    EXPECT_EQ(partsBack.Separator(), ',');

    TBT_Str_Fest constant;
    // The euro sign has another code in the code page than in Unicode, so it would not survive a
    // wrong conversion on either way.
    constant.SetConstant(S("€ 5"));
    TBT_Str_Fest constantBack;
    EXPECT_EQ(ComponentBench::Read(constantBack, ComponentBench::Write(constant), 41), 0);
    EXPECT_EQ(constantBack.Constant(), S("€ 5"));

    TBTStrFormat format;
    format.Format().Suffix = S(" V");
    TBTStrFormat formatBack;
    EXPECT_EQ(ComponentBench::Read(formatBack, ComponentBench::Write(format), 41), 0);
    EXPECT_EQ(formatBack.Format().Suffix, S(" V"));
}

TEST(StringPins, CountsOutsideTheRangeAreDamageOrHeldInALayout)
{
    TBTStrPlus add;
    TBTStrPlus addBack;
    // The adder does not accept 40 inputs, and reading ends with an exception.
    EXPECT_THROW(ComponentBench::Read(addBack, withPinCounts(add, 40, 1), 41), StreamError);

    TBTStrMux mux;
    TBTStrMux muxBack;
    // The multiplexer accepts the damaged counts and falls back to its default size. That is 1 + 3
    // + 8 = 12 inputs, and one output in place of the three in the stream.
    EXPECT_EQ(ComponentBench::Read(muxBack, withPinCounts(mux, 5, 3), 41), 0);
    EXPECT_EQ(muxBack.InputCount(), 12);  // no size has 5 inputs: 8 channels
    EXPECT_EQ(muxBack.OutputCount(), 1);

    TBTStrParts parts;
    ByteStream s;
    StreamWriter w(s);
    TBTStrParts partsBack;
    // One input and 99 outputs. The separator follows the pins in the stream, so it is added by
    // hand below.
    QByteArray data = withPinCounts(parts, 1, 99);
    {
        ByteStream tail;
        StreamWriter tw(tail);
        tw.writeInteger(1000);  // a separator beyond a byte
        data += tail.data();
    }
    EXPECT_EQ(ComponentBench::Read(partsBack, data, 41), 0);
    // Both values are held at their upper limits: 99 outputs become 16, and the separator 1000
    // becomes 255.
    EXPECT_EQ(partsBack.OutputCount(), 16);
    EXPECT_EQ(partsBack.Separator(), 255);
}

TEST(StringDialogs, RowsAndWhatTheyChange)
{
    ScriptedPresenter presenter;

    TBTStrMux mux;
    // The row holds the place in the list of sizes and not the number of channels. Place 1 is 4
    // channels, which gives 1 + 2 + 4 = 7 inputs with "$3" as the last one.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(S("Kanäle"))->Pending = 1; };
    EXPECT_EQ(mux.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, S("$MUX"));
    EXPECT_EQ(presenter.rows, QStringList{S("Kanäle")});
    EXPECT_EQ(mux.Channels(), 4);
    EXPECT_EQ(mux.InputCount(), 7);
    EXPECT_EQ(mux.Input(6).Name(), S("$3"));

    TBTStrPlus add;
    // The list of counts begins with 2, so place 3 stands for 5 inputs.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(S("Eingänge"))->Pending = 3; };
    add.EditProperties();
    EXPECT_EQ(presenter.caption, S("$Add"));
    EXPECT_EQ(add.InputCount(), 5);

    TBTStrParts parts;
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* separator = d.PropScrollbox.FindRow(S("Trennzeichen"));
        // One entry for each byte value, and the position is the value itself. The text shows it
        // in hex with its character from the code page, so entry 0x80 is the euro sign. That is
        // why the code of '/' can be used as the pending place below.
        ASSERT_EQ(separator->Items.size(), 256);
        EXPECT_EQ(separator->Items[0x3B], S("$3B - ;"));
        EXPECT_EQ(separator->Items[0x80], S("$80 - €"));
        separator->Pending = int('/');
        // This list begins with 2 as well, so place 5 gives 7 outputs.
        d.PropScrollbox.FindRow(S("Ausgänge"))->Pending = 5;
    };
    EXPECT_EQ(parts.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows,
              (QStringList{S("Trennzeichen"), S("Ausgänge"), S("Optionen"), S("Name"), S("Zur Laufzeit einstellbar")}));
    EXPECT_EQ(parts.Separator(), '/');
    EXPECT_EQ(parts.OutputCount(), 7);

    // During a run only the separator can be changed.
    SimulationRunning = true;
    // The edit from above looks for the row "Ausgänge", which the dialog does not have during a
    // run, so it has to be removed before the dialog opens again.
    presenter.edit = nullptr;
    parts.EditProperties();
    // The flag is global and is set back before the check, so the next dialogs here are those of a
    // stopped simulation.
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows, QStringList{S("Trennzeichen")});

    TBT_Str_Fest constant;
    // With a name set, the dialog's caption is this name. The components above have none and show
    // their type.
    constant.SetName(S("Gruss"));
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(S("String"))->Pending = S("Hallo"); };
    // The same edit is played twice. After Cancel the constant must still be empty, and after OK
    // it must be "Hallo".
    presenter.result = mrCancel;
    constant.EditProperties();
    EXPECT_EQ(presenter.caption, S("Gruss"));
    EXPECT_EQ(constant.Constant(), S(""));
    presenter.result = mrOk;
    constant.EditProperties();
    EXPECT_EQ(constant.Constant(), S("Hallo"));
}

TEST(StringComponents, IdentityAndNoDialogWhereThereIsNone)
{
    EXPECT_EQ(TBTStrIndex().TypePrefix(), S("$Idx"));
    EXPECT_FALSE(TBTStrIndex().HasDialog);
    EXPECT_TRUE(TBTStrParts().HasDialog);
    EXPECT_EQ(TBTStrBuffer().HelpContext, 35010);
    {
        // The type name is looked up when it is asked for, so the same type gives the French text
        // inside this block and the German one after it.
        ScopedLanguage french(2);
        EXPECT_EQ(TBTStrMux().GetTypeName(), S("$Multipléxeur"));
    }
    EXPECT_EQ(TBTStrMux().GetTypeName(), S("$Multiplexer"));
}

} // namespace
