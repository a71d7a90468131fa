// The slider: the groove layout, value and position in the three
// characteristics, empty ranges, wheel, keys and hotkeys, the drag with its
// centre detent, turning it, the stream with its older version and damage,
// state, and the dialog that takes all of its entries or none.

#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/adjustors/FP_Slider.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <vector>

namespace {

TEST(Slider, NewSliderLaysOutItsGroove)
{
    TSlider s;
    EXPECT_EQ(s.size(), QSize(32, 160));
    EXPECT_TRUE(s.Bahn() == (TRect{14, 5, 17, 154}));
    // Positions are those of the knob's centre, so they run from 11 to 149, inside the groove's
    // own ends at 5 and 154.
    EXPECT_EQ(s.BahnAnfang(), 11);
    EXPECT_EQ(s.BahnEnde(), 149);
    EXPECT_EQ(s.Stellung(), 11);
    EXPECT_EQ(s.Wert(), 0);
    // The knob is centred across and stands with its centre at the start.
    EXPECT_EQ(s.KnobGeometry(), QRect(3, 160 - 11 - 5, 26, 10));
    s.SetStellung(149);
    EXPECT_EQ(s.Wert(), 255);
}

TEST(Slider, HorizontalGrooveRunsAlongTheWidth)
{
    TSlider s;
    s.SetSenkrecht(false);
    EXPECT_EQ(s.size(), QSize(160, 32));
    EXPECT_TRUE(s.Bahn() == (TRect{5, 14, 154, 17}));
    s.SetStellung(80);
    // Lying down, positions count from the left, so the centre at 80 puts the knob's left edge at
    // 80 - 5 = 75.
    EXPECT_EQ(s.KnobGeometry(), QRect(75, 3, 10, 26));
}

TEST(Slider, ValueAndPositionAreInverseInEveryCharacteristic)
{
    for (int characteristic : {0, 1, 2}) {
        TSlider s;
        // Whole-number rounding is switched off so that each pixel has its own exact value and
        // must come back as the same pixel.
        s.GanzWert = false;
        s.Charakteristik = characteristic;
        for (int p = s.BahnAnfang(); p <= s.BahnEnde(); ++p)
            EXPECT_EQ(s.WertZuStellung(s.StellungZuWert(p)), p) << characteristic << " at " << p;
        // The ends are compared with a small tolerance, as the curves are calculated in floating
        // point.
        EXPECT_NEAR(s.StellungZuWert(s.BahnAnfang()), 0, 1e-9) << characteristic;
        EXPECT_NEAR(s.StellungZuWert(s.BahnEnde()), 255, 1e-9) << characteristic;
    }
}

TEST(Slider, OddRangesGiveDefinedPositions)
{
    // These are inputs for which a plain formula could divide by zero or leave the domain of a
    // logarithm. Each must end at a position in the groove: an empty range and NaN at the start,
    // values outside at the nearer end. In the reversed range 255 is MinWert, so it also belongs
    // at the start.
    struct Case {
        const char* what;
        int low, high, characteristic;
        double value;
        int position;
    } cases[] = {
        {"equal limits", 7, 7, 0, 100, 11},
        {"equal limits, log", 7, 7, 1, 3, 11},
        {"below a log range", 0, 255, 1, -1000, 11},
        {"above a log range", 0, 255, 2, 1e9, 149},
        {"NaN", 0, 255, 1, std::nan(""), 11},
        {"reversed range", 255, 0, 0, 255, 11},
    };
    for (const Case& c : cases) {
        TSlider s;
        s.SetMinWert(c.low);
        s.SetMaxWert(c.high);
        s.Charakteristik = c.characteristic;
        EXPECT_EQ(s.WertZuStellung(c.value), c.position) << c.what;
        s.SetWert(c.value);
        // NaN compares unequal to everything, itself included, so it needs its own check after
        // SetWert.
        EXPECT_FALSE(std::isnan(s.Wert())) << c.what;
    }
    TSlider s;
    s.SetMinWert(7);
    s.SetMaxWert(7);
    s.SetStellung(100);
    EXPECT_EQ(s.Wert(), 7) << "an empty range reports MinWert";
}

TEST(Slider, OneStepIsAPixelOrAWholeValue)
{
    TSlider s;
    s.SetStellung(50);
    // A value is narrower than a pixel here, so a step of one value might not move the knob at
    // all. The step is therefore one pixel, from 50 to 51.
    SendWheel(s, 1);
    EXPECT_EQ(s.Stellung(), 51) << "139 pixels for 256 values: one pixel";
    SendWheel(s, -1);
    EXPECT_EQ(s.Stellung(), 50);

    TSlider h;
    h.SetSenkrecht(false);
    // Resized after turning, because turning swaps the sides.
    h.resize(400, 32);
    h.SetMaxWert(10);
    h.SetWert(3);
    SendWheel(h, 1);
    // Each of the 11 values covers many pixels, and a step of one pixel would round back to 3. The
    // step is therefore one whole value.
    EXPECT_EQ(h.Wert(), 4) << "391 pixels for 11 values: one value";
    // Without whole numbers there is nothing to round back to, so the same slider steps by a pixel
    // again.
    h.GanzWert = false;
    const int p = h.Stellung();
    SendWheel(h, 1);
    EXPECT_EQ(h.Stellung(), p + 1);
}

TEST(Slider, KeysAndHotkeysMoveTheKnob)
{
    // Key rows send a real key event to the slider. Hot rows assign the action to a hotkey and
    // pass its key to HandleKeyDown.
    enum Input { Key, Hot };
    struct Case {
        const char* what;
        Input input;
        int code;
        int position;
    } cases[] = {
        {"Page Up", Key, Qt::Key_PageUp, 51},    {"Page Down", Key, Qt::Key_PageDown, 49},
        {"End", Key, Qt::Key_End, 149},          {"Home", Key, Qt::Key_Home, 11},
        {"other key", Key, Qt::Key_A, 50},       {"= MIN", Hot, adjustor::Min, 11},
        {"= MAX", Hot, adjustor::Max, 149},      {"= CTR", Hot, adjustor::Centre, 80},
        {"= INC", Hot, adjustor::Inc, 51},       {"= DEC", Hot, adjustor::Dec, 49},
    };
    for (const Case& c : cases) {
        // A new slider for each row, set to 50, so that steps in either direction show and no row
        // depends on another.
        TSlider s;
        s.SetStellung(50);
        if (c.input == Key) {
            SendKey(s, c.code);
        } else {
            s.Hotkeys[9]->Key = 'S';
            s.Hotkeys[9]->Action = c.code;
            s.HandleKeyDown('S', 0);
        }
        EXPECT_EQ(s.Stellung(), c.position) << c.what;
    }
    TSlider s;
    s.Vorgabe = 100;
    s.Hotkeys[0]->Key = 'R';
    s.Hotkeys[0]->Action = adjustor::Reset;
    s.HandleKeyDown('R', 0);
    EXPECT_EQ(s.Wert(), 100);
}

// Drags the knob with mouse events sent to the knob itself. A test has to call press() before
// moveTo(), since moves without a pressed button leave the slider alone.
class SliderDrag : public ::testing::Test {
protected:
    // A point on the knob, in the knob's coordinates.
    void press() { SendMouse(knob(), QEvent::MouseButtonPress, {5, 5}); }
    // Moves the pointer to element position t along the groove.
    void moveTo(int t)
    {
        // Turns a position along the groove into a point of the element. A vertical slider 160
        // high has position 60 at y = 100. The 16 is the middle of the short side.
        const QPoint inElement = slider.Senkrecht() ? QPoint(16, slider.height() - t) : QPoint(t, 16);
        // The knob moves with the drag, so the point is converted to its coordinates afresh for
        // every move.
        SendMouse(knob(), QEvent::MouseMove, knob().mapFromParent(inElement));
    }
    // Relies on the knob being the first child widget the slider has.
    QWidget& knob() { return *slider.findChildren<QWidget*>().front(); }
    TSlider slider;
};

TEST_F(SliderDrag, TheKnobFollowsThePointerWithinTheGroove)
{
    press();
    moveTo(60);
    EXPECT_EQ(slider.Stellung(), 60);
    moveTo(500);
    // Position 500 lies far outside the element; the knob stops at the end of the groove.
    EXPECT_EQ(slider.Stellung(), 149);
    SendMouse(knob(), QEvent::MouseButtonRelease, {5, 5});
    moveTo(40);
    EXPECT_EQ(slider.Stellung(), 149) << "no drag after the release";
}

TEST_F(SliderDrag, AWholeNumberSliderJumpsFromValueToValue)
{
    slider.SetSenkrecht(false);
    slider.resize(400, 32);
    slider.SetMaxWert(10);
    press();
    // Steps of 7 pixels are much finer than one value, so most moves end between two values.
    for (int t = 20; t < 390; t += 7) {
        moveTo(t);
        const double v = slider.Wert();
        // The knob must stand exactly where its value belongs, not under the pointer.
        EXPECT_EQ(slider.Stellung(), slider.WertZuStellung(v)) << t;
        EXPECT_EQ(v, std::round(v));
    }
}

TEST_F(SliderDrag, CentreDetentStopsTheKnobForTenMoves)
{
    slider.Einrasten = true;
    slider.SetStellung(40);
    press();
    // A single move from 40 to 120 jumps over the centre, and the detent must still catch it.
    moveTo(120);  // across the centre 149 - 69 = 80
    EXPECT_EQ(slider.Stellung(), 80);
    for (int i = 1; i <= 10; ++i) {
        moveTo(120 + i);
        EXPECT_EQ(slider.Stellung(), 80) << "move " << i;
    }
    // The tenth held move already pointed at 130. The same point now releases the knob, so the
    // detent counts moves and not distance.
    moveTo(130);
    EXPECT_EQ(slider.Stellung(), 130);
}

TEST(Slider, TurningSwapsTheSidesAndKeepsTheValue)
{
    TSlider s;
    s.resize(40, 200);
    s.SetWert(100);
    // Read back instead of assuming 100, since the knob stands on whole pixels and the value may
    // be rounded.
    const double before = s.Wert();
    s.SetSenkrecht(false);
    EXPECT_EQ(s.size(), QSize(200, 40));
    EXPECT_FALSE(s.Senkrecht());
    EXPECT_EQ(s.Wert(), before);
    // The knob turns with the slider, so its 26 x 10 becomes 10 x 26.
    EXPECT_EQ(s.KnobGeometry().size(), QSize(10, 26));
    s.SetSenkrecht(true);
    EXPECT_EQ(s.size(), QSize(40, 200));
    EXPECT_EQ(s.Wert(), before);
}

TEST(Slider, DigitalSliderRunsFrom0To255InWholeNumbers)
{
    TDSlider s;
    EXPECT_TRUE(s.BisteDigital());
    EXPECT_EQ(s.MinWert(), 0);
    EXPECT_EQ(s.MaxWert(), 255);
    EXPECT_TRUE(s.GanzWert);
}

// ---- stream

void fillAll(TSlider& s)
{
    // The values are chosen to differ from those of a new slider, for example 8 divisions against
    // 20, so that a field missing from the stream shows up.
    s.SkalenFarbe = clRed;
    s.BackgroundFollowsPanel = false;
    s.SetHintergrundFarbe(clYellow);
    s.GanzWert = false;
    s.SetMinWert(-100);
    s.SetMaxWert(300);
    // Has to come before the resize: turning afterwards would make the size 40 x 220.
    s.SetSenkrecht(false);
    s.resize(220, 40);
    s.Vorgabe = 50;
    s.Charakteristik = 1;
    s.SkalenCharakteristik = 2;
    s.Teilungen = 8;
    s.SkalenStart = 2;
    s.Abstand = 3;
    s.Einrasten = true;
}

TEST(SliderStream, RoundTripsByteForByte)
{
    TSlider source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // Both version numbers must read the same layout.
    for (int version : {40, 255}) {
        TSlider copy;
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.size(), QSize(220, 40));
        EXPECT_FALSE(copy.Senkrecht());
        EXPECT_EQ(copy.MinWert(), -100);
        // The range of 400 is spread over roughly 200 pixels, so the knob cannot hit 50 exactly.
        EXPECT_NEAR(copy.Wert(), 50, 3) << "the knob goes to the default";
    }
    ExpectEveryCutRaises<TSlider>(bytes);
}

TEST(SliderStream, Version2KeepsTheScaleAndDetentOfANewSlider)
{
    TSlider source;
    fillAll(source);
    const QByteArray full = ElementBytes(source);
    // Element part of version 2 (ZOrder, transparency), then fields 1 to 9.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    // Gives the offset at which the slider's own fields begin in the full stream.
    const qsizetype own = BasePartSize(source);
    // The lengths add up to 20 bytes. The count holds for these values only: another Vorgabe may
    // need more bytes, and the cut would then fall in the wrong place.
    const QByteArray first9 = full.mid(own, 4 + 4 + 1 + 2 + 2 + 1 + 2 + 2 + 2);  // Vorgabe 50 is an Int8
    w.writeRaw(first9.constData(), first9.size());
    TSlider s2;
    ReadElementBytes(s2, s.data(), 2);
    EXPECT_EQ(s2.size(), QSize(220, 40));
    // The source had 8, 3, 2 and true in these fields. They are not in the older stream, so the
    // values of a new slider must remain.
    EXPECT_EQ(s2.Teilungen, 20);
    EXPECT_EQ(s2.Abstand, 2);
    EXPECT_EQ(s2.SkalenCharakteristik, 1);
    EXPECT_FALSE(s2.Einrasten);
    EXPECT_EQ(s2.Vorgabe, 50);
}

TEST(SliderStream, DamagedValuesRaiseBadValue)
{
    TSlider source;
    const QByteArray good = ElementBytes(source);
    const qsizetype own = BasePartSize(source);
    // The offsets follow from the field lengths: two colours of 4 bytes put GanzWert at 8, then 1
    // + 2 + 2 more put Senkrecht at 13 and the height at 14. Two bytes of 0xff are -1 as a signed
    // 16-bit number.
    ExpectBadValues<TSlider>(good, {
        {"GanzWert 2", own + 8, QByteArray(1, 2)},
        {"Senkrecht 7", own + 13, QByteArray(1, 7)},
        {"negative height", own + 14, QByteArray("\xff\xff", 2)},
    });
}

TEST(Slider, StateKeepsTheValueUnderItsName)
{
    IniFile ini;
    TSlider s;
    // Both sliders carry the same name, because the saved value is found again by it.
    s.SetElementName(QStringLiteral("SR2"));
    s.SetWert(120);
    s.SaveState(ini, QStringLiteral("MainModul"));
    TSlider other;
    other.SetElementName(QStringLiteral("SR2"));
    // With true as the last argument the call reports that the state is there but leaves the value
    // at 0. The second call, with false, takes it over.
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(other.Wert(), 0);
    other.LoadState(ini, QStringLiteral("MainModul"), false);
    EXPECT_EQ(other.Wert(), s.Wert());
}

// ---- dialog

class SliderDialog : public ::testing::Test {
protected:
    void SetUp() override { slider.userEdit = true; }
    // Sets the range and default texts and ticks "Senkrecht" off.
    void answer(QString low, QString high, QString preset)
    {
        // Captured by value, because the script runs later inside EditProperties, when the
        // parameters of answer() are gone. The rows are found by their German labels, so the
        // fixture's language has to be 0.
        presenter.edit = [=](TDefault_Dlg& d) {
            d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Pending = QStringList{low, high};
            d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = preset;
            d.PropScrollbox.FindRow(QStringLiteral("Senkrecht"))->Pending = false;
            d.PropScrollbox.FindRow(QStringLiteral("Charakteristik"))->Pending = 2;
            d.PropScrollbox.FindRow(QStringLiteral("Hinweistext"))->Pending = QStringLiteral("Gas");
        };
    }
    ScopedLanguage german{0};
    ScriptedPresenter presenter;
    RecordingMessages messages;
    TSlider slider;
};

TEST_F(SliderDialog, GoodEntriesAreAllTaken)
{
    // The default of 120 lies above the new maximum. It is lowered to 90 without a message, and
    // the knob goes there too.
    answer("-10", "90", "120");
    EXPECT_EQ(slider.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18155);
    EXPECT_EQ(slider.MinWert(), -10);
    EXPECT_EQ(slider.MaxWert(), 90);
    EXPECT_EQ(slider.Vorgabe, 90) << "lowered into the range";
    EXPECT_FALSE(slider.Senkrecht());
    EXPECT_EQ(slider.Charakteristik, 2);
    EXPECT_EQ(slider.HintText(), QStringLiteral("Gas"));
    EXPECT_EQ(slider.Wert(), 90);
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(SliderDialog, OkWithABadEntryShowsTheDialogAgainAndCancelThenChangesNothing)
{
    // Each row has one bad entry. The texts differ by reason: not a whole number at all, or a
    // whole number outside the signed 16-bit range.
    const struct {
        const char *low, *high, *preset, *message;
    } cases[] = {
        {"0", "1x", "5", "'1x' ist kein gültiger ganzzahliger Wert."},
        {"-40000", "10", "5", "\"-40000\" ist keine ganze Zahl von -32768 bis 32767."},
        {"0", "10", "70000", "\"70000\" ist keine ganze Zahl von -32768 bis 32767."},
        {"0", "10", "2.5", "'2.5' ist kein gültiger ganzzahliger Wert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        answer(c.low, c.high, c.preset);
        // Keeps the script that answer() has just installed, because the wrapper below replaces it
        // and calls it for the first showing.
        const auto type = presenter.edit;
        std::vector<QStringList> shown;
        // The row before ended with mrCancel, so the answer has to be set back to OK.
        presenter.result = mrOk;
        presenter.edit = [&](TDefault_Dlg& d) {
            // Recorded before anything is typed, so the second entry shows what the dialog itself
            // kept from the first round.
            shown.push_back(d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Pending.toStringList()
                            << d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending.toString());
            if (shown.size() == 1)
                type(d);
            else
                presenter.result = mrCancel;
        };
        EXPECT_EQ(slider.EditProperties(), mrCancel);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], (QStringList{c.low, c.high, c.preset})) << "shown again with what was typed";
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        // The script also changed the direction, the characteristic and the hint, all with valid
        // entries. None of these may be taken over when another entry is bad.
        EXPECT_EQ(slider.MinWert(), 0);
        EXPECT_EQ(slider.MaxWert(), 255);
        EXPECT_EQ(slider.Vorgabe, 0);
        EXPECT_TRUE(slider.Senkrecht());
        EXPECT_EQ(slider.Charakteristik, 0);
        EXPECT_EQ(slider.HintText(), QStringLiteral("Einsteller"));
    }
}

} // namespace
