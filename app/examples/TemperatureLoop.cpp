// "Temperature loop": a PID controller heats a PT2 plant (two lags of 2 s,
// critically damped, gain 1) to the set point of a knob. A meter shows the
// plant's temperature, a Y(t) recorder plots set point and temperature; the
// power-on reset starts the recording at every run.
//
// Settings: KP 2.5, KI 0.6 /s, KD 0.8 s, the heater output held into
// 0..200 (it cannot cool). A set-point step is followed to 90 % within
// about 3 s, overshoots by under 10 % and settles within about 10 s.

#include "app/examples/Examples.h"
#include "app/examples/ExamplePanel.h"

#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Regler.h"
#include "components/digital/BT_Power_On_Reset.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Zeiger.h"
#include "recorders/FP_Graf.h"
#include "recorders/components/BT_Graf.h"
#include "workbench/Project.h"

namespace {

// Inputs of the PID controller, the PT2 plant and the recorder.
enum PidInput { SetPoint, Measured, KP, KI, KD };
enum Pt2Input { Heat, Gain, InverseT, Damping };
enum RecorderInput { Rec, Stop, E1, E2 };

constexpr double kRoomScale = 100;  // °C at the top of knob, meter and chart

TBTFest& Constant(TPlatine& board, int x, int y, Extended value)
{
    auto& c = Place<TBTFest>(board, x, y);
    c.SetValue(value);
    return c;
}

} // namespace

void BuildTemperatureLoopExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    auto& knob = Place<TBTPoti>(board, 300, 360);
    auto& kp = Constant(board, 300, 800, 2.5L);
    auto& ki = Constant(board, 300, 1000, 0.6L);
    auto& kd = Constant(board, 300, 1200, 0.8L);
    auto& pid = Place<TBT_PID_Regler>(board, 900, 500);
    pid.Lower = 0;
    pid.Upper = 200;
    auto& one = Constant(board, 1200, 1000, 1.0L);      // plant gain and damping
    auto& inverseT = Constant(board, 1200, 1200, 0.5L);  // 1/T: T = 2 s
    auto& plant = Place<TBTPT2>(board, 1700, 500);
    auto& reset = Place<TBTPowerOnReset>(board, 2000, 380);
    auto& recorder = Place<TBTGraf>(board, 2500, 700);
    auto& meter = Place<TBTZeiger>(board, 2500, 1200);

    // The set point into the controller and, along the top, into E1.
    Wire(board, knob.Output(0), pid.Input(SetPoint), 560);
    const int top = 250, e1Column = 2340;
    Wire(board, At(knob.Output(0)), QPoint(e1Column, top), 560);
    Wire(board, QPoint(e1Column, top), At(recorder.Input(E1)), e1Column);
    Wire(board, kp.Output(0), pid.Input(KP), 620);
    Wire(board, ki.Output(0), pid.Input(KI), 680);
    Wire(board, kd.Output(0), pid.Input(KD), 720);

    Wire(board, pid.Output(0), plant.Input(Heat), 1450);
    Wire(board, one.Output(0), plant.Input(Gain), 1600);
    Wire(board, one.Output(0), plant.Input(Damping), 1600);
    Wire(board, inverseT.Output(0), plant.Input(InverseT), 1520);

    // The temperature to the recorder, the meter and back to the controller
    // along the bottom.
    const int out = 2050, bottom = 1500, back = 780;
    Wire(board, plant.Output(0), recorder.Input(E2), out);
    Wire(board, plant.Output(0), meter.Input(0), out);
    Wire(board, At(plant.Output(0)), QPoint(back, bottom), out);
    Wire(board, QPoint(back, bottom), At(pid.Input(Measured)), back);
    Wire(board, reset.Output(0), recorder.Input(Rec), 2400);

    // Remarks hold at most 50 characters a line.
    Remark(board, 300, 80, b.Text("Temperaturregelung: PID-Regler -> PT2-Strecke",
                                  "Temperature loop: PID controller -> PT2 plant",
                                  "Régulation : régulateur PID -> système PT2"));
    Remark(board, 300, 150, b.Text("Sollwert am Knopf, Stellgröße 0..200",
                                   "Set point on the knob, controller output 0..200",
                                   "Consigne au bouton, sortie 0..200"));
    Remark(board, 300, 1620, b.Text("KP 2,5   KI 0,6   KD 0,8", "KP 2.5   KI 0.6   KD 0.8", "KP 2,5   KI 0,6   KD 0,8"));
    Remark(board, 300, 1700, b.Text("Strecke: P 1, T 2 s (1/T 0,5), D 1", "Plant: P 1, T 2 s (1/T 0.5), D 1",
                                    "Système : P 1, T 2 s (1/T 0,5), D 1"));
    b.Bind();

    // The panel: the knob and the meter side by side, the recorder below.
    TDesign& panel = *b.Project().RootDesign();
    AddLabel(panel, {16, 8, 420, 26}, b.Text("Temperaturregelung", "Temperature loop", "Régulation de température"),
               20, true);

    AddLabel(panel, {16, 42, 150, 18}, b.Text("Sollwert 0..100 °C", "Set point 0..100 °C", "Consigne 0..100 °C"), 13,
               true, TBeschriftung::taCenter);
    auto& dial = b.Element<TPoti>(knob);
    dial.SetBereich(0, kRoomScale);
    dial.SetAufloesung(100);
    dial.Vorgabe = 40;
    dial.SetWert(40);
    dial.SetKnopf(1);
    dial.Teilungen = 11;
    dial.Abstand = 5;
    dial.SkalenStart = 1;
    dial.SetHint(b.Text("Sollwert: ziehen oder Mausrad", "Set point: drag or turn the wheel",
                        "Consigne : glisser ou molette"));
    dial.SetElementBounds({31, 62, 120, 120});

    AddLabel(panel, {190, 42, 204, 18}, b.Text("Temperatur", "Temperature", "Température"), 13, true,
               TBeschriftung::taCenter);
    auto& gauge = b.Element<TMeter>(meter);
    gauge.SetRange(0, kRoomScale);
    gauge.SetMEinheit(QStringLiteral("°C"));
    gauge.SetMSkalenteile(10);
    gauge.SetMGrossSchritt(2);
    gauge.SetElementBounds({190, 62, 204, 122});

    AddLabel(panel, {410, 62, 250, 18},
               b.Text("Knopf drehen:", "Turn the knob:", "Tournez le bouton :"), 12);
    AddLabel(panel, {410, 82, 250, 18},
               b.Text("die Temperatur folgt in", "the temperature follows", "la température suit"), 12);
    AddLabel(panel, {410, 102, 250, 18},
               b.Text("wenigen Sekunden.", "within seconds.", "en quelques secondes."), 12);
    AddLabel(panel, {410, 132, 250, 18}, b.Text("Blau: Sollwert", "Blue: set point", "Bleu : consigne"), 12);
    AddLabel(panel, {410, 152, 250, 18}, b.Text("Rot: Temperatur", "Red: temperature", "Rouge : température"), 12);

    auto& chart = b.Element<TFPGraf>(recorder);
    recorder::TGrafModel& model = chart.Model();
    model.yRangeLow = 0;
    model.yRangeHigh = kRoomScale;
    model.yRangeUnit = QStringLiteral("°C");
    model.TimebaseIndex = recorder::kDefaultTimebase;  // a sample every 100 ms
    model.TimeWindow = 30;                              // the last 30 s
    chart.ApplyTimebase();
    chart.Graf->Curves[0]->Color = clBlue;
    chart.Graf->Curves[1]->Color = clRed;
    chart.Graf->Curves[0]->PenWidth = 2;
    chart.Graf->Curves[1]->PenWidth = 2;
    chart.SetElementBounds({16, 196, 644, 250});

    b.Record.Titel = b.Text("Temperaturregelung", "Temperature loop", "Régulation de température");
    b.Record.Width = 680;
    b.Record.Height = 520;
}
