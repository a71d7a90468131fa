// Wires: the segment, pin stubs, the normalisation, wire drawing with the
// mouse, rubber-band connections of a move and the dangling-wire clean-up.

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/Stream.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// ---------------------------------------------------------------- segment

TEST(Segment, KeepsItsEndsOrderedAndFindsPinSpots)
{
    const TSegment h(QPoint(300, 40), QPoint(100, 40));
    EXPECT_EQ(h.End1, QPoint(100, 40));
    EXPECT_FALSE(h.IsVertical());
    EXPECT_EQ(h.GetBounds(), (TRect{92, 32, 308, 48}));
    EXPECT_TRUE(h.ContainsStrictly(QPoint(200, 40)));
    EXPECT_FALSE(h.ContainsStrictly(QPoint(100, 40)));
    const TSegment v(QPoint(50, 90), QPoint(50, 10));
    EXPECT_EQ(v.End1, QPoint(50, 10));
    const TSegment dot(QPoint(7, 7), QPoint(7, 7));
    EXPECT_TRUE(dot.IsVertical());
    EXPECT_FALSE(dot.ContainsStrictly(QPoint(7, 7)));

    // A stub finds its connection point within -10 .. +10 (right and bottom
    // excluded) and the inversion spot where the pin meets the body.
    TTestAnd gate;  // inputs at (260, 340) and (260, 380), body 300..400
    TSegment stub(QPoint(260, 340), QPoint(260, 340));
    EXPECT_FALSE(stub.HitWireEnd(QPoint(260, 340)));  // not a stub yet
    stub.Component = &gate;
    stub.IsInputStub = true;
    stub.PinIndex = 0;
    EXPECT_EQ(stub.HitWireEnd(QPoint(250, 349)), QPoint(260, 340));
    EXPECT_FALSE(stub.HitWireEnd(QPoint(270, 340)));
    EXPECT_EQ(stub.HitInvertMark(QPoint(305, 335)), &gate.Input(0));
    EXPECT_EQ(stub.HitInvertMark(QPoint(260, 340)), nullptr);
    gate.SetMirrored(true);  // the input now meets the body on the right
    EXPECT_EQ(stub.HitInvertMark(QPoint(400, 340)), &gate.Input(0));
    stub.PinIndex = 5;  // no such pin any more
    EXPECT_EQ(stub.Pin(), nullptr);
    EXPECT_EQ(stub.HitInvertMark(QPoint(400, 340)), nullptr);
}

TEST(Segment, StreamsEndsAndMarks)
{
    TSegment s(QPoint(20, 40), QPoint(20, 400));
    s.Junction2 = true;
    const QByteArray data = ComponentBench::Write(s);
    TSegment back;
    EXPECT_EQ(ComponentBench::Read(back, data, 41), 0);
    EXPECT_EQ(back.End1, QPoint(20, 40));
    EXPECT_EQ(back.End2, QPoint(20, 400));
    EXPECT_FALSE(back.Junction1);
    EXPECT_TRUE(back.Junction2);
    TSegment fresh;
    EXPECT_EQ(ComponentBench::RoundTrip(s, fresh, 41), data);
}

// ------------------------------------------------------------ fixture

class Wires : public testing::Test {
protected:
    Wires()
    {
        board.Editor().HiddenClientSize = QSize(800, 600);
        board.SetMode(TBoardMode::Select);
        // 254 units to 254 pixels: a pixel is a board unit.
        board.SetZoom(15.875);
    }

    TPlatine board;
    BoardDriver drive{board};
};

// ------------------------------------------------------- normalisation

TEST_F(Wires, DrawnSegmentsMergeSplitAndMark)
{
    // Selected wires, laid first, are left out of a drawn wire's
    // normalisation, but their ends count where it ends, and their dots
    // follow.
    using Pieces = std::vector<std::pair<QPoint, QPoint>>;
    struct Case {
        const char* what;
        Pieces drawn;
        Texts expected;
        Pieces selected = {};
    } cases[] = {
        {"collinear halves merge", {{{100, 100}, {200, 100}}, {{200, 100}, {300, 100}}}, {"100,100-300,100"}},
        {"a third end at the joint marks all three",
         {{{200, 0}, {200, 100}}, {{100, 100}, {200, 100}}, {{200, 100}, {300, 100}}},
         {"100,100-200,100*", "200,0-200,100*", "200,100*-300,100"}},
        {"a T-junction splits with dots",
         {{{100, 100}, {300, 100}}, {{200, 100}, {200, 300}}},
         {"100,100-200,100*", "200,100*-200,300", "200,100*-300,100"}},
        {"a crossing neither splits nor marks",
         {{{100, 100}, {300, 100}}, {{200, 0}, {200, 200}}},
         {"100,100-300,100", "200,0-200,200"}},
        {"an overlapping piece is absorbed", {{{100, 100}, {300, 100}}, {{200, 100}, {400, 100}}}, {"100,100-400,100"}},
        {"a corner stays a corner", {{{100, 100}, {200, 100}}, {{200, 100}, {200, 300}}},
         {"100,100-200,100", "200,100-200,300"}},
        {"a wire drawn along a junction's stem and past it keeps the junction",
         {{{100, 100}, {300, 100}}, {{200, 100}, {200, 300}}, {{200, 0}, {200, 200}}},
         {"100,100-200,100*", "200,0-200,100*", "200,100*-200,300", "200,100*-300,100"}},
        {"a wire drawn onto a selected wire's corner dots all three",
         {{{100, 100}, {100, 200}}, {{100, 100}, {200, 100}}},
         {"0,100-100,100*", "100,100*-100,200", "100,100*-200,100"},
         {{{0, 100}, {100, 100}}}},
        {"a wire drawn over a selected one, where another selected one ends",
         {{{0, 100}, {200, 100}}},
         {"0,0-0,100*", "0,100*-200,100", "0,100*-200,100"},
         {{{0, 100}, {200, 100}}, {{0, 0}, {0, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlatine b;
        BoardDriver d(b);
        for (const auto& [from, to] : c.selected)
            b.SelectObject(&b.AddWire(from, to), true);
        for (const auto& [from, to] : c.drawn)
            b.AddDrawnWire(from, to);
        EXPECT_EQ(d.WireTexts(), c.expected);
    }
}

TEST_F(Wires, DrawingFromAPinConnectsItAndDeletingTheWireFreesIt)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    const QPoint out(gate.Output(0).X, gate.Output(0).Y);  // (1140, 1060)
    EXPECT_FALSE(gate.Output(0).Connected);

    board.AddDrawnWire(out, out + QPoint(160, 0));
    EXPECT_TRUE(gate.Output(0).Connected);
    EXPECT_FALSE(gate.Input(0).Connected);

    board.SelectObject(drive.Wires().front(), true);
    board.DeleteSelected();
    EXPECT_TRUE(drive.Wires().empty());
    EXPECT_FALSE(gate.Output(0).Connected);
    EXPECT_EQ(drive.Stubs().size(), 3u);
}

TEST_F(Wires, AWireThroughAPinSplitsThere)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    // Along the input row, through the connection point at (960, 1040).
    board.AddDrawnWire(QPoint(800, 1040), QPoint(980, 1040));
    EXPECT_EQ(drive.WireTexts(), (Texts{"800,1040-960,1040*", "960,1040*-980,1040"}));
    EXPECT_TRUE(gate.Input(0).Connected);
}

TEST_F(Wires, StubsFollowThePinsAndAreNeverLeftDangling)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    ASSERT_EQ(drive.Stubs().size(), 3u);
    for (TSegment* s : drive.Stubs()) {
        ASSERT_NE(s->Pin(), nullptr);
        EXPECT_EQ(s->Pin()->Stub, s);
        EXPECT_EQ(s->StubPoint(), QPoint(s->Pin()->X, s->Pin()->Y));
    }
    board.AddDrawnWire(QPoint(800, 1040), QPoint(960, 1040));
    EXPECT_TRUE(gate.Input(0).Connected);

    // Four inputs: the pins move; the stubs are made anew at the new pins
    // and the wire that reached the old first input is left behind.
    gate.SetInputCount(4);
    ASSERT_EQ(drive.Stubs().size(), 5u);
    for (TSegment* s : drive.Stubs()) {
        ASSERT_NE(s->Pin(), nullptr);
        EXPECT_EQ(s->Pin()->Stub, s);
        EXPECT_EQ(s->StubPoint(), QPoint(s->Pin()->X, s->Pin()->Y));
    }
    for (const TBauteilPin& p : gate.Inputs())
        EXPECT_EQ(p.Connected, p.Y == 1040) << p.Y;
    // The new stubs have their component's selection: deleting the
    // selection (here: nothing) leaves them.
    for (TSegment* s : drive.Stubs())
        EXPECT_FALSE(s->GetSelected());
    board.DeleteSelected();
    EXPECT_EQ(drive.Stubs().size(), 5u);

    // During a run the removed stubs stay alive for the run lists, standing
    // for no pin, until the next preparation.
    TSegment* old = gate.Input(3).Stub;
    SimulationRunning = true;
    gate.SetInputCount(1);
    SimulationRunning = false;
    EXPECT_EQ(board.IndexOf(old), -1);
    EXPECT_EQ(old->Pin(), nullptr);
    EXPECT_EQ(old->Component, nullptr);
    EXPECT_EQ(drive.Stubs().size(), 2u);
    board.ReleaseRetiredObjects();
}

TEST_F(Wires, SettingTheSameCountLeavesTheWiresAttached)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    board.AddDrawnWire(QPoint(800, 1040), QPoint(960, 1040));
    board.SelectObject(&gate, true);
    gate.SetInputCount(2);
    EXPECT_TRUE(gate.Input(0).Connected);
}

// ------------------------------------------------------------ moving

TEST_F(Wires, AStraightMoveKeepsWiresAttachedADiagonalOneLeavesThem)
{
    for (const QPoint step : {QPoint(40, 0), QPoint(40, 40)}) {
        SCOPED_TRACE(step.y() ? "diagonal" : "straight");
        TPlatine b;
        b.SetMode(TBoardMode::Select);
        b.SetZoom(15.875);
        BoardDriver d(b);
        TTestAnd& gate = d.Place<TTestAnd>(1000, 1000);
        b.AddDrawnWire(QPoint(800, 1040), QPoint(960, 1040));
        ASSERT_TRUE(gate.Input(0).Connected);

        d.Drag(QPoint(1050, 1050), {QPoint(1050, 1050) + step / 2, QPoint(1050, 1050) + step});
        EXPECT_EQ(gate.X, 1000 + step.x());
        EXPECT_EQ(gate.Y, 1000 + step.y());
        if (step.y() == 0) {
            EXPECT_EQ(d.WireTexts(), (Texts{"800,1040-1000,1040"}));
            EXPECT_TRUE(gate.Input(0).Connected);
        } else {
            EXPECT_EQ(d.WireTexts(), (Texts{"800,1040-960,1040"}));
            EXPECT_FALSE(gate.Input(0).Connected);
        }
        EXPECT_FALSE(b.Dragging());
        EXPECT_FALSE(b.RubberBanding());
    }
}

TEST_F(Wires, RubberBandsFollowAStraightMoveAndStopAtATurn)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    board.AddDrawnWire(QPoint(800, 1040), QPoint(960, 1040));
    board.AddDrawnWire(QPoint(1140, 1060), QPoint(1300, 1060));
    drive.Down(QPoint(1050, 1050));
    ASSERT_EQ(board.RubberBandPoints().size(), 2u);
    drive.Move(QPoint(1050, 1130));
    EXPECT_TRUE(board.RubberBanding());
    EXPECT_EQ(board.RubberBandPoints()[0].Fixed, QPoint(960, 1040));
    EXPECT_EQ(board.RubberBandPoints()[0].Moving, QPoint(960, 1120));
    drive.Move(QPoint(1090, 1130));
    EXPECT_FALSE(board.RubberBanding());  // off for the rest of this drag
    drive.Move(QPoint(1050, 1130));
    EXPECT_FALSE(board.RubberBanding());
    drive.Up(QPoint(1050, 1130));
    EXPECT_EQ(gate.X, 1000);
    EXPECT_EQ(gate.Y, 1080);
    EXPECT_EQ(drive.WireTexts(), (Texts{"1140,1060-1300,1060", "800,1040-960,1040"}));
    EXPECT_FALSE(gate.Input(0).Connected);
    EXPECT_FALSE(gate.Output(0).Connected);
}

TEST_F(Wires, MovingAWireKeepsOrLeavesItsJunction)
{
    // Straight: the junction moves along through a rubber band.
    board.AddDrawnWire(QPoint(100, 100), QPoint(300, 100));
    board.AddDrawnWire(QPoint(200, 100), QPoint(200, 300));
    ASSERT_EQ(drive.WireTexts(), (Texts{"100,100-200,100*", "200,100*-200,300", "200,100*-300,100"}));
    drive.Drag(QPoint(200, 200), {QPoint(260, 200)});
    EXPECT_EQ(drive.WireTexts(), (Texts{"100,100-260,100*", "260,100*-260,300", "260,100*-300,100"}));

    // Diagonal: the wire leaves, and what it had split joins up again.
    board.SelectAll(false);
    drive.Drag(QPoint(260, 200), {QPoint(320, 240)});
    EXPECT_EQ(drive.WireTexts(), (Texts{"100,100-300,100", "320,140-320,340"}));
}

TEST_F(Wires, AJunctionKeepsItsDotsWhenWiresMoveAroundIt)
{
    // Three wires meet at (200, 200); two more wires are moved away from the
    // far ends of two of them, or onto those ends, or a wire is moved along
    // its own line, its rubber band laid over the wire it leaves (where the
    // moved wire stays apart from the wire it came to lie on while it is
    // selected). When the selection ends, the junction keeps a dot on each
    // of its three ends.
    using Wire = std::pair<QPoint, QPoint>;
    struct Case {
        const char* what;
        std::vector<Wire> fixed, moved;
        QPoint grip, by;
        Texts expected;
    } cases[] = {
        {"away diagonally", {{{100, 200}, {200, 200}}, {{200, 200}, {300, 200}}, {{200, 200}, {200, 300}}},
         {{{300, 100}, {300, 200}}, {{200, 300}, {300, 300}}}, {300, 150}, {40, 40},
         {"100,200-200,200*", "200,200*-200,300", "200,200*-300,200", "240,340-340,340", "340,140-340,240"}},
        {"onto them diagonally", {{{100, 200}, {200, 200}}, {{200, 200}, {300, 200}}, {{200, 200}, {200, 300}}},
         {{{260, 60}, {260, 160}}, {{160, 260}, {260, 260}}}, {260, 110}, {40, 40},
         {"100,200-200,200*", "200,200*-200,300", "200,200*-300,200", "200,300-300,300", "300,100-300,200"}},
        {"along its own line", {{{100, 200}, {200, 200}}, {{200, 100}, {200, 200}}}, {{{200, 200}, {400, 200}}},
         {300, 200}, {-20, 0}, {"100,200-200,200*", "200,100-200,200*", "200,200*-380,200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlatine b;
        b.Editor().HiddenClientSize = QSize(800, 600);
        b.SetMode(TBoardMode::Select);
        b.SetZoom(15.875);
        BoardDriver d(b);
        for (const auto& [from, to] : c.fixed)
            b.AddDrawnWire(from, to);
        for (const auto& [from, to] : c.moved)
            b.AddDrawnWire(from, to);
        const std::vector<TSegment*> wires = d.Wires();
        for (TSegment* w : wires)
            for (const auto& [from, to] : c.moved)
                if (w->End1 == from && w->End2 == to)
                    b.SelectObject(w, true);
        d.Drag(c.grip, {c.grip + c.by / 2, c.grip + c.by});
        b.SelectAll(false);
        EXPECT_EQ(d.WireTexts(), c.expected);
    }
}

TEST_F(Wires, AMoveBelowHalfAGridStepWaitsAndOneOverTheEdgeIsRefused)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    drive.Down(QPoint(1050, 1050));
    drive.Move(QPoint(1059, 1050));  // 9 units: nothing yet
    EXPECT_EQ(gate.X, 1000);
    EXPECT_EQ(board.Anchor(), drive.Px(QPoint(1050, 1050)));
    drive.Move(QPoint(1061, 1050));  // 11 units from the anchor: one grid step
    EXPECT_EQ(gate.X, 1020);
    EXPECT_EQ(board.Anchor(), drive.Px(QPoint(1070, 1050)));
    drive.Up(QPoint(1061, 1050));

    // Bounds reach 168 units right of X: at 19800 the board ends 32 units away.
    TTestAnd& edge = drive.Place<TTestAnd>(19800, 1000);
    board.SelectAll(false);
    drive.Down(QPoint(19850, 1050));
    drive.Move(QPoint(19890, 1050));
    EXPECT_EQ(edge.X, 19800);
    EXPECT_EQ(board.Anchor(), drive.Px(QPoint(19850, 1050)));
    drive.Move(QPoint(19870, 1050));
    EXPECT_EQ(edge.X, 19820);
    drive.Up(QPoint(19870, 1050));
    EXPECT_EQ(gate.X, 1020);
}

// ------------------------------------------------------- the mouse

TEST_F(Wires, MouseDrawsOrthogonalSegmentsOnTheGrid)
{
    int modeChanges = 0;
    board.Editor().OnModeChange = [&](TPlatine&) { ++modeChanges; };
    board.SetMode(TBoardMode::Wire);
    drive.Move(QPoint(203, 197));
    drive.Click(QPoint(203, 197));  // starts at the grid point (200, 200)
    EXPECT_TRUE(board.Dragging());
    drive.Move(QPoint(411, 214));
    EXPECT_EQ(board.TempLineStart(), QPoint(200, 200));
    EXPECT_EQ(board.TempLineEnd(), QPoint(420, 200));  // the longer way, snapped
    drive.Click(QPoint(411, 214));
    drive.Move(QPoint(431, 386));
    EXPECT_EQ(board.TempLineEnd(), QPoint(420, 380));
    drive.Click(QPoint(431, 386));
    EXPECT_EQ(drive.WireTexts(), (Texts{"200,200-420,200", "420,200-420,380"}));

    drive.Click(QPoint(431, 390), Qt::RightButton);  // ends the wire, stays in wire mode
    EXPECT_FALSE(board.Dragging());
    EXPECT_EQ(board.Mode(), TBoardMode::Wire);
    EXPECT_EQ(modeChanges, 0);
    drive.Click(QPoint(431, 390), Qt::RightButton);  // back to select mode
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(modeChanges, 1);
}

TEST_F(Wires, AClickOnAPinStartsAWireFromIt)
{
    int modeChanges = 0;
    board.Editor().OnModeChange = [&](TPlatine&) { ++modeChanges; };
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    drive.Click(QPoint(1146, 1055));  // near the output's connection point (1140, 1060)
    EXPECT_EQ(board.Mode(), TBoardMode::Wire);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_EQ(board.TempLineStart(), QPoint(1140, 1060));
    drive.Click(QPoint(1300, 1062));
    EXPECT_EQ(drive.WireTexts(), (Texts{"1140,1060-1300,1060"}));
    EXPECT_TRUE(gate.Output(0).Connected);
}

TEST_F(Wires, AtALowZoomAWireEndingBesideAPinEndsOnIt)
{
    // At zoom 2.5 a grid step of 20 units is about 3 pixels on screen: a
    // click meant for a pin may snap a step beside it.
    struct Case {
        QPoint start, click;
        Texts wires;
        bool connected;
    } cases[] = {
        // On the pin's line, a step short: the wire reaches the pin.
        {{700, 1040}, {945, 1040}, {"700,1040-960,1040"}, true},
        // Along a line a step above the pin: a short leg reaches it.
        {{700, 1020}, {955, 1022}, {"700,1020-960,1020", "960,1020-960,1040"}, true},
        // A wire started beside a pin starts on it.
        {{955, 1045}, {700, 1044}, {"700,1040-960,1040"}, true},
        // Far from any pin: the grid point, as before.
        {{700, 1040}, {880, 1022}, {"700,1040-880,1040"}, false},
    };
    for (const Case& c : cases) {
        TPlatine fresh;
        fresh.Editor().HiddenClientSize = QSize(800, 600);
        fresh.SetMode(TBoardMode::Select);
        fresh.SetZoom(2.5);
        BoardDriver d{fresh};
        TTestAnd& gate = d.Place<TTestAnd>(1000, 1000);  // inputs end at (960, 1040) and (960, 1080)
        fresh.SetMode(TBoardMode::Wire);
        d.Click(c.start);
        d.Click(c.click);
        d.Click(c.click, Qt::RightButton);
        EXPECT_EQ(d.WireTexts(), c.wires) << c.click.x() << "," << c.click.y();
        EXPECT_EQ(gate.Input(0).Connected, c.connected) << c.click.x() << "," << c.click.y();
    }
}

TEST_F(Wires, TheWireBeingDrawnAndTheCrosshairAreErasedWithoutTrace)
{
    TestBoardView view;
    board.SetView(&view);
    board.SetMode(TBoardMode::Wire);
    EXPECT_EQ(view.Cursor, TBoardCursor::None);
    drive.Move(QPoint(200, 200));
    EXPECT_GT(view.OverlayInk(), 0);  // the crosshair
    drive.Click(QPoint(200, 200));
    drive.Move(QPoint(400, 200));
    drive.Move(QPoint(400, 260));
    drive.Click(QPoint(400, 260));
    drive.Move(QPoint(300, 300));
    EXPECT_TRUE(view.Confined);
    drive.Click(QPoint(300, 300), Qt::RightButton);
    EXPECT_FALSE(view.Confined);
    EXPECT_EQ(view.OverlayInk(), 0);
    EXPECT_FALSE(view.OverlayRects.empty());
    board.SetView(nullptr);
}

// ------------------------------------------------------------ clean-up

TEST_F(Wires, CleanUpSelectsDanglingChainsAndDropsEmptySegments)
{
    TTestAnd& gate = drive.Place<TTestAnd>(1000, 1000);
    board.AddDrawnWire(QPoint(1140, 1060), QPoint(1300, 1060));  // from the output
    board.AddDrawnWire(QPoint(1300, 1060), QPoint(1300, 1200));  // on to nowhere
    board.AddDrawnWire(QPoint(100, 100), QPoint(200, 100));      // a chain of two
    board.AddDrawnWire(QPoint(200, 100), QPoint(200, 200));
    board.AddWire(QPoint(500, 500), QPoint(500, 500));  // zero length
    board.SelectAll(false);

    int found = 0;
    while (board.SelectDanglingWire())
        ++found;
    EXPECT_EQ(found, 4);
    for (TSegment* s : drive.Wires())
        EXPECT_TRUE(s->GetSelected());
    EXPECT_EQ(drive.Wires().size(), 4u);
    EXPECT_FALSE(gate.GetSelected());

    board.DeleteSelected();
    EXPECT_TRUE(drive.Wires().empty());
    EXPECT_FALSE(gate.Output(0).Connected);
}

TEST_F(Wires, NormalizeAllMergesSplitsAndMarksALoadedBoard)
{
    // Pieces as an older file may hold them. Every junction ends up with a
    // dot on each of its ends, also where the pass itself splits a wire, and
    // a second pass finds nothing left to do.
    using Pieces = std::vector<std::pair<QPoint, QPoint>>;
    struct Case {
        const char* what;
        Pieces pieces;
        Texts expected;
    } cases[] = {
        {"collinear runs cut in two and a dot missing at a real junction",
         {{{0, 100}, {100, 100}},
          {{100, 100}, {200, 100}},
          {{200, 100}, {300, 100}},
          {{300, 0}, {300, 100}},
          {{300, 100}, {300, 200}},
          {{300, 100}, {400, 100}}},
         {"0,100-300,100*", "300,0-300,100*", "300,100*-300,200", "300,100*-400,100"}},
        {"a wire ending on another one", {{{0, 100}, {300, 100}}, {{200, 100}, {200, 300}}},
         {"0,100-200,100*", "200,100*-200,300", "200,100*-300,100"}},
        {"overlapping pieces, kept apart by a wire crossing where one ends",
         {{{0, 100}, {200, 100}}, {{20, 100}, {200, 100}}, {{20, 0}, {20, 200}}},
         {"0,100-20,100*", "20,0-20,100*", "20,100*-20,200", "20,100*-200,100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlatine b;
        BoardDriver d(b);
        for (const auto& [from, to] : c.pieces)
            b.AddWire(from, to);
        b.NormalizeAllWires();
        EXPECT_EQ(d.WireTexts(), c.expected);
        b.NormalizeAllWires();
        EXPECT_EQ(d.WireTexts(), c.expected);
    }
}

TEST_F(Wires, PiecesCutOffSelectedWiresJoinTheirNeighboursInOnePass)
{
    // Two selected wires, each in two selected pieces, and a wire ending on
    // the first piece of each. One pass joins the pieces and cuts them where
    // that wire ends, on both wires alike, as with nothing selected; every
    // piece of the selected wires stays selected.
    for (const int y : {100, 5000}) {
        board.SelectObject(&board.AddWire({0, y}, {100, y}), true);
        board.SelectObject(&board.AddWire({100, y}, {200, y}), true);
        board.AddWire({50, y - 100}, {50, y});
    }
    const Texts expected{"0,100-50,100*",    "0,5000-50,5000*", "50,0-50,100*",
                         "50,100*-200,100", "50,4900-50,5000*", "50,5000*-200,5000"};
    board.NormalizeAllWires();
    EXPECT_EQ(drive.WireTexts(), expected);
    for (const TSegment* s : drive.Wires())
        EXPECT_EQ(s->GetSelected(), s->End1.y() == s->End2.y()) << s->End1.x() << "," << s->End1.y();
    board.NormalizeAllWires();
    EXPECT_EQ(drive.WireTexts(), expected);
}

} // namespace
