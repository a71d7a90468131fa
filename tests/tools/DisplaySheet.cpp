// Pictures of the display elements, for looking at (not a test):
// display_sheet <folder>. A small circuit runs for a while: a clock drives
// a counter whose output feeds a numeric, an LED and a hex display; a
// text display picks its text by the count, a string display shows the
// count as text, a seven-segment digit shows the count's last digit, and an
// ASCII display receives a line of characters. Then every element's
// properties dialog in German and English.

#include "core/Globals.h"
#include "core/Translation.h"
#include "core/ui/DefaultDlg.h"
#include "frontpanel/elements/displays/FP_7Segment.h"
#include "frontpanel/elements/displays/FP_ASCII.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/displays/FP_HexDisplay.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/components/BT_Displays.h"

#include "tests/tools/SheetSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdio>
#include <deque>

namespace {

// The seven segments of a decimal digit, a = bit 0.
constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

} // namespace

// Builds the panel and circuit, steps the simulation by hand without an event loop, then saves the
// run pictures and the dialog pictures. Returns 2 on a wrong argument count and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already removed the options it recognises itself, such as -platform, so
    // only the program name and the folder count here.
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: display_sheet <folder>\n");
        return 2;
    }
    SheetFolder() = app.arguments()[1];
    QDir().mkpath(SheetFolder());

    // The panel lives on the stack and owns every element created with it as parent, so none of
    // them is deleted by hand.
    QWidget panel;
    panel.setAutoFillBackground(true);
    panel.resize(620, 300);
    panel.setPalette(QPalette(QColor(212, 208, 200)));
    auto* num = new TNumDisplay(&panel);
    auto* num2 = new TNumDisplay(&panel);
    auto* led = new TLEDDisplay(&panel);
    auto* text = new TTDisplay(&panel);
    auto* str = new TTDisplay(&panel);
    auto* seg = new T7Segment(&panel);
    auto* hex = new THexDisplay(&panel);
    auto* counter = new TCounter(&panel);
    auto* ascii = new TASCII_Display(&panel);
    num->setGeometry(10, 10, 160, 32);
    num2->setGeometry(10, 50, 160, 32);
    num2->AutoRange = true;
    num2->SetUnit(QStringLiteral("Hz"));
    led->setGeometry(180, 10, 180, 40);
    led->SetHintergrundFarbe(clBlack);
    auto* bigLed = new TLEDDisplay(&panel);
    bigLed->setGeometry(10, 200, 360, 80);
    bigLed->SetHintergrundFarbe(RGB(20, 20, 20));
    bigLed->Label().SetSegmentGeometry(14, 12, 4);
    bigLed->AutoRange = true;
    bigLed->SetUnit(QStringLiteral("Hz"));
    text->setGeometry(10, 90, 160, 32);
    str->setGeometry(180, 60, 180, 32);
    str->TextAlignment = TNumDisplay::AlignLeft;
    seg->setGeometry(380, 10, 32, 64);
    hex->setGeometry(420, 10, 42, 52);
    counter->setGeometry(10, 140, 100, 40);
    counter->FitWidth();
    ascii->setGeometry(180, 110, 240, 100);

    // The circuit: a clock pin, the counter, its output to the displays.
    TBTCounter co;
    // The components are declared after the panel and so are destroyed before it and its elements.
    TBTNumDisplay nd, nd2;
    TBTLEDDisplay ld, ld2;
    TBTTextDisplay td;
    TBTStrDisplay sd;
    TBT7Segment s7;
    TBTHexDisplay hd;
    TBTASCII_Display ad;
    co.SetFPElement(counter);
    nd.SetFPElement(num);
    nd2.SetFPElement(num2);
    ld.SetFPElement(led);
    ld2.SetFPElement(bigLed);
    td.SetFPElement(text);
    sd.SetFPElement(str);
    s7.SetFPElement(seg);
    hd.SetFPElement(hex);
    ad.SetFPElement(ascii);
    for (int i = 0; i < TBTTextDisplay::kTexts; ++i)
        td.Texts[std::size_t(i)] = QStringLiteral("Zustand %1").arg(i);
    // Source pins by index: 0 clock, 1 high, 2 low, 3 and 4 LED display, 5 the two Hz displays, 6
    // string, 7 to 10 text choice, 11 to 14 hex digit, 15 to 21 segments, 22 to 29 character bits,
    // 30 character clock. The inputs keep pointers to these pins, so the deque must stay in place
    // during the run.
    std::deque<TBauteilPin> pins(40);
    TBauteilPin& clock = pins[0];
    TBauteilPin& high = pins[1];
    high.Value = 5.0L;
    TBauteilPin& low = pins[2];
    co.Input(0).Source = &clock;
    co.Input(2).Source = &high;
    // Reads the counter's output directly; the other displays get their values from pins that the
    // loop below sets.
    nd.Input(0).Source = &co.Output(0);
    ld.Input(0).Source = &pins[3];
    ld.Input(1).Source = &high;
    ld.Input(2).Source = &pins[4];
    ld.Input(3).Source = &low;
    nd2.Input(0).Source = &pins[5];
    sd.Input(0).Source = &pins[6];
    pins[6].SetName(QStringLiteral("$S"));
    ld2.Input(0).Source = &pins[5];
    ld2.Input(1).Source = &low;
    ld2.Input(3).Source = &low;
    for (int b = 0; b < 4; ++b) {
        td.Input(b).Source = &pins[std::size_t(7 + b)];
        hd.Input(b).Source = &pins[std::size_t(11 + b)];
    }
    for (int s = 0; s < 7; ++s)
        s7.Input(s).Source = &pins[std::size_t(15 + s)];
    for (int b = 0; b < 8; ++b)
        ad.Input(b).Source = &pins[std::size_t(22 + b)];
    ad.Input(8).Source = &pins[30];
    ad.Input(9).Source = &high;
    // The counter comes first so that the numeric display calculates with this step's output. The
    // pins are set from the count read before, so the other displays follow a change one step
    // later.
    std::vector<TIOBauteil*> list = {&co, &nd, &nd2, &ld, &ld2, &td, &sd, &s7, &hd, &ad};
    SimulationRunning = true;
    for (TIOBauteil* c : list)
        c->SimStart();
    const QByteArray line = "Quendrix\rLauf 1";
    // Two steps make one clock period, high on even steps and low on odd ones, which gives 1237
    // periods.
    for (int step = 0; step < 2 * 1237; ++step) {
        clock.Value = step % 2 ? 0.0L : 5.0L;
        const int count = counter->Count();
        // A count of 1237 gives 154.625 here and 1237000 on pin 5.
        pins[3].Value = count * 0.125L;
        pins[4].Value = 2.5L;
        pins[5].Value = count * 1000.0L;
        pins[6].StringValue = QStringLiteral("Schritt %1").arg(step);
        for (int b = 0; b < 4; ++b) {
            // Only the low four bits are used, so the value wraps at 16: 1237 leaves 5, which sets
            // bits 0 and 2.
            pins[std::size_t(7 + b)].Value = (count >> b) & 1 ? 5.0L : 0.0L;
            pins[std::size_t(11 + b)].Value = (count >> b) & 1 ? 5.0L : 0.0L;
        }
        // The last digit is the table index, so the count must not be negative. For 1237 the digit
        // is 7, and 0x07 drives pins 15 to 17 high.
        for (int s = 0; s < 7; ++s)
            pins[std::size_t(15 + s)].Value = kSegments[count % 10] & (1u << s) ? 5.0L : 0.0L;
        // Each character stays on the pins for two steps, one with its clock high and one with it
        // low. The 15 characters take steps 0 to 29; after that the code is 0.
        const int k = step / 2;
        const int code = k < line.size() ? static_cast<unsigned char>(line[k]) : 0;
        for (int b = 0; b < 8; ++b)
            pins[std::size_t(22 + b)].Value = (code >> b) & 1 ? 5.0L : 0.0L;
        // Set in the same pass as the data bits and before any Calculate, so the display finds the
        // character and its clock edge together.
        pins[30].Value = step % 2 ? 0.0L : 5.0L;
        for (TIOBauteil* c : list)
            c->Calculate();
    }
    SimulationRunning = false;
    panel.show();
    QApplication::processEvents();
    SaveSheetImage(panel.grab().toImage(), QStringLiteral("displays-run.png"));
    // The LED digits three times as large, to look at the segments.
    const QImage leds = panel.grab(QRect(10, 10, 360, 270)).toImage();
    // Doubles the width and height; the default fast scaling does not smooth, so pixel edges stay
    // sharp. The grabbed area takes in both LED displays.
    SaveSheetImage(leds.scaled(leds.size() * 2), QStringLiteral("displays-led-zoom.png"));
    std::printf("count %d, shown %s\n", counter->Count(), qPrintable(num->ShownText()));

    GrabPresenter presenter;
    // The presenter is a local object, so it has to be unset again before main returns.
    TDefault_Dlg::SetPresenter(&presenter);
    const struct {
        TPanelElement* element;
        const char* name;
    } elements[] = {{num, "num"}, {led, "led"}, {text, "text"}, {seg, "seg"},
                    {hex, "hex"}, {counter, "counter"}, {ascii, "ascii"}};
    for (int language : {0, 1}) {
        Language = std::uint8_t(language);
        for (const auto& e : elements) {
            // Gives each dialog its own file, for example dialog-num-de.png; the name must be set
            // before the dialog opens.
            presenter.Name = QStringLiteral("dialog-%1-%2.png").arg(QLatin1String(e.name), language ? "en" : "de");
            e.element->EditProperties();
        }
        // This dialog belongs to the component, not its panel element, hence a name distinct from
        // dialog-text.
        presenter.Name = QStringLiteral("dialog-textdisplay-%1.png").arg(language ? "en" : "de");
        td.EditProperties();
    }
    TDefault_Dlg::SetPresenter(nullptr);
    // Separates components and elements while both still exist.
    for (TIOBauteil* c : list)
        c->SetFPElement(nullptr);
    return 0;
}
