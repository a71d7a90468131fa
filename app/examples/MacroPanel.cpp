// "Macro with a panel": a dimmer channel built once as a macro with a panel
// of its own (a knob, a bar graph and a peak LED) and placed twice. The
// outer panel shows the two channel panels as blocks side by side; each
// channel's switch and lamp lie below its block on the outer board, wired
// to the macro's pins "ON" (in) and "OUT".

#include "app/examples/ExamplePanel.h"
#include "app/examples/Examples.h"

#include "components/analog/BT_AnalogVergleicher.h"
#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Relais.h"
#include "core/Makro.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_Lampe.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_Lampe.h"
#include "frontpanel/components/BT_Leuchtbalken.h"
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Schalter.h"
#include "workbench/Project.h"

namespace {

// The level at which the peak LED lights, in percent.
constexpr double kPeak = 80;

// The components of one channel, on the macro's inner board.
struct Channel {
    TMakro* Macro = nullptr;
    TBTPoti* Knob = nullptr;
    TBTLeuchtbalken* Bar = nullptr;
    TBTLed* Peak = nullptr;
};

// The inner board: the knob's level passes the relay while the input "ON"
// is high (or open) and goes to the bar, the peak comparator and "OUT".
void DrawChannel(ExampleBuilder& b, TPlatine& inner, Channel& channel)
{
    // Macro pin 1 is the input, pin 2 the output.
    auto& on = Place<TBTPin>(inner, 400, 700);
    on.SetMirrored(true);
    on.SetLabel(b.Text("EIN", "ON", "ON"));
    auto& out = Place<TBTPin>(inner, 1400, 1300);
    out.SetLabel(QStringLiteral("OUT"));

    auto& knob = Place<TBTPoti>(inner, 400, 400);
    auto& relay = Place<TBTRelais>(inner, 900, 600);
    auto& bar = Place<TBTLeuchtbalken>(inner, 1400, 400);
    auto& peak = Place<TBTFest>(inner, 900, 1000);
    peak.SetValue(kPeak);
    auto& compare = Place<TBTAnalogVgl>(inner, 1400, 860);
    auto& led = Place<TBTLed>(inner, 1800, 860);

    Wire(inner, knob.Output(0), relay.Input(1), 700);
    Wire(inner, on.Input(0), relay.Input(2), 760);
    // The relay's output runs down the column 1200 to the bar, the
    // comparator and the output pin.
    const QPoint from = At(relay.Output(0));
    const int column = 1200;
    const int yBar = At(bar.Input(0)).y();
    const int yCompare = At(compare.Input(0)).y();
    const int yOut = At(out.Input(0)).y();
    inner.AddDrawnWire(from, QPoint(column, from.y()));
    inner.AddDrawnWire(QPoint(column, from.y()), QPoint(column, yBar));
    inner.AddDrawnWire(QPoint(column, from.y()), QPoint(column, yCompare));
    inner.AddDrawnWire(QPoint(column, yCompare), QPoint(column, yOut));
    inner.AddDrawnWire(QPoint(column, yBar), At(bar.Input(0)));
    inner.AddDrawnWire(QPoint(column, yCompare), At(compare.Input(0)));
    inner.AddDrawnWire(QPoint(column, yOut), At(out.Input(0)));
    Wire(inner, peak.Output(0), compare.Input(1), 1300);
    Wire(inner, compare.Output(2), led.Input(0), 1700);

    channel.Knob = &knob;
    channel.Bar = &bar;
    channel.Peak = &led;
}

// The block of a channel on its macro's own design, laid out from (0, 0).
constexpr QSize kBlock(180, 140);

void LayOutChannel(ExampleBuilder& b, const Channel& channel, int number, double level)
{
    TMakro& macro = b.Twin(*channel.Macro);
    TDesign& design = *macro.PanelDesign;
    AddBox(design, QRect(QPoint(0, 0), kBlock));
    AddLabel(design, {8, 4, 164, 18}, b.Text("Kanal %1", "Channel %1", "Canal %1").arg(number), 13, true);

    auto& knob = b.Element<TPoti>(*channel.Knob);
    knob.Vorgabe = level;
    knob.SetWert(level);
    knob.SetElementBounds({8, 26, 80, 80});
    AddLabel(design, {8, 110, 80, 18}, b.Text("Pegel %", "Level %", "Niveau %"));

    auto& bar = b.Element<TLeuchtbalken>(*channel.Bar);
    bar.SetElementBounds({100, 26, 20, 102});

    auto& led = b.Element<TPLED>(*channel.Peak);
    led.ColorLED1 = clRed;
    led.SetElementBounds({136, 30, 24, 24});
    AddLabel(design, {128, 58, 48, 18}, b.Text("Spitze", "Peak", "Crête"));
}

} // namespace

void BuildMacroPanelExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    const QString name = b.Text("KANAL", "CHANNEL", "CANAL");

    Channel channels[2];
    TBTSchalter* switches[2] = {};
    TBTLampe* lamps[2] = {};
    for (int i = 0; i < 2; ++i) {
        const int y = 800 + 600 * i;
        Channel& channel = channels[i];
        TMakro& macro = AddMacro(board, 1000, y, [&](TPlatine& inner) { DrawChannel(b, inner, channel); });
        macro.SetMacroName(name);
        channel.Macro = &macro;
        auto& on = Place<TBTSchalter>(board, 600, y);
        auto& lamp = Place<TBTLampe>(board, 1500, y);
        Wire(board, on.Output(0), macro.Input(0), 850);
        Wire(board, macro.Output(0), lamp.Input(0), 1350);
        switches[i] = &on;
        lamps[i] = &lamp;
    }
    Remark(board, 600, 600,
           b.Text("Zwei Makros KANAL: Doppelklick zeigt ihr Inneres", "Two CHANNEL macros: double-click one to open it",
                  "Deux macros CANAL : double-clic pour l'ouvrir"));
    b.Bind();

    SetUpPanelWindow(b, b.Text("Makro mit Frontplatte", "Macro with a panel", "Macro avec panneau"),
                     b.Text("Dimmer", "Dimmer", "Variateur"), {420, 300});
    TDesign& root = *b.Project().RootDesign();
    for (int i = 0; i < 2; ++i) {
        const int left = 16 + i * (kBlock.width() + 20);
        LayOutChannel(b, channels[i], i + 1, i == 0 ? 30 : 70);
        b.Twin(*channels[i].Macro).PanelDesign->SetElementBounds(QRect(QPoint(left, 40), kBlock));

        auto& on = b.Element<TSchalter>(*switches[i]);
        on.SetEingeschaltet(true);
        on.DefaultState = true;
        // A stock switch keeps the size of its picture.
        on.SetElementBounds({QPoint(left + 8, 190), on.ElementBounds().size()});
        AddLabel(root, {left + 8, 236, 60, 18}, b.Text("Ein", "On", "Marche"));

        auto& lamp = b.Element<TPLampe>(*lamps[i]);
        lamp.LampColor = clYellow;
        lamp.SetNennSpannung(100);
        lamp.SetElementBounds({left + 100, 192, 40, 40});
        AddLabel(root, {left + 92, 236, 80, 18}, b.Text("Lampe", "Lamp", "Lampe"));
    }
}
