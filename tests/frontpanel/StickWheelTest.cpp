// The panel joystick and the thumbwheel: pixels and values, dragging with
// the centre detent, auto-return, keys, wheel and hotkeys, streams, state
// and dialogs; the wheel's step queue from every kind of input.

#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "frontpanel/elements/adjustors/FP_Joystick.h"
#include "frontpanel/elements/adjustors/FP_Raendel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/AdjustorTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QApplication>
#include <QTest>

namespace {

// Sets up slot 0 and runs the key through the element's own handlers, so neither a window nor the
// keyboard focus is needed. The slot keeps its setting afterwards. With release false the key
// stays down and the caller sends HandleKeyUp itself, which lets a test look at the element in
// between.
void hotkey(TPanelElement& e, int action, bool release = true)
{
    e.Hotkeys[0]->Key = 'K';
    e.Hotkeys[0]->Action = action;
    e.HandleKeyDown('K', 0);
    if (release)
        e.HandleKeyUp('K', 0);
}

// Sends the press alone, with no release after it. sendEvent delivers at once, so the effect can
// be checked on the very next line.
void sendKey(QWidget& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&w, &event);
}

void sendWheel(QWidget& w, int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports one notch of a common wheel as 120 in angleDelta, so steps counts notches: 1
    // gives 120, -1 gives -120.
    QWheelEvent event(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &event);
}

// ---------------------------------------------------------------- joystick

class JoystickTest : public ::testing::Test {
protected:
    // Each test starts with the knob at its default, which is (0, 0) until a test changes DefaultX
    // or DefaultY.
    JoystickTest() { stick.ResetToDefault(); }
    // A mouse event on the knob at a place of the element (screen y down).
    void onKnob(QEvent::Type type, QPoint elementAt, Qt::MouseButton button = Qt::LeftButton)
    {
        // The knob moves during a drag, so its position is taken anew for each event. A position
        // kept from the press would shift the later points by the way the knob has gone.
        SendMouse(*stick.Knob, type, elementAt - stick.Knob->pos(), button);
    }
    // Takes y upwards from the lower edge, as the values do, and turns it into screen y: at height
    // 96 a yUp of 63 is sent as y 33. The button stays down afterwards, so the caller has to send
    // the release.
    void dragTo(int x, int yUp)
    {
        onKnob(QEvent::MouseButtonPress, stick.Knob->geometry().center());
        onKnob(QEvent::MouseMove, {x, stick.height() - yUp});
    }
    TFPJoystick stick;
};

TEST_F(JoystickTest, PixelsGiveValuesOnBothAxes)
{
    EXPECT_EQ(stick.BevelExtent(), 8);
    EXPECT_EQ(stick.XMin(), 18);
    EXPECT_EQ(stick.XMax(), 78);
    struct Case {
        // The travel of 60 pixels has its middle at 48 and 30 pixels to each side, so the value is
        // (pixel - 48) * 100 / 30, rounded: 63 gives 50, and 49 gives 3 from 3.33.
        int pixel, value;
    } cases[] = {{48, 0}, {78, 100}, {18, -100}, {63, 50}, {33, -50}, {49, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(stick.PixelToValue({c.pixel, c.pixel}), QPoint(c.value, c.value)) << c.pixel;
        stick.PlaceKnob(c.pixel, c.pixel);
        EXPECT_EQ(stick.GetValue(), QPoint(c.value, c.value)) << c.pixel;
    }
    // The way back: 48 + 50 * 30 / 100 = 63, and -100 lands on the lower end, 18.
    EXPECT_EQ(stick.ValueToPixel({50, -100}), QPoint(63, 18));
    stick.PlaceKnob(500, -3);
    EXPECT_EQ(stick.GetValue(), QPoint(100, -100)) << "held within the travel";
    // The knob now stands at x 78 and 18 above the lower edge. The rectangles use screen
    // coordinates, so the height of the horizontal line is turned over to 96 - 18, while the x of
    // the vertical line is taken as it is.
    EXPECT_EQ(stick.HorizontalLine(), QRect(18, 96 - 18, 60, 1));
    EXPECT_EQ(stick.VerticalLine(), QRect(78, 18, 1, 60));
}

TEST_F(JoystickTest, TheCentreDetentSnapsFourPixelsOffButNotFive)
{
    struct Case {
        // Each axis snaps by itself, by its distance from 48. 52 is 4 off and gives 0; 53 is 5 off
        // and gives 5 * 100 / 30 = 17; 44 and 43 do the same downwards. Without the latch 52 gives
        // its plain 13. In the last case both axes are far from the centre, so the latch has no
        // effect.
        bool latch;
        int x, y;
        QPoint value;
    } cases[] = {
        {true, 52, 63, {0, 50}},   {true, 53, 63, {17, 50}},  {true, 63, 44, {50, 0}},
        {true, 63, 43, {50, -17}}, {false, 52, 44, {13, -13}}, {true, 70, 30, {73, -60}},
    };
    for (const Case& c : cases) {
        stick.CentreLatch = c.latch;
        dragTo(c.x, c.y);
        EXPECT_EQ(stick.GetValue(), c.value) << c.x << "," << c.y;
        // Ends the drag at the point of the last move, so that the next case begins with a fresh
        // press on the knob where this one left it.
        onKnob(QEvent::MouseButtonRelease, {c.x, 96 - c.y});
    }
}

TEST_F(JoystickTest, AutoReturnOnReleaseOfTheKnobOrADirectionHotkey)
{
    // Both defaults fall on whole pixels, 48 + 6 = 54 and 48 - 12 = 36, so they read back exactly.
    stick.DefaultX = 20;
    stick.DefaultY = -40;
    stick.ResetToDefault();
    const QPoint home = stick.GetValue();
    EXPECT_EQ(home, QPoint(20, -40));
    dragTo(70, 70);
    onKnob(QEvent::MouseButtonRelease, {70, 26});
    EXPECT_NE(stick.GetValue(), home) << "without auto-return the knob stays";
    stick.AutoReturn = true;
    dragTo(70, 70);
    EXPECT_TRUE(stick.KnobHeld());
    onKnob(QEvent::MouseButtonRelease, {70, 26});
    EXPECT_EQ(stick.GetValue(), home);
    EXPECT_FALSE(stick.KnobHeld());

    // The key is held here, so the corner can be checked before the release sends the knob home.
    hotkey(stick, TFPJoystick::NW, false);
    EXPECT_EQ(stick.GetValue(), QPoint(-100, 100));
    stick.HandleKeyUp('K', 0);
    EXPECT_EQ(stick.GetValue(), home);
    // Zero goes to the centre and not to the default, and its release brings the knob home too.
    hotkey(stick, TFPJoystick::Zero, false);
    EXPECT_EQ(stick.GetValue(), QPoint(0, 0));
    stick.HandleKeyUp('K', 0);
    EXPECT_EQ(stick.GetValue(), home);
}

TEST_F(JoystickTest, HotkeysKeysAndTheWheel)
{
    // Moves the x default away from 0, so that Reset and Zero have different results.
    stick.DefaultX = 50;
    struct Case {
        const char* what;
        int action;
        QPoint value;
    } hot[] = {{"N", TFPJoystick::N, {0, 100}},    {"SW", TFPJoystick::SW, {-100, -100}},
               {"E", TFPJoystick::E, {100, 0}},    {"SE", TFPJoystick::SE, {100, -100}},
               {"RST", TFPJoystick::Reset, {50, 0}}, {"NUL", TFPJoystick::Zero, {0, 0}}};
    for (const Case& c : hot) {
        // No case expects (30, 30), so a hotkey without effect fails. Auto-return is off here, and
        // the value outlasts the key release inside hotkey().
        stick.SetValue({30, 30});
        hotkey(stick, c.action);
        EXPECT_EQ(stick.GetValue(), c.value) << c.what;
    }
    stick.SetValue({0, 0});
    // Shift sends a key or a wheel step to the x axis; without it the y axis moves. Home goes to
    // the lower end and End to the upper one, and the other axis keeps its value.
    sendKey(stick, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(stick.GetValue(), QPoint(-100, 0));
    sendKey(stick, Qt::Key_End);
    EXPECT_EQ(stick.GetValue(), QPoint(-100, 100));
    // The steps from here on are single pixels, so the centre of the knob is checked: y goes from
    // 78 to 77, x from 18 to 19, then the wheel takes y to 76 and x to 20.
    sendKey(stick, Qt::Key_PageDown);
    EXPECT_EQ(stick.KnobCentre(), QPoint(18, 77));
    sendKey(stick, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(stick.KnobCentre(), QPoint(19, 77));
    sendWheel(stick, -1);
    EXPECT_EQ(stick.KnobCentre(), QPoint(19, 76));
    sendWheel(stick, 1, Qt::ShiftModifier);
    EXPECT_EQ(stick.KnobCentre(), QPoint(20, 76));
}

TEST_F(JoystickTest, ARightPressHoldsWithoutDragging)
{
    const QPoint before = stick.GetValue();
    // The right button marks the knob as held but starts no drag, so the move that follows leaves
    // the value alone.
    onKnob(QEvent::MouseButtonPress, stick.Knob->geometry().center(), Qt::RightButton);
    EXPECT_TRUE(stick.KnobHeld());
    onKnob(QEvent::MouseMove, {70, 20}, Qt::RightButton);
    EXPECT_EQ(stick.GetValue(), before);
    onKnob(QEvent::MouseButtonRelease, {70, 20}, Qt::RightButton);
    EXPECT_FALSE(stick.KnobHeld());
}

TEST_F(JoystickTest, ResizingReturnsToTheDefault)
{
    stick.DefaultY = 100;
    // Qt sends a visible widget its resize event at once, while for a hidden one the event waits
    // until the widget is shown.
    stick.show();
    stick.SetValue({-100, -100});
    stick.resize(120, 80);
    // The margin of 18 pixels is fixed; only the travel follows the size of the element.
    EXPECT_EQ(stick.XMax(), 120 - 18);
    EXPECT_EQ(stick.YMax(), 80 - 18);
    EXPECT_EQ(stick.GetValue(), QPoint(0, 100));
    // Delivers what is left of the show and the resize, so that no late event can move the knob
    // after the next SetValue.
    QApplication::processEvents();
    stick.SetValue({30, 30});
    // The knob stands on whole pixels. Half the travel is now 42 pixels across and 22 up, where 30
    // is no whole pixel, so the value read back is the one to compare with.
    const QPoint set = stick.GetValue();
    stick.hide();
    stick.show();
    QApplication::processEvents();
    EXPECT_EQ(stick.GetValue(), set) << "showing again keeps the knob";
}

TEST(JoystickStream, RoundTripsByteForByteAndRefusesBadDefaults)
{
    TFPJoystick source;
    source.DefaultX = -30;
    source.DefaultY = 70;
    source.CentreLatch = false;
    source.AutoReturn = true;
    source.SetKnobColour(clBlue);
    // At 140 by 100 half the travel is 52 pixels across and 32 up. A default of -30 asks for -15.6
    // pixels, lands on -16 and reads as -31; 70 asks for 22.4, lands on 22 and reads as 69.
    source.resize(140, 100);
    const QByteArray bytes = ElementBytes(source);
    // The bytes stay the same and only the version passed in differs, so both versions must read
    // this layout alike.
    for (int version : {40, 255}) {
        TFPJoystick copy;
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes);
        EXPECT_EQ(copy.size(), QSize(140, 100));
        // The knob at its default, on the nearest pixel of the new travel.
        EXPECT_EQ(copy.GetValue(), QPoint(-31, 69));
        EXPECT_EQ(copy.XMax(), 140 - 18);
    }
    ExpectEveryCutRaises<TFPJoystick>(bytes);
    const qsizetype own = BasePartSize(source);
    // The element's own bytes follow the base part: two bytes of height, two of width, one more
    // byte, then DefaultX in a single byte. 101 is the first value past the range, and two FF
    // bytes are -1 in 16 bits.
    ExpectBadValues<TFPJoystick>(bytes, {{"DefaultX 101", own + 4 + 1, QByteArray(1, 101)},
                                         {"height -1", own, QByteArray("\xff\xff", 2)}});
}

TEST_F(JoystickTest, StateHoldsBothAxesAndACheckChangesNothing)
{
    IniFile ini;
    stick.SetElementName(QStringLiteral("JST1"));
    stick.SetValue({50, -50});
    stick.SaveState(ini, QStringLiteral("MainModul"));
    stick.SetValue({0, 0});
    // With true as the last argument LoadState only answers whether the entry can be read; with
    // false it also sets the knob.
    EXPECT_TRUE(stick.LoadState(ini, QStringLiteral("MainModul"), true));
    EXPECT_EQ(stick.GetValue(), QPoint(0, 0));
    EXPECT_TRUE(stick.LoadState(ini, QStringLiteral("MainModul"), false));
    EXPECT_EQ(stick.GetValue(), QPoint(50, -50));
    IniFile half;
    half.writeInteger(QStringLiteral("MainModul.JST1"), QStringLiteral("ValueX"), 3);
    EXPECT_FALSE(stick.LoadState(half, QStringLiteral("MainModul"), true)) << "both keys are needed";
}

TEST(JoystickDialog, RowsAndOkLeaveTheKnob)
{
    // The rows are found by their German labels, so the language has to be set before the dialog
    // is filled.
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TFPJoystick stick;
    stick.ResetToDefault();
    // The callback plays the user. Pending holds the edited value of a row, which reaches the
    // element when the dialog ends with OK.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Vorgabe [X]"))->Pending = 40;
        d.PropScrollbox.FindRow(QStringLiteral("Automatische Rückstellung"))->Pending = true;
    };
    EXPECT_EQ(stick.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18175);
    EXPECT_EQ(presenter.caption, QStringLiteral("Joystick"));
    EXPECT_EQ(presenter.rows.mid(0, 7), (QStringList{"Farbe", "Hintergrund", "Vorgabe [X]", "Vorgabe [Y]",
                                                     "Mittelstellung einrastend", "Automatische Rückstellung",
                                                     "Hotkeys"}));
    EXPECT_EQ(stick.DefaultX, 40);
    EXPECT_TRUE(stick.AutoReturn);
    // The new default of 40 is stored, but the knob stays at its old place and does not jump there
    // on OK.
    EXPECT_EQ(stick.GetValue(), QPoint(0, 0));
}

// ---------------------------------------------------------------- thumbwheel

QString steps(const TFPRaendel& wheel)
{
    // Writes the queue as text, oldest step first, so that one comparison covers both the order
    // and the number of steps.
    QString s;
    for (bool up : wheel.Steps())
        s += up ? QLatin1Char('+') : QLatin1Char('-');
    return s;
}

TEST(Raendel, EveryInputQueuesSteps)
{
    TFPRaendel wheel;
    // Home counts as up like PageUp, and End as down like PageDown. The letter A adds nothing, so
    // nine inputs leave eight steps. A hotkey queues its step once; press and release together add
    // a single sign.
    sendWheel(wheel, 1);
    sendWheel(wheel, -1);
    sendKey(wheel, Qt::Key_PageUp);
    sendKey(wheel, Qt::Key_Home);
    sendKey(wheel, Qt::Key_PageDown);
    sendKey(wheel, Qt::Key_End);
    sendKey(wheel, Qt::Key_A);
    hotkey(wheel, TFPRaendel::Inc);
    hotkey(wheel, TFPRaendel::Dec);
    EXPECT_EQ(steps(wheel), QStringLiteral("+-++--+-"));
    bool up = false;
    // FirstStep writes the direction into its argument and leaves the step in the queue. Only
    // DropFirstStep takes it out, and on an empty queue FirstStep returns false.
    ASSERT_TRUE(wheel.FirstStep(up));
    EXPECT_TRUE(up);
    wheel.DropFirstStep();
    EXPECT_EQ(steps(wheel), QStringLiteral("-++--+-"));
    wheel.DropAllSteps();
    EXPECT_FALSE(wheel.FirstStep(up));
}

TEST(Raendel, DraggingGivesOneStepPerMoveInItsDirection)
{
    struct Case {
        bool horizontal;
        // The press is at (10, 10). Up or right gives '+', down or left '-', along the axis on
        // which the wheel turns. The distance does not count: 8 pixels up and 20 pixels down give
        // one step each. A move across the axis gives none.
        QPoint to;
        const char* steps;
    } cases[] = {
        {false, {5, 2}, "+"}, {false, {5, 30}, "-"}, {false, {9, 10}, ""},
        {true, {30, 5}, "+"}, {true, {1, 5}, "-"},   {true, {10, 1}, ""},
    };
    for (const Case& c : cases) {
        TFPRaendel wheel;
        wheel.SetHorizontal(c.horizontal);
        SendMouse(*wheel.Knurl, QEvent::MouseButtonPress, {10, 10});
        SendMouse(*wheel.Knurl, QEvent::MouseMove, c.to);
        SendMouse(*wheel.Knurl, QEvent::MouseButtonRelease, c.to);
        // This move comes after the release and must add no step.
        SendMouse(*wheel.Knurl, QEvent::MouseMove, {10, 10});
        EXPECT_EQ(steps(wheel), QLatin1String(c.steps)) << c.horizontal << " to " << c.to.x() << "," << c.to.y();
    }
    TFPRaendel wheel;
    SendMouse(*wheel.Knurl, QEvent::MouseButtonPress, {5, 10}, Qt::RightButton);
    SendMouse(*wheel.Knurl, QEvent::MouseMove, {5, 2}, Qt::RightButton);
    EXPECT_EQ(steps(wheel), QString()) << "only the left button drags";
}

TEST(Raendel, StepsTurnTheRidges)
{
    TFPRaendel wheel;
    // Upright, StepUp counts the phase down, from 0 to 4 and on to 3. StepDown counts it up, and
    // from 3 it goes to 0 without stopping at 4.
    EXPECT_EQ(wheel.Phase(), 0);
    wheel.StepUp();  // an up-down wheel: the ridges move up
    EXPECT_EQ(wheel.Phase(), 4);
    wheel.StepUp();
    EXPECT_EQ(wheel.Phase(), 3);
    wheel.StepDown();
    EXPECT_EQ(wheel.Phase(), 0) << "up wraps at the spacing to 0";
    wheel.StepDown();
    EXPECT_EQ(wheel.Phase(), 1);
    // Lying flat the wheel counts the other way round: StepUp now raises the phase, from 1 to 2.
    wheel.SetHorizontal(true);
    wheel.StepUp();
    EXPECT_EQ(wheel.Phase(), 2);
}

TEST(RaendelDialog, ThePressAfterTheDialogStartsNoDragAndWaagerechtTurnsTheWheel)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Waagerecht"))->Pending = true; };
    TFPRaendel wheel;
    EXPECT_EQ(wheel.size(), QSize(16, 32));
    EXPECT_EQ(wheel.EditProperties(), mrOk);
    EXPECT_EQ(presenter.help, 18135);
    EXPECT_EQ(presenter.rows.mid(0, 4), (QStringList{"Rändelung", "Rad", "Waagerecht", "Hotkeys"}));
    EXPECT_TRUE(wheel.Horizontal());
    EXPECT_EQ(wheel.size(), QSize(32, 16));
    // The first press after the dialog starts no drag, so the move queues nothing. After the
    // release the next press drags as usual, and the same move gives one step.
    SendMouse(*wheel.Knurl, QEvent::MouseButtonPress, {10, 5});
    SendMouse(*wheel.Knurl, QEvent::MouseMove, {20, 5});
    EXPECT_EQ(steps(wheel), QString());
    SendMouse(*wheel.Knurl, QEvent::MouseButtonRelease, {20, 5});
    SendMouse(*wheel.Knurl, QEvent::MouseButtonPress, {10, 5});
    SendMouse(*wheel.Knurl, QEvent::MouseMove, {20, 5});
    EXPECT_EQ(steps(wheel), QStringLiteral("+"));

    presenter.result = mrCancel;
    wheel.EditProperties();
    EXPECT_EQ(wheel.size(), QSize(32, 16)) << "cancelled: unchanged";
}

TEST(RaendelStream, RoundTripsByteForByte)
{
    TFPRaendel source;
    source.SetKnurlColour(clMaroon);
    // Comes before the resize, because turning the wheel changes its size and would upset the 40
    // by 18.
    source.SetHorizontal(true);
    source.resize(40, 18);
    const QByteArray bytes = ElementBytes(source);
    for (int version : {40, 255}) {
        TFPRaendel copy;
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes);
        EXPECT_EQ(copy.size(), QSize(40, 18));
        EXPECT_TRUE(copy.Horizontal());
        EXPECT_EQ(copy.KnurlColour(), clMaroon);
    }
    ExpectEveryCutRaises<TFPRaendel>(bytes);
    // The width follows the two bytes of the height, hence offset 2. FF 7F with the low byte first
    // is 32767, a positive number but far too wide.
    ExpectBadValues<TFPRaendel>(bytes,
                                {{"width beyond any screen", BasePartSize(source) + 2, QByteArray("\xff\x7f", 2)}});
}

} // namespace
