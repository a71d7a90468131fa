// "Traffic light": a one-second clock drives a 4-bit counter whose three
// low bits pass through eight phases; gates decode them for the red, amber
// and green lamps as a real traffic light shows them:
//   count 0..2  red          (3 s)
//   count 3     red + amber  (1 s)
//   count 4..6  green        (3 s)
//   count 7     amber        (1 s)
// so red = not Q2, amber = Q1 and Q0, green = Q2 and not (Q1 and Q0).

#include "app/examples/Examples.h"
#include "app/examples/ExamplePanel.h"

#include "components/digital/BT_Inverter.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_nand.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/components/BT_Lampe.h"
#include "workbench/Project.h"

namespace {

// The counter's outputs: "/RCO", then the count highest bit first.
constexpr int kQ2 = 2, kQ1 = 3, kQ0 = 4;

// A round lamp in its housing cell: lit in its colour at 5 V, dark below.
void SetUpLamp(TPLampe& lamp, TColor colour, const QRect& bounds, const QString& hint)
{
    lamp.LampColor = colour;
    lamp.Face().SetLedPlasticColor(colour);
    lamp.Face().SetLedClass(ialcRound);
    lamp.Face().SetOuterBorderStyle(iablsDown);
    lamp.Face().SetOuterBorderDepth(3);
    lamp.SetNennSpannung(5.0L);
    lamp.BackgroundFollowsPanel = false;
    lamp.SetHintergrundFarbe(RGB(32, 32, 32));
    lamp.SetHint(hint);
    lamp.SetElementBounds(bounds);
}

} // namespace

void BuildTrafficLightExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    auto& clock = Place<TBTTaktgeber>(board, 400, 860);
    clock.Interval = 10;  // half a second high, half a second low: one count a second
    auto& counter = Place<TBTCNT4>(board, 900, 760);
    auto& notQ2 = Place<TBTInverter>(board, 1700, 440);
    auto& amber = Place<TBTAnd>(board, 1700, 760);
    auto& nand = Place<TBTNand>(board, 1700, 1080);
    auto& green = Place<TBTAnd>(board, 2200, 1040);
    auto& redLamp = Place<TBTLampe>(board, 2800, 420);
    auto& amberLamp = Place<TBTLampe>(board, 2800, 740);
    auto& greenLamp = Place<TBTLampe>(board, 2800, 1060);

    Wire(board, clock.Output(0), counter.Input(0), 700);

    // Q2: red through the inverter, and into green's lower input from below.
    const QPoint q2(1200, At(counter.Output(kQ2)).y());
    Wire(board, counter.Output(kQ2), notQ2.Input(0), 1200);
    const int below = 1400;
    Wire(board, q2, QPoint(2100, below), 1200);
    Wire(board, QPoint(2100, below), At(green.Input(1)), 2100);
    // Q1 and Q0 into the amber AND and the NAND.
    Wire(board, counter.Output(kQ1), amber.Input(1), 1300);
    Wire(board, counter.Output(kQ1), nand.Input(1), 1300);
    Wire(board, counter.Output(kQ0), amber.Input(0), 1400);
    Wire(board, counter.Output(kQ0), nand.Input(0), 1400);
    Wire(board, nand.Output(0), green.Input(0), 2000);

    Wire(board, notQ2.Output(0), redLamp.Input(0), 2600);
    Wire(board, amber.Output(0), amberLamp.Input(0), 2600);
    Wire(board, green.Output(0), greenLamp.Input(0), 2600);

    // Remarks hold at most 50 characters a line.
    Remark(board, 400, 240, b.Text("Ampel: Takt 1 s -> Zähler -> Gatter -> Lampen",
                                   "Traffic light: clock 1 s -> counter -> gates",
                                   "Feu : horloge 1 s -> compteur -> portes"));
    Remark(board, 400, 1560, b.Text("Rot = /Q2, Gelb = Q1 und Q0", "Red = /Q2, amber = Q1 and Q0",
                                    "Rouge = /Q2, orange = Q1 et Q0"));
    Remark(board, 400, 1640, b.Text("Grün = Q2 und nicht (Q1 und Q0)", "Green = Q2 and not (Q1 and Q0)",
                                    "Vert = Q2 et non (Q1 et Q0)"));
    b.Bind();

    // The panel: a title, the three lamps in a dark housing, a label beside
    // each lamp and the phases on the right.
    TDesign& panel = *b.Project().RootDesign();
    AddLabel(panel, {16, 10, 300, 26}, b.Text("Ampel", "Traffic light", "Feu tricolore"), 20, true);
    const int housingX = 40, housingY = 50, cell = 80;
    const TColor amberColour = RGB(255, 170, 0);
    SetUpLamp(b.Element<TPLampe>(redLamp), clRed, {housingX, housingY, cell, cell},
              b.Text("Rot", "Red", "Rouge"));
    SetUpLamp(b.Element<TPLampe>(amberLamp), amberColour, {housingX, housingY + cell, cell, cell},
              b.Text("Gelb", "Amber", "Orange"));
    SetUpLamp(b.Element<TPLampe>(greenLamp), clLime, {housingX, housingY + 2 * cell, cell, cell},
              b.Text("Grün", "Green", "Vert"));
    const int textX = housingX + cell + 16;
    AddLabel(panel, {textX, housingY + 30, 180, 20}, b.Text("Rot: Halt", "Red: stop", "Rouge : arrêt"), 14);
    AddLabel(panel, {textX, housingY + cell + 30, 180, 20}, b.Text("Gelb: Achtung", "Amber: caution", "Orange : attention"), 14);
    AddLabel(panel, {textX, housingY + 2 * cell + 30, 180, 20}, b.Text("Grün: Fahrt", "Green: go", "Vert : passez"), 14);
    // The phases in a column of their own on the right.
    const int phasesX = 330;
    AddLabel(panel, {phasesX, housingY, 200, 20}, b.Text("Ablauf", "Sequence", "Séquence"), 14, true);
    const QString phases[] = {b.Text("Rot 3 s", "Red 3 s", "Rouge 3 s"),
                              b.Text("Rot + Gelb 1 s", "Red + amber 1 s", "Rouge + orange 1 s"),
                              b.Text("Grün 3 s", "Green 3 s", "Vert 3 s"),
                              b.Text("Gelb 1 s", "Amber 1 s", "Orange 1 s")};
    int y = housingY + 28;
    for (const QString& phase : phases) {
        AddLabel(panel, {phasesX, y, 200, 18}, phase, 13);
        y += 22;
    }
    AddLabel(panel, {phasesX, y + 16, 200, 18}, b.Text("Starten mit F9", "Start with F9", "Démarrer avec F9"), 13);

    b.Record.Titel = b.Text("Ampel", "Traffic light", "Feu tricolore");
    // Wide enough for the panel's tool bar.
    b.Record.Width = 600;
    b.Record.Height = 380;
}
