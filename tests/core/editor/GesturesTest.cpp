// The select / move / rubber-band gestures over a surface that is no board:
// rectangles in units, two pixels per unit, a grid of 10 units.

#include "core/editor/Gestures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Carries out each call at once on its own items and also logs it, so a test can check both where
// the items ended up and which calls the gesture made to get them there.
class Rectangles : public TSelectionSurface {
public:
    struct Item {
        TRect Bounds;
        bool Selected = false;
    };
    std::vector<Item> Items;
    // Filled in step with FirstSteps: entry i of both comes from the same MoveSelectionBy call.
    std::vector<QPoint> Steps;
    std::vector<bool> FirstSteps;
    int Begun = 0;
    std::vector<std::pair<bool, Qt::MouseButton>> Ended;

    int ItemCount() const override { return int(Items.size()); }
    // Bounds are in units and the mouse comes in pixels, so the point is converted first: pixel
    // (1040, 1040) is unit (520, 520), inside the third item.
    bool ItemHit(int i, QPoint pixel) const override { return Items[size_t(i)].Bounds.Contains(PixelToUnits(pixel)); }
    bool ItemSelected(int i) const override { return Items[size_t(i)].Selected; }
    void SelectItem(int i, bool selected) override { Items[size_t(i)].Selected = selected; }
    void SelectAll(bool selected) override
    {
        for (Item& item : Items)
            item.Selected = selected;
    }
    // Only adds to the selection. Items outside the rectangle keep their state, so clearing an old
    // selection is up to the caller.
    void SelectInRect(const TRect& rect) override
    {
        for (Item& item : Items)
            if (item.Bounds.Intersects(rect))
                item.Selected = true;
    }
    TRect SelectionBounds() const override
    {
        TRect u;
        // The first selected item replaces the start value instead of being united with it,
        // otherwise the default rectangle could stretch the bounds. With nothing selected, that
        // default is returned.
        bool any = false;
        for (const Item& item : Items)
            if (item.Selected) {
                u = any ? u.United(item.Bounds) : item.Bounds;
                any = true;
            }
        return u;
    }
    TRect Area() const override { return {0, 0, 1000, 1000}; }
    // Rounds to the nearest grid point on each axis: 4 goes to 0, 6 to 10, 26 to 30.
    QPoint Snap(QPoint p) const override { return {10 * qRound(p.x() / 10.0), 10 * qRound(p.y() / 10.0)}; }
    QPoint PixelToUnits(QPoint pixel) const override { return pixel / 2; }
    QPoint UnitsToPixel(QPoint units) const override { return units * 2; }
    void BeginMove() override { ++Begun; }
    // Moves the items for real, so SelectionBounds already includes this step when the next drag
    // is measured against the area.
    void MoveSelectionBy(QPoint delta, bool first) override
    {
        Steps.push_back(delta);
        FirstSteps.push_back(first);
        for (Item& item : Items)
            if (item.Selected)
                item.Bounds = item.Bounds.Moved(delta.x(), delta.y());
    }
    void EndMove(bool moved, Qt::MouseButton button) override { Ended.emplace_back(moved, button); }
};

class Band : public TBandAid {
public:
    void StartBand(QPoint p) override
    {
        // The band starts without size. Rect keeps the corners in drag order, so Right may be less
        // than Left until FinishBand returns the normalized copy.
        Rect = {p.x(), p.y(), p.x(), p.y()};
        Active = true;
    }
    void MoveBand(QPoint p, Qt::KeyboardModifiers) override
    {
        Rect.Right = p.x();
        Rect.Bottom = p.y();
    }
    TRect FinishBand() override
    {
        Active = false;
        return Rect.Normalized();
    }
    bool BandActive() const override { return Active; }

    TRect Rect;
    bool Active = false;
};

class Gestures : public testing::Test {
protected:
    Gestures()
    {
        // The first two items overlap from 150 to 200 on both axes, the third stands alone. All
        // start unselected.
        surface.Items = {{{100, 100, 200, 200}}, {{150, 150, 250, 250}}, {{500, 500, 600, 600}}};
    }
    QPoint px(int x, int y) const { return surface.UnitsToPixel(QPoint(x, y)); }
    std::vector<bool> selection() const
    {
        std::vector<bool> s;
        for (const auto& item : surface.Items)
            s.push_back(item.Selected);
        return s;
    }

    Rectangles surface;
    Band band;
    // Declared after surface and band because members are built in that order and the gesture is
    // constructed from both.
    TSelectGesture gesture{surface, band};
};

// Each row gives the selection before a press and what must hold right after it. At (170, 170) the
// first two items are both hit: a plain press picks the second, the later one in the list, while
// Shift flips both, turning true, false into false, true.
TEST_F(Gestures, ClicksSelectReplaceAndToggle)
{
    struct Case {
        const char* what;
        std::vector<bool> before;
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        std::vector<bool> after;
        bool moves;
    };
    const Case cases[] = {
        {"one item, nothing selected", {false, false, true}, {520, 520}, Qt::LeftButton, {}, {false, false, true}, true},
        {"a new item replaces the selection", {false, false, true}, {110, 110}, Qt::LeftButton, {}, {true, false, false}, true},
        {"of overlapping items the topmost wins", {false, false, false}, {170, 170}, Qt::LeftButton, {}, {false, true, false}, true},
        {"shift toggles every item hit", {true, false, true}, {170, 170}, Qt::LeftButton, Qt::ShiftModifier, {false, true, true}, true},
        {"a selected item keeps the others", {true, false, true}, {110, 110}, Qt::LeftButton, {}, {true, false, true}, true},
        {"beside every item clears", {true, false, true}, {400, 400}, Qt::LeftButton, {}, {false, false, false}, false},
        {"beside with shift keeps", {true, false, true}, {400, 400}, Qt::LeftButton, Qt::ShiftModifier, {true, false, true}, false},
        {"the right button selects, never moves", {false, false, true}, {110, 110}, Qt::RightButton, {}, {true, false, false}, false},
    };
    for (const Case& c : cases) {
        // The rows share one surface, so each sets its full selection first. The bounds need no
        // reset, since nothing is dragged between press and release.
        for (size_t i = 0; i < c.before.size(); ++i)
            surface.Items[i].Selected = c.before[i];
        const bool moves = gesture.Press(c.button, c.shift, px(c.at.x(), c.at.y()));
        EXPECT_EQ(selection(), c.after) << c.what;
        EXPECT_EQ(moves, c.moves) << c.what;
        EXPECT_EQ(gesture.Moving(), c.moves) << c.what;
        // A press beside the items starts a band with the left button only.
        EXPECT_EQ(band.Active, !c.moves && c.button == Qt::LeftButton) << c.what;
        // Ends the move or band of this row, so the next press starts from rest.
        gesture.Release(Qt::LeftButton);
    }
}

TEST_F(Gestures, AMoveGoesInGridStepsAndStaysInsideTheArea)
{
    // The press both selects the third item and starts the move, with the anchor at the mouse.
    gesture.Press(Qt::LeftButton, {}, px(510, 510));
    EXPECT_EQ(surface.Begun, 1);
    gesture.Drag({}, px(514, 510));  // 4 units: under half a step
    EXPECT_TRUE(surface.Steps.empty());
    EXPECT_EQ(gesture.Anchor(), px(510, 510));
    // The step is the snapped distance from the anchor, and the anchor advances by that step, not
    // to the mouse. From 510 to 516 gives 10 and puts the anchor at 520; then 546 is 26 away,
    // which gives 30 and an anchor at 550.
    gesture.Drag({}, px(516, 530));  // 6 and 20 units
    gesture.Drag({}, px(546, 530));
    EXPECT_EQ(surface.Steps, (std::vector<QPoint>{{10, 20}, {30, 0}}));
    EXPECT_EQ(surface.FirstSteps, (std::vector<bool>{true, false}));
    EXPECT_EQ(gesture.Anchor(), px(550, 530));
    EXPECT_EQ(surface.Items[2].Bounds, (TRect{540, 520, 640, 620}));

    // 400 units to the right would leave the area: the anchor waits, and the
    // move catches up when the mouse comes back.
    gesture.Drag({}, px(950, 530));
    // The item's right edge is at 640, and 640 + 400 = 1040 lies beyond 1000, so the whole step is
    // dropped rather than shortened.
    EXPECT_EQ(surface.Steps.size(), 2u);
    gesture.Drag({}, px(900, 530));
    // Measured from the anchor still at 550: 900 - 550 = 350, and 640 + 350 = 990 fits.
    EXPECT_EQ(surface.Steps.back(), QPoint(350, 0));
    EXPECT_EQ(surface.Items[2].Bounds.Right, 990);

    gesture.Release(Qt::LeftButton);
    EXPECT_FALSE(gesture.Moving());
    ASSERT_EQ(surface.Ended.size(), 1u);
    EXPECT_EQ(surface.Ended[0], std::make_pair(true, Qt::LeftButton));
}

TEST_F(Gestures, AClickWithoutMovingEndsUnmovedAndARightEndIsPassedOn)
{
    gesture.Press(Qt::LeftButton, {}, px(110, 110));
    gesture.Release(Qt::LeftButton);
    // A placement: the selection hangs at the mouse until a right click.
    gesture.BeginMove(px(150, 150));
    EXPECT_TRUE(gesture.Moving());
    gesture.EndMove(Qt::RightButton);
    // Neither move made a step, so both end with false. The button goes through to the surface,
    // which can then tell a right click from a left one.
    EXPECT_EQ(surface.Ended, (std::vector<std::pair<bool, Qt::MouseButton>>{{false, Qt::LeftButton},
                                                                             {false, Qt::RightButton}}));
    // Only the press told the surface to begin. Calling BeginMove on the gesture directly adds no
    // call to the surface's BeginMove.
    EXPECT_EQ(surface.Begun, 1);
}

TEST_F(Gestures, TheRubberBandSelectsWhatItMeets)
{
    surface.Items[2].Selected = true;
    // The point (300, 300) lies between the second item, which ends at 250, and the third, which
    // starts at 500, so the press starts a band and not a move.
    gesture.Press(Qt::LeftButton, Qt::ShiftModifier, px(300, 300));
    ASSERT_TRUE(band.Active);
    gesture.Drag({}, px(240, 240));
    // Dragged up and to the left, so the raw rectangle is still reversed. Normalized, it runs from
    // 240 to 300 and reaches into the second item but not the first, which ends at 200.
    EXPECT_EQ(band.Rect, (TRect{300, 300, 240, 240}));
    gesture.Release(Qt::RightButton);  // only the left button ends it
    EXPECT_TRUE(band.Active);
    gesture.Release(Qt::LeftButton);
    EXPECT_FALSE(band.Active);
    // The band met the second item only; with Shift the third stays.
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(surface.Steps.empty());
    EXPECT_TRUE(surface.Ended.empty());
}

} // namespace
