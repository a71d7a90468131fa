// The knob: value from step in the three characteristics, step from value,
// reversed and empty ranges, the drag with its centre detent, keys, wheel
// and hotkeys, the stream with its older versions and damage, state, the
// dialog, and the repaint of only the mark when the knob moves.

#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QApplication>
#include <QTest>

#include <cmath>

namespace {

TEST(Poti, ValueFollowsTheStepInEachCharacteristic)
{
    // The value at half travel: the root of 10 is 10 to the power 0.5, and (3.1623 - 1) / 9 is
    // 0.2403 of the range.
    const double log1 = 100 * (std::sqrt(10.0) - 1) / 9;  // about 24.03
    // Characteristic 0 is linear; at the centre 2 mirrors 1, with 100 - 24.03 = 75.97. The three
    // agree at both ends.
    struct Case {
        int characteristic, step;
        double value;
    } cases[] = {
        {0, 100, 50},      {1, 100, log1},  {2, 100, 100 - log1}, {0, 0, 0},   {1, 0, 0},
        {2, 0, 0},         {0, 200, 100},   {1, 200, 100},        {2, 200, 100},
    };
    for (const Case& c : cases) {
        TPoti knob;
        knob.SetCharakteristik(c.characteristic);
        knob.SetStellung(c.step);
        EXPECT_NEAR(knob.Wert(), c.value, 1e-9) << c.characteristic << " at " << c.step;
    }
    // Checks against a plain number too, so that a slip in the formula above cannot hide one in
    // the knob.
    TPoti knob;
    knob.SetCharakteristik(1);
    knob.SetStellung(100);
    EXPECT_NEAR(knob.Wert(), 24.03, 0.005);
}

TEST(Poti, SetWertLandsOnTheLargestStepNotAboveTheValue)
{
    // 33.3 would be step 66.6 and goes down to 66, value 33.0. In the range 10 to 0 step 49 is
    // 7.55, above 7.52, so step 50 with 7.5 is taken: it is the value that may not be exceeded,
    // not the step.
    struct Case {
        const char* what;
        double low, high, x;
        int step;
        double value;
    } cases[] = {
        {"between steps", 0, 100, 33.3, 66, 33.0},
        {"on a step", 0, 100, 33.5, 67, 33.5},
        {"above the range", 0, 100, 250, 200, 100},
        {"below the range", 0, 100, -4, 0, 0},
        {"reversed range", 10, 0, 7.52, 50, 7.5},
        {"reversed, top", 10, 0, 10, 0, 10},
    };
    for (const Case& c : cases) {
        TPoti knob;
        knob.SetBereich(c.low, c.high);
        // Step 120 is the answer to none of the cases, so a SetWert that does nothing fails in
        // each.
        knob.SetStellung(120);
        knob.SetWert(c.x);
        EXPECT_EQ(knob.Stellung(), c.step) << c.what;
        EXPECT_NEAR(knob.Wert(), c.value, 1e-9) << c.what;
    }
}

TEST(Poti, ReversedRangeTurnsTheOtherWay)
{
    TPoti knob;
    knob.SetBereich(10, 0);
    knob.SetStellung(0);
    EXPECT_EQ(knob.Wert(), 10);
    knob.SetStellung(200);
    EXPECT_EQ(knob.Wert(), 0);
}

TEST(Poti, EqualLimitsAreRefusedAndFromAFileChangeNothing)
{
    TPoti knob;
    knob.SetMinWert(100);  // the other limit: refused
    EXPECT_EQ(knob.MinWert(), 0);
    knob.SetBereich(5, 5);
    EXPECT_EQ(knob.MaxWert(), 100);
    // NaN compares unequal to everything, so a test for equal limits alone would let it in.
    knob.SetBereich(0, std::nan(""));
    EXPECT_EQ(knob.MaxWert(), 100);

    // A file may hold equal limits: the knob reports MinWert and SetWert
    // neither moves it nor repaints.
    TPoti source;
    QByteArray bytes = ElementBytes(source);
    // The knob's own part starts with the four bytes of the mark colour; the two limits follow as
    // doubles of eight bytes.
    const qsizetype minAt = BasePartSize(source) + 4;
    const double five = 5;
    // Eight bytes replace eight, so the fields behind keep their places.
    bytes.replace(minAt, 8, QByteArray(reinterpret_cast<const char*>(&five), 8));
    bytes.replace(minAt + 8, 8, QByteArray(reinterpret_cast<const char*>(&five), 8));
    TPoti knob2;
    ReadElementBytes(knob2, bytes, 40);
    ASSERT_EQ(knob2.MinWert(), 5);
    ASSERT_EQ(knob2.MaxWert(), 5);
    knob2.SetStellung(30);
    EXPECT_EQ(knob2.Wert(), 5);
    // With equal limits the width is 5 - 5 = 0 and no step can be derived from a value, so step 30
    // has to stay.
    knob2.SetWert(80);
    EXPECT_EQ(knob2.Stellung(), 30);
    EXPECT_EQ(knob2.Wert(), 5);
}

TEST(Poti, DigitalKnobRunsFrom0To255InWholeSteps)
{
    TDPoti knob;
    EXPECT_TRUE(knob.BisteDigital());
    EXPECT_EQ(knob.MinWert(), 0);
    EXPECT_EQ(knob.MaxWert(), 255);
    // 255 steps over a range of 255 make one step exactly 1, which is why step 200 reads as 200.
    EXPECT_EQ(knob.Aufloesung(), 255);
    knob.SetStellung(200);
    EXPECT_EQ(knob.Wert(), 200);
}

TEST(Poti, AufloesungStaysWithin10And1000)
{
    TPoti knob;
    // Values outside the bounds are moved to the nearest one, not refused as equal limits are.
    for (auto [given, kept] : {std::pair{5, 10}, {2000, 1000}, {300, 300}}) {
        knob.SetAufloesung(given);
        EXPECT_EQ(knob.Aufloesung(), kept) << given;
    }
}

// Starts a drag in the middle of a 60 by 60 knob at step 80. moveTo keeps the height of the press,
// so x alone decides: x = 40 is ten pixels right and gives step 90.
class PotiDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        knob.resize(60, 60);
        knob.SetStellung(80);
    }
    void press() { SendMouse(knob, QEvent::MouseButtonPress, {30, 30}); }
    void moveTo(int x) { SendMouse(knob, QEvent::MouseMove, {x, 30}); }
    TPoti knob;
};

TEST_F(PotiDrag, EveryPixelRightOrUpIsOneStep)
{
    press();
    moveTo(40);
    EXPECT_EQ(knob.Stellung(), 90);
    // Ten pixels up add to the ten right: 80 + 10 + 10 = 100.
    SendMouse(knob, QEvent::MouseMove, {40, 20});
    EXPECT_EQ(knob.Stellung(), 100);
    // Far outside the widget the drag still counts, and the step stops at 0 instead of going
    // negative.
    SendMouse(knob, QEvent::MouseMove, {0, 500});
    EXPECT_EQ(knob.Stellung(), 0);
    SendMouse(knob, QEvent::MouseButtonRelease, {0, 500});
    moveTo(60);
    EXPECT_EQ(knob.Stellung(), 0) << "no drag after the release";
}

TEST_F(PotiDrag, CentreDetentStopsTheKnobAndIgnoresTheNext15Moves)
{
    knob.Einrasten = true;
    press();
    moveTo(70);  // 80 + 40 crosses the centre 100
    EXPECT_EQ(knob.Stellung(), 100);
    for (int i = 1; i <= 15; ++i) {
        moveTo(70 + 5 * i);
        EXPECT_EQ(knob.Stellung(), 100) << "move " << i;
    }
    moveTo(70 + 5 * 16);
    // The ignored moves still shift the point the drag is measured from: from x = 145 to 150 is 5
    // steps, so 105. Measured from the detent at x = 70 it would be 180.
    EXPECT_EQ(knob.Stellung(), 105);
}

TEST_F(PotiDrag, AClickAfterTheDialogIsIgnored)
{
    ScriptedPresenter presenter;
    // Cancelled, so the step cannot have changed through the dialog and the ignored press does not
    // depend on OK.
    presenter.result = mrCancel;
    knob.EditProperties();
    press();
    moveTo(50);
    EXPECT_EQ(knob.Stellung(), 80);
    // Just one press is swallowed; this one starts a drag again, 20 pixels from 80 to 100.
    press();
    moveTo(50);
    EXPECT_EQ(knob.Stellung(), 100);
}

TEST(Poti, KeysWheelAndHotkeysMoveTheKnob)
{
    enum Input { Key, Wheel, Hot };
    struct Case {
        const char* what;
        Input input;
        int code;  // key, wheel steps or hotkey action
        int step;
    } cases[] = {
        {"Page Up", Key, Qt::Key_PageUp, 51},     {"Page Down", Key, Qt::Key_PageDown, 49},
        {"End", Key, Qt::Key_End, 200},           {"Home", Key, Qt::Key_Home, 0},
        {"other key", Key, Qt::Key_A, 50},        {"wheel up", Wheel, 1, 51},
        {"wheel down", Wheel, -1, 49},            {"= MIN", Hot, adjustor::Min, 0},
        {"= MAX", Hot, adjustor::Max, 200},       {"= CTR", Hot, adjustor::Centre, 100},
        {"= RST", Hot, adjustor::Reset, 66},      {"= INC", Hot, adjustor::Inc, 51},
        {"= DEC", Hot, adjustor::Dec, 49},
    };
    for (const Case& c : cases) {
        TPoti knob;
        // Between two steps on purpose: a reset follows the rule of SetWert and lands on 66, not
        // 67.
        knob.Vorgabe = 33.3;
        // Away from both stops and the centre, so each input that should move the knob gives a
        // visible change.
        knob.SetStellung(50);
        if (c.input == Key) {
            SendKey(knob, c.code);
        } else if (c.input == Wheel) {
            SendWheel(knob, c.code);
        } else {
            // Not the first slot, so the handler has to look further than that to find the key.
            knob.Hotkeys[3]->Key = 'K';
            knob.Hotkeys[3]->Action = c.code;
            knob.HandleKeyDown('K', 0);
        }
        EXPECT_EQ(knob.Stellung(), c.step) << c.what;
    }
    TPoti knob;
    knob.SetStellung(200);
    SendKey(knob, Qt::Key_PageUp);
    SendWheel(knob, 1);
    EXPECT_EQ(knob.Stellung(), 200) << "stays at the stop";
    EXPECT_EQ(knob.HotkeyActions.size(), 7);
    EXPECT_EQ(knob.Hotkeys.size(), 10u);
}

// ---- stream

void fillAll(TPoti& k)
{
    k.ZeigerFarbe = clRed;
    k.SetBereich(-5, 12.5);
    k.SetAufloesung(300);
    k.SetCharakteristik(2);
    k.Vorgabe = 3.25;
    k.SetKnopf(7);
    k.SkalenFarbe = clBlue;
    k.SkalenCharakteristik = 3;
    k.Teilungen = 12;
    k.SkalenStart = 2;
    k.Abstand = 3;
    k.resize(64, 64);
    k.Einrasten = true;
}

TEST(PotiStream, RoundTripsByteForByte)
{
    TPoti source;
    fillAll(source);
    const QByteArray bytes = ElementBytes(source);
    // Both version numbers have to read the same layout, the one ElementBytes writes.
    for (int version : {40, 255}) {
        TPoti copy;
        ReadElementBytes(copy, bytes, version);
        // Writing the copy out again also covers the fields that have no check of their own below.
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.Knopf(), 7);
        EXPECT_EQ(copy.Aufloesung(), 300);
        EXPECT_EQ(copy.size(), QSize(64, 64));
        EXPECT_TRUE(copy.Einrasten);
        // The knob goes to its default.
        EXPECT_LE(copy.Wert(), 3.25);
        // The preset need not fall on one of the 300 steps and the knob takes the step at or below
        // it, so the value is bounded from both sides instead of compared.
        EXPECT_GT(copy.Wert(), 3.1);
    }
    ExpectEveryCutRaises<TPoti>(bytes);
}

// The subclass part of a version-2 stream, after ZOrder and transparency.
QByteArray version2(std::int16_t steps)
{
    // Built by hand because ElementBytes writes the current layout. After the preset nothing
    // follows here, so knob picture, scale and size have to come from defaults.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    w.writeRawInt32(std::int32_t(clRed));
    const double low = 0, high = 50, preset = 20;
    w.writeRaw(&low, 8);
    w.writeRaw(&high, 8);
    w.writeRawInt16(steps);
    w.writeRawByte(0);
    w.writeRaw(&preset, 8);
    return s.data();
}

TEST(PotiStream, Version2GivesA40By40KnobWithTheScaleDefaultsAndShortAufloesungIsRaised)
{
    TPoti knob;
    // A size other than 40 by 40, so the check below proves that reading sets it.
    knob.resize(90, 90);
    ReadElementBytes(knob, version2(5), 2);
    EXPECT_EQ(knob.size(), QSize(40, 40));
    EXPECT_EQ(knob.Aufloesung(), 10);
    EXPECT_EQ(knob.Knopf(), 0);
    EXPECT_EQ(knob.SkalenCharakteristik, 1);
    EXPECT_EQ(knob.Teilungen, 10);
    EXPECT_EQ(knob.SkalenFarbe, clGray);
    EXPECT_EQ(knob.ZeigerFarbe, clRed);
    // The 5 steps were raised to 10, so one step of the range 0 to 50 is 5 and the preset 20 falls
    // exactly on step 4.
    EXPECT_EQ(knob.Wert(), 20);
}

TEST(PotiStream, DamagedValuesRaiseBadValue)
{
    TPoti source;
    const QByteArray good = ElementBytes(source);
    const qsizetype own = BasePartSize(source);
    const double nan = std::nan("");
    // The offsets add up the fields in front: colour 4, limits 8 and 8 and steps 2 put the
    // characteristic at 22, and the knob number follows at 32. 3 and 10 are the first values past
    // the valid 0 to 2 and 0 to 9.
    ExpectBadValues<TPoti>(good, {
        {"MinWert NaN", own + 4, QByteArray(reinterpret_cast<const char*>(&nan), 8)},
        {"characteristic 3", own + 4 + 8 + 8 + 2, QByteArray(1, 3)},
        {"knob 10", own + 4 + 8 + 8 + 2 + 1 + 8 + 1, QByteArray(1, 10)},
    });
}

TEST(Poti, StateKeepsTheValueUnderItsName)
{
    IniFile ini;
    TPoti knob;
    // The name is part of the section the state is stored under, so the second knob needs the same
    // one to find it.
    knob.SetElementName(QStringLiteral("PT1"));
    knob.SetStellung(66);
    knob.SaveState(ini, QStringLiteral("MainModul"));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("MainModul.PT1"), QStringLiteral("Value")));
    TPoti other;
    other.SetElementName(QStringLiteral("PT1"));
    other.Vorgabe = 10;
    // With true the call just reports whether a value is there; the knob stays at 0 until the call
    // with false.
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(other.Stellung(), 0);
    EXPECT_TRUE(other.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(other.Stellung(), 66);
    EXPECT_FALSE(other.LoadState(ini, QStringLiteral("Elsewhere"), true));
    other.LoadState(ini, QStringLiteral("Elsewhere"), false);
    // The preset 10 is step 20, so a missing entry moves the knob away from the 66 loaded before.
    EXPECT_EQ(other.Stellung(), 20) << "absent: the default";
}

// ---- dialog

TEST(PotiDialog, RowsFollowTheModeAndOkTakesEveryRow)
{
    // The rows are looked up by their German captions, so the language has to be fixed first.
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TDPoti digital;
    digital.EditProperties();
    EXPECT_EQ(presenter.help, 18110);
    // The digital knob has a fixed range and resolution, so neither may be offered for editing.
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Bereich")));
    EXPECT_FALSE(presenter.rows.contains(QStringLiteral("Auflösung")));

    TPoti knob;
    knob.userEdit = true;
    presenter.edit = [](TDefault_Dlg& d) {
        // Pending holds the input that OK takes over. The decimal comma counts: 2,5 has to arrive
        // as 2.5.
        d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Pending = QStringList{"2,5", "10"};
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = QStringLiteral("5");
        d.PropScrollbox.FindRow(QStringLiteral("Auflösung"))->Pending = 75;
        // The knob list follows its group header of the same caption.
        TProp* header = d.PropScrollbox.FindRow(QStringLiteral("Knopf"));
        for (size_t i = 0; i + 1 < d.PropScrollbox.Rows().size(); ++i)
            if (d.PropScrollbox.Rows()[i].get() == header)
                d.PropScrollbox.Rows()[i + 1]->Pending = 4;
    };
    EXPECT_EQ(knob.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18150);
    EXPECT_EQ(presenter.caption, QStringLiteral("Potentiometer"));
    EXPECT_TRUE(presenter.rows.contains(QStringLiteral("Zur Laufzeit einstellbar")));
    EXPECT_EQ(knob.MinWert(), 2.5);
    EXPECT_EQ(knob.MaxWert(), 10);
    EXPECT_EQ(knob.Aufloesung(), 75);
    EXPECT_EQ(knob.Knopf(), 4);
    // 7.5 over 75 steps is 0.1 a step, so the preset 5 is exactly step 25 and can be compared
    // directly.
    EXPECT_EQ(knob.Wert(), 5) << "in edit mode the knob goes to the default";

    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe"))->Pending = QStringLiteral("9");
    };
    EXPECT_EQ(knob.EditProperties(), mrCancel);
    EXPECT_EQ(knob.Vorgabe, 5);
}

// ---- painting

TEST(PotiPaint, MovingTheKnobRepaintsOnlyTheMarkSquares)
{
    PanelGlobalsGuard guard;
    QWidget window;
    window.resize(200, 200);
    // The window is its parent and deletes it.
    auto* knob = new TPoti(&window);
    knob->setGeometry(20, 20, 96, 96);
    window.show();
    // Without an exposed window no paint events arrive and the counts below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const int full = knob->BaseDraws();
    ASSERT_GE(full, 1);
    for (int p = 1; p <= 20; ++p) {
        knob->SetStellung(p);
        // Qt merges pending updates, so the events are handled after each step to give every
        // position its own repaint.
        QApplication::processEvents();
    }
    EXPECT_EQ(knob->BaseDraws(), full);
    // A new setting draws the whole knob again.
    knob->SetKnopf(3);
    QApplication::processEvents();
    EXPECT_EQ(knob->BaseDraws(), full + 1);
}

TEST(PotiPaint, TheMarkSweepsFromLowerLeftOverTheTopToLowerRight)
{
    TPoti knob;
    knob.resize(100, 100);
    // First, middle and last of the 200 steps. Widget coordinates grow downwards, so a y above 50
    // is in the lower half.
    const QPoint start = knob.MarkCentre(0), middle = knob.MarkCentre(100), end = knob.MarkCentre(200);
    EXPECT_LT(start.x(), 50);
    EXPECT_GT(start.y(), 50);
    EXPECT_LT(middle.y(), 35);
    EXPECT_NEAR(middle.x(), 50, 2);
    EXPECT_GT(end.x(), 50);
    EXPECT_GT(end.y(), 50);
    // Integer division: 96 / 30 is 3, so the radius is 5.
    EXPECT_EQ(knob.MarkRadius(), 96 / 30 + 2);
}

TEST(PotiPaint, EveryKnobPictureIsThereInItsSize)
{
    for (int n = 0; n < 10; ++n) {
        const QPixmap& picture = adjustor::Picture(QStringLiteral("POTI%1").arg(n));
        const int side = n >= 1 && n <= 5 ? 100 : 155;
        EXPECT_EQ(picture.size(), QSize(side, side)) << n;
        // Compares addresses: a second request must return the same pixmap, not an equal copy.
        EXPECT_EQ(&picture, &adjustor::Picture(QStringLiteral("POTI%1").arg(n))) << "shared";
        // Opaque in the middle, transparent in the corner.
        const QImage image = picture.toImage();
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << n;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << n;
    }
    EXPECT_EQ(adjustor::Picture(QStringLiteral("VSLIDER")).size(), QSize(26, 10));
    EXPECT_EQ(adjustor::Picture(QStringLiteral("HSLIDER")).size(), QSize(10, 26));
    EXPECT_EQ(adjustor::KnobNames().size(), 10);
}

// Counting ticks from 1, start names the first long one and distance the gap to the next: 3 and 2
// give ticks 3, 5, 7 and 9. Start 0 gives none, and distance 0 leaves just the start tick, a case
// that must not end in a division by zero.
TEST(Poti, LongTicksFollowStartAndDistance)
{
    struct Case {
        int start, distance;
        const char* longs;  // ticks 0..9
    } cases[] = {
        {1, 1, "LLLLLLLLLL"}, {1, 3, "L..L..L..L"}, {3, 2, "..L.L.L.L."}, {0, 1, ".........."},
        {2, 0, ".L........"},
    };
    for (const Case& c : cases) {
        QString got;
        for (int k = 0; k < 10; ++k)
            got += adjustor::LongTick(k, c.start, c.distance) ? QLatin1Char('L') : QLatin1Char('.');
        EXPECT_EQ(got, QString::fromLatin1(c.longs)) << c.start << "/" << c.distance;
    }
}

} // namespace
