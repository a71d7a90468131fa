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

#include <set>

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

TEST_F(LargeBoard, TheIndexFollowsMovesDeletionsAndInsertions)
{
    TestBoardView view;
    TPlatine board;
    board.SetView(&view);
    board.SetMode(TBoardMode::Select);
    buildGates(board, kGates);
    board.SelectAll(false);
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
    board.SetView(nullptr);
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
