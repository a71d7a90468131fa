/*
 * Checks how TViewport turns a zoom factor into a whole number of pixels per 254 board units, and
 * how everything else follows from that number. SetZoom has to come first: the size of the paint
 * box, the mappings in both directions and the limits of scrolling are all read after it. Scroll
 * is set by hand where a mapping depends on it.
 */
#include "core/editor/Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Viewport, ZoomIsClampedAndSetsThePaintBox)
{
    struct Case {
        double zoom;
        double kept;
        int pixelsPer254;
        int width;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Pixels per 254 units are 16 times the kept zoom, rounded: 5.0 gives 80. NaN ends at the
    // lower limit, like 0.1.
    const Case cases[] = {
        {5.0, 5.0, 80, 20000 * 80 / 254},
        {0.1, 0.5, 8, 20000 * 8 / 254},
        {nan, 0.5, 8, 20000 * 8 / 254},
        {99.0, 20.0, 320, 20000 * 320 / 254},
        {1.03125, 1.03125, 16, 20000 * 16 / 254},  // 16.5 rounds to even
    };
    for (const Case& c : cases) {
        TViewport v;
        v.SetZoom(c.zoom, QSize(20000, 10000));
        EXPECT_EQ(v.Zoom, c.kept) << c.zoom;
        EXPECT_EQ(v.PixelsPer254, c.pixelsPer254) << c.zoom;
        EXPECT_EQ(v.PaintBox, QSize(c.width, c.width / 2)) << c.zoom;
    }
}

TEST(Viewport, MapsBoardUnitsAndPixelsBothWays)
{
    TViewport v;
    v.SetZoom(15.875, QSize(20000, 20000));  // 254 pixels per 254 units
    EXPECT_EQ(v.PixelsPer254, 254);
    EXPECT_EQ(v.BoardToScreen(QPoint(1234, 77)), QPoint(1234, 77));
    v.SetZoom(5.0, QSize(20000, 20000));
    EXPECT_EQ(v.BoardToScreen(QPoint(254, 508)), QPoint(80, 160));
    EXPECT_EQ(v.ScreenToBoard(QPoint(80, 160)), QPoint(254, 508));
    EXPECT_EQ(v.ScreenToBoard(QPoint(1, 0)), QPoint(3, 0));  // 3.175 rounded
    EXPECT_EQ(v.BoardToScreen(TRect{0, 0, 254, 127}), QRect(0, 0, 80, 40));
    v.Scroll = QPoint(40, 80);
    // 254 units are 80 pixels. ClientMapping subtracts the scroll position, giving (80 - 40, 80 -
    // 80); Mapping leaves it out.
    EXPECT_EQ(v.ClientMapping().map(QPoint(254, 254)), QPoint(40, 0));
    EXPECT_EQ(v.Mapping().map(QPoint(254, 254)), QPoint(80, 80));
}

TEST(Viewport, TheScrollPositionKeepsTheVisibleAreaInsideThePaintBox)
{
    TViewport v;
    v.SetZoom(5.0, QSize(20000, 20000));  // 6299 pixels
    EXPECT_EQ(v.ClampedScroll(QPoint(-5, 100), QSize(800, 600)), QPoint(0, 100));
    EXPECT_EQ(v.ClampedScroll(QPoint(9000, 9000), QSize(800, 600)), QPoint(6299 - 800, 6299 - 600));
    // A client larger than the paint box: no scrolling at all.
    EXPECT_EQ(v.ClampedScroll(QPoint(50, 50), QSize(7000, 7000)), QPoint(0, 0));
}

} // namespace
