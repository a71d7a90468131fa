// The panel LEDs: colours by state, the shapes, the stream with its older
// versions, the dialog and the mouse sensor.

#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// The LED part of a stream up to the legacy size, after a base part of
// version 39 (no frame fields).
QByteArray olderStream(int shape, int legacySize)
{
    // The fields must keep this order: first LED colour, element colour, shape, legacy size,
    // second LED colour, colour for both. The text and font of newer streams are left out, and a
    // reader told version 39 does not ask for them.
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    w.writeInteger(0);  // page 0, no size
    w.writeString(QStringLiteral("LED"));
    w.writeBoolean(false);
    w.writeRawInt32(std::int32_t(clAqua));
    w.writeRawInt32(-1);  // a negative element colour is not applied
    w.writeRawByte(std::uint8_t(shape));
    w.writeRawInt16(std::int16_t(legacySize));
    w.writeRawInt32(std::int32_t(clBlue));
    w.writeRawInt32(std::int32_t(clFuchsia));
    return s.data();
}

// The status decides the colour and, in a duo LED, also the on state: 0 switches it off, and 7 is
// stored as 0. The duo LED goes through the cases one after the other, so each status must replace
// the one before.
TEST(LED, ColourFollowsOnStateStatusAndKind)
{
    TPLED led;
    EXPECT_EQ(led.CurrentColor(), clGray);
    led.SetEingeschaltet(true);
    EXPECT_EQ(led.CurrentColor(), clLime);  // a single LED is made with status 1

    TDuoLED duo;
    struct Case {
        int status, shownStatus;
        TColor colour;
    } cases[] = {{1, 1, clLime}, {2, 2, clRed}, {3, 3, clYellow}, {0, 0, clGray}, {7, 0, clGray}};
    for (const Case& c : cases) {
        duo.SetDuoLEDStatus(c.status);
        EXPECT_EQ(duo.DuoLEDStatus(), c.shownStatus) << c.status;
        EXPECT_EQ(duo.Eingeschaltet(), c.shownStatus != 0) << c.status;
        EXPECT_EQ(duo.CurrentColor(), c.colour) << c.status;
    }

    TRGBLED rgb;
    // An RGB LED shows its colour even while it is off; the on state does not turn it grey.
    rgb.SetRGBFarbe(RGB(10, 20, 30));
    EXPECT_FALSE(rgb.Eingeschaltet());
    EXPECT_EQ(rgb.CurrentColor(), RGB(10, 20, 30));
}

TEST(LED, WritesRepaintOnlyOnChangeExceptTheStatus)
{
    TRGBLED led;
    const int before = led.RepaintRequests();
    // 0 and off are the values a new RGB LED already has, so these two writes must not ask for a
    // repaint.
    led.SetRGBFarbe(0);
    led.SetEingeschaltet(false);
    EXPECT_EQ(led.RepaintRequests(), before);
    led.SetRGBFarbe(clRed);
    led.SetEingeschaltet(true);
    EXPECT_EQ(led.RepaintRequests(), before + 2);
    // Writing the same status again still asks for a repaint. Such a request does not have to
    // become a paint: the case "the same status" below expects none at the refresh.
    led.SetDuoLEDStatus(led.DuoLEDStatus());
    EXPECT_EQ(led.RepaintRequests(), before + 3);
}

// A shown LED takes its state in the step and paints at the refresh only
// when the colour then differs from the one on the screen: states that come
// and go between two refreshes leave it alone.
namespace {

// Refreshes and lets the pending paints happen; the paints of the LED.
int refreshAndPaint(PaintCount& count)
{
    // The count is read after the test's writes, so a corner painted during them is left out.
    // RefreshAll decides which elements need painting, and processEvents delivers the paints it
    // queued; without it the difference would be 0.
    const int before = count.Paints;
    TPanelElement::RefreshAll();
    QCoreApplication::processEvents();
    return count.Paints - before;
}

} // namespace

TEST(LED, RefreshPaintsOnlyAColourThatDiffersFromTheScreen)
{
    // A paint of a corner, as an overlapping window's or element's paint
    // makes, draws the colour of the moment there.
    const auto paintCorner = [](TPLED& l) { static_cast<QWidget&>(l).repaint(QRect(0, 0, 4, 4)); };
    struct Case {
        const char* name;
        bool rgb;
        std::function<void(TPLED&)> writes;
        int paints;  // at the refresh
    };
    // Each LED shows lime when its case begins.
    const Case cases[] = {
        {"off", false, [](TPLED& l) { l.SetEingeschaltet(false); }, 1},
        {"off and on again", false, [](TPLED& l) { l.SetEingeschaltet(false); l.SetEingeschaltet(true); }, 0},
        {"the same status", false, [](TPLED& l) { l.SetDuoLEDStatus(1); }, 0},
        {"status 2", false, [](TPLED& l) { l.SetDuoLEDStatus(2); }, 1},
        {"status 2 and back", false, [](TPLED& l) { l.SetDuoLEDStatus(2); l.SetDuoLEDStatus(1); }, 0},
        {"red", true, [](TPLED& l) { l.SetRGBFarbe(clRed); }, 1},
        {"red and back", true, [](TPLED& l) { l.SetRGBFarbe(clRed); l.SetRGBFarbe(clLime); }, 0},
        {"off, a corner painted grey", false,
         [&](TPLED& l) {
             // The corner is grey now but the rest is still lime. Having painted the current
             // colour somewhere must not count as having shown it, so the refresh has to paint.
             l.SetEingeschaltet(false);
             paintCorner(l);
         },
         1},
        {"a corner painted grey, on again", false,
         [&](TPLED& l) {
             // The LED ends at lime, the colour of its last full paint, but the corner was painted
             // grey in between. Comparing with that full paint alone would leave the corner grey,
             // so one paint is expected.
             l.SetEingeschaltet(false);
             paintCorner(l);
             l.SetEingeschaltet(true);
         },
         1},
        {"a corner painted lime", false, [&](TPLED& l) { paintCorner(l); }, 0},
    };
    for (const Case& c : cases) {
        QWidget panel;
        panel.resize(100, 100);
        // The LED is declared after the panel and so destroyed before it, which takes it off the
        // panel's child list. In the other order the panel would delete its child and the pointer
        // would delete it again.
        std::unique_ptr<TPLED> led;
        if (c.rgb)
            led = std::make_unique<TRGBLED>(&panel);
        else
            led = std::make_unique<TPLED>(&panel);
        led->setGeometry(10, 10, 30, 30);
        led->SetEingeschaltet(true);
        // The plain LED is lime through its on state and status 1, the RGB LED through this
        // colour. Setting both on either kind gives every case the same start.
        led->SetRGBFarbe(clLime);
        panel.show();
        PaintCount count;
        led->installEventFilter(&count);
        // The first paint must be over before the writes: it puts lime on the screen as the colour
        // that later refreshes compare with, and it would otherwise be counted in the result.
        ASSERT_EQ(refreshAndPaint(count), 1) << c.name << ": the first paint";
        c.writes(*led);
        EXPECT_EQ(refreshAndPaint(count), c.paints) << c.name;
    }
}

TEST(LED, KindsHintsAndAspect)
{
    TPLED led;
    TDuoLED duo;
    TRGBLED rgb;
    EXPECT_EQ(led.HintText(), QStringLiteral("LED"));
    EXPECT_EQ(duo.HintText(), QStringLiteral("Duo-LED"));
    EXPECT_EQ(rgb.HintText(), QStringLiteral("RGB-LED"));
    EXPECT_TRUE(duo.IsDuo() && !duo.IsRGB() && rgb.IsRGB());
    EXPECT_EQ(led.size(), QSize(16, 16));
    EXPECT_TRUE(led.GetBisteTransparent());
    // The ratio belongs to the shape and not to the kind of LED: it is 1 for the LED as made and 0
    // after the change to a triangle.
    EXPECT_EQ(led.AspectRatio(), 1.0);
    led.SetLEDShape(lsTriangleLeft);
    EXPECT_EQ(led.AspectRatio(), 0.0);
}

// The outside points lie near a corner that the shape leaves free. For the circle, (2, 2) is about
// 25 pixels from the centre with a radius of 20; for the upward triangle, (4, 6) lies beside the
// tip.
TEST(LED, ShapesFillTheirPartOfTheInnerRectangle)
{
    // Points inside and outside each shape of a 40 x 40 LED without frame.
    struct Case {
        int shape;
        QPoint inside, outside;
    } cases[] = {
        {lsCircle, {20, 20}, {2, 2}},          {lsRectangle, {3, 3}, {-1, -1}},
        {lsTriangleUp, {20, 30}, {4, 6}},      {lsTriangleDown, {20, 8}, {4, 34}},
        {lsTriangleLeft, {30, 20}, {6, 4}},    {lsTriangleRight, {8, 20}, {34, 4}},
    };
    for (const Case& c : cases) {
        TPLED led;
        // A transparent LED would not fill its surroundings with HintergrundFarbe, and the outside
        // points could not be compared with white. BorderWidth 0 gives the shape the full 40 x 40
        // pixels.
        led.SetBisteTransparent(false);
        led.BorderWidth = 0;
        led.resize(40, 40);
        led.HintergrundFarbe = clWhite;
        led.SetLEDShape(c.shape);
        led.SetEingeschaltet(true);
        const QImage image = led.grab().toImage();
        EXPECT_EQ(image.pixelColor(c.inside), toQColor(clLime)) << c.shape;
        // The rectangle covers the whole area and has no outside point. Its (-1, -1) marks that,
        // and the check is skipped.
        if (c.outside.x() >= 0) {
            EXPECT_EQ(image.pixelColor(c.outside), toQColor(clWhite)) << c.shape;
        }
    }
}

TEST(LED, LitTextWithoutTextDrawsOnlyTheBackground)
{
    TPLED led;
    led.SetBisteTransparent(false);
    led.resize(30, 30);
    led.HintergrundFarbe = clWhite;
    led.SetLEDShape(lsText);
    led.SetEingeschaltet(true);
    const QImage empty = led.grab().toImage();
    // Every third pixel in both directions is enough to notice a drawn shape, and starting at 1
    // and ending before 29 keeps the outermost pixels out of the check.
    for (int y = 1; y < 29; y += 3)
        for (int x = 1; x < 29; x += 3)
            ASSERT_EQ(empty.pixelColor(x, y), toQColor(clWhite)) << x << "," << y;
    led.LEDText = QStringLiteral("ON");
    // The comparison below wants pure lime, while smoothed glyph edges mix with the white. A large
    // font makes strokes that are wide enough to hold unmixed pixels.
    led.LEDFont.Height = -20;
    const QImage text = led.grab().toImage();
    bool lime = false;
    // Both loops also test the flag, so the search ends at the first lime pixel and a later pixel
    // cannot overwrite the result.
    for (int y = 0; y < 30 && !lime; ++y)
        for (int x = 0; x < 30 && !lime; ++x)
            lime = text.pixelColor(x, y) == toQColor(clLime);
    EXPECT_TRUE(lime) << "the lit text is drawn in the LED colour";
}

TEST(LED, StreamRoundTripsByteForByte)
{
    TDuoLED source;
    source.ColorLED1 = clAqua;
    source.ColorLED2 = clNavy;
    source.ColorBoth = clOlive;
    source.SetLEDShape(lsTriangleDown);
    source.LEDText = QStringLiteral("Öl");
    source.LEDFont.Name = QStringLiteral("DejaVu Sans");
    source.LEDFont.Height = -14;
    source.LEDFont.Style = TFont::Bold | TFont::StrikeOut;
    source.LEDFont.Color = clMaroon;
    source.resize(30, 20);
    const QByteArray bytes = ElementBytes(source);
    // The same bytes are read as version 40 and as 255: a higher version number must not change
    // the layout the reader expects.
    for (int version : {40, 255}) {
        TDuoLED copy;
        ReadElementBytes(copy, bytes, version);
        EXPECT_EQ(ElementBytes(copy), bytes) << version;
        EXPECT_EQ(copy.LEDShape(), lsTriangleDown);
        EXPECT_EQ(copy.LEDFont.Name, source.LEDFont.Name);
        EXPECT_EQ(copy.LEDFont.Height, -14);
        EXPECT_EQ(copy.LEDFont.Style, TFont::Bold | TFont::StrikeOut);
        EXPECT_EQ(copy.LEDFont.Color, clMaroon);
        EXPECT_EQ(copy.size(), QSize(30, 20));
    }
}

TEST(LED, DamagedStreamsRaiseStreamError)
{
    TPLED source;
    source.LEDText = QStringLiteral("x");
    const QByteArray bytes = ElementBytes(source);
    ExpectEveryCutRaises<TPLED>(bytes, 40);
    // Each pair damages one field and keeps the other valid: shape 7 is out of range, and -4 is a
    // negative legacy size. Both must raise an error and not be replaced by a default.
    for (const auto& [shape, size] : {std::pair{7, 10}, std::pair{0, -4}}) {
        TPLED e;
        ByteStream s(olderStream(shape, size), false);
        StreamReader r(s);
        EXPECT_THROW(e.ReadFromStream(r, 39), StreamError) << shape << " " << size;
    }
}

// The legacy number is read according to the shape: 20 gives a circle 20 x 20, a rectangle 20 x
// 10, and an old upward triangle 10 x 20, which also turns into a rectangle. A downward triangle
// ignores it, and a legacy size of 0 leaves the 16 x 16 of a new LED.
TEST(LED, OlderStreamsTakeTheirSizeFromTheLegacyField)
{
    struct Case {
        int shape, legacy;
        QSize size;
        int shapeAfter;
    } cases[] = {
        {lsCircle, 20, {20, 20}, lsCircle},
        {lsRectangle, 20, {20, 10}, lsRectangle},
        {lsTriangleUp, 20, {10, 20}, lsRectangle},
        {lsTriangleDown, 20, {16, 16}, lsTriangleDown},
        {lsCircle, 0, {16, 16}, lsCircle},
    };
    for (const Case& c : cases) {
        TPLED led;
        ReadElementBytes(led, olderStream(c.shape, c.legacy), 39);
        EXPECT_EQ(led.size(), c.size) << c.shape << " " << c.legacy;
        EXPECT_EQ(led.LEDShape(), c.shapeAfter) << c.shape;
        EXPECT_EQ(led.ColorLED1, clAqua);
        EXPECT_EQ(led.ColorBoth, clFuchsia);
        EXPECT_EQ(led.Color, clBtnFace) << "a negative colour is not taken";
    }
}

TEST(LED, DialogRowsByKindAndTheChosenShape)
{
    ScopedLanguage german(0);
    TDuoLED duo;
    duo.userEdit = true;
    ScriptedPresenter dialog;
    dialog.edit = [](TDefault_Dlg& d) {
        // Two rows are called "Stil", the shape and further down the font style. FindRow returns
        // the first, so this edit sets the shape.
        d.PropScrollbox.FindRow(QStringLiteral("Stil"))->Pending = int(lsTriangleRight);
        d.PropScrollbox.FindRow(QStringLiteral("Hinweistext"))->Pending = QStringLiteral("Pumpe");
    };
    EXPECT_EQ(duo.EditProperties(), mrOk);
    EXPECT_EQ(dialog.help, 18010);
    EXPECT_EQ(dialog.caption, QStringLiteral("Duo-LED"));
    EXPECT_EQ(dialog.rows,
              QStringList({"Farbe [LED1]", "Farbe [LED2]", "Farbe [LED1 + LED2]", "Stil", "Text", "Text", "Schriftart",
                           "Stil", "Farbe", "Optionen", "Hinweistext", "Zur Laufzeit einstellbar"}));
    EXPECT_EQ(duo.LEDShape(), lsTriangleRight);
    EXPECT_EQ(duo.HintText(), QStringLiteral("Pumpe"));
    EXPECT_EQ(duo.LEDFont.Height, -11) << "an untouched size keeps the height";

    TPLED led;
    // With transparency off the dialog has a "Hintergrund" row. The duo LED above was left as made
    // and lists none.
    led.SetBisteTransparent(false);
    dialog.edit = nullptr;
    dialog.result = mrCancel;
    EXPECT_EQ(led.EditProperties(), mrCancel);
    EXPECT_EQ(dialog.help, 18005);
    EXPECT_EQ(dialog.rows.mid(0, 3), QStringList({"Farbe", "Hintergrund", "Stil"}));
    EXPECT_FALSE(dialog.rows.contains(QStringLiteral("Zur Laufzeit einstellbar"))) << "run mode";
}

class LEDSensor : public ::testing::Test {
protected:
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The event carries the local and the global position, and sendEvent delivers it before
        // returning. The sensor's state can be checked right after each call, wherever the real
        // mouse pointer is.
        QMouseEvent event(type, QPointF(at), led.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&led, &event);
    }
    void SetUp() override
    {
        led.resize(20, 20);
        // Qt lets only a visible widget grab the mouse, so the capture checks need the LED shown.
        led.show();
    }
    void TearDown() override
    {
        // A test that ends early can leave the mouse grabbed. Releasing it here keeps the capture
        // from reaching the next test.
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }
    TPLED led;
};

TEST_F(LEDSensor, DragOutKeepsTheCaptureUntilTheButtonComesUp)
{
    send(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(led.MouseInside());
    send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(led.LeftDown());
    // x = 40 lies outside the 20 pixel wide LED, but the left button is still held. The LED gives
    // up the inside state and keeps the capture, so that it also receives the release out there.
    send(QEvent::MouseMove, {40, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(led.MouseInside());
    EXPECT_EQ(QWidget::mouseGrabber(), &led);
    send(QEvent::MouseButtonRelease, {40, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(led.LeftDown());
    // The capture is checked after a further move without buttons: that move, outside and with
    // nothing held, is the one by which the LED must have let go of the mouse.
    send(QEvent::MouseMove, {41, 5}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(LEDSensor, RightButtonAndTheEdgeCountsAsInside)
{
    // The LED's own pixels end at 19, yet 20 still counts as inside, in both directions. 21 is the
    // first position outside, as the last move of this test shows.
    send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(led.MouseInside());
    send(QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(led.RightDown());
    EXPECT_FALSE(led.LeftDown());
    send(QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(led.RightDown());
    send(QEvent::MouseMove, {21, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(led.MouseInside());
}

} // namespace
