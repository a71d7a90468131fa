/*
 * Drives the scroll bars of a TScrollBoxEx with synthetic mouse, wheel and key events and checks
 * which codes OnScroll reports, and when. The fixture records each report in two parallel lists,
 * which grow until forget() empties them, so a test that compares a whole sequence calls it
 * between steps. A click or drag on a bar ends with SB_ENDSCROLL, while the wheel, keys and
 * triggered actions report their code alone. Smooth scrolling decides whether the content follows
 * the thumb during a drag or moves on release; the thumb's moves are reported either way.
 */
#include "core/ui/ScrollBoxEx.h"
#include "tests/support/ScrollBars.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Codes = std::vector<std::pair<int, int>>;

// A 200x200 box over a 1000x1000 content that records every OnScroll with
// the bar's value at that moment.
class ScrollBoxExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content = new QWidget;
        content->setFixedSize(1000, 1000);
        box.setWidget(content);
        box.resize(200, 200);
        box.show();
        // The bars' ranges come from the laid-out box, so it has to be shown and its events
        // handled before a test looks at them.
        QApplication::processEvents();
        QObject::connect(&box, &TScrollBoxEx::OnScroll, [this](int code, int horizontal) {
            codes.emplace_back(code, horizontal);
            QScrollBar* bar = horizontal ? box.horizontalScrollBar() : box.verticalScrollBar();
            // Read while the signal is being handled, so entry n of valuesSeen belongs to entry n
            // of codes, and a report sent before the scroll would show the old value.
            valuesSeen.push_back(bar->value());
        });
    }

    void forget()
    {
        codes.clear();
        valuesSeen.clear();
    }

    QScrollBar* vbar() const { return box.verticalScrollBar(); }
    QScrollBar* hbar() const { return box.horizontalScrollBar(); }

    static QPoint centreOf(QScrollBar* bar, QStyle::SubControl part) { return scrollBarPartCentre(*bar, part); }

    // held is the button state after the event, so a press passes the left button and a release
    // none; a move has no button of its own. sendEvent delivers the event before it returns.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    void click(QScrollBar* bar, QStyle::SubControl part)
    {
        const QPoint at = centreOf(bar, part);
        mouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // Drags the vertical thumb down by `dy`, calling `during` before release.
    template <class F>
    void dragThumb(int dy, F during)
    {
        const QPoint from = centreOf(vbar(), QStyle::SC_ScrollBarSlider);
        mouse(vbar(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(vbar(), QEvent::MouseMove, from + QPoint(0, dy / 2), Qt::LeftButton);
        mouse(vbar(), QEvent::MouseMove, from + QPoint(0, dy), Qt::LeftButton);
        during();
        mouse(vbar(), QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::NoButton);
    }

    TScrollBoxEx box;
    QWidget* content = nullptr;
    Codes codes;
    std::vector<int> valuesSeen;
};

} // namespace

TEST_F(ScrollBoxExTest, ClicksReportTheirCodeAfterScrollingThenEndScroll)
{
    ASSERT_GT(vbar()->maximum(), 0);
    click(vbar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_LINEDOWN, 0}, {TScrollBoxEx::SB_ENDSCROLL, 0}}));
    EXPECT_EQ(valuesSeen.front(), vbar()->singleStep());  // already scrolled when reported
    EXPECT_EQ(content->y(), -vbar()->singleStep());

    forget();
    // Undoes the line step, because the page click that follows expects the bar exactly one page
    // step from 0.
    click(vbar(), QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_LINEUP, 0}, {TScrollBoxEx::SB_ENDSCROLL, 0}}));
    EXPECT_EQ(vbar()->value(), 0);

    forget();
    click(vbar(), QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_PAGEDOWN, 0}, {TScrollBoxEx::SB_ENDSCROLL, 0}}));
    EXPECT_EQ(vbar()->value(), vbar()->pageStep());

    forget();
    click(vbar(), QStyle::SC_ScrollBarSubPage);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_PAGEUP, 0}, {TScrollBoxEx::SB_ENDSCROLL, 0}}));

    forget();
    click(hbar(), QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_LINEDOWN, 1}, {TScrollBoxEx::SB_ENDSCROLL, 1}}));
    EXPECT_EQ(content->x(), -hbar()->singleStep());
}

TEST_F(ScrollBoxExTest, SmoothScrollingMovesTheContentDuringADrag)
{
    EXPECT_TRUE(box.smoothScrolling());
    EXPECT_TRUE(vbar()->hasTracking());
    int duringDrag = -1;
    dragThumb(40, [&] { duringDrag = -content->y(); });
    EXPECT_GT(duringDrag, 0);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), std::make_pair(int(TScrollBoxEx::SB_THUMBTRACK), 0));
    EXPECT_EQ(codes[codes.size() - 2], std::make_pair(int(TScrollBoxEx::SB_THUMBPOSITION), 0));
    EXPECT_EQ(codes.back(), std::make_pair(int(TScrollBoxEx::SB_ENDSCROLL), 0));
    // The last two codes are checked above; i + 2 < size() leaves them out without subtracting
    // from an unsigned size.
    for (std::size_t i = 0; i + 2 < codes.size(); ++i)
        EXPECT_EQ(codes[i].first, TScrollBoxEx::SB_THUMBTRACK);
    EXPECT_EQ(valuesSeen.back(), vbar()->value());
}

TEST_F(ScrollBoxExTest, WithoutSmoothScrollingTheContentMovesOnRelease)
{
    box.setSmoothScrolling(false);
    EXPECT_FALSE(box.property("SmoothScrolling").toBool());
    EXPECT_FALSE(vbar()->hasTracking());
    EXPECT_FALSE(hbar()->hasTracking());
    // Content that has not scrolled gives 0, so the start value -1 tells a callback that did not
    // run from content that stood still.
    int duringDrag = -1;
    dragThumb(40, [&] { duringDrag = -content->y(); });
    EXPECT_EQ(duringDrag, 0);
    EXPECT_GT(vbar()->value(), 0);
    EXPECT_EQ(-content->y(), vbar()->value());
    // The thumb's moves are still reported while it is dragged.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front().first, TScrollBoxEx::SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2].first, TScrollBoxEx::SB_THUMBPOSITION);
    EXPECT_EQ(valuesSeen[valuesSeen.size() - 2], vbar()->value());  // position reported after the move
    EXPECT_EQ(codes.back().first, TScrollBoxEx::SB_ENDSCROLL);
}

TEST_F(ScrollBoxExTest, WheelAndKeysReportLinesAndPages)
{
    // An angle of 120 is one notch of a common wheel. It gives a single line code, and the test
    // asks just for some movement, as a notch may scroll several lines.
    QWheelEvent down(QPointF(50, 50), box.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &down);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_LINEDOWN, 0}}));
    EXPECT_GT(valuesSeen.front(), 0);

    forget();
    QWheelEvent up(QPointF(50, 50), box.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &up);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_LINEUP, 0}}));
    EXPECT_EQ(vbar()->value(), 0);

    forget();
    QTest::keyClick(&box, Qt::Key_PageDown);
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Right);
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_PAGEDOWN, 0}, {TScrollBoxEx::SB_LINEDOWN, 0}, {TScrollBoxEx::SB_LINEDOWN, 1}}));
    // Index 1 is the report of the Down key: the bar then stands one page and one line from 0. The
    // Right key after it moves the other bar.
    EXPECT_EQ(valuesSeen[1], vbar()->pageStep() + vbar()->singleStep());
}

TEST_F(ScrollBoxExTest, CodeThatSetsAPositionIsNoScroll)
{
    vbar()->setValue(100);
    box.ensureVisible(900, 900);
    // Events are handled before the check, so a report that was queued would be caught as well.
    QApplication::processEvents();
    EXPECT_TRUE(codes.empty());

    // An action triggered from code is reported once it has been carried out.
    vbar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    EXPECT_EQ(codes, (Codes{{TScrollBoxEx::SB_BOTTOM, 0}}));
    EXPECT_EQ(valuesSeen.back(), vbar()->maximum());
    vbar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QApplication::processEvents();
    EXPECT_EQ(codes.back(), std::make_pair(int(TScrollBoxEx::SB_TOP), 0));
    EXPECT_EQ(valuesSeen.back(), 0);
}
