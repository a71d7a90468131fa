// The board widget: mouse input in the scroll box reaches the board as
// paint-box pixels, the wheel zooms, the scroll bars follow the board, and
// a change repaints only the rectangles it invalidated.

#include "core/Schaltung.h"
#include "core/ui/PlatineView.h"
#include "core/ui/ScrollBoxEx.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/DemoCircuit.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class BoardWidget : public testing::Test {
protected:
    BoardWidget()
    {
        box.resize(820, 620);
        box.setFrameShape(QFrame::NoFrame);
        board.SetMode(TBoardMode::Select);
        view->SetBoard(&board);
        board.SetZoom(15.875);  // a pixel is a board unit
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A board point in the view's own coordinates.
    QPoint at(int x, int y) const { return board.BoardToScreen(QPoint(x, y)); }

    TPlatine board;
    TScrollBoxEx box;
    TPlatineView* view = new TPlatineView(&box);
    BoardDriver drive{board};
};

TEST_F(BoardWidget, MouseInWireModeDrawsSegments)
{
    board.SetMode(TBoardMode::Wire);
    QTest::mouseMove(view, at(203, 197));
    QTest::mouseClick(view, Qt::LeftButton, {}, at(203, 197));
    QTest::mouseMove(view, at(411, 214));
    EXPECT_EQ(board.TempLineEnd(), QPoint(420, 200));
    QTest::mouseClick(view, Qt::LeftButton, {}, at(411, 214));
    QTest::mouseMove(view, at(431, 386));
    QTest::mouseClick(view, Qt::LeftButton, {}, at(431, 386));
    QTest::mouseClick(view, Qt::RightButton, {}, at(431, 386));
    EXPECT_EQ(drive.WireTexts(), (std::vector<std::string>{"200,200-420,200", "420,200-420,380"}));
    EXPECT_EQ(board.Mode(), TBoardMode::Wire);
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    QTest::mouseClick(view, Qt::RightButton, {}, at(431, 386));
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BoardWidget, DraggingMovesTheSelectionAndADoubleClickEdits)
{
    TTestAnd& gate = drive.Place<TTestAnd>(300, 300);
    QTest::mousePress(view, Qt::LeftButton, {}, at(350, 350));
    QTest::mouseMove(view, at(390, 350));
    QTest::mouseMove(view, at(430, 370));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(430, 370));
    EXPECT_EQ(QPoint(gate.X, gate.Y), QPoint(380, 320));
    EXPECT_TRUE(gate.GetSelected());
    // A double click on a component without a dialog changes nothing.
    doubleClick(view, Qt::LeftButton, at(430, 370));
    EXPECT_EQ(QPoint(gate.X, gate.Y), QPoint(380, 320));
}

TEST_F(BoardWidget, WheelZoomsAndTheScrollBarsFollowTheBoard)
{
    board.SetZoom(5);
    board.SetScroll(QPoint(300, 200));
    view->GeometryChanged();
    EXPECT_EQ(view->size(), QSize(6299, 6299));
    EXPECT_EQ(box.horizontalScrollBar()->value(), 300);
    EXPECT_EQ(box.verticalScrollBar()->value(), 200);

    const QPoint where = board.Scroll() + QPoint(200, 150);
    const QPoint under = board.ScreenToBoard(where);
    QWheelEvent wheel(QPointF(where), QPointF(view->mapToGlobal(where)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(board.Zoom(), 5.5);
    EXPECT_EQ(view->size(), board.PaintBoxSize());
    EXPECT_EQ(QPoint(box.horizontalScrollBar()->value(), box.verticalScrollBar()->value()), board.Scroll());
    // The point under the wheel is now in the middle of the view.
    const QPoint middle = board.Scroll() + QPoint(box.viewport()->width() / 2, box.viewport()->height() / 2);
    EXPECT_LE((board.ScreenToBoard(middle) - under).manhattanLength(), 4);

    // The user scrolls: the board takes the position.
    box.horizontalScrollBar()->setValue(1000);
    EXPECT_EQ(board.Scroll().x(), 1000);

    // No zoom while a wire is drawn.
    board.SetMode(TBoardMode::Wire);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(board.Zoom(), 5.5);
}

TEST_F(BoardWidget, RepaintsOnlyWhatChangedAndWhatComesIntoView)
{
    BuildDemoCircuit(board);
    board.SetZoom(10);
    board.SetScroll(board.BoardToScreen(QPoint(900, 700)));
    view->GeometryChanged();
    settle();
    const QSize client = box.viewport()->size();
    const qint64 full = view->PaintedAreaPixels();
    EXPECT_GE(full, qint64(client.width()) * client.height());

    // One gate changes: about its own pixels are painted again.
    TBauteil* gate = nullptr;
    for (const auto& o : board.Objects())
        if (!gate && dynamic_cast<TTestAnd*>(o.get()))
            gate = o.get();  // the first, at (1500, 1000)
    ASSERT_NE(gate, nullptr);
    qint64 before = view->PaintedAreaPixels();
    board.SelectObject(gate, true);
    settle();
    const QRect bounds = board.BoardToScreen(gate->GetBounds());
    const qint64 painted = view->PaintedAreaPixels() - before;
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, qint64(bounds.width() + 8) * (bounds.height() + 8));

    // Scrolling by 40 pixels paints a strip of 40 pixels.
    before = view->PaintedAreaPixels();
    box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->value() + 40);
    settle();
    EXPECT_EQ(view->PaintedAreaPixels() - before, 40 * client.height());

    // Suppressed painting paints nothing and keeps the change for later.
    before = view->PaintedAreaPixels();
    board.PaintingSuppressed = true;
    view->RepaintAll();
    settle();
    EXPECT_EQ(view->PaintedAreaPixels(), before);
    board.PaintingSuppressed = false;
    view->update();
    settle();
    EXPECT_EQ(view->PaintedAreaPixels() - before, qint64(client.width()) * client.height());
}

TEST_F(BoardWidget, SwitchingBoardsKeepsEachBoardsPlace)
{
    TPlatine other;
    other.SetZoom(8);
    other.SetScroll(QPoint(700, 400));
    board.SetScroll(QPoint(100, 100));
    view->SetBoard(&other);
    EXPECT_EQ(other.View(), view);
    EXPECT_EQ(board.View(), nullptr);
    EXPECT_EQ(view->size(), other.PaintBoxSize());
    EXPECT_EQ(box.horizontalScrollBar()->value(), 700);
    view->SetBoard(&board);
    EXPECT_EQ(box.horizontalScrollBar()->value(), 100);
    EXPECT_EQ(board.View(), view);
}

} // namespace
