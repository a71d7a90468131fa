// Gain, offset and fixed value: one numeric parameter each.

#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Offset.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// The rows that follow a component's own parameter row in the dialog, with their German captions.
// The order counts, since the tests compare whole lists.
const QStringList kStandardRows{QStringLiteral("Optionen"), QStringLiteral("Name"),
                                QStringLiteral("Zur Laufzeit einstellbar")};

// Runs the component on a new bench per call, so a test can change a parameter between calls and
// measure the same object again. Start comes before Step, and the result is the output after that
// one step.
Extended stepOnce(TIOBauteil& c, Extended input)
{
    ComponentBench bench(c);
    bench.SetInput(0, input);
    bench.Start();
    bench.Step();
    return bench.Output(0);
}

TEST(Gain, MultipliesByItsFactor)
{
    TBTGain gain;
    EXPECT_EQ(stepOnce(gain, 3.5L), 3.5L);  // factor 1 passes through
    gain.SetFactor(-2);
    EXPECT_EQ(stepOnce(gain, 3.5L), -7);
    EXPECT_EQ(gain.TypePrefix(), QStringLiteral("GAIN"));
    EXPECT_EQ(gain.GetTypeName(), QStringLiteral("Verstärkung"));

    // Doubling the largest Extended overflows. The fault leaves Step before the product reaches
    // the output, so the 0 from the start remains.
    gain.SetFactor(std::numeric_limits<Extended>::max());
    ComponentBench bench(gain);
    bench.SetInput(0, 2);
    bench.Start();
    EXPECT_THROW(bench.Step(), FloatFault);
    EXPECT_EQ(bench.Output(0), 0);  // as simulation start left it
}

TEST(Offset, AddsItsOffset)
{
    TBTOffset offset;
    EXPECT_EQ(stepOnce(offset, 3.5L), 3.5L);
    // 3.5 - 1.5 = 2; all three numbers are exact in binary, so the comparison needs no tolerance.
    offset.SetOffset(-1.5L);
    EXPECT_EQ(stepOnce(offset, 3.5L), 2);
    EXPECT_EQ(offset.TypePrefix(), QStringLiteral("BIAS"));
    EXPECT_EQ(offset.Input(0).Name(), QStringLiteral("x"));
    EXPECT_EQ(offset.Output(0).Name(), QStringLiteral("y"));
}

TEST(FixedValue, OutputsItsValueFromSimulationStart)
{
    // A new fixed value is 1, which the first output check relies on.
    TBTFest fest;
    ComponentBench bench(fest);
    bench.Start();
    EXPECT_EQ(bench.Output(0), 1);
    // A value changed during a run shows from the next stop or start.
    fest.SetValue(-4.25L);
    // Step does not copy the value to the output; Start and Stop do. The output therefore still
    // shows the 1 from the start.
    bench.Step();
    EXPECT_EQ(bench.Output(0), 1);
    bench.Stop();
    EXPECT_EQ(bench.Output(0), -4.25L);
    EXPECT_EQ(fest.InputCount(), 0);
}

TEST(FixedValue, PrefixOfTheLanguageAtCreation)
{
    // Declared outside the block so that the bytes outlive the German component that wrote them.
    QByteArray data;
    {
        ScopedLanguage german(0);
        TBTFest fest;
        fest.SetValue(2.5L);
        EXPECT_EQ(fest.TypePrefix(), QStringLiteral("FW"));
        EXPECT_EQ(fest.GetTypeName(), QStringLiteral("Festwert"));
        data = ComponentBench::Write(fest);
    }
    ScopedLanguage english(1);
    TBTFest loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, data, 41), 0);
    // The prefix follows the language in which the loading component was created: the stream was
    // written by an "FW" and the reader still says "FV". Only the value comes across.
    EXPECT_EQ(loaded.TypePrefix(), QStringLiteral("FV"));
    EXPECT_EQ(loaded.GetTypeName(), QStringLiteral("Fixed value"));
    EXPECT_EQ(loaded.Value(), 2.5L);
    ScopedLanguage french(2);
    // The temporary is created while French is active, so it gets the French prefix.
    EXPECT_EQ(TBTFest().TypePrefix(), QStringLiteral("VF"));
}

TEST(ParameterBlocks, StreamHoldsTheParameterExactly)
{
    // One third has no finite binary form and fills the whole mantissa, so a detour through double
    // or through rounded text would show up as a difference.
    const Extended odd = 1.0L / 3.0L;
    TBTGain gain;
    gain.SetFactor(odd);
    TBTGain gainBack;
    EXPECT_EQ(ComponentBench::Read(gainBack, ComponentBench::Write(gain), 41), 0);
    EXPECT_EQ(gainBack.Factor(), odd);

    TBTOffset offset;
    offset.SetOffset(-odd);
    TBTOffset offsetBack;
    EXPECT_EQ(ComponentBench::Read(offsetBack, ComponentBench::Write(offset), 41), 0);
    EXPECT_EQ(offsetBack.Offset(), -odd);

    // The fixed value is a raw 10-byte block, the gain's a tagged one.
    TBTFest fest;
    fest.SetValue(odd);
    TBTFest festBack;
    EXPECT_EQ(ComponentBench::Read(festBack, ComponentBench::Write(fest), 41), 0);
    EXPECT_EQ(festBack.Value(), odd);
    const QByteArray festData = ComponentBench::Write(fest);
    // An Extended can take more than ten bytes in memory because of padding, so the comparison
    // stops at the ten that hold the number.
    EXPECT_EQ(std::memcmp(festData.constData() + festData.size() - 10, &odd, 10), 0);
    const QByteArray gainData = ComponentBench::Write(gain);
    EXPECT_EQ(std::memcmp(gainData.constData() + gainData.size() - 10, &odd, 10), 0);
    // The tag stands directly before the ten data bytes, hence 11 from the end.
    EXPECT_EQ(gainData.at(gainData.size() - 11), char(ValueType::Extended));

    // Other pin counts than one input and one output are damage.
    TBTGain counted;
    // Holds just the factor field; the two reads below put different pin counts in front of the
    // same bytes, so the counts alone decide between the error and success.
    ByteStream factor;
    StreamWriter(factor).writeFloat(2);
    EXPECT_THROW(ComponentBench::Read(counted, withPinCounts(counted, 5, 3) + factor.data(), 41), StreamError);
    EXPECT_EQ(ComponentBench::Read(counted, withPinCounts(counted, 1, 1) + factor.data(), 41), 0);
    EXPECT_EQ(counted.Factor(), 2);
}

TEST(ParameterBlocks, DialogTakesATypedTextOnOkAndKeepsTheStoredNumberOtherwise)
{
    RecordingMessages messages;
    ScriptedPresenter presenter;

    // A typed text may use a comma or a point, omit the leading zero and have blanks around it: "
    // -,25E1 " is -0.25 times 10, so -2.5. In the refused case the result is that of the closing
    // Cancel, not of the first OK.
    struct Case {
        int result;
        const char* typed;  // nullptr: left as shown
        Extended before, after;
        bool refused;  // OK shows the dialog again with the text; then Cancel
    } cases[] = {
        {mrOk, "2,5", 1, 2.5L, false},
        // The whole text is the number, its sign included.
        {mrOk, "-.5", 1, -0.5L, false},
        {mrOk, " -,25E1 ", 1, -2.5L, false},
        {mrCancel, "abc", 1, 1, true},
        {mrCancel, "7", 3, 3, false},
        // Cancel, and an OK that left the text as shown, keep every digit
        // the eight shown leave out.
        {mrCancel, nullptr, 1.0L / 3.0L, 1.0L / 3.0L, false},
        {mrOk, nullptr, 1.0L / 3.0L, 1.0L / 3.0L, false},
    };
    for (const Case& k : cases) {
        TBTGain gain;
        gain.SetFactor(k.before);
        messages.clear();
        // A refused case starts with OK, and the callback below switches to Cancel at the second
        // showing; otherwise the same text would be confirmed and refused again.
        presenter.result = k.refused ? mrOk : k.result;
        int shown = 0;
        // Runs once per showing of the dialog and counts them in shown, which tells a first
        // showing from a repeat after a refusal.
        presenter.edit = [&](TDefault_Dlg& d) {
            TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Verstärkung"));
            // Inside the lambda a failed ASSERT leaves only the lambda; the loop body goes on with
            // its own checks.
            ASSERT_NE(row, nullptr);
            if (++shown == 2) {
                // The repeated dialog must still hold the rejected text, so that the user can
                // correct it.
                EXPECT_EQ(row->Pending.toString(), QString::fromUtf8(k.typed));
                presenter.result = mrCancel;
                return;
            }
            EXPECT_EQ(row->Pending.toString(), NumberToText(k.before));
            if (k.typed)
                row->Pending = QString::fromUtf8(k.typed);
        };
        EXPECT_EQ(gain.EditProperties(), k.result);
        EXPECT_EQ(shown, k.refused ? 2 : 1);
        // Exactly one message for the refused text and none otherwise; the list is cleared before
        // each case.
        EXPECT_EQ(messages.texts(), k.refused ? QStringList{QStringLiteral("'abc' ist kein gültiger Gleitkommawert.")}
                                              : QStringList());
        EXPECT_EQ(gain.Factor(), k.after) << (k.typed ? k.typed : "(as shown)");
        EXPECT_EQ(presenter.caption, gain.GetName());
        EXPECT_EQ(presenter.help, 18406);
    }
    // Proves that the one-third cases mean something: reading the shown text back gives a
    // different number, so an OK that parsed unchanged text would alter the factor.
    EXPECT_NE(TextToNumber(NumberToText(1.0L / 3.0L)), 1.0L / 3.0L);

    // Row captions: "Offset" literal in every language, "Wert" translated.
    presenter.edit = nullptr;
    // The callback just dropped held references to locals of the loop, which no longer exist, so
    // it must not run in the dialogs below.
    presenter.result = mrOk;
    ScopedLanguage english(1);
    TBTOffset offset;
    offset.EditProperties();
    EXPECT_EQ(presenter.rows.front(), QStringLiteral("Offset"));
    TBTFest fest;
    fest.EditProperties();
    // Translate is called while English is still active, so the expected caption is in the same
    // language as the dialog's.
    EXPECT_EQ(presenter.rows.front(), Translate(QStringLiteral("Wert")));
}

TEST(ParameterBlocks, StandardRowsOnlyOutsideARun)
{
    ScriptedPresenter presenter;
    TBTFest fest;
    fest.EditProperties();
    EXPECT_EQ(presenter.rows, QStringList{QStringLiteral("Wert")} + kStandardRows);
    // This flag is global and decides whether the standard rows appear. It is reset right after
    // the dialog, because later tests in the same program would otherwise see a running
    // simulation.
    SimulationRunning = true;
    fest.EditProperties();
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows, QStringList{QStringLiteral("Wert")});
}

TEST(ParameterBlocks, HintsShowTheParameter)
{
    TBTOffset offset;
    offset.SetOffset(-2.5L);
    // The expected ending is built with NumberToText, so it has the same decimal separator and
    // rounding as the hint.
    EXPECT_TRUE(offset.GetHint().endsWith(QStringLiteral("\r= ") + NumberToText(-2.5L))) << offset.GetHint().toStdString();
    TBTFest fest;
    EXPECT_TRUE(fest.GetHint().endsWith(QStringLiteral("\r= 1")));
}

} // namespace
