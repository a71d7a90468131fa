// Selection frames driven by the mouse: moves with the grid and the edge
// rules, resizes with the aspect ratio, Shift and double-click presses, and
// the rubber band.

#include "core/FrontPanelSeam.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An element that may be resized in both directions, with a ratio to set.
class TSizableElement final : public TPanelElement {
    QX_CLASS(TSizableElement)

public:
    // Width divided by height; 0 leaves both directions free.
    double Ratio = 0;
    int Edits = 0;
    double AspectRatio() const override { return Ratio; }
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    // Counts the call and returns 1, so a double-click can be checked without opening a dialog.
    int EditProperties() override { return ++Edits, 1; }
};

class SizerTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the element class is known before any test places one.
    static void SetUpTestSuite()
    {
        registerFrontPanel();
        PanelElementClasses().Register<TSizableElement>();
    }
    void SetUp() override
    {
        // The edge tests calculate with this size of 400 x 300.
        design.resize(400, 300);
        GridSize = 16;
        ProjectModified = false;
    }
    void TearDown() override { GridSize = 16; }

    PanelGlobalsGuard globals;
    TPanelDesign design;
    PanelDriver driver{design};
};

TEST_F(SizerTest, DragMovesByWholeGridStepsUnlessCtrl)
{
    // The distance is rounded to whole steps, not the position: from x = 100 a drag of 20 ends at
    // 116, which is not a multiple of 16. Rounding goes towards zero, so -20 gives -16 and not
    // -32.
    const struct {
        int distance;
        Qt::KeyboardModifiers mods;
        int moved;
    } cases[] = {
        {20, Qt::NoModifier, 16},
        {15, Qt::NoModifier, 0},
        {20, Qt::ControlModifier, 20},
        {-20, Qt::NoModifier, -16},
    };
    for (const auto& c : cases) {
        auto& e = driver.Place<TSizableElement>({100, 100, 40, 20});
        design.SelectElement(0);
        driver.Drag({110, 110}, {{110 + c.distance, 110}}, c.mods);
        EXPECT_EQ(e.x(), 100 + c.moved) << c.distance;
        EXPECT_EQ(design.SelectionCount(), 1);
        EXPECT_EQ(ProjectModified, c.moved != 0);
        design.DeleteElement(&e);
        // Cleared after the deletion, so that nothing the deletion does to the flag reaches the
        // next row.
        ProjectModified = false;
    }
}

TEST_F(SizerTest, EdgesStopOrCancelTheMove)
{
    auto& e = driver.Place<TSizableElement>({10, 100, 40, 20});
    design.SelectElement(0);
    // The pointer moves 50 to the left, which would put the element at -40. It stops at 0, with
    // its frame 6 further out.
    driver.Drag({20, 110}, {{-30, 110}}, Qt::ControlModifier);
    EXPECT_EQ(e.x(), 0);
    EXPECT_EQ(design.Frame(0).x(), -6);
    e.move(350, 100);
    // Moving the element directly does not go through the frame, so the frame has to be fitted
    // again before it is dragged.
    design.Frame(0).FitToElement();
    // The move is 40 right and 20 down. The right edge would reach 430 in a design 400 wide, so
    // the horizontal part is dropped altogether, not shortened to 360. The vertical part still
    // counts.
    driver.Drag({360, 110}, {{400, 130}}, Qt::ControlModifier);
    EXPECT_EQ(e.pos(), QPoint(350, 120));
}

TEST_F(SizerTest, TwoSelectedShowGreyHandlesAndMoveTogether)
{
    auto& a = driver.Place<TSizableElement>({50, 50, 40, 20});
    auto& b = driver.Place<TSizableElement>({150, 50, 40, 20});
    driver.Press({60, 60});
    driver.Release({60, 60});
    EXPECT_NE(design.Frame(0).HandleAt({1, 1}), 0);
    driver.Press({160, 60}, Qt::ShiftModifier);
    driver.Release({160, 60}, Qt::ShiftModifier);
    ASSERT_EQ(design.SelectionCount(), 2);
    for (int k = 0; k < 2; ++k)
        EXPECT_FALSE(design.Frame(k).Sizeable);
    // A press on a handle now moves instead of resizing.
    driver.Drag({45, 45}, {{77, 45}});
    // The pointer moved 32, two whole grid steps, so both elements shift by 32 and keep their
    // size.
    EXPECT_EQ(a.ElementBounds(), QRect(82, 50, 40, 20));
    EXPECT_EQ(b.ElementBounds(), QRect(182, 50, 40, 20));
}

TEST_F(SizerTest, CornerResizeKeepsTheAspectRatio)
{
    auto& e = driver.Place<TSizableElement>({100, 100, 40, 40});
    e.Ratio = 1;
    design.SelectElement(0);
    // The bottom-right handle lies at (140..144, 140..144) on the design.
    driver.Drag({142, 142}, {{172, 152}}, Qt::ControlModifier);
    // The pointer moves 30 across and 10 down. The larger, horizontal part leads, so the width
    // becomes 70 and the ratio of 1 makes the height 70. Ctrl keeps the grid out of it.
    EXPECT_EQ(e.ElementBounds(), QRect(100, 100, 70, 70));
    EXPECT_EQ(design.Frame(0).geometry(), QRect(94, 94, 82, 82));
    EXPECT_TRUE(ProjectModified);
}

TEST_F(SizerTest, ResizeOutlineRules)
{
    // The frame is 6 larger than the element on each side.
    const QSize frame(52, 32);  // an element of 40 x 20
    // Outlines are in frame coordinates; at rest this one runs from (5, 5) to (46, 26). With
    // handle 6 and ratio 0.5 the right edge goes to 56, making 52 pixels. The height is then 52 /
    // 0.5 = 104, so the bottom lies at 108.
    const struct {
        int handle;
        QPoint delta;
        double ratio;
        QRect outline;
    } cases[] = {
        {8, {10, 4}, 0, QRect(QPoint(5, 5), QPoint(56, 30))},
        {1, {-3, -2}, 0, QRect(QPoint(2, 3), QPoint(46, 26))},
        {2, {4, 9}, 0, QRect(QPoint(9, 5), QPoint(46, 26))},    // only the left edge
        {6, {10, 0}, 0.5, QRect(QPoint(5, 5), QPoint(56, 108))},  // the bottom follows
        {8, {30, 10}, 1, QRect(QPoint(5, 5), QPoint(76, 76))},   // horizontal leads
        {8, {10, 10}, 1, QRect(QPoint(5, 5), QPoint(36, 36))},   // a tie: vertical leads
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSizer::ResizeOutline(c.handle, c.delta, frame, c.ratio, 0), c.outline) << c.handle;
}

TEST_F(SizerTest, ShiftPressAndDoubleClickStartNoMove)
{
    auto& e = driver.Place<TSizableElement>({100, 100, 40, 20});
    auto& other = driver.Place<TSizableElement>({200, 100, 40, 20});
    design.SelectElement(0);
    design.SelectElement(1);
    driver.Press({110, 110}, Qt::ShiftModifier);
    // Checked while the button is still down, because that is when a move would be under way.
    EXPECT_FALSE(design.Frame(0).Moving);
    driver.Release({110, 110}, Qt::ShiftModifier);
    EXPECT_EQ(e.x(), 100);
    EXPECT_EQ(design.SelectionCount(), 2);

    design.ClearSelection(-1);
    design.SelectElement(0);
    driver.DoubleClick({110, 110});
    EXPECT_EQ(e.Edits, 1);
    EXPECT_FALSE(design.Frame(0).Moving);
    // The next press is a press again.
    driver.Drag({110, 110}, {{130, 110}});
    EXPECT_EQ(e.x(), 116);
    EXPECT_EQ(other.x(), 200);
}

TEST_F(SizerTest, RubberBandThroughTheMouse)
{
    driver.Place<TSizableElement>({50, 50, 40, 20});
    driver.Place<TSizableElement>({150, 50, 40, 20});
    driver.Press({10, 10});
    driver.Move({100, 60});
    EXPECT_TRUE(design.BandShown());
    EXPECT_EQ(design.Band(), QRect(QPoint(10, 10), QPoint(100, 60)));
    driver.Release({100, 60});
    // The band ends at y = 60 while the first element reaches to 69, so touching an element is
    // enough to select it.
    EXPECT_EQ(design.SelectionCount(), 1);
    // Drawn from right to left, and with Shift, so the second element joins the first instead of
    // replacing it.
    driver.Drag({300, 10}, {{160, 60}}, Qt::ShiftModifier);
    EXPECT_EQ(design.SelectionCount(), 2);
}

TEST_F(SizerTest, TheProgramMakesTheWidgetDesign)
{
    std::unique_ptr<TDesign> made = CreateDesign();
    // The cast gives null both for no design at all and for one of another class.
    EXPECT_NE(dynamic_cast<TPanelDesign*>(made.get()), nullptr);
}

TEST_F(SizerTest, ThePointerStaysInsideTheDesignWhileDragging)
{
    // The band's corner stays 2 inside the left and top, 4 inside the right
    // and bottom edge.
    driver.Press({100, 100});
    driver.Move({-50, 500});
    // From the press at (100, 100), x = -50 is held at 2 and y = 500 at 300 - 4 = 296. The band is
    // given with its corners in order, although it was drawn leftwards.
    EXPECT_EQ(design.Band(), QRect(QPoint(2, 100), QPoint(100, 296)));
    driver.Release({-50, 500});
    // A resize handle's pointer stays 7 inside: the right edge of the
    // element follows it only to 393.
    auto& e = driver.Place<TSizableElement>({100, 100, 40, 20});
    design.SelectElement(0);
    driver.Drag({142, 110}, {{600, 110}}, Qt::ControlModifier);
    // The pointer is held at 400 - 7 = 393, so the width grows by 251 to 291.
    EXPECT_EQ(e.width(), 40 + 393 - 142);
}

} // namespace
