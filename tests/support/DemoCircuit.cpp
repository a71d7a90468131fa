/*
 * Builds ready wired boards from the test components, one to look at and one of any size to
 * measure with. Components are placed first and wires are then laid to fixed coordinates at their
 * pins, so moving a component means moving its wire ends as well. The demo circuit draws its wires
 * through AddDrawnWire, the large one adds single segments through AddWire. The board owns all
 * that is inserted.
 */
#include "tests/support/DemoCircuit.h"

#include "core/Schaltung.h"
#include "core/Text.h"
#include "tests/support/TestComponents.h"

#include <initializer_list>

namespace {

// The returned reference points at the object the board now owns, so it must not be used after the
// board has dropped it.
template <class T, class... Args>
T& place(TPlatine& board, int x, int y, Args... args)
{
    auto c = std::make_unique<T>(args...);
    c->X = x;
    c->Y = y;
    c->LayoutPins();
    return board.Insert(std::move(c));
}

} // namespace

void DrawWire(TPlatine& board, std::initializer_list<QPoint> points)
{
    // Points into the caller's list, which lives until the call returns. Three points give two
    // drawn pieces; a list of one point or none draws nothing.
    const QPoint* previous = nullptr;
    for (const QPoint& p : points) {
        if (previous)
            board.AddDrawnWire(*previous, p);
        previous = &p;
    }
}

void BuildDemoCircuit(TPlatine& board)
{
    auto label = std::make_unique<TText>();
    label->X = 1000;
    label->Y = 760;
    label->SetText(QStringLiteral("Demo circuit"));
    label->Font.Height = -40;
    board.Insert(std::move(label));

    place<TTestConst>(board, 1000, 1000);
    place<TTestConst>(board, 1000, 1200);
    place<TTestConst>(board, 1000, 1400);
    place<TTestConst>(board, 1000, 1600);
    place<TTestAnd>(board, 1500, 1000);
    place<TTestInverter>(board, 1500, 1300);
    // The extra 3 goes to the gate's constructor; three wires end at this gate, at y 1540, 1580
    // and 1620.
    place<TTestAnd>(board, 1500, 1500, 3);
    place<TTestAnd>(board, 2000, 1100);
    place<TTestInverter>(board, 2000, 1500);
    // Only one wire leads to this gate, at y 1840, which leaves it the open input of the circuit.
    place<TTestAnd>(board, 2000, 1800);
    TTestAnd& last = place<TTestAnd>(board, 2500, 1300);
    place<TTestInverter>(board, 2900, 1320);
    last.Input(1).Inverted = true;

    DrawWire(board, {{1140, 1040}, {1460, 1040}});
    DrawWire(board, {{1140, 1240}, {1300, 1240}, {1300, 1080}, {1460, 1080}});
    // Starts on the corner (1300, 1240) of the wire before, which makes a T-junction there.
    DrawWire(board, {{1300, 1240}, {1300, 1340}, {1460, 1340}});
    DrawWire(board, {{1140, 1440}, {1360, 1440}, {1360, 1540}, {1460, 1540}});
    DrawWire(board, {{1140, 1640}, {1400, 1640}, {1400, 1580}, {1460, 1580}});
    // Starts in the middle of the upright piece from (1400, 1640) to (1400, 1580), so this
    // junction is not at a corner.
    DrawWire(board, {{1400, 1620}, {1460, 1620}});
    DrawWire(board, {{1640, 1060}, {1800, 1060}, {1800, 1140}, {1960, 1140}});
    DrawWire(board, {{1640, 1340}, {1880, 1340}, {1880, 1180}, {1960, 1180}});
    DrawWire(board, {{1640, 1580}, {1800, 1580}, {1800, 1540}, {1960, 1540}});
    DrawWire(board, {{1800, 1580}, {1800, 1840}, {1960, 1840}});
    DrawWire(board, {{2140, 1160}, {2300, 1160}, {2300, 1340}, {2460, 1340}});
    DrawWire(board, {{2140, 1540}, {2360, 1540}, {2360, 1380}, {2460, 1380}});
    DrawWire(board, {{2640, 1360}, {2860, 1360}});
    DrawWire(board, {{3040, 1360}, {3200, 1360}});
    // Crosses the wire from the inverter without joining it.
    DrawWire(board, {{2140, 1860}, {2240, 1860}, {2240, 1100}});
}

void BuildLargeCircuit(TPlatine& board, int blocks)
{
    // A block is 600 x 400 units: two sources, two gates and an inverter.
    constexpr int kPerRow = 30;
    for (int b = 0; b < blocks; ++b) {
        // Block 31 is the second in the second row: 31 % 30 = 1 gives x = 800, and 31 / 30 = 1
        // gives y = 600.
        const int x = 200 + (b % kPerRow) * 600;
        const int y = 200 + (b / kPerRow) * 400;
        place<TTestConst>(board, x, y);
        place<TTestConst>(board, x, y + 200);
        place<TTestAnd>(board, x + 300, y);
        place<TTestInverter>(board, x + 300, y + 200);
        place<TTestAnd>(board, x + 300, y + 100);
        const QPoint a(x + 140, y + 40), b2(x + 140, y + 240);
        board.AddWire(a, QPoint(x + 200, y + 40));
        board.AddWire(QPoint(x + 200, y + 40), QPoint(x + 260, y + 40));
        board.AddWire(b2, QPoint(x + 200, y + 240));
        // Meets the segments before and after it at (x + 200, y + 240), so the second source feeds
        // both the gate and the inverter.
        board.AddWire(QPoint(x + 200, y + 80), QPoint(x + 200, y + 240));
        board.AddWire(QPoint(x + 200, y + 80), QPoint(x + 260, y + 80));
        board.AddWire(QPoint(x + 200, y + 240), QPoint(x + 260, y + 240));
        board.AddWire(QPoint(x + 440, y + 60), QPoint(x + 500, y + 60));
        // The free ends stop at y + 340 and y + 360, inside the block's 400 units, so they do not
        // touch the block below.
        board.AddWire(QPoint(x + 500, y + 60), QPoint(x + 500, y + 340));
        board.AddWire(QPoint(x + 440, y + 240), QPoint(x + 480, y + 240));
        board.AddWire(QPoint(x + 480, y + 240), QPoint(x + 480, y + 360));
    }
}
