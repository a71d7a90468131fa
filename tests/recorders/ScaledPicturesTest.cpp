// On a scaled desktop (this program runs at a device pixel ratio of 2)
// every picture is drawn at the screen's pixels: the board, the knob, the
// pen plotter's drawing, the chart's rubber band and the elements drawn
// through a picture of their own show detail finer than a logical pixel,
// where a picture drawn in logical pixels and enlarged shows 2 x 2 blocks.

#include "core/Schaltung.h"
#include "core/ui/DevicePixels.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/elements/switches/GradBtn.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
#include "recorders/Schreiber_Graf.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/TestComponents.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QImage shown(QWidget& widget, const QRect& part = QRect(QPoint(0, 0), QSize(-1, -1)))
{
    settle();
    return widget.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether every aligned 2 x 2 block of the picture's pixels within `area`
// (logical pixels) is of one colour, as in a picture drawn in logical
// pixels and enlarged.
bool onlyBlocks(const QImage& image, QRect area = {})
{
    if (area.isNull())
        area = QRect(0, 0, image.width() / 2, image.height() / 2);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(2 * x, 2 * y);
            if (image.pixel(2 * x + 1, 2 * y) != c || image.pixel(2 * x, 2 * y + 1) != c ||
                image.pixel(2 * x + 1, 2 * y + 1) != c)
                return false;
        }
    return true;
}

TEST(ScaledDesktop, RunsAtTheRatioOfTwo)
{
    QWidget w;
    EXPECT_EQ(w.devicePixelRatioF(), 2.0);
}

TEST(ScaledDesktop, TheBoardIsDrawnAsSharpAsADirectPaint)
{
    TPlatine board;
    TScrollBoxEx box;
    auto* view = new TPlatineView(&box);
    box.resize(400, 300);
    box.setFrameShape(QFrame::NoFrame);
    view->SetBoard(&board);
    board.SetZoom(15.875);  // a pixel is a board unit
    BoardDriver drive{board};
    drive.Place<TTestAnd>(100, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect visible = view->VisibleArea();
    const QImage picture = shown(*view, visible);
    ASSERT_EQ(picture.size(), visible.size() * 2);

    QImage direct(visible.size() * 2, QImage::Format_RGB32);
    direct.setDevicePixelRatio(2);
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        board.Paint(p, visible);
    }
    direct.setDevicePixelRatio(1);
    EXPECT_FALSE(onlyBlocks(picture));
    EXPECT_EQ(picture, direct);

    // Scrolled, the part kept and the part painted anew are as sharp.
    board.Editor().SetScroll(QPoint(40, 30));
    settle();
    const QImage scrolled = shown(*view, view->VisibleArea());
    QImage again(visible.size() * 2, QImage::Format_RGB32);
    again.setDevicePixelRatio(2);
    {
        QPainter p(&again);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(-view->VisibleArea().topLeft());
        board.Paint(p, view->VisibleArea());
    }
    again.setDevicePixelRatio(1);
    EXPECT_EQ(scrolled, again);
}

TEST(ScaledDesktop, TheKnobIsSharpBesideItsMark)
{
    QWidget window;
    window.resize(200, 200);
    auto* knob = new TPoti(&window);
    knob->setGeometry(10, 10, 120, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage picture = shown(*knob);
    // Above the mark, which is drawn on the knob's own widget.
    const QRect mark = knob->MarkSquare(knob->MarkCentre(knob->Stellung()));
    ASSERT_GT(mark.top(), 30);
    EXPECT_FALSE(onlyBlocks(picture, QRect(0, 0, knob->width(), mark.top() - 2)));
}

TEST(ScaledDesktop, ThePlottersDrawingIsSharp)
{
    TStiftplotter plotter;
    plotter.resize(202, 202);
    plotter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotter));
    plotter.MovePen(PenStateOf(-0.8, -0.6, 0, 0, 1, 1, false, 1, 0, 0, 0, 0, true));
    plotter.MovePen(PenStateOf(0.7, 0.3, 0, 0, 1, 1, true, 1, 0, 0, 0, 0, true));
    EXPECT_FALSE(onlyBlocks(shown(plotter), QRect(10, 10, 180, 180)));
    // Its file keeps the size the element shows.
    EXPECT_EQ(AtLogicalSize(plotter.Bitmap()).size(), LogicalSize(plotter.Bitmap()));
}

TEST(ScaledDesktop, TheChartsRubberBandIsSharp)
{
    TGraf chart;
    chart.BevelOuter = chart.BevelInner = 0;
    chart.BorderWidth = 0;
    chart.resize(330, 225);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    const QImage before = shown(chart);
    QTest::mousePress(chart.Raster, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(chart.Raster, QPoint(150, 120));
    ASSERT_TRUE(chart.Raster->BandActive());
    const QImage band = shown(chart);
    QTest::mouseRelease(chart.Raster, Qt::LeftButton, {}, QPoint(40, 40));
    // The band alone: white where it changed the picture.
    QImage changed(band.size(), QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const bool differs = band.pixel(x, y) != before.pixel(x, y);
            changed.setPixel(x, y, differs ? 0xFFFFFFFF : 0xFF000000);
            count += differs;
        }
    ASSERT_GT(count, 0);
    EXPECT_FALSE(onlyBlocks(changed));
}

TEST(ScaledDesktop, ElementsDrawnThroughAPictureAreSharp)
{
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
    } cases[] = {
        {"gradient button", [](QWidget* parent) {
             auto* b = new TGradBtn(parent);
             b->SetCaption(QStringLiteral("Start"));
             return b;
         }},
        {"LED digits", [](QWidget* parent) {
             auto* l = new TLedDigitLabel(parent);
             l->SetCaption(QStringLiteral("47"));
             return l;
         }},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(200, 120);
        QWidget* element = c.make(&window);
        element->setGeometry(10, 10, 120, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(onlyBlocks(shown(*element))) << c.what;
    }
}

} // namespace
