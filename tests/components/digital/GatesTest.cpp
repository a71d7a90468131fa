// Gates, constant sources and the test point.

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_TestPunkt.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_masse.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "core/Stream.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// How an input of a test case is fed.
enum In { L, H, Open, OpenInv, HInv, LInv };

// Sets the flag and the connection together, so a case depends on nothing an earlier one left
// behind. LInv, for instance, drives the pin low with the flag set, and the gate then works with a
// high.
void feed(ComponentBench& bench, int i, In in)
{
    TIOBauteil& c = bench.Component();
    c.Input(i).Inverted = in == OpenInv || in == HInv || in == LInv;
    if (in == Open || in == OpenInv)
        bench.Disconnect(i);
    else
        bench.SetInputBool(i, in == H || in == HInv);
}

std::unique_ptr<GateBase> makeGate(const QString& kind)
{
    if (kind == "AND")
        return std::make_unique<TBTAnd>();
    if (kind == "NAND")
        return std::make_unique<TBTNand>();
    if (kind == "OR")
        return std::make_unique<TBTOr>();
    if (kind == "NOR")
        return std::make_unique<TBTNor>();
    // Every name other than the four above ends here, so a misspelt kind in a table is tested as
    // an EXOR and not reported.
    return std::make_unique<TBTExor>();
}

TEST(Gates, TruthTablesWithOpenInvertedAndDrivenInputs)
{
    struct Case {
        const char* gate;
        std::vector<In> inputs;
        bool high;
    } cases[] = {
        // Open inputs read high.
        {"AND", {Open, Open}, true},
        {"NAND", {Open, Open}, false},
        {"OR", {Open, Open}, true},
        {"NOR", {Open, Open}, false},
        {"EXOR", {Open, Open}, false},
        // An inverted open input reads low.
        {"AND", {Open, OpenInv}, false},
        {"NAND", {H, OpenInv}, true},
        {"OR", {OpenInv, OpenInv}, false},
        {"NOR", {OpenInv, L}, true},
        // Inverted driven inputs.
        {"AND", {H, LInv}, true},
        {"AND", {H, HInv}, false},
        {"OR", {L, LInv}, true},
        // Driven inputs.
        {"AND", {H, L}, false},
        {"AND", {H, H, H, H}, true},
        {"NAND", {H, L, H}, true},
        {"OR", {L, L, L}, false},
        {"OR", {L, L, H}, true},
        {"NOR", {L, L}, true},
        {"EXOR", {H, L}, true},
        {"EXOR", {H, H}, false},
        // Parity beyond two inputs: three highs give high, two give low.
        {"EXOR", {H, H, H}, true},
        {"EXOR", {H, H, L}, false},
        {"EXOR", {H, L, L, L, L}, true},
    };
    // Each case gets a fresh gate and bench. The last row, for example, feeds five inputs with one
    // high: an odd number, so the EXOR must give high.
    for (const Case& k : cases) {
        auto gate = makeGate(QString::fromLatin1(k.gate));
        // The count is set before the bench is built and before feed touches a pin, because feed
        // addresses every input up to the size of the case.
        gate->SetInputCount(int(k.inputs.size()));
        ComponentBench bench(*gate);
        for (int i = 0; i < int(k.inputs.size()); ++i)
            feed(bench, i, k.inputs[size_t(i)]);
        bench.Start();
        bench.Step();
        EXPECT_EQ(bench.OutputHigh(0), k.high) << k.gate << " with " << k.inputs.size() << " inputs";
    }
}

TEST(Gates, InverterAndEveryStepWriting)
{
    TBTInverter inv;
    ComponentBench bench(inv);
    bench.SetInputBool(0, true);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0.0L);
    bench.Disconnect(0);
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0.0L);  // open reads high
    // The input is still open. The flag turns its high into a low, which the inverter turns into
    // 5.0, so this step also shows that the two zeros before it were not a stuck output.
    inv.Input(0).Inverted = true;
    bench.Step();
    EXPECT_EQ(bench.Output(0), 5.0L);

    // Gates write in every step: a disturbed output is put right at once.
    TBTAnd gate;
    ComponentBench b2(gate);
    b2.Start();
    b2.Step();
    // The value is changed behind the gate's back while its inputs stay the same. A gate that
    // wrote only when its result changed would leave 1.25 standing.
    gate.Output(0).Value = 1.25L;
    b2.Step();
    EXPECT_EQ(b2.Output(0), 5.0L);
}

TEST(ConstantSources, WriteOnceAtStartAndHonourAnInvertedOutput)
{
    TBTVcc vcc;
    TBTMasse gnd;
    ComponentBench bv(vcc), bg(gnd);
    // No step follows before the levels are checked, so Start alone has to write them.
    bv.Start();
    bg.Start();
    EXPECT_EQ(bv.Output(0), 5.0L);
    EXPECT_EQ(bg.Output(0), 0.0L);

    // The flag is set after the first start and takes effect with the next one, which swaps the
    // two levels.
    vcc.Output(0).Inverted = true;
    gnd.Output(0).Inverted = true;
    bv.Start();
    bg.Start();
    EXPECT_EQ(bv.Output(0), 0.0L);
    EXPECT_EQ(bg.Output(0), 5.0L);

    // Calculate does nothing.
    vcc.Output(0).Value = 1.0L;
    // The foreign value 1.0 must survive three steps. This is the opposite of the gates, which
    // restore their output in every step.
    bv.Step(3);
    EXPECT_EQ(bv.Output(0), 1.0L);
    EXPECT_TRUE(vcc.TypePrefix().isEmpty());
    EXPECT_TRUE(gnd.TypePrefix().isEmpty());
}

TEST(TestPoint, StoresTheAnalogValueAndFormatsItWithThreeDigits)
{
    TBTTestpunkt tp;
    ComponentBench bench(tp);
    bench.Start();
    bench.Step();
    // An open input counts as 0.0 here, whereas the gates read an open input as high.
    EXPECT_EQ(tp.Value(), 0.0L);  // open
    EXPECT_EQ(tp.ValueText(), QStringLiteral("0"));
    EXPECT_EQ(tp.ShownValue(), -1.0L);  // set apart at the start

    bench.SetInput(0, 3.14159L);
    bench.Step();
    // Three digits means three in all, not three after the separator: 3.14159 becomes 3.14. The
    // separator comes from the locale, so the test also passes where it is a comma.
    EXPECT_EQ(tp.ValueText(), QStringLiteral("3") + QLocale().decimalPoint() + QStringLiteral("14"));
    tp.Input(0).Inverted = true;
    bench.Step();
    // On an analog value the flag changes the sign instead of swapping low and high.
    EXPECT_EQ(tp.Value(), -3.14159L);
    bench.SetInputText(0, QStringLiteral("true"));
    // Cleared before the step, so that the text is read without the change of sign and "true"
    // gives plain 5.0.
    tp.Input(0).Inverted = false;
    bench.Step();
    EXPECT_EQ(tp.Value(), 5.0L);

    // The bounds are the inherited ones 20 shorter at top and bottom.
    const TRect b = tp.GetBounds();
    // The edges come to Y + 12 at the top and Y + 68 at the bottom, which leaves a height of 56.
    EXPECT_EQ(b.Top, tp.Y - 8 + 20);
    EXPECT_EQ(b.Bottom, tp.Y + 80 + 8 - 20);
}

TEST(GateDialog, TheChosenInputCountSurvivesSaveAndLoad)
{
    ScriptedPresenter presenter;
    TBTNor gate;
    const QString row = QStringLiteral("Eingänge");

    // Cancel changes nothing, even with an edited row.
    presenter.result = mrCancel;
    // Index 5 would stand for 7 inputs, since an index is the count less 2. The count of 2 below
    // shows that the edit was dropped.
    presenter.edit = [&](TDefault_Dlg& d) { d.PropScrollbox.FindRow(row)->Pending = 5; };
    EXPECT_EQ(gate.EditProperties(), mrCancel);
    EXPECT_EQ(gate.InputCount(), 2);
    EXPECT_EQ(presenter.caption, QStringLiteral("NOR"));
    EXPECT_EQ(presenter.help, 18250);
    EXPECT_EQ(presenter.rows, QStringList{row});  // no standard rows

    // Choosing "16" (index 14) gives 16 inputs.
    presenter.result = mrOk;
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* p = d.PropScrollbox.FindRow(row);
        // The list runs from 2 to 16, hence 15 entries. A failed ASSERT leaves only this lambda;
        // EditProperties and the rest of the test still go on.
        ASSERT_EQ(p->Items.size(), 15);
        EXPECT_EQ(p->Items.front(), QStringLiteral("2"));
        EXPECT_EQ(p->Pending.toInt(), 0);  // the current count 2
        p->Pending = 14;
    };
    EXPECT_EQ(gate.EditProperties(), mrOk);
    EXPECT_EQ(gate.InputCount(), 16);

    // Input 15 exists only because the count is now 16. A new TBTNor has 2 inputs, so the flag can
    // arrive only if loading creates the pins as well.
    gate.Input(15).Inverted = true;
    TBTNor loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, ComponentBench::Write(gate), 41), 0);
    EXPECT_EQ(loaded.InputCount(), 16);
    EXPECT_TRUE(loaded.Input(15).Inverted);

    // A combo left without a selection keeps the count.
    presenter.edit = [&](TDefault_Dlg& d) { d.PropScrollbox.FindRow(row)->Pending = -1; };
    // The presenter still answers mrOk from above, so the selection of -1 really is accepted.
    // Adding 2 to it would give 1 input, below the smallest count.
    EXPECT_EQ(loaded.EditProperties(), mrOk);
    EXPECT_EQ(loaded.InputCount(), 16);
    // "2" gives 2.
    presenter.edit = [&](TDefault_Dlg& d) { d.PropScrollbox.FindRow(row)->Pending = 0; };
    // The same object shrinks from 16 inputs to 2, so the dialog has to remove pins as well as add
    // them.
    loaded.EditProperties();
    EXPECT_EQ(loaded.InputCount(), 2);
}

TEST(Gates, PinCountsFromAFileOutsideTheRangeAreDamage)
{
    struct Case {
        int storedIn, storedOut, in;  // in 0: refused
    } cases[] = {{20, 1, 0}, {1, 1, 0}, {0, 3, 0}, {7, 0, 0}, {2, 1, 2}, {7, 1, 7}, {16, 1, 16}};
    for (const Case& k : cases) {
        TBTAnd gate;
        // Zero can serve as the mark for a refusal because no accepted count is 0. Inputs must lie
        // in 2 to 16 and the output count must be 1: 7 inputs with 0 outputs are refused, 7 with 1
        // are taken.
        if (k.in == 0) {
            EXPECT_THROW(ComponentBench::Read(gate, withPinCounts(gate, k.storedIn, k.storedOut), 41), StreamError)
                << k.storedIn << "/" << k.storedOut;
            continue;
        }
        ComponentBench::Read(gate, withPinCounts(gate, k.storedIn, k.storedOut), 41);
        EXPECT_EQ(gate.InputCount(), k.in);
        EXPECT_EQ(gate.OutputCount(), 1);
        if (k.storedIn > 0) {
            EXPECT_TRUE(gate.Input(0).Inverted) << "the first input keeps its flag";
        }
        // Built only after the load, so that the bench runs the gate with the pins from the file.
        ComponentBench bench(gate);
        bench.Start();
        bench.Step();  // runs on the imposed pins
    }
    TBTInverter inv;
    // Components with fixed pins refuse foreign counts too: neither 3 inputs and 2 outputs for the
    // inverter nor 2 and 0 for the source may be taken over.
    EXPECT_THROW(ComponentBench::Read(inv, withPinCounts(inv, 3, 2), 41), StreamError);
    TBTVcc vcc;
    EXPECT_THROW(ComponentBench::Read(vcc, withPinCounts(vcc, 2, 0), 41), StreamError);
}

TEST(Gates, NamesPrefixesAndHints)
{
    // Stands before the first name is asked for, so that all names below are looked up in French.
    // "Masse" and "EXOR" read the same there.
    ScopedLanguage french(2);
    TBTInverter inv;
    EXPECT_EQ(inv.GetTypeName(), QStringLiteral("Inverseur"));
    EXPECT_EQ(inv.TypePrefix(), QStringLiteral("INV"));
    EXPECT_EQ(inv.Input(0).Name(), QString());
    TBTMasse gnd;
    EXPECT_EQ(gnd.GetTypeName(), QStringLiteral("Masse"));
    TBTExor x;
    x.SetNumber(3);
    // The first line of the hint joins the prefix and the number set above; a carriage return
    // separates it from the type name.
    EXPECT_EQ(x.GetHint(), QStringLiteral("EXOR 3\rEXOR"));
}

} // namespace
