// Boards of many objects: a damaged object list read into one leaves it as
// it was, the bounds index finds what a scan of every object finds, and
// what the writer writes reads back (or is refused before anything is
// written).

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "core/FrontPanelSeam.h"
#include "core/PanelRecord.h"
#include "core/ProjectFile.h"
#include "core/Text.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Above the size from which the board finds objects through its index.
constexpr int kGates = TPlatine::kIndexedFrom + 100;

// Rows of AND gates 200 units apart, every fifth wired to an inverter.
void buildGates(TPlatine& board, int gates)
{
    for (int i = 0; i < gates; ++i) {
        auto& gate = place<TBTAnd>(board, 100 + (i % 60) * 300, 100 + (i / 60) * 300);
        if (i % 5 == 0) {
            auto& inv = place<TBTInverter>(board, gate.X + 150, gate.Y + 150);
            connect(board, gate.Output(0), inv.Input(0));
        }
    }
}

// Every stub belongs to a component on the board and every pin's stub is
// on the board: nothing refers to an object that is gone.
void expectNoStaleReferences(const TPlatine& board)
{
    std::set<const TBauteil*> on;
    for (const auto& o : board.Objects())
        on.insert(o.get());
    for (const auto& o : board.Objects()) {
        if (auto* s = dynamic_cast<const TSegment*>(o.get()); s && s->IsStub()) {
            ASSERT_TRUE(on.count(s->Component));
        }
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get())) {
            for (const TBauteilPin& p : c->Inputs())
                ASSERT_TRUE(on.count(p.Stub));
            for (const TBauteilPin& p : c->Outputs())
                ASSERT_TRUE(on.count(p.Stub));
        }
    }
}

// What ObjectsIn finds equals a scan of every object's bounds.
void expectIndexAgrees(const TPlatine& board)
{
    for (const TRect r : {TRect{0, 0, kBoardSize, kBoardSize}, TRect{1000, 1000, 1500, 1300}, TRect{4030, 400, 4030, 400},
                          TRect{-500, -500, 120, 130}, TRect{9000, 2000, 12000, 2100}}) {
        std::vector<TBauteil*> scanned;
        for (const auto& o : board.Objects()) {
            const TRect b = o->GetBounds();
            if (b.Left <= r.Right && r.Left <= b.Right && b.Top <= r.Bottom && r.Top <= b.Bottom)
                scanned.push_back(o.get());
        }
        ASSERT_EQ(board.ObjectsIn(r), scanned) << r.Left << ", " << r.Top;
    }
}

class LargeBoard : public testing::Test {
protected:
    LargeBoard() { registerEngineClasses(); }
};

TEST_F(LargeBoard, ADamagedListLeavesTheBoardAndItsNumbersAsTheyWere)
{
    TPlatine board;
    buildGates(board, kGates);
    board.SelectAll(false);
    const QByteArray before = writeBoard(board);
    const std::vector<int> numbers = componentNumbers(board);

    TPlatine source;
    buildGates(source, 300);
    auto label = std::make_unique<TText>();
    label->SetText(QStringLiteral("Legende"));
    source.Insert(std::move(label));
    AddMacro(source, 5000, 5000, [](TPlatine& inner) { buildGates(inner, 20); });
    buildGates(source, 50);
    const QByteArray bytes = writeBoard(source);

    int removed = 0;
    board.OnEntferneBauteil = [&](TPlatine&, TIOBauteil&) { ++removed; };
    for (const qsizetype cut : {bytes.size() / 2, bytes.size() * 9 / 10, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        removed = 0;
        EXPECT_THROW(readBoard(board, bytes.left(cut)), StreamError);
        EXPECT_GT(removed, 200);
        EXPECT_EQ(writeBoard(board), before);
        EXPECT_EQ(componentNumbers(board), numbers);
        expectNoStaleReferences(board);
        expectIndexAgrees(board);
    }

    // The whole list reads on from the numbers the board had.
    readBoard(board, bytes);
    EXPECT_EQ(findComponent<TBTAnd>(board, kGates + 1)->Number(), kGates + 1);
    EXPECT_EQ(findComponent<TBTAnd>(board, kGates + 350)->Number(), kGates + 350);
    expectNoStaleReferences(board);
}

// The gates in select mode, shown, nothing selected.
struct ShownGates {
    ShownGates()
    {
        board.SetView(&view);
        board.SetMode(TBoardMode::Select);
        buildGates(board, kGates);
        board.SelectAll(false);
    }
    ~ShownGates() { board.SetView(nullptr); }
    TestBoardView view;
    TPlatine board;
};

TEST_F(LargeBoard, TheIndexFollowsMovesDeletionsAndInsertions)
{
    ShownGates shown;
    TPlatine& board = shown.board;
    expectIndexAgrees(board);

    // A gate dragged 400 units to the right and 200 down.
    TBTAnd& gate = *findComponent<TBTAnd>(board, 64);
    BoardDriver drive(board);
    const QPoint from(gate.Body().Left + 10, gate.Body().Top + 10);
    drive.Drag(from, {from + QPoint(400, 200)});
    expectIndexAgrees(board);
    // The cursor over one of its connection points where it lies now.
    const TBauteilPin& pin = gate.Input(0);
    board.MouseMove({}, board.BoardToScreen(QPoint(pin.X, pin.Y)));
    EXPECT_EQ(board.CursorShape(), TBoardCursor::Connect);

    board.DeleteSelected();
    expectIndexAgrees(board);
    place<TBTAnd>(board, 1000, 1000);
    expectIndexAgrees(board);
}

// Drawing wires on a large board: each drawn wire is found through the
// board's index, which takes the wire in (and lets merged-away pieces go)
// without being made anew from the whole board, and still finds what a
// scan finds. The wires join what they touch as ever.
TEST_F(LargeBoard, DrawingWiresKeepsTheIndexWithoutMakingItAnew)
{
    TPlatine board;
    buildGates(board, kGates);
    expectIndexAgrees(board);
    const long long builds = board.IndexBuilds();
    std::vector<TBTAnd*> gates;
    for (int n = 1; n <= 40; ++n)
        gates.push_back(findComponent<TBTAnd>(board, n));
    // From each gate's output to the right, then on in two pieces (the
    // second merges with the first) to the input of the gate beside it.
    for (size_t i = 0; i + 1 < gates.size(); i += 2) {
        const TBauteilPin& out = gates[i]->Output(0);
        const TBauteilPin& in = gates[i + 1]->Input(1);
        const int mid = (out.X + in.X) / 2;
        board.AddDrawnWire(QPoint(out.X, out.Y), QPoint(mid, out.Y));
        board.AddDrawnWire(QPoint(mid, out.Y), QPoint(mid, (out.Y + in.Y) / 2));
        board.AddDrawnWire(QPoint(mid, (out.Y + in.Y) / 2), QPoint(mid, in.Y));
        board.AddDrawnWire(QPoint(mid, in.Y), QPoint(in.X, in.Y));
    }
    EXPECT_EQ(board.IndexBuilds(), builds);
    expectIndexAgrees(board);
    expectNoStaleReferences(board);
    board.PrepareSimulation();
    for (size_t i = 0; i + 1 < gates.size(); i += 2)
        EXPECT_EQ(gates[i + 1]->Input(1).Source, &gates[i]->Output(0)) << i;
    board.StopAll();
}

// Moving a wired gate straight on a large board: the bounds index follows
// the moved gate, its stubs and the wires the move lays or changes without
// being made anew, and the gate stays in its nets.
TEST_F(LargeBoard, MovingAWiredGateKeepsTheIndexWithoutMakingItAnew)
{
    ShownGates shown;
    TPlatine& board = shown.board;
    expectIndexAgrees(board);
    const long long builds = board.IndexBuilds();

    // Gate 66 drives an inverter: dragged down by two grid steps, and right.
    TBTAnd& gate = *findComponent<TBTAnd>(board, 66);
    const TBauteilPin& out = gate.Output(0);
    BoardDriver drive(board);
    for (const QPoint d : {QPoint(0, 40), QPoint(60, 0)}) {
        const QPoint from(gate.Body().Left + 10, gate.Body().Top + 10);
        drive.Drag(from, {from + d / 2, from + d});
    }
    EXPECT_EQ(board.IndexBuilds(), builds);
    expectIndexAgrees(board);
    expectNoStaleReferences(board);
    board.PrepareSimulation();
    int fed = 0;
    for (const auto& o : board.Objects())
        if (auto* inv = dynamic_cast<TBTInverter*>(o.get()))
            fed += inv->Input(0).Source == &out;
    EXPECT_EQ(fed, 1);
    board.StopAll();
}

// ------------------------------------------------------------- writing

TEST_F(LargeBoard, AnObjectInsertedBeyondWhatAFileHoldsComesOntoTheBoard)
{
    TPlatine board;
    const TRect b = place<TBTAnd>(board, 100, 160100).GetBounds();
    EXPECT_GE(b.Top, 0);
    EXPECT_LE(b.Bottom, kBoardSize);
    EXPECT_EQ(b.Left, place<TBTAnd>(board, 100, 100).GetBounds().Left);
    const TRect left = place<TBTAnd>(board, -300000, 500).GetBounds();
    EXPECT_EQ(left.Left, 0);
}

// Objects inserted where a file cannot hold them, each where another lies
// already: a component where the pins of one inserted before would meet
// its own, a wire on another wire, a component whose input would land on
// the end of a wired net. After the preparation every net holds the pins
// and wires of one owner only.
TEST_F(LargeBoard, AnObjectInsertedBeyondWhatAFileHoldsJoinsNoNet)
{
    TPlatine board;
    const auto wireAt = [&board](QPoint a, QPoint b) -> TSegment& {
        return board.Insert(std::make_unique<TSegment>(a, b));
    };
    // Where a gate inserted at (6000, 260000) comes by the least distance.
    TPlatine scratch;
    const TBauteilPin& landing = place<TBTAnd>(scratch, 6000, 260000).Input(0);
    // A gate on the board whose output net ends there.
    auto& driver = place<TBTAnd>(board, 6000, 1000);
    const TBauteilPin& out = driver.Output(0);
    board.AddWire(QPoint(out.X, out.Y), QPoint(out.X + 100, out.Y));
    board.AddWire(QPoint(out.X + 100, out.Y), QPoint(out.X + 100, landing.Y));
    board.AddWire(QPoint(landing.X, landing.Y), QPoint(out.X + 100, landing.Y));

    auto& first = place<TBTAnd>(board, 1000, 260000);
    auto& second = place<TBTAnd>(board, 1000, 260000);
    TSegment& w1 = wireAt(QPoint(3000, 300000), QPoint(3400, 300000));
    TSegment& w2 = wireAt(QPoint(3000, 300000), QPoint(3400, 300000));
    auto& third = place<TBTAnd>(board, 6000, 260000);
    for (const TIOBauteil* c : {&first, &second, &third}) {
        const TRect b = c->GetBounds();
        EXPECT_GE(b.Top, 0);
        EXPECT_LE(b.Bottom, kBoardSize);
    }
    // Each came where the least distance takes it, or on from there.
    EXPECT_EQ(first.X, second.X);
    EXPECT_NE(first.Y, second.Y);
    EXPECT_EQ(w1.End1.x(), w2.End1.x());
    EXPECT_NE(w1.End1.y(), w2.End1.y());

    board.PrepareSimulation();
    std::map<int, std::set<std::string>> owners;
    for (const auto& o : board.Objects()) {
        const auto* s = dynamic_cast<const TSegment*>(o.get());
        if (!s)
            continue;
        std::string owner = "wires of " + driver.GetName().toStdString();
        if (s->IsStub() && s->Component != &driver)
            owner = s->Component->GetName().toStdString() + (s->IsInputStub ? " input " : " output ") +
                    std::to_string(s->PinIndex);
        else if (s == &w1 || s == &w2)
            owner = s == &w1 ? "w1" : "w2";
        owners[s->NetNumber].insert(owner);
    }
    for (const auto& [net, members] : owners)
        EXPECT_EQ(members.size(), 1u) << "net " << net << " joins " << testing::PrintToString(members);
    board.StopAll();
}

TEST_F(LargeBoard, ABoardWithObjectsAtItsEdgesReadsBack)
{
    TPlatine board;
    auto& corner = place<TBTAnd>(board, 0, 0);
    corner.MoveBy(-corner.GetBounds().Left, -corner.GetBounds().Top);
    auto& far = place<TBTAnd>(board, kBoardSize, kBoardSize);
    far.MoveBy(kBoardSize - far.GetBounds().Right, kBoardSize - far.GetBounds().Bottom);
    board.AddWire(QPoint(0, kBoardSize), QPoint(kBoardSize, kBoardSize));
    auto label = std::make_unique<TText>();
    label->X = kBoardSize - 100;
    label->Y = kBoardSize - 50;
    label->SetText(QStringLiteral("Ecke"));
    board.Insert(std::move(label));
    const QByteArray bytes = writeBoard(board);
    TPlatine copy;
    readBoard(copy, bytes);
    EXPECT_EQ(writeBoard(copy), bytes);
    EXPECT_EQ(findComponent<TBTAnd>(copy, 2)->X, far.X);
}

TEST_F(LargeBoard, TheWriterRefusesWhatTheReaderWouldRefuse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.prj"));
    std::unique_ptr<TDesign> design = CreateDesign();
    const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
    // Each object put where a file cannot hold it behind the board's back.
    const std::vector<std::pair<const char*, std::function<void(TPlatine&)>>> cases = {
        {"AND2", [](TPlatine& b) { findComponent<TBTAnd>(b, 2)->Y = 160100; }},
        {"TSegment", [](TPlatine& b) { b.AddWire(QPoint(0, 100), QPoint(100, 100)).End1.setX(-100001); }},
        {"TText", [](TPlatine& b) {
             auto label = std::make_unique<TText>();
             b.Insert(std::move(label)).X = 40000;
         }},
    };
    for (const auto& [name, misplace] : cases) {
        SCOPED_TRACE(name);
        TPlatine board;
        place<TBTAnd>(board, 100, 100);
        place<TBTAnd>(board, 400, 100);
        QString error;
        ASSERT_TRUE(SaveProjectFile(path, {board, *design, record}, {}, &error)) << error.toStdString();
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray good = saved.readAll();
        saved.close();

        misplace(board);
        EXPECT_FALSE(SaveProjectFile(path, {board, *design, record}, {}, &error));
        EXPECT_TRUE(error.contains(QLatin1String(name))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("außerhalb"))) << error.toStdString();
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), good);
    }
}

} // namespace
