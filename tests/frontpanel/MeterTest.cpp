// The pointer instrument: value to angle, range writes, sizes after a type
// change, the face cache and the pointer-only redraw, the inertia timer,
// its stream and its dialog.

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {


// Sets the row with that caption (the first one) in a scripted dialog.
void setRow(TDefault_Dlg& d, const char* german, const QVariant& value, int occurrence = 0)
{
    // Captions are compared in the current language, so tests can name a row in German under any
    // language. The count goes down only on a matching caption, because && stops before it
    // otherwise: with occurrence 2 two matches are passed over and the third is set.
    for (const auto& row : d.PropScrollbox.Rows())
        if (row->Caption == Translate(QString::fromUtf8(german)) && occurrence-- == 0) {
            row->Pending = value;
            return;
        }
    // Fails the test but does not stop it, so the rows that follow are still set.
    ADD_FAILURE() << "no row " << german;
}

// The order of the members counts: the guard and the language are in place before the meter is
// built, and the meter is destroyed before either of them.
class MeterTest : public ::testing::Test {
protected:
    PanelGlobalsGuard guard;
    ScopedLanguage german{0};
    TMeter meter;
};

TEST_F(MeterTest, Defaults)
{
    EXPECT_EQ(meter.size(), QSize(160, 96));
    EXPECT_EQ(meter.MLinks(), 0);
    EXPECT_EQ(meter.MRechts(), 100);
    EXPECT_EQ(meter.MEinheit(), QStringLiteral("mA"));
    EXPECT_EQ(meter.FarbStil(), TMeter::weiss);
    EXPECT_EQ(meter.HintText(), QStringLiteral("Zeigerinstrument"));
    EXPECT_EQ(meter.BevelInner, bvLowered);
    EXPECT_EQ(meter.BevelOuter, bvRaised);
    EXPECT_EQ(meter.HintergrundFarbe, clWhite);
    EXPECT_EQ(meter.Painter().MinLabel.Text, QStringLiteral("0"));
    EXPECT_EQ(meter.Painter().MaxLabel.Text, QStringLiteral("100"));
    // The painter covers only the area inside the bevels, 2 pixels less on each side: 160 - 4 by
    // 96 - 4.
    EXPECT_EQ(meter.Painter().Size(), QSize(156, 92));
    EXPECT_EQ(meter.AspectRatio(), 5.0 / 3.0);
}

TEST_F(MeterTest, ValueToAngle)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The angle is 5 pi / 4 less the fraction of the range times pi / 2. For 10 in 0 to 100 the
    // rising curve gives the fraction log10(1 + 0.9) = 0.279 from the left end, the falling one
    // log10(8.1 + 1) = 0.959 from the right end. A range that runs downwards is linear whatever
    // the characteristic. The widest range spans 2e308, more than a double holds, so the fraction
    // cannot come from a plain difference of the ends.
    struct Case {
        const char* what;
        double links, rechts;
        int characteristic;
        double value, stored, angle;
    } cases[] = {
        {"linear middle", 0, 100, 0, 50, 50, std::numbers::pi},
        {"below the range", 0, 100, 0, -5, 0, 5 * std::numbers::pi / 4},
        {"above the range", 0, 100, 0, 500, 100, 3 * std::numbers::pi / 4},
        {"NaN at the left end", 0, 100, 0, nan, 0, 5 * std::numbers::pi / 4},
        {"infinity at the right end", 0, 100, 0, inf, 100, 3 * std::numbers::pi / 4},
        {"logarithmic rising", 0, 100, 1, 10, 10, 5 * std::numbers::pi / 4 - std::log10(1.9) * std::numbers::pi / 2},
        {"logarithmic falling", 0, 100, 2, 10, 10, 3 * std::numbers::pi / 4 + std::log10(90 * 9 / 100.0 + 1) * std::numbers::pi / 2},
        {"reversed, left end", 100, 0, 1, 100, 100, 5 * std::numbers::pi / 4},
        {"reversed, right end", 100, 0, 2, 0, 0, 3 * std::numbers::pi / 4},
        {"reversed is linear", 100, 0, 1, 25, 25, 3 * std::numbers::pi / 4 + 0.25 * std::numbers::pi / 2},
        {"reversed, below", 100, 0, 0, -3, 0, 3 * std::numbers::pi / 4},
        {"reversed, NaN at the left end", 100, 0, 0, nan, 100, 5 * std::numbers::pi / 4},
        // A span beyond the doubles still has its middle.
        {"widest range, middle", -1e308, 1e308, 0, 0, 0, std::numbers::pi},
        {"widest range, quarter", -1e308, 1e308, 0, -5e307, -5e307, 5 * std::numbers::pi / 4 - std::numbers::pi / 8},
        {"widest range, logarithmic", -1e308, 1e308, 1, 1e308, 1e308, 3 * std::numbers::pi / 4},
        {"widest range, reversed", 1e308, -1e308, 0, 0, 0, std::numbers::pi},
    };
    for (const Case& c : cases) {
        TMeter m;
        // Without inertia RefreshNow draws the pointer at its target straight away, so DrawnTip
        // can be compared with the expected angle.
        m.SetMTraegheit(0);
        // The range comes before the value, because a value outside the range is stored as the
        // nearer end and NaN as the left end: 500 in 0 to 100 becomes 100.
        m.SetRange(c.links, c.rechts);
        m.SetCharacteristic(c.characteristic);
        m.SetMWert(c.value);
        m.RefreshNow();
        EXPECT_EQ(m.MWert(), c.stored) << c.what;
        EXPECT_NEAR(m.Painter().TargetAngle, c.angle, 1e-12) << c.what;
        EXPECT_EQ(m.DrawnTip(), m.Painter().PointerTip(c.angle)) << c.what;
    }
}

TEST_F(MeterTest, RangeWritesThatMeetTheOtherEndAreIgnored)
{
    // The left end is 0, so this write would leave a range of one point; the old end stays.
    meter.SetMRechts(0);
    EXPECT_EQ(meter.MRechts(), 100);
    meter.SetMLinks(100);
    EXPECT_EQ(meter.MLinks(), 0);
    meter.SetMLinks(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(meter.MLinks(), 0);
    meter.SetMLinks(-20);
    EXPECT_EQ(meter.MLinks(), -20);
    // A range write that is accepted also renews the label text in the painter.
    EXPECT_EQ(meter.Painter().MinLabel.Text, QStringLiteral("-20"));
}

TEST_F(MeterTest, AnEmptyRangeFromAFileKeepsThePointer)
{
    meter.SetMTraegheit(0);
    meter.SetMWert(50);
    meter.RefreshNow();
    const QPoint tip = meter.DrawnTip();
    // A range of one point can come only from a file.
    QByteArray bytes = ElementBytes(meter);
    const double five = 5;
    const QByteArray fiveBytes(reinterpret_cast<const char*>(&five), 8);
    // The meter's own part follows the base part and begins with the two range ends, 8 bytes each.
    // Both become 5, which the setters would refuse.
    bytes.replace(BasePartSize(meter), 16, fiveBytes + fiveBytes);
    ReadElementBytes(meter, bytes, 40);
    meter.SetMWert(80);
    meter.RefreshNow();
    // With no span there is no fraction to work out: the value is kept as given, not held to the
    // range, and the pointer stays where 50 had put it.
    EXPECT_EQ(meter.MWert(), 80);
    EXPECT_EQ(meter.DrawnTip(), tip);
}

TEST_F(MeterTest, TypeChangeInTheDialogKeepsTheProportions)
{
    // Type 0 is 5 to 3, so a width of 96 gives a height of 57.6, rounded to 58. Types 4 and 7 come
    // out square on the shorter side: 160 by 96 becomes 96 by 96, and 60 by 100 becomes 60 by 60.
    // The change to type 2 leaves the size alone.
    struct Case {
        QSize before;
        int type;
        QSize after;
    } cases[] = {
        {{96, 96}, 0, {96, 58}},
        {{160, 96}, 4, {96, 96}},
        {{160, 96}, 2, {160, 96}},
        {{60, 100}, 7, {60, 60}},
    };
    for (const Case& c : cases) {
        TMeter m;
        m.resize(c.before);
        // The meter starts from another type than the one chosen, so that the dialog really makes
        // a change.
        m.SetMeterType(c.type == 0 ? 1 : 0);
        ScriptedPresenter presenter;
        // The callback stands in for the user: it runs while the dialog is open and fills in the
        // rows before the answer is given.
        presenter.edit = [&](TDefault_Dlg& d) { setRow(d, "Typ", c.type); };
        EXPECT_EQ(m.EditProperties(), mrOk);
        EXPECT_EQ(m.MeterType(), c.type);
        EXPECT_EQ(m.size(), c.after) << c.type;
    }
}

TEST_F(MeterTest, DialogRowsAndTheirEffect)
{
    // The row for run-time setting is offered only in edit mode; without this the last setRow
    // would find no row.
    meter.userEdit = true;
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // The range row takes both ends as text. A left end above the right one is accepted and
        // gives a scale that runs downwards.
        setRow(d, "Bereich", QStringList{QStringLiteral("100"), QStringLiteral("-0,5")});
        setRow(d, "Einheit", QStringLiteral("V"));
        setRow(d, "Charakteristik", 1);
        setRow(d, "Trägheit", 3);
        setRow(d, "Skale", 3, 2);  // after the colour row and the group header
        setRow(d, "Teilungen", 10);
        setRow(d, "Abstand", 4);
        setRow(d, "Start", 3);
        setRow(d, "Zeiger", uint(clBlue));
        setRow(d, "Hintergrund", uint(clYellow));
        setRow(d, "Hinweistext", QStringLiteral("Spannung"));
        setRow(d, "Zur Laufzeit einstellbar", true);
    };
    EXPECT_EQ(meter.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Zeigerinstrument"));
    EXPECT_EQ(presenter.help, 18055);
    EXPECT_EQ(meter.MLinks(), 100);
    EXPECT_EQ(meter.MRechts(), -0.5);
    EXPECT_EQ(meter.MEinheit(), QStringLiteral("V"));
    EXPECT_EQ(meter.Characteristic(), 1);
    EXPECT_EQ(meter.MTraegheit(), 3);
    EXPECT_EQ(meter.ScaleKind(), 3);
    EXPECT_EQ(meter.MSkalenteile(), 10);
    EXPECT_EQ(meter.MGrossSchritt(), 4);
    EXPECT_EQ(meter.MGrossStart(), 3);
    EXPECT_EQ(meter.Painter().PointerColor, clBlue);
    EXPECT_EQ(meter.HintergrundFarbe, clYellow);
    EXPECT_EQ(meter.HintText(), QStringLiteral("Spannung"));
    EXPECT_TRUE(meter.LaufzeitEinstellbar);
    // The type row offers the eight layout pictures and no texts.
    presenter.edit = [](TDefault_Dlg& d) {
        const TProp* type = d.PropScrollbox.FindRow(Translate(QStringLiteral("Typ")));
        // An assertion in a lambda leaves only the lambda; the test itself goes on after the
        // dialog.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Images.size(), kMeterTypes);
        EXPECT_EQ(type->Items, QStringList(kMeterTypes, QString()));
    };
    presenter.result = mrCancel;
    EXPECT_EQ(meter.EditProperties(), mrCancel);
}

TEST_F(MeterTest, DialogRowsDependOnModeAndBackground)
{
    // The background row needs a background of the meter's own, so it goes when the meter is
    // transparent or follows the panel. The run-time row depends on the edit mode alone.
    struct Case {
        bool edit, transparent, follows;
        bool backgroundRow, runTimeRow;
    } cases[] = {
        {true, false, false, true, true},
        {false, false, false, true, false},
        {true, true, false, false, true},
        {true, false, true, false, true},
    };
    for (const Case& c : cases) {
        TMeter m;
        m.userEdit = c.edit;
        m.SetBisteTransparent(c.transparent);
        m.BackgroundFollowsPanel = c.follows;
        ScriptedPresenter presenter;
        presenter.result = mrCancel;
        m.EditProperties();
        EXPECT_EQ(presenter.rows.contains(QStringLiteral("Hintergrund")), c.backgroundRow);
        EXPECT_EQ(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")), c.runTimeRow);
    }
}

TEST_F(MeterTest, OkKeepsAnInertiaBeyondTheSpinsRange)
{
    meter.SetMTraegheit(20);
    ScriptedPresenter presenter;
    // Stays -1 if the callback never reaches the row, which the check after the dialog then
    // reports.
    int offered = -1;
    presenter.edit = [&offered](TDefault_Dlg& d) {
        const TProp* row = d.PropScrollbox.FindRow(Translate(QStringLiteral("Trägheit")));
        ASSERT_NE(row, nullptr);
        offered = row->Pending.toInt();
        // The row has to widen its limit to the stored inertia; otherwise OK would write back a
        // smaller value that the user never chose.
        EXPECT_GE(row->Max, 20);
    };
    EXPECT_EQ(meter.EditProperties(), mrOk);
    EXPECT_EQ(offered, 20);
    EXPECT_EQ(meter.MTraegheit(), 20);
}

TEST_F(MeterTest, ARangeThatIsNoNumberIsRefusedWithAMessageAndNothingApplied)
{
    // The message quotes the text that was refused, not the whole range. 1e400 is written as a
    // number but exceeds the doubles, so it gets a message of its own, while a unit after the
    // number, as in 12 V, makes the text no number at all.
    struct Case {
        const char* low;
        const char* high;
        const char* named;
        bool beyondRange = false;
    } cases[] = {
        {"abc", "100", "abc"},
        {"0", "1e400", "1e400", true},
        {"", "5", ""},
        {"0", "12 V", "12 V"},
    };
    // Both tables are indexed by the language number: 0 German, 1 English, 2 French.
    const char* refused[] = {"ist kein gültiger Gleitkommawert.", "is not a valid floating point value.",
                             "n'est pas une valeur à virgule flottante valide."};
    const char* beyond[] = {"liegt außerhalb des Zahlenbereichs: erlaubt sind Zahlen bis 1,7E308 (Betrag).",
                            "is out of range: numbers up to 1.7E308 in magnitude are allowed.",
                            "est hors limites : les nombres sont admis jusqu'à 1,7E308 en valeur absolue."};
    for (const Case& c : cases) {
        for (std::uint8_t language : {0, 1, 2}) {
            ScopedLanguage scoped(language);
            RecordingMessages messages;
            TMeter m;
            m.userEdit = true;
            // The state before the dialog, as stream bytes, so that a change to any streamed
            // setting shows up.
            const QByteArray before = ElementBytes(m);
            ScriptedPresenter presenter;
            int shown = 0;
            // Typed, refused, shown again and cancelled.
            presenter.edit = [&](TDefault_Dlg& d) {
                // A refused range brings the dialog up again, and so this callback runs a second
                // time. Answering with cancel then ends the round.
                if (++shown > 1) {
                    presenter.result = mrCancel;
                    return;
                }
                for (const auto& row : d.PropScrollbox.Rows())
                    if (row->Kind == PropKind::Range)
                        row->Pending = QStringList{QString::fromUtf8(c.low), QString::fromUtf8(c.high)};
                // This entry is valid, but it has to be dropped along with the bad range: OK
                // applies all the rows or none.
                setRow(d, "Einheit", QStringLiteral("mV"));
            };
            EXPECT_EQ(m.EditProperties(), mrCancel) << c.low << " .. " << c.high;
            EXPECT_EQ(shown, 2);
            const char* why = c.beyondRange ? beyond[language] : refused[language];
            // Comparing the whole list also proves that the message appears once per refusal and
            // that cancelling adds none.
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("'%1' %2").arg(QString::fromUtf8(c.named), QString::fromUtf8(why))});
            EXPECT_EQ(ElementBytes(m), before) << c.low << " .. " << c.high;
        }
    }
    // A comma counts as the point.
    RecordingMessages messages;
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // Comma and point are both taken as the decimal sign, even within one range.
        setRow(d, "Bereich", QStringList{QStringLiteral("-2,5"), QStringLiteral("7.5")});
    };
    EXPECT_EQ(meter.EditProperties(), mrOk);
    EXPECT_TRUE(messages.entries().empty());
    EXPECT_EQ(meter.MLinks(), -2.5);
    EXPECT_EQ(meter.MRechts(), 7.5);
}

TEST_F(MeterTest, CancelChangesNothing)
{
    // Already 5 to 3, since 120 * 5 / 3 = 200, so fitting the width to the height on closing gives
    // the same size.
    meter.resize(200, 120);
    const QByteArray before = ElementBytes(meter);
    ScriptedPresenter presenter;
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) {
        // A type and a unit that differ from the meter's own, so that a cancel which applied them
        // would change the bytes.
        setRow(d, "Typ", 5);
        setRow(d, "Einheit", QStringLiteral("V"));
    };
    EXPECT_EQ(meter.EditProperties(), mrCancel);
    // The width follows the height as on OK; nothing else changes.
    EXPECT_EQ(meter.size(), QSize(200, 120));
    EXPECT_EQ(ElementBytes(meter), before);
}

TEST_F(MeterTest, ColourStyles)
{
    struct Case {
        TMeter::TFarbStil style;
        TColor pointer, scale, back;
    } cases[] = {
        {TMeter::schwarz, kMeterTeal, clWhite, clBlack},
        {TMeter::weiss, kMeterRed, clBlack, clWhite},
        {TMeter::gelb, kMeterRed, kMeterTeal, clInfoBk},
    };
    for (const Case& c : cases) {
        // Set before the style, because a style replaces the pointer, scale and background colours
        // but has to leave the mirror colour alone.
        meter.SetMirrorColor(clGreen);
        meter.SetFarbStil(c.style);
        EXPECT_EQ(meter.Painter().PointerColor, c.pointer);
        EXPECT_EQ(meter.Painter().ScalePenColor, c.scale);
        EXPECT_EQ(meter.Painter().BackColor, c.back);
        EXPECT_EQ(meter.Painter().MirrorColor, clGreen);
        meter.grab();  // the paint keeps the style's background
        EXPECT_EQ(meter.Painter().BackColor, c.back);
    }
}

TEST_F(MeterTest, SettingsAreCappedAtAHundred)
{
    // The setters bring a value into range instead of refusing it: 500 divisions become 100 and a
    // start of -4 becomes 0. Reading from a stream is stricter and raises an error.
    meter.SetMSkalenteile(500);
    meter.SetMGrossStart(-4);
    meter.SetMTraegheit(101);
    EXPECT_EQ(meter.MSkalenteile(), 100);
    EXPECT_EQ(meter.MGrossStart(), 0);
    EXPECT_EQ(meter.MTraegheit(), 100);
    // The lower limits differ: at least one division has to remain, while a start of 0 is allowed
    // and means no long ticks.
    meter.SetMSkalenteile(0);
    EXPECT_EQ(meter.MSkalenteile(), 1);
}

TEST_F(MeterTest, AValueChangeRedrawsOnlyThePointer)
{
    meter.SetMTraegheit(0);
    // The first paint draws the face and keeps it; FacePaints counts how often that happens.
    meter.grab();
    EXPECT_EQ(meter.FacePaints(), 1);
    meter.SetMWert(50);
    meter.RefreshNow();
    // The area the value change asked to have redrawn. It has to stay under half the width, far
    // less than a redraw of the whole meter.
    const QRect changed = meter.LastPointerUpdate();
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_LT(changed.width(), meter.width() / 2);
    const QImage picture = meter.grab().toImage();
    // The pointer has moved, yet the count is still 1: the second paint took the face from the
    // cache.
    EXPECT_EQ(meter.FacePaints(), 1);
    // DrawnTip is relative to the painter's area, but the picture shows the whole widget, so the
    // bevel has to be added on both axes.
    const QPoint tip = meter.DrawnTip() + QPoint(meter.BevelExtent(), meter.BevelExtent());
    // At 50 the pointer stands upright, so a point 4 pixels below the tip lies on the pointer and
    // clear of its very end.
    EXPECT_EQ(QColor(picture.pixel(tip + QPoint(0, 4))), QColor(Qt::red));
    // A face change paints the face again.
    meter.SetMEinheit(QStringLiteral("V"));
    meter.grab();
    EXPECT_EQ(meter.FacePaints(), 2);
    // The same value again moves nothing.
    meter.SetMWert(50);
    meter.RefreshNow();
    // The rectangle of the earlier move is still the last one, so the repeated value asked for no
    // redraw.
    EXPECT_EQ(meter.LastPointerUpdate(), changed);
}

TEST_F(MeterTest, InertiaTimerRunsOnlyWhileThePointerMoves)
{
    meter.SetMTraegheit(5);
    // Inertia alone starts no timer; that takes a refresh with a new target.
    EXPECT_FALSE(meter.InertiaRunning());
    meter.SetMWert(60);
    meter.RefreshNow();
    EXPECT_TRUE(meter.InertiaRunning());
    const QPoint start = meter.DrawnTip();
    // Ticks are called by hand, so the test needs no event loop and no waiting. The result says
    // whether the pointer is still on its way.
    EXPECT_TRUE(meter.InertiaTick());
    EXPECT_NE(meter.DrawnTip(), start);
    int ticks = 1;
    // The tick that brings the pointer to its target returns false and stops the timer. The limit
    // catches a pointer that never arrives.
    while (meter.InertiaTick())
        ASSERT_LT(++ticks, 500);
    EXPECT_FALSE(meter.InertiaRunning());
    // The tip has to match the target exactly, not merely be close to it.
    EXPECT_EQ(meter.DrawnTip(), meter.Painter().PointerTip(meter.Painter().TargetAngle));
    // A value that keeps the target starts nothing.
    meter.SetMWert(60);
    meter.RefreshNow();
    EXPECT_FALSE(meter.InertiaRunning());
    // Without inertia the pointer jumps and no timer runs.
    meter.SetMTraegheit(0);
    meter.SetMWert(10);
    meter.RefreshNow();
    EXPECT_FALSE(meter.InertiaRunning());
    EXPECT_EQ(meter.DrawnTip(), meter.Painter().PointerTip(meter.Painter().TargetAngle));
    // Inertia switched on again starts from where the pointer stands.
    meter.SetMTraegheit(5);
    EXPECT_FALSE(meter.InertiaRunning());
}

// ---------------------------------------------------------------- stream

void fillAll(TMeter& m)
{
    // Values unlike the defaults throughout, so that a field lost on the way through the stream
    // shows up in the comparison.
    m.SetHint(QStringLiteral("Druck"));
    m.SetRange(-1.5, 2.25);
    m.SetMEinheit(QStringLiteral("bar"));
    m.SetCaption(QStringLiteral("Kessel"));
    m.SetMTraegheit(7);
    m.SetMSkalenteile(12);
    m.SetMGrossStart(2);
    m.SetMGrossSchritt(3);
    // Has to come before the single colours: a style sets the pointer and scale colours itself and
    // would overwrite the ones chosen below.
    m.SetFarbStil(TMeter::gelb);
    m.SetScalePenColor(clNavy);
    m.SetPointerColor(clGreen);
    m.SetMirrorColor(clSilver);
    m.SetMeterType(5);
    m.SetCharacteristic(2);
    m.SetScaleKind(1);
    m.resize(130, 130);
}

TEST_F(MeterTest, StreamRoundTripsByteForByte)
{
    fillAll(meter);
    const QByteArray bytes = ElementBytes(meter);
    // The same bytes have to be read alike under both version numbers.
    for (int version : {40, 255}) {
        TMeter copy;
        ReadElementBytes(copy, bytes, version);
        // Writing the copy again compares all the streamed fields at once; the checks below name
        // single ones to make a failure easier to place.
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.size(), QSize(130, 130));
        EXPECT_EQ(copy.MEinheit(), QStringLiteral("bar"));
        EXPECT_EQ(copy.MeterType(), 5);
        EXPECT_EQ(copy.MRechts(), 2.25);
        EXPECT_EQ(copy.Painter().PointerColor, clGreen);
        EXPECT_EQ(copy.Painter().MaxLabel.Text, QStringLiteral("2,25"));  // the tests' German desktop
    }
}

TEST_F(MeterTest, ALongCaptionIsStoredAsTwentyCharacters)
{
    meter.SetCaption(QStringLiteral("Kesseldruck im Vorlauf 1"));
    // The meter itself keeps a longer caption. Only the stream cuts it to 20 characters, so the
    // loss shows after reading back.
    ASSERT_EQ(meter.Caption().size(), 24);
    meter.SetCaption(meter.Caption() + QLatin1Char('!'));
    TMeter copy;
    ReadElementBytes(copy, ElementBytes(meter), 40);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Kesseldruck im Vorla"));
}

TEST_F(MeterTest, VersionTwoStreamsTakeTheStyleColoursAndTheProportions)
{
    fillAll(meter);
    meter.SetMeterType(0);
    meter.SetFarbStil(TMeter::schwarz);
    // Out of proportion on purpose: the old stream ends at the width, so the height of 40 is not
    // in it and has to be worked out as 200 * 3 / 5 = 120.
    meter.resize(200, 40);
    // Version 2: z-order and transparency, then the meter part up to the
    // width.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    // Two range ends of 8 bytes, two texts of 256 and 21, four 16-bit settings, one byte for the
    // colour style and two for the width: 304 bytes.
    const qsizetype upToWidth = 8 + 8 + 256 + 21 + 8 + 1 + 2;
    // The short head written above replaces today's base part. The single colours come after the
    // width and are cut off, so the reader has to take them from the style.
    const QByteArray old = s.data() + ElementBytes(meter).mid(BasePartSize(meter), upToWidth);
    TMeter copy;
    // A colour that the style does not use, to prove that reading replaces it with the style's
    // black.
    copy.HintergrundFarbe = clRed;
    ReadElementBytes(copy, old, 2);
    EXPECT_EQ(copy.Painter().PointerColor, kMeterTeal);
    EXPECT_EQ(copy.Painter().BackColor, clBlack);
    EXPECT_EQ(copy.HintergrundFarbe, clBlack);
    EXPECT_EQ(copy.MEinheit(), QStringLiteral("bar"));
    EXPECT_EQ(copy.size(), QSize(200, 120));
}

TEST_F(MeterTest, ShortStreamsRaiseStreamError)
{
    fillAll(meter);
    const QByteArray bytes = ElementBytes(meter);
    // Each length from nothing to one byte short of the whole is tried, so the stream breaks off
    // once at every position, also inside a field.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TMeter m;
        ByteStream s(bytes.left(cut), false);
        StreamReader r(s);
        EXPECT_THROW(m.ReadFromStream(r, 255), StreamError) << cut;
    }
}

TEST_F(MeterTest, DamagedFieldsRaiseBadValueAndChangeNothing)
{
    const qsizetype start = BasePartSize(meter);
    const QByteArray good = ElementBytes(meter);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QByteArray nanBytes(reinterpret_cast<const char*>(&nan), 8);
    // Overwrites as many bytes as it is given, counted from the start of the meter's own part. The
    // length stays the same, so the other fields keep their places.
    const auto spoiled = [&](qsizetype at, const QByteArray& with) {
        QByteArray b = good;
        b.replace(start + at, with.size(), with);
        return b;
    };
    // Offset of the first 16-bit setting, 293 bytes into the meter's part: the inertia is here,
    // the divisions 2 further on, the colour style after 8 and the width after 9.
    const qsizetype raw = 8 + 8 + 256 + 21;
    // The stream holds these as 16 bits, hence the two bytes copied below. 101 is just above the
    // highest setting allowed.
    const std::int16_t minus1 = -1, big = 101, huge = 9000;
    // The type and the scale kind are reached from the end of the stream, 6 and 2 bytes before it,
    // each as a pair with the value in its second byte. 8 and 4 are the first numbers past the
    // valid 0 to 7 and 0 to 3.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"NaN range end", spoiled(0, nanBytes)},
        {"negative inertia", spoiled(raw, QByteArray(reinterpret_cast<const char*>(&minus1), 2))},
        {"divisions above 100", spoiled(raw + 2, QByteArray(reinterpret_cast<const char*>(&big), 2))},
        {"no divisions", spoiled(raw + 2, QByteArray(2, '\0'))},
        {"colour style 3", spoiled(raw + 8, QByteArray(1, '\3'))},
        {"width beyond any screen", spoiled(raw + 9, QByteArray(reinterpret_cast<const char*>(&huge), 2))},
        {"meter type 8", spoiled(good.size() - start - 6, QByteArray("\x02\x08", 2))},
        {"scale kind 4", spoiled(good.size() - start - 2, QByteArray("\x02\x04", 2))},
    };
    for (const Case& c : cases) {
        TMeter m;
        const QByteArray before = ElementBytes(m);
        ByteStream s(c.bytes, false);
        StreamReader r(s);
        // Caught by hand, since EXPECT_THROW could not tell a bad value from a stream that is
        // merely too short.
        try {
            m.ReadFromStream(r, 40);
            ADD_FAILURE() << c.what << " was read";
        } catch (const StreamError& error) {
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue) << c.what;
        }
        // Only the meter's own part is compared: the base part comes first in the stream and is
        // intact, so it may already have been taken over when the error is raised.
        EXPECT_EQ(ElementBytes(m).mid(start), before.mid(start)) << c.what;
    }
}

} // namespace
