// "Logic analyser": a clock drives a 4-bit binary counter; the clock and
// the four counter bits go to the logic analyser, whose window shows them
// as traces, and to five LEDs on the panel.
//
// The clock changes its level every 100 ms and the analyser takes a sample
// every 50 ms tick, so each clock level is two samples wide and one capture
// of 100 samples spans 25 clock periods: Q3 rises, falls and rises again.
// The capture starts on the rising edge of Q3, so the picture stands still.

#include "app/examples/Examples.h"

#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/components/BT_LED.h"
#include "recorders/FP_Analyser.h"
#include "recorders/components/BT_Analyser.h"
#include "workbench/Project.h"

#include <array>

namespace {

// Analyser channels: the clock on D0, Q0 .. Q3 on D1 .. D4.
constexpr int kClockChannel = 0;
constexpr int kFirstBitChannel = 1;
constexpr int kBits = 4;
// The trigger list holds "Manual", "Loop", "External", then one entry per
// channel.
constexpr int kTriggerOnChannel = 3;

} // namespace

void BuildLogicAnalyserExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    // The counter's Q0 .. Q3 lie on the rows of the analyser's D1 .. D4, so
    // the bits run straight across.
    auto& clock = Place<TBTTaktgeber>(board, 600, 1000);
    clock.Interval = 2;  // 100 ms high, 100 ms low
    auto& counter = Place<TBTCNT4>(board, 1200, 1000);
    auto& analyser = Place<TBT_Analyser>(board, 2200, 960);
    auto& clockLed = Place<TBTLed>(board, 1900, 560);
    std::array<TBTLed*, kBits> bitLeds{};
    for (int k = 0; k < kBits; ++k)
        bitLeds[size_t(k)] = &Place<TBTLed>(board, 1900, 1400 + 120 * k);

    // Clock to the counter, branching at x = 1080 up to the analyser's D0
    // and the clock LED.
    const int branch = 1080;
    const int overTop = 800;
    Wire(board, clock.Output(0), counter.Input(0), branch);
    Wire(board, QPoint(branch, At(counter.Input(0)).y()), QPoint(2040, overTop), branch);
    Wire(board, QPoint(2040, overTop), At(analyser.Input(kClockChannel)), 2040);
    Wire(board, QPoint(branch, overTop), At(clockLed.Input(0)), branch);

    // Counter output 1 + k is Q(3 - k); Q0 is output 4, the top one.
    for (int k = 0; k < kBits; ++k) {
        const TBauteilPin& q = counter.Output(4 - k);
        const int column = 1780 - 60 * k;
        Wire(board, q, analyser.Input(kFirstBitChannel + k), column);
        Wire(board, QPoint(column, At(q).y()), At(bitLeds[size_t(k)]->Input(0)), column);
    }

    Remark(board, 600, 1400,
           b.Text("Takt -> 4-Bit-Zähler -> Logikanalyser und LEDs", "Clock -> 4-bit counter -> logic analyser and LEDs",
                  "Horloge -> compteur 4 bits -> analyseur logique et LED"));
    b.Bind();

    // ---- the panel
    TDesign& design = *b.Project().RootDesign();
    auto label = [&](int x, int y, int w, int h, const QString& text, bool title = false) {
        auto& l = dynamic_cast<TBeschriftung&>(design.AddElement(QStringLiteral("TBeschriftung")));
        l.SetLabelText(text);
        if (title) {
            l.Font.Size = 12;
            l.Font.Height = -16;
            l.Font.Style = TFont::Bold;
        }
        l.SetElementBounds(QRect(x, y, w, h));
    };
    label(16, 8, 520, 24,
          b.Text("Logikanalyser an einem Zähler", "Logic analyser on a counter", "Analyseur logique sur un compteur"),
          true);

    auto& window = b.Element<TFP_Analyser>(analyser);
    window.SetElementBounds(QRect(16, 40, 520, 300));
    TAnalyserSettings settings;
    settings.Names = {b.Text("Takt", "Clock", "Horloge"), "Q0", "Q1", "Q2", "Q3", "", "", ""};
    settings.Colours[kClockChannel] = clYellow;
    for (int n = kFirstBitChannel + kBits; n < TAnalyserSettings::kChannels; ++n)
        settings.Colours[size_t(n)] = clGray;
    settings.Sys = false;
    settings.Time = true;
    settings.TimeIndex = 0;  // a sample every 50 ms tick
    settings.TriggerIndex = kTriggerOnChannel + kFirstBitChannel + kBits - 1;
    window.InstrumentWindow()->ApplyAnalyserSettings(settings);

    label(16, 352, 200, 20, b.Text("Takt", "Clock", "Horloge"));
    auto& clockLamp = b.Element<TPLED>(clockLed);
    clockLamp.ColorLED1 = clYellow;
    clockLamp.SetElementBounds(QRect(16, 376, 20, 20));

    label(200, 352, 336, 20, b.Text("Zählerstand (binär)", "Count (binary)", "Valeur du compteur (binaire)"));
    for (int k = 0; k < kBits; ++k) {
        // Q3 on the left, as the number is written.
        const int x = 200 + 48 * (kBits - 1 - k);
        b.Element<TPLED>(*bitLeds[size_t(k)]).SetElementBounds(QRect(x, 376, 20, 20));
        label(x, 400, 40, 20, QStringLiteral("Q%1").arg(k));
    }
    label(16, 426, 520, 20,
          b.Text("Die Aufnahme beginnt mit jeder steigenden Flanke von Q3.",
                 "Each capture starts at a rising edge of Q3.",
                 "Chaque capture commence sur un front montant de Q3."));

    b.Record.Titel = b.Text("Logikanalyser", "Logic analyser", "Analyseur logique");
    b.Record.Width = 568;
    b.Record.Height = 480;
}
