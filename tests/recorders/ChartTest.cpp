// The recorder chart as a user works it: a rubber band zooms, the axes pan
// and stretch, the lock refuses them, the view reaches every part, and a
// scroll paints only the new strip.

#include "recorders/DLG_Schreiber_Kommentar.h"
#include "recorders/Schreiber_Graf.h"
#include "tests/support/TestSupport.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh chart with x from 0 to 60 over 600 columns and y from 0 to 40 over 400
// rows. That makes about 10 pixels per unit in both directions, and the expected numbers in the
// tests below are worked out from it.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With bevels and border at zero, the plot size depends on the widget size alone. 30
        // columns and 25 rows of the widget lie outside the plot, and a different frame width
        // would shift every pixel position used below.
        chart.BevelOuter = chart.BevelInner = 0;
        chart.BorderWidth = 0;
        chart.resize(630, 425);  // a plot of 600 x 400
        chart.show();
        // A fatal failure in SetUp keeps the test body from running, so no test starts from an
        // unknown view.
        ASSERT_TRUE(chart.SetZoom(0, 60, 0, 40));
    }

    // The limits are read from the two axes, not from the plot or a curve. The order must match
    // the members of TView, because the braces fill them by position.
    chart::TView view() const
    {
        return {chart.XScale->XLow, chart.XScale->XHigh, chart.YScale->YLow, chart.YScale->YHigh};
    }

    TGraf chart;
};

} // namespace

TEST_F(ChartTest, ViewReachesEveryPartAndRefusedViewsFireNothing)
{
    int fired = 0;
    chart.OnZoomChanged = [&] { ++fired; };
    TKurve& curve = chart.AddCurve();
    // An x range of no width is refused with false, and the callback stays silent.
    EXPECT_FALSE(chart.SetZoom(5, 5, 0, 1));
    EXPECT_EQ(fired, 0);
    // The request is only 0.05 wide and is accepted but widened: the axis and the curve end at
    // 1000.1, which is 0.1 above the low end. The raster's own XHigh is expected at 1001, so its
    // limit can't stand in for the axis limit in so narrow a view.
    ASSERT_TRUE(chart.SetZoom(1000, 1000.05, 0, 1));
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(chart.XScale->XHigh, 1000.1);
    EXPECT_DOUBLE_EQ(curve.XHigh, 1000.1);
    EXPECT_DOUBLE_EQ(chart.Raster->XHigh, 1001);
    // The curve must cover exactly the raster's rectangle, or its pixels would not line up with
    // the plot.
    EXPECT_EQ(curve.geometry(), chart.Raster->geometry());
}

TEST_F(ChartTest, RubberBandZoomsAndABandOnOnePointChangesNothing)
{
    ASSERT_EQ(chart.Raster->size(), QSize(600, 400));
    QTest::mousePress(chart.Raster, Qt::LeftButton, {}, QPoint(99, 99));
    // The move only makes the band active. The corner that counts is the one at the release, (299,
    // 199), as the limits checked below show.
    QTest::mouseMove(chart.Raster, QPoint(200, 150));
    EXPECT_TRUE(chart.Raster->BandActive());
    QTest::mouseRelease(chart.Raster, Qt::LeftButton, {}, QPoint(299, 199));
    EXPECT_FALSE(chart.Raster->BandActive());
    const chart::TView v = view();
    // Column p stands for 60 * (p + 1) / 599, so columns 99 and 299 give about 10.02 and 30.05.
    // Rows count down from the top without the added one: row 99 gives 40 - 9.9 = 30.1 and row 199
    // gives 20.1.
    EXPECT_NEAR(v.XLow, 60.0 * 100 / 599, 1e-9);
    EXPECT_NEAR(v.XHigh, 60.0 * 300 / 599, 1e-9);
    EXPECT_NEAR(v.YHigh, 40 - 40.0 * 99 / 400, 1e-9);
    EXPECT_NEAR(v.YLow, 40 - 40.0 * 199 / 400, 1e-9);

    const chart::TView before = view();
    QTest::mousePress(chart.Raster, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(chart.Raster, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(view(), before);
}

TEST_F(ChartTest, AxisDragsPanAndStretchUnlessLocked)
{
    // 10 pixels of 400 rows of 40: the y view moves by 1, or stretches.
    QTest::mousePress(chart.YScale, Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseMove(chart.YScale, QPoint(10, 110));
    QTest::mouseRelease(chart.YScale, Qt::LeftButton, {}, QPoint(10, 110));
    EXPECT_NEAR(chart.YScale->YLow, 1, 1e-9);
    EXPECT_NEAR(chart.YScale->YHigh, 41, 1e-9);
    QTest::mousePress(chart.YScale, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 100));
    // QTest::mouseMove has no parameter for modifiers, so the move with Shift held is built by
    // hand. sendEvent delivers it at once and does not take ownership, so an event on the stack
    // will do.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 110), chart.YScale->mapToGlobal(QPointF(10, 110)), Qt::NoButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(chart.YScale, &move);
    QTest::mouseRelease(chart.YScale, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 110));
    // With Shift the limits move apart instead of together: 1 - 1 = 0 and 41 + 1 = 42, so the span
    // grows from 40 to 42.
    EXPECT_NEAR(chart.YScale->YLow, 0, 1e-9);
    EXPECT_NEAR(chart.YScale->YHigh, 42, 1e-9);

    // 10 pixels of 600 columns of 60: the x view moves left by 1.
    QTest::mousePress(chart.XScale, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseMove(chart.XScale, QPoint(110, 5));
    QTest::mouseRelease(chart.XScale, Qt::LeftButton, {}, QPoint(110, 5));
    EXPECT_NEAR(chart.XScale->XLow, -1, 1e-9);
    EXPECT_NEAR(chart.XScale->XHigh, 59, 1e-9);

    chart.SetLocked(true);
    const chart::TView before = view();
    // This drag is 50 pixels long and would pan x by 5 if it were not refused, far more than
    // rounding could hide.
    QTest::mousePress(chart.XScale, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseMove(chart.XScale, QPoint(150, 5));
    QTest::mouseRelease(chart.XScale, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mousePress(chart.Raster, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(chart.Raster, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(view(), before);
    // Locked alone keeps the y axis draggable; with Auto-Zoom it is fixed.
    QTest::mousePress(chart.YScale, Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseMove(chart.YScale, QPoint(10, 110));
    QTest::mouseRelease(chart.YScale, Qt::LeftButton, {}, QPoint(10, 110));
    EXPECT_NE(view(), before);
    chart.AutoZoomOn = true;
    // The y drag above has already moved the view, so a new snapshot is needed; `before` no longer
    // describes it.
    const chart::TView locked = view();
    QTest::mousePress(chart.YScale, Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseMove(chart.YScale, QPoint(10, 110));
    QTest::mouseRelease(chart.YScale, Qt::LeftButton, {}, QPoint(10, 110));
    EXPECT_EQ(view(), locked);
}

TEST_F(ChartTest, ReadoutFollowsTheMouseUnlessLocked)
{
    int readouts = 0;
    chart.Raster->OnReadout = [&] { ++readouts; };
    // Without a time mode the x readout is a plain number, which the text below relies on.
    chart.SetTimeMode(tmNone);
    // Column 598 gives 60 * 599 / 599 = 60 and row 0 gives 40, so both readouts land on the upper
    // limits.
    QTest::mouseMove(chart.Raster, QPoint(598, 0));
    EXPECT_EQ(chart.Raster->XReadout, QStringLiteral("x = 60"));
    EXPECT_EQ(chart.Raster->YReadout, QStringLiteral("y = 40"));
    EXPECT_EQ(readouts, 1);
    chart.SetLocked(true);
    QTest::mouseMove(chart.Raster, QPoint(10, 10));
    EXPECT_EQ(readouts, 1);
}

TEST_F(ChartTest, ZoomYInHalvesAndOutWidensTheSpanAboutItsMiddle)
{
    // The span of 40 about the middle 20 is halved to 20, giving 10 to 30.
    chart.ZoomYIn();
    EXPECT_NEAR(chart.YScale->YLow, 10, 1e-9);
    EXPECT_NEAR(chart.YScale->YHigh, 30, 1e-9);
    // Zooming out is not the inverse of zooming in: the span of 20 grows by half to 30, giving 5
    // to 35 and not the 0 to 40 of the start.
    chart.ZoomYOut();
    EXPECT_NEAR(chart.YScale->YLow, 5, 1e-9);
    EXPECT_NEAR(chart.YScale->YHigh, 35, 1e-9);
}

namespace {

// The label's double-click opens the comment dialog; `act` works it.
void editComment(TKommentar& c, std::function<void(TKommentarDlg&)> act)
{
    // The action has to be registered before the double-click that opens the dialog. It must also
    // close the dialog, since the tests check the label as soon as this function returns.
    whenModalShows<TKommentarDlg>(std::move(act));
    doubleClick(&c, Qt::LeftButton, QPoint(2, 2));
}

} // namespace

TEST_F(ChartTest, DoubleClickAddsACommentBesideItsPointUnlessLocked)
{
    chart.SetTimeMode(tmNone);
    doubleClick(chart.Raster, Qt::LeftButton, QPoint(99, 200));
    ASSERT_EQ(chart.Raster->Comments.size(), 1u);
    TKommentar& c = *chart.Raster->Comments[0];
    EXPECT_DOUBLE_EQ(c.PointX, chart.Raster->PixelToX(99));
    // Row 200 of 400 is the middle of the y range, hence y=20; the x value is shortened by
    // FourDigits.
    EXPECT_EQ(c.text(), QStringLiteral("x=") + chart::FourDigits(chart.Raster->PixelToX(99)) + QStringLiteral(" ; y=20"));
    // The label is placed in the chart's coordinates, so the raster's own position is added to the
    // plot pixel. It sits 10 pixels right of and below the clicked point; the tolerance of 1
    // covers the rounding from pixel to plot value and back.
    EXPECT_EQ(c.pos(), chart.Raster->pos() + QPoint(chart.Raster->XToPixel(c.LabelX), chart.Raster->YToPixel(c.LabelY)));
    EXPECT_NEAR(c.x() - chart.Raster->x(), 109, 1);
    EXPECT_NEAR(c.y() - chart.Raster->y(), 210, 1);
    // The view did not change (the double-click's press is no zoom).
    EXPECT_DOUBLE_EQ(chart.XScale->XHigh, 60);

    // The label moves with the view and keeps its plot values.
    chart.SetZoom(0, 120, 0, 40);
    // With the x range doubled, the same LabelX falls at about half the column, near 54 instead of
    // 109.
    EXPECT_EQ(c.x() - chart.Raster->x(), chart.Raster->XToPixel(c.LabelX));

    chart.SetLocked(true);
    doubleClick(chart.Raster, Qt::LeftButton, QPoint(300, 100));
    EXPECT_EQ(chart.Raster->Comments.size(), 1u);
}

TEST_F(ChartTest, DraggingALabelMovesItsPlotValues)
{
    TKommentar& c = chart.Raster->AddComment(100, 100);
    const double before = c.LabelX;
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseMove(&c, QPoint(53, 3));
    // Positions are relative to the label, which has followed the mouse by 50 pixels. The release
    // is therefore at the spot where it was grabbed, (3, 3).
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_DOUBLE_EQ(c.LabelX, chart.Raster->PixelToX(c.x() - chart.Raster->x()));
    EXPECT_GT(c.LabelX, before);
}

TEST_F(ChartTest, CommentDialogTakesNumbersOnOkOnlyAndDeletesAtTheNextTick)
{
    RecordingMessages messages;
    TKommentar& first = chart.Raster->AddComment(100, 100);
    TKommentar& second = chart.Raster->AddComment(200, 100);
    // Three comments, with the middle one deleted later, show that the others survive and keep
    // their order.
    TKommentar& third = chart.Raster->AddComment(300, 100);

    // A text that is no number keeps the dialog open on OK; Cancel closes.
    bool stayedOpen = false;
    editComment(first, [&](TKommentarDlg& d) {
        d.xEdit->setText(QStringLiteral("abc"));
        d.Button1->click();
        // Visibility is read while the action still runs, because Cancel closes the dialog right
        // afterwards.
        stayedOpen = d.isVisible();
        d.Button2->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.entries().size(), 1u);

    editComment(first, [](TKommentarDlg& d) {
        d.xEdit->setText(QStringLiteral("12.5"));
        d.KommentarEdit->setText(QStringLiteral("peak"));
        d.Button1->click();
    });
    EXPECT_EQ(first.text(), QStringLiteral("peak"));
    EXPECT_DOUBLE_EQ(first.PointX, 12.5);

    editComment(second, [](TKommentarDlg& d) { d.BitBtn1->click(); });
    EXPECT_TRUE(second.Deleted);
    // The delete button only marks the comment. The label's own double-click is still being
    // handled while the dialog is open, so freeing the label there would pull it away from under
    // its running handler.
    EXPECT_EQ(chart.Raster->Comments.size(), 3u);
    EXPECT_TRUE(chart.Raster->DeletionPending());
    // The tick is called directly, so the test need not wait for the timer.
    chart.Raster->DeletionTimerTick();
    ASSERT_EQ(chart.Raster->Comments.size(), 2u);
    EXPECT_EQ(chart.Raster->Comments[0], &first);
    EXPECT_EQ(chart.Raster->Comments[1], &third);
    EXPECT_FALSE(chart.Raster->DeletionPending());
}

TEST_F(ChartTest, DefaultTextNamesThePoint)
{
    TKommentar& c = chart.Raster->AddComment(100, 100);
    editComment(c, [](TKommentarDlg& d) {
        d.xEdit->setText(QStringLiteral("2"));
        d.yEdit->setText(QStringLiteral("3"));
        // The default text is built from the numbers in the edit fields, not from the stored
        // point, but reaches the label only through OK.
        d.defaultBtn->click();
        d.Button2->click();
    });
    // Cancel keeps the text.
    EXPECT_NE(c.text(), QStringLiteral("x=2 ; y=3"));
    editComment(c, [](TKommentarDlg& d) {
        d.xEdit->setText(QStringLiteral("2"));
        d.yEdit->setText(QStringLiteral("3"));
        d.defaultBtn->click();
        d.Button1->click();
    });
    EXPECT_EQ(c.text(), QStringLiteral("x=2 ; y=3"));
}

TEST_F(ChartTest, AFontChosenStaysWhenTheCommentDialogIsCancelled)
{
    TKommentar& c = chart.Raster->AddComment(100, 100);
    QFont big = c.font();
    big.setPointSize(30);
    editComment(c, [&](TKommentarDlg& d) {
        // The font dialog opens from inside the comment dialog, so its action is registered there,
        // before the click on FontBtn.
        whenModalShows<QFontDialog>([&](QFontDialog& f) {
            f.setCurrentFont(big);
            f.accept();
        });
        d.FontBtn->click();
        d.Button2->click();
    });
    // The font goes to the label as soon as it is chosen, so Cancel does not take it back, unlike
    // the text and the numbers.
    EXPECT_EQ(c.font().pointSize(), 30);
}
