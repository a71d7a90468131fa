// Moving wired components: a straight move keeps every pin in the net it
// was in. The rubber bands that keep the wires attached never join two
// nets; where the straight band would, it takes a way around. Checked with
// two clocks wired to a gate that is dragged past them, and against the
// classic flood fill on random boards. The release joins the moved wires
// as normalising the whole board did, and leaves the wires far from the
// move as they were.

#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/BT_VCC.h"
#include "components/digital/Bt_And.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/core/NetReference.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

// Every pin of the board's components in list order.
std::vector<const TBauteilPin*> pinsOf(const TPlatine& board)
{
    std::vector<const TBauteilPin*> pins;
    for (const auto& o : board.Objects()) {
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) {
            for (const TBauteilPin& p : c->Inputs())
                pins.push_back(&p);
            for (const TBauteilPin& p : c->Outputs())
                pins.push_back(&p);
        }
    }
    return pins;
}

// Which pins share a net, by the classic flood fill: for each pin the
// position of the first pin in its net.
std::vector<size_t> pinNets(TPlatine& board)
{
    ReferencePreparation(board);
    const std::vector<const TBauteilPin*> pins = pinsOf(board);
    std::vector<size_t> first(pins.size());
    for (size_t i = 0; i < pins.size(); ++i) {
        first[i] = i;
        for (size_t j = 0; j < i; ++j) {
            if (pins[j]->Stub->NetNumber == pins[i]->Stub->NetNumber) {
                first[i] = j;
                break;
            }
        }
    }
    return first;
}

QPoint at(const TBauteilPin& p)
{
    return {p.X, p.Y};
}

// The selection, moved by d, comes to lie on a wire of another net that
// stays where it is: anywhere but on the bare end of a wire (no other
// unselected wire there) that a band carries away from there (a moved end
// was there before the move), when it meets that wire nowhere else.
bool landsOnAnotherNet(const std::vector<TSegment*>& moved, const std::vector<TSegment*>& still, QPoint d)
{
    std::map<const TSegment*, std::set<std::pair<int, int>>> met;
    for (const TSegment* s : moved) {
        const TSegment there(s->End1 + d, s->End2 + d);
        for (const TSegment* u : still) {
            if (u->NetNumber == s->NetNumber || !there.Touches(*u))
                continue;
            // Axis-parallel segments meet in the box their boxes share.
            const QPoint lo(std::max(there.End1.x(), u->End1.x()), std::max(there.End1.y(), u->End1.y()));
            const QPoint hi(std::min(there.End2.x(), u->End2.x()), std::min(there.End2.y(), u->End2.y()));
            if (lo != hi)
                return true;
            met[u].insert({lo.x(), lo.y()});
        }
    }
    for (const auto& [u, points] : met) {
        const QPoint p(points.begin()->first, points.begin()->second);
        const bool bare =
            points.size() == 1 && !u->IsStub() && u->End1 != u->End2 && u->HasEndAt(p) &&
            std::any_of(moved.begin(), moved.end(), [&](const TSegment* m) { return m->HasEndAt(p); }) &&
            std::none_of(still.begin(), still.end(),
                         [&](const TSegment* v) { return v != u && (v->HasEndAt(p) || v->ContainsStrictly(p)); });
        if (!bare)
            return true;
    }
    return false;
}

// Select mode, and a pixel is a board unit.
void readyToDrag(TPlatine& board)
{
    board.Editor().HiddenClientSize = QSize(800, 600);
    board.SetMode(TBoardMode::Select);
    board.SetZoom(15.875);
}

class Move : public testing::Test {
protected:
    Move()
    {
        registerEngineClasses();
        readyToDrag(board);
    }

    // A wire through the points, drawn as with the mouse.
    void draw(const std::vector<QPoint>& points)
    {
        for (size_t i = 1; i < points.size(); ++i)
            board.AddDrawnWire(points[i - 1], points[i]);
    }

    TPlatine board;
    BoardDriver drive{board};
};

TEST_F(Move, AGateDraggedStraightKeepsTheClocksOnItsInputsApart)
{
    // Two clocks, each wired to one input of an AND gate, the last segment
    // horizontal; the gate is dragged by one to four grid steps, past the
    // pin pitch of 40.
    for (const QPoint d : {QPoint(0, 20), QPoint(0, 40), QPoint(0, 60), QPoint(0, 80), QPoint(0, -60), QPoint(40, 0)}) {
        SCOPED_TRACE(testing::Message() << "by " << d.x() << "," << d.y());
        TPlatine b;
        readyToDrag(b);
        BoardDriver drv(b);
        auto& slow = drv.Place<TBTTaktgeber>(400, 700);
        auto& fast = drv.Place<TBTHiTakt>(400, 1300);
        auto& gate = drv.Place<TBTAnd>(1000, 1000);
        const QPoint in0 = at(gate.Input(0)), in1 = at(gate.Input(1));
        const QPoint out0 = at(slow.Output(0)), out1 = at(fast.Output(0));
        for (const auto& [from, to, column] : {std::tuple(out0, in0, 900), std::tuple(out1, in1, 880)}) {
            b.AddDrawnWire(from, QPoint(column, from.y()));
            b.AddDrawnWire(QPoint(column, from.y()), QPoint(column, to.y()));
            b.AddDrawnWire(QPoint(column, to.y()), to);
        }
        const std::vector<size_t> before = pinNets(b);
        ASSERT_EQ(slow.Output(0).Stub->NetNumber, gate.Input(0).Stub->NetNumber);

        const QPoint grip = QPoint(gate.Body().Left + gate.Body().Right, gate.Body().Top + gate.Body().Bottom) / 2;
        drv.Drag(grip, {grip + d / 2, grip + d});
        ASSERT_EQ(gate.Y, 1000 + d.y());
        ASSERT_EQ(gate.X, 1000 + d.x());

        EXPECT_EQ(pinNets(b), before);
        EXPECT_EQ(slow.Output(0).Stub->NetNumber, gate.Input(0).Stub->NetNumber);
        EXPECT_EQ(fast.Output(0).Stub->NetNumber, gate.Input(1).Stub->NetNumber);
        EXPECT_NE(gate.Input(0).Stub->NetNumber, gate.Input(1).Stub->NetNumber);
        EXPECT_TRUE(gate.Input(0).Connected);
        EXPECT_TRUE(gate.Input(1).Connected);
        // Nothing meets three ways: no junction dot.
        for (TSegment* s : drv.Wires())
            EXPECT_FALSE(s->Junction1 || s->Junction2) << s->End1.x() << "," << s->End1.y();
        // No piece of wire is left hanging.
        b.SelectAll(false);
        EXPECT_FALSE(b.SelectDanglingWire());
    }
}

TEST_F(Move, ABandLeavesItsWireEarlierRatherThanMeetAnotherNet)
{
    // Dragged down by one pin pitch, input 0 comes to lie on the end of the
    // wire that led to input 1: that wire leaves off one step earlier and
    // reaches input 1 from there.
    auto& gate = drive.Place<TTestAnd>(1000, 1000);
    draw({{700, 1040}, at(gate.Input(0))});
    draw({{700, 1080}, at(gate.Input(1))});
    drive.Drag({1060, 1060}, {{1060, 1100}});
    EXPECT_EQ(drive.WireTexts(),
              (std::vector<std::string>{"700,1040-960,1040", "700,1080-940,1080", "940,1080-940,1120",
                                        "940,1120-960,1120", "960,1040-960,1080"}));
}

// The wiring as the user sees it: the ordinary segments with their junction
// marks, and each pin's connected mark.
std::vector<std::string> wiring(TPlatine& board)
{
    std::vector<std::string> w = BoardDriver(board).WireTexts();
    for (const TBauteilPin* p : pinsOf(board))
        w.push_back(std::to_string(p->X) + "," + std::to_string(p->Y) + (p->Connected ? " connected" : " open"));
    return w;
}

TEST_F(Move, AMovedGateIsJoinedToItsWiresAsBefore)
{
    // A gate at (1000, 1000) (inputs at 960,1040 and 960,1080, output at
    // 1140,1060) with its wires, dragged straight; beside it a junction of
    // three wires with its dot. What the release leaves, wires, dots and
    // connected pins, is what normalising every wire of the board gave.
    struct Case {
        const char* name;
        std::vector<std::vector<QPoint>> wires;
        QPoint by;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"along its input wire", {{{700, 1040}, {960, 1040}}}, {40, 0},
         {"2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "700,1040-1000,1040",
          "1000,1040 connected", "1000,1080 open", "1180,1060 open"}},
        {"across its input wire", {{{700, 1040}, {960, 1040}}}, {0, 20},
         {"2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "700,1040-960,1040",
          "960,1040-960,1060", "960,1060 connected", "960,1100 open", "1140,1080 open"}},
        {"against its input wire", {{{700, 1040}, {960, 1040}}}, {-60, 0},
         {"2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "700,1040-900,1040*",
          "900,1040*-960,1040", "900,1040 connected", "900,1080 open", "1080,1060 open"}},
        {"away from a branch", {{{700, 1040}, {960, 1040}}, {{800, 1040}, {800, 1200}}}, {0, -40},
         {"2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "700,1040-800,1040*",
          "800,1040*-800,1200", "800,1040*-940,1040", "940,1000-940,1040", "940,1000-960,1000",
          "960,1000 connected", "960,1040 open", "1140,1020 open"}},
        {"output to the right", {{{1140, 1060}, {1300, 1060}}, {{1300, 900}, {1300, 1200}}}, {40, 0},
         {"1140,1060-1180,1060*", "1180,1060*-1300,1060*", "1300,1060*-1300,1200", "1300,900-1300,1060*",
          "2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "1000,1040 open",
          "1000,1080 open", "1180,1060 connected"}},
        {"output down", {{{1140, 1060}, {1300, 1060}}, {{1300, 900}, {1300, 1200}}}, {0, 40},
         {"1140,1060-1140,1100", "1140,1060-1300,1060*", "1300,1060*-1300,1200", "1300,900-1300,1060*",
          "2000,2000-2100,2000*", "2100,2000*-2100,2200", "2100,2000*-2200,2000", "960,1080 open",
          "960,1120 open", "1140,1100 connected"}},
        {"all pins wired", {{{700, 1040}, {960, 1040}}, {{700, 1080}, {960, 1080}}, {{1140, 1060}, {1300, 1060}}},
         {0, 60},
         {"1140,1060-1140,1120", "1140,1060-1300,1060", "2000,2000-2100,2000*", "2100,2000*-2100,2200",
          "2100,2000*-2200,2000", "700,1040-940,1040", "700,1080-920,1080", "920,1080-920,1140",
          "920,1140-960,1140", "940,1040-940,1100", "940,1100-960,1100", "960,1100 connected",
          "960,1140 connected", "1140,1120 connected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlatine b;
        readyToDrag(b);
        BoardDriver drv(b);
        drv.Place<TTestAnd>(1000, 1000);
        for (const std::vector<QPoint>& w : c.wires)
            for (size_t i = 1; i < w.size(); ++i)
                b.AddDrawnWire(w[i - 1], w[i]);
        b.AddDrawnWire({2000, 2000}, {2200, 2000});
        b.AddDrawnWire({2100, 2000}, {2100, 2200});
        drv.Drag({1060, 1060}, {QPoint(1060, 1060) + c.by / 2, QPoint(1060, 1060) + c.by});
        EXPECT_EQ(wiring(b), c.expected);
    }
}

TEST_F(Move, AMoveLeavesTheWiresFarFromItAsTheyWere)
{
    // Far from the gate: two pieces of one straight wire, and a wire ending
    // on another one, as a file may hold them (not merged, not split). The
    // move lays and joins the gate's own wire and leaves those alone.
    auto& gate = drive.Place<TTestAnd>(1000, 1000);
    draw({{700, 1040}, at(gate.Input(0))});
    board.AddWire({5000, 5000}, {5100, 5000});
    board.AddWire({5100, 5000}, {5200, 5000});
    board.AddWire({5000, 6000}, {5200, 6000});
    board.AddWire({5100, 6000}, {5100, 6100});
    drive.Drag({1060, 1060}, {{1060, 1100}});
    EXPECT_EQ(drive.WireTexts(),
              (std::vector<std::string>{"5000,5000-5100,5000", "5000,6000-5200,6000", "5100,5000-5200,5000",
                                        "5100,6000-5100,6100", "700,1040-960,1040", "960,1040-960,1080"}));
    EXPECT_TRUE(gate.Input(0).Connected);
}

TEST_F(Move, WiresARectangleTookAwayFromAJunctionAreJoinedAtTheRelease)
{
    // A wire in three pieces, two of them stacked, kept apart by a fourth
    // wire that ends where they meet. A rectangle takes the three pieces
    // (not the fourth wire), and they are dragged away on the diagonal:
    // the release joins them into one wire, which stays selected, as a
    // pass over the whole board joins them.
    board.AddWire({620, 500}, {620, 520});
    board.AddWire({620, 520}, {620, 600});
    board.AddWire({620, 520}, {620, 600});
    board.AddWire({620, 600}, {700, 600});
    board.NormalizeAllWires();
    ASSERT_EQ(drive.WireTexts(), (std::vector<std::string>{"620,500-620,520*", "620,520*-620,600*",
                                                           "620,520*-620,600*", "620,600*-700,600"}));
    drive.Drag({560, 440}, {{680, 580}});
    const std::vector<TSegment*> taken = drive.Wires();
    ASSERT_EQ(std::count_if(taken.begin(), taken.end(), [](const TSegment* s) { return s->GetSelected(); }), 3);
    drive.Drag({620, 510}, {{680, 570}});
    EXPECT_EQ(drive.WireTexts(), (std::vector<std::string>{"620,600*-700,600", "680,560-680,660"}));
    for (const TSegment* s : drive.Wires())
        EXPECT_EQ(s->GetSelected(), s->IsVertical()) << s->End1.x() << "," << s->End1.y();
}

// The stretches of board that the ordinary segments of one selection state
// cover, moved by `by`: per line, the stretches of its segments joined
// where they meet or overlap, as "x1,y1-x2,y2", sorted. A segment of zero
// length is a point of the vertical line through it (it joins only
// vertical segments).
std::vector<std::string> stretches(const TPlatine& board, bool selected, QPoint by = {})
{
    std::map<std::pair<bool, int>, std::vector<std::pair<int, int>>> lines;
    for (const auto& o : board.Objects()) {
        const auto* s = dynamic_cast<const TSegment*>(o.get());
        if (!s || s->IsStub() || s->GetSelected() != selected)
            continue;
        const QPoint a = s->End1 + by, b = s->End2 + by;
        if (s->IsVertical())
            lines[{true, a.x()}].push_back({a.y(), b.y()});
        else
            lines[{false, a.y()}].push_back({a.x(), b.x()});
    }
    std::vector<std::string> texts;
    for (auto& [line, runs] : lines) {
        std::sort(runs.begin(), runs.end());
        auto text = [&, vertical = line.first, at = line.second](int from, int to) {
            const QPoint a = vertical ? QPoint(at, from) : QPoint(from, at);
            const QPoint b = vertical ? QPoint(at, to) : QPoint(to, at);
            texts.push_back(std::to_string(a.x()) + "," + std::to_string(a.y()) + "-" + std::to_string(b.x()) + "," +
                            std::to_string(b.y()));
        };
        int from = runs.front().first, to = runs.front().second;
        for (const auto& [f, t] : runs) {
            if (f > to) {
                text(from, to);
                from = f;
            }
            to = std::max(to, t);
        }
        text(from, to);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

using Wires = std::vector<std::pair<QPoint, QPoint>>;

// Unselected wires, in list order, as a file holds them (normalised as on
// opening); then the one at `moved` is clicked and dragged by `by` from its
// middle.
void moveOneWire(TPlatine& board, const Wires& wires, size_t moved, QPoint by)
{
    readyToDrag(board);
    BoardDriver drive(board);
    for (const auto& [from, to] : wires)
        board.AddWire(from, to);
    board.NormalizeAllWires();
    const TSegment* w = drive.Wires()[moved];
    const QPoint grip = (w->End1 + w->End2) / 2;
    drive.Click(grip);
    drive.Drag(grip, {grip + by / 2, grip + by});
}

// A wire held at its ends by two wires, and a wire listed after it that it
// is moved onto (down by 160): they lie on each other from 440 to 860.
const Wires kOntoAWire = {{{440, 320}, {440, 480}}, {{880, 320}, {880, 480}}, {{440, 480}, {880, 480}},
                          {{280, 640}, {860, 640}}};
const std::vector<std::string> kOntoAWireJoined = {"280,640-440,640*", "440,320-440,640*", "440,640*-880,640",
                                                   "880,320-880,640"};

TEST_F(Move, AWireMovedOntoAnUnselectedOneStaysAloneSelectedUntilTheSelectionEnds)
{
    // A selected wire dragged onto (or against) an unselected wire in line
    // with it. After the release the selection is the stretch that moved,
    // and nothing more: a Delete takes that stretch and leaves the rest as
    // it was. When the selection ends the two are joined, and a pass over
    // the whole board finds nothing left to do.
    struct Case {
        const char* name;
        Wires wires;
        size_t moved;
        QPoint by;
        std::vector<std::string> selected;
        std::vector<std::string> unselected;
        std::vector<std::string> joined;
    };
    const std::vector<Case> cases = {
        {"onto a wire listed after it, held by two wires at its ends",
         kOntoAWire,
         2,
         {0, 160},
         {"440,640-880,640"},
         {"280,640-860,640", "440,320-440,640", "880,320-880,640"},
         kOntoAWireJoined},
        {"against the end of a wire listed before it",
         {{{0, 100}, {100, 100}}, {{140, 100}, {300, 100}}},
         1,
         {-40, 0},
         {"100,100-260,100"},
         {"0,100-100,100"},
         {"0,100-260,100"}},
    };
    for (const Case& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (deleting ? ", then deleted" : ", then deselected"));
            TPlatine b;
            BoardDriver drv(b);
            moveOneWire(b, c.wires, c.moved, c.by);
            EXPECT_EQ(stretches(b, true), c.selected);
            EXPECT_EQ(stretches(b, false), c.unselected);
            if (deleting) {
                b.DeleteSelected();
                EXPECT_EQ(stretches(b, false), c.unselected);
                continue;
            }
            b.SelectAll(false);
            EXPECT_EQ(drv.WireTexts(), c.joined);
            b.NormalizeAllWires();
            EXPECT_EQ(drv.WireTexts(), c.joined);
        }
    }
}

TEST_F(Move, AClickWhereAMovedWireLiesOnAnotherSelectsOneOfThemAlone)
{
    // Both wires lie under the mouse, the unselected one last: it alone
    // becomes the selection, and the selection of the moved wire ends
    // (which may take pieces off the list while the click is under way).
    // The two stay apart while the new selection lasts and are joined when
    // it ends.
    moveOneWire(board, kOntoAWire, 2, {0, 160});
    drive.Click({600, 640});
    EXPECT_EQ(stretches(board, true), std::vector<std::string>{"440,640-860,640"});
    EXPECT_EQ(stretches(board, false), (std::vector<std::string>{"280,640-880,640", "440,320-440,640",
                                                                 "880,320-880,640"}));
    board.SelectAll(false);
    EXPECT_EQ(drive.WireTexts(), kOntoAWireJoined);
}

TEST_F(Move, AFileSavedWhileAMovedWireLiesOnAnotherOpensWithThemJoined)
{
    // Saved while the moved wire is still selected, apart from the wire it
    // lies on: opening the file joins them as the end of the selection
    // does. The board saved keeps its selection.
    moveOneWire(board, kOntoAWire, 2, {0, 160});
    const std::vector<std::string> selected = stretches(board, true);
    const QByteArray bytes = writeBoard(board);
    EXPECT_EQ(stretches(board, true), selected);
    TPlatine opened;
    readBoard(opened, bytes);
    opened.NormalizeAllWires();
    opened.SelectAll(false);
    EXPECT_EQ(BoardDriver(opened).WireTexts(), kOntoAWireJoined);
}

// A random board: components close together (some overlapping), wires
// between their pins and points of the grid, normalised as after loading.
// The board as written before the wires were normalised (as a file that
// another program wrote may hold it) goes to `written`.
std::vector<TIOBauteil*> fillRandomly(TPlatine& board, std::mt19937& rng, QByteArray* written = nullptr)
{
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    BoardDriver drive(board);
    std::vector<TIOBauteil*> parts;
    for (int i = 3 + pick(5); i > 0; --i) {
        const int x = 600 + 20 * pick(24), y = 600 + 20 * pick(24);
        switch (pick(4)) {
        case 0: parts.push_back(&drive.Place<TTestAnd>(x, y, 1 + pick(3))); break;
        case 1: parts.push_back(&drive.Place<TTestInverter>(x, y)); break;
        case 2: parts.push_back(&drive.Place<TTestConst>(x, y)); break;
        default: parts.push_back(&drive.Place<TBTVcc>(x, y)); break;
        }
    }
    std::vector<QPoint> pinPoints;
    for (const TBauteilPin* p : pinsOf(board))
        pinPoints.push_back(at(*p));
    auto somePoint = [&] {
        return pick(3) ? pinPoints[size_t(pick(int(pinPoints.size())))] : QPoint(500 + 20 * pick(40), 500 + 20 * pick(40));
    };
    for (int i = 6 + pick(12); i > 0; --i) {
        const QPoint a = somePoint();
        board.AddWire(a, pick(2) ? QPoint(a.x(), somePoint().y()) : QPoint(somePoint().x(), a.y()));
    }
    if (written)
        *written = writeBoard(board);
    board.NormalizeAllWires();
    return parts;
}

// A random board ready for dragging, and the numbers it was made from,
// which go on choosing what happens to it.
struct RandomBoard {
    explicit RandomBoard(unsigned seed) : Rng(seed)
    {
        readyToDrag(Board);
        Parts = fillRandomly(Board, Rng, &Written);
    }
    int Pick(int n) { return int(Rng() % unsigned(n)); }

    // One of the components, selected alone or, by chance, with other
    // components and wires; the middle of its body, where the mouse grips
    // it (whatever is under the mouse and not selected yet becomes the
    // selection alone).
    QPoint SelectSome()
    {
        TIOBauteil* gripped = Parts[size_t(Pick(int(Parts.size())))];
        if (Pick(2)) {
            Board.SelectObject(gripped, true);
            for (const auto& o : Board.Objects()) {
                auto* s = dynamic_cast<TSegment*>(o.get());
                if (s ? !s->IsStub() && !Pick(6) : !Pick(3))
                    Board.SelectObject(o.get(), true);
            }
        }
        return QPoint(gripped->Body().Left + gripped->Body().Right, gripped->Body().Top + gripped->Body().Bottom) / 2;
    }

    // A rectangle drawn from a point where nothing lies selects every
    // object it meets; the middle of a selected wire where nothing else
    // lies, where the mouse grips the selection, unless no wire was met.
    std::optional<QPoint> SelectInRectangle()
    {
        auto somePoint = [this] { return QPoint(500 + 20 * Pick(40), 500 + 20 * Pick(40)); };
        auto onlySelectedAt = [this](QPoint p, bool selected) {
            return std::none_of(Board.Objects().begin(), Board.Objects().end(), [&](const auto& o) {
                return o->GetBounds().Contains(p) && (!selected || !o->GetSelected());
            });
        };
        QPoint from = somePoint();
        for (int tries = 0; tries < 20 && !onlySelectedAt(from, false); ++tries)
            from = somePoint();
        if (!onlySelectedAt(from, false))
            return std::nullopt;
        BoardDriver(Board).Drag(from, {somePoint()});
        std::vector<QPoint> grips;
        for (const auto& o : Board.Objects())
            if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->GetSelected() && !s->IsStub())
                if (const QPoint m = (s->End1 + s->End2) / 2; onlySelectedAt(m, true))
                    grips.push_back(m);
        if (grips.empty())
            return std::nullopt;
        return grips[size_t(Pick(int(grips.size())))];
    }

    std::mt19937 Rng;
    TPlatine Board;
    std::vector<TIOBauteil*> Parts;
    QByteArray Written;
};

TEST_F(Move, AStraightMoveNeverChangesWhichPinsShareANet)
{
    // On random boards a component, alone or with other components and
    // wires, is dragged straight by up to eight grid steps, three times per
    // board. A move whose selection comes to lie on a wire of another net
    // that stays is the user's joining and is skipped - but not one onto the
    // bare end of a wire that a band carries away.
    int moves = 0, carrying = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        RandomBoard r(seed);
        auto pick = [&r](int n) { return r.Pick(n); };
        TPlatine& b = r.Board;
        BoardDriver drv(b);
        for (int round = 0; round < 3; ++round) {
            b.SelectAll(false);
            const QPoint grip = r.SelectSome();
            drv.Down(grip);
            if (b.Mode() != TBoardMode::Select || !b.Dragging()) {
                // A pin lay under the mouse: that starts a wire.
                b.SetMode(TBoardMode::Select);
                continue;
            }
            const QPoint d = (pick(2) ? QPoint(20, 0) : QPoint(0, 20)) * ((1 + pick(8)) * (pick(2) ? 1 : -1));

            const std::vector<size_t> before = pinNets(b);
            std::vector<TSegment*> moved, still;
            for (const auto& o : b.Objects())
                if (auto* s = dynamic_cast<TSegment*>(o.get()))
                    (s->GetSelected() ? moved : still).push_back(s);
            if (landsOnAnotherNet(moved, still, d)) {
                drv.Up(grip);
                continue;
            }
            carrying += std::any_of(moved.begin(), moved.end(), [&](const TSegment* m) {
                return std::any_of(still.begin(), still.end(), [&](const TSegment* s) { return m->Touches(*s); });
            });
            // A stub shows how far the selection went (wires may merge).
            const auto stub = std::find_if(moved.begin(), moved.end(), [](auto* s) { return s->IsStub(); });
            const QPoint from = stub == moved.end() ? QPoint() : (*stub)->End1;
            drv.Move(grip + d / 2);
            drv.Move(grip + d);
            drv.Up(grip + d);
            if (stub != moved.end()) {
                ASSERT_EQ((*stub)->End1, from + d) << "seed " << seed;
            }
            ASSERT_EQ(pinNets(b), before) << "seed " << seed << ", move " << round;
            ++moves;
        }
    }
    // Enough moves, most of them carrying wires along.
    EXPECT_GT(moves, 300);
    EXPECT_GT(carrying, 250);
}

// The ends of the ordinary segments whose junction mark the geometry alone
// contradicts: where three or more segments end (stubs included, each
// segment once) every end carries a dot, where exactly two end none does.
// A loose end keeps what it had.
std::vector<std::string> wrongMarks(const TPlatine& board)
{
    std::vector<const TSegment*> segs;
    for (const auto& o : board.Objects())
        if (auto* s = dynamic_cast<const TSegment*>(o.get()))
            segs.push_back(s);
    std::vector<std::string> wrong;
    for (const TSegment* s : segs) {
        if (s->IsStub())
            continue;
        for (const auto& [p, marked] : {std::pair(s->End1, s->Junction1), std::pair(s->End2, s->Junction2)}) {
            const auto ends =
                std::count_if(segs.begin(), segs.end(), [p](const TSegment* t) { return t->End1 == p || t->End2 == p; });
            if (ends >= 2 && marked != (ends > 2))
                wrong.push_back(std::to_string(p.x()) + "," + std::to_string(p.y()) + (marked ? " dot, " : " no dot, ") +
                                std::to_string(ends) + " ends");
        }
    }
    return wrong;
}

TEST_F(Move, EveryPassDotsJunctionsAndLeavesAWholePassNothingToDo)
{
    // Random boards, as normalised and as read from a file that did not
    // normalise them (reading selects every object), then wires drawn on
    // them and moves of a component (alone or with other objects), of a
    // wire or of what a rectangle met, wires included, by grid steps in the
    // four directions (rubber bands lay wires to where the selection went),
    // on the diagonal and straight after a turn (the wires stay behind).
    // After each release the selection covers exactly the stretches that
    // were selected before the move, moved with it: no more, no less. After
    // each change the junction marks are those the geometry asks for; then
    // the selection ends, and normalising every wire changes nothing: what
    // the board's local passes left, and the join when the selection
    // ended, is what the whole pass gives. A file saved after a release,
    // opened, holds the wiring the end of the selection left.
    int moves = 0, banded = 0, junctions = 0, rectangles = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        RandomBoard r(seed);
        auto pick = [&r](int n) { return r.Pick(n); };
        TPlatine& b = r.Board;
        BoardDriver drv(b);
        auto check = [&](TPlatine& on, const char* after) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", after " << after);
            ASSERT_EQ(wrongMarks(on), std::vector<std::string>{});
            on.SelectAll(false);
            const std::vector<std::string> left = wiring(on);
            on.NormalizeAllWires();
            ASSERT_EQ(wiring(on), left);
        };
        ASSERT_NO_FATAL_FAILURE(check(b, "loading"));
        {
            // Opening a file normalises what it read, all of it selected.
            TPlatine opened;
            readBoard(opened, r.Written);
            opened.NormalizeAllWires();
            ASSERT_NO_FATAL_FAILURE(check(opened, "opening"));
        }
        for (int i = 2 + pick(3); i > 0; --i) {
            const int x = 500 + 20 * pick(40), y = 500 + 20 * pick(40), to = 500 + 20 * pick(40);
            b.AddDrawnWire({x, y}, pick(2) ? QPoint(x, to) : QPoint(to, y));
        }
        ASSERT_NO_FATAL_FAILURE(check(b, "drawing"));
        // Four moves, then two of a rectangle's selection.
        for (int round = 0; round < 6; ++round) {
            b.SelectAll(false);
            QPoint grip;
            const std::vector<TSegment*> wires = drv.Wires();
            if (round >= 4) {
                const std::optional<QPoint> g = r.SelectInRectangle();
                if (!g)
                    continue;
                grip = *g;
                ++rectangles;
            } else if (pick(3) == 0 && !wires.empty()) {
                const TSegment* w = wires[size_t(pick(int(wires.size())))];
                grip = (w->End1 + w->End2) / 2;
            } else {
                grip = r.SelectSome();
            }
            // A click selects what the press will grip.
            drv.Click(grip);
            if (b.Mode() != TBoardMode::Select) {
                // A pin lay under the mouse: that starts a wire.
                b.SetMode(TBoardMode::Select);
                continue;
            }
            drv.Down(grip);
            ASSERT_TRUE(b.Dragging());
            // One to six grid steps either way, along and across.
            auto steps = [&pick] {
                const int n = 20 * (1 + pick(6));
                return pick(2) ? n : -n;
            };
            const int along = steps();
            const int across = steps();
            const QPoint straight = pick(2) ? QPoint(along, 0) : QPoint(0, along);
            std::vector<QPoint> path;
            switch (pick(4)) {
            case 0: path = {grip + QPoint(along, across)}; break;
            case 1: path = {grip + straight + QPoint(straight.y(), straight.x()), grip + straight}; break;
            default: path = {grip + straight / 2, grip + straight}; break;
            }
            // What the selection covers, where the move takes it.
            const std::vector<std::string> moving = stretches(b, true, path.back() - grip);
            for (const QPoint p : path)
                drv.Move(p);
            banded += b.RubberBanding();
            drv.Up(path.back());
            ++moves;
            ASSERT_EQ(stretches(b, true), moving) << "seed " << seed << ", move " << round;
            // Saved while the selection lasts, the board opens as the end of
            // the selection leaves it.
            TPlatine opened;
            readBoard(opened, writeBoard(b));
            opened.NormalizeAllWires();
            opened.SelectAll(false);
            ASSERT_NO_FATAL_FAILURE(check(b, round >= 4 ? "a rectangle's move" : "a move"));
            ASSERT_EQ(wiring(opened), wiring(b)) << "seed " << seed << ", move " << round;
        }
        for (const auto& o : b.Objects())
            if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub())
                junctions += s->Junction1 + s->Junction2;
    }
    // Enough moves, with bands and without, and dots to check.
    EXPECT_GT(moves, 300);
    EXPECT_GT(banded, 100);
    EXPECT_GT(junctions, 500);
    EXPECT_GT(rectangles, 100);
}

} // namespace
