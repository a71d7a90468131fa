// "Formula calculator": a voltage divider worked out by two formula
// components. The panel takes the input voltage, R1, R2 and a limit;
// U_out = U x R2 / (R1 + R2) and the current I = U / (R1 + R2) (kilohms
// give milliamperes) appear on numeric displays, and an LED lights while
// U_out lies above the limit.

#include "app/examples/Examples.h"

#include "components/analog/BT_AnalogVergleicher.h"
#include "components/analog/BT_Formel.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/components/BT_Eingabe.h"
#include "frontpanel/components/BT_LED.h"
#include "workbench/Project.h"

void BuildFormulaCalculatorExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    // Inputs on the left, formulas in the middle, displays on the right.
    // Each signal keeps a row and a column of its own, so wires cross
    // without joining.
    auto& voltage = Place<TBTNumEingabe>(board, 600, 1000);
    auto& r1 = Place<TBTNumEingabe>(board, 600, 1200);
    auto& r2 = Place<TBTNumEingabe>(board, 600, 1280);
    auto& limit = Place<TBTNumEingabe>(board, 600, 1660);

    auto formula = [&](int y, const char* text) -> TBTFormel& {
        auto& f = Place<TBTFormel>(board, 1200, y);
        f.SetInputCount(3);
        f.SetFormula(QString::fromLatin1(text));
        f.LayoutPins();
        return f;
    };
    auto& divider = formula(1000, "E0*E2/(E1+E2)");
    auto& current = formula(1400, "E0/(E1+E2)");

    auto& outDisplay = Place<TBTNumDisplay>(board, 1800, 1040);
    auto& currentDisplay = Place<TBTNumDisplay>(board, 1800, 1440);
    auto& compare = Place<TBTAnalogVgl>(board, 1800, 1600);
    auto& led = Place<TBTLed>(board, 2200, 1600);

    // Each input feeds the same input of both formulas, branching at its
    // own column.
    const TBauteilPin* sources[3] = {&voltage.Output(0), &r1.Output(0), &r2.Output(0)};
    for (int i = 0; i < 3; ++i) {
        const int column = 800 + 80 * i;
        Wire(board, *sources[i], divider.Input(i), column);
        Wire(board, QPoint(column, At(*sources[i]).y()), At(current.Input(i)), column);
    }
    Wire(board, divider.Output(0), outDisplay.Input(0), 1500);
    Wire(board, QPoint(1500, At(divider.Output(0)).y()), At(compare.Input(0)), 1500);
    Wire(board, current.Output(0), currentDisplay.Input(0), 1600);
    Wire(board, limit.Output(0), compare.Input(1), 1400);
    // Output 2 of the comparator is "A>B".
    Wire(board, compare.Output(2), led.Input(0), 2100);

    Remark(board, 600, 800,
           b.Text("Spannungsteiler: U_aus = U * R2 / (R1 + R2), I = U / (R1 + R2)",
                  "Voltage divider: U_out = U * R2 / (R1 + R2), I = U / (R1 + R2)",
                  "Diviseur de tension : U_s = U * R2 / (R1 + R2), I = U / (R1 + R2)"));
    b.Bind();

    // ---- the panel: inputs on the left, results on the right
    TDesign& design = *b.Project().RootDesign();
    auto label = [&](int x, int y, int w, const QString& text, bool bold = false) -> TBeschriftung& {
        auto& l = dynamic_cast<TBeschriftung&>(design.AddElement(QStringLiteral("TBeschriftung")));
        l.SetLabelText(text);
        if (bold)
            l.Font.Style = TFont::Bold;
        l.SetElementBounds(QRect(x, y, w, 21));
        return l;
    };
    TBeschriftung& title = label(16, 8, 420,
                                 b.Text("Formelrechner: Spannungsteiler", "Formula calculator: voltage divider",
                                        "Calculateur de formule : diviseur de tension"),
                                 true);
    title.Font.Size = 12;
    title.Font.Height = -16;
    title.SetElementBounds(QRect(16, 8, 420, 24));

    label(16, 40, 200, b.Text("Eingaben", "Inputs", "Entrées"), true);
    struct Entry {
        TBTNumEingabe* Component;
        QString Text;
        double Preset;
    };
    const Entry entries[] = {
        {&voltage, b.Text("Spannung U [V]", "Voltage U [V]", "Tension U [V]"), 12},
        {&r1, QStringLiteral("R1 [kOhm]"), 10},
        {&r2, QStringLiteral("R2 [kOhm]"), 4.7},
        {&limit, b.Text("Grenze [V]", "Limit [V]", "Limite [V]"), 5},
    };
    int y = 68;
    for (const Entry& e : entries) {
        label(16, y, 120, e.Text);
        auto& field = b.Element<TNumEingabe>(*e.Component);
        field.Vorgabe = e.Preset;
        field.ResetToDefault();
        field.SetElementBounds(QRect(140, y, 96, 21));
        y += 30;
    }
    label(16, y + 4, 230,
          b.Text("Zahl eintippen, dann Enter.", "Type a number, then Enter.", "Tapez un nombre, puis Entrée."));

    label(264, 40, 200, b.Text("Ergebnisse", "Results", "Résultats"), true);
    auto result = [&](TBTNumDisplay& component, int top, const QString& text, const char* unit) {
        label(264, top, 200, text);
        auto& display = b.Element<TNumDisplay>(component);
        display.NumberFormat.Digits = 3;
        display.NumberFormat.Decimals = 2;
        display.SetFormatFlags(TFormatOptions::Fixed | TFormatOptions::NoZero);
        display.SetUnit(QString::fromUtf8(unit));
        display.SetElementBounds(QRect(264, top + 22, 160, 32));
    };
    result(outDisplay, 64, b.Text("U_aus = U \u00b7 R2 / (R1 + R2)", "U_out = U \u00b7 R2 / (R1 + R2)",
                                  "U_s = U \u00b7 R2 / (R1 + R2)"),
           "V");
    result(currentDisplay, 124, QStringLiteral("I = U / (R1 + R2)"), "mA");

    b.Element<TPLED>(led).SetElementBounds(QRect(264, 192, 20, 20));
    b.Element<TPLED>(led).ColorLED1 = clRed;
    label(292, 191, 180, b.Text("U_aus über der Grenze", "U_out above the limit", "U_s au-dessus de la limite"));

    b.Record.Titel = b.Text("Formelrechner", "Formula calculator", "Calculateur de formule");
    // Every start takes the presets again (no values carried over from a
    // state file), so the example always opens with the same numbers.
    b.Record.AutoSave = false;
    b.Record.Width = 450;
    b.Record.Height = 270;
}
