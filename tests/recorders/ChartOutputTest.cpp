// The recorder chart on paper, the preview's sheet and the clipboard: what
// each target draws at its scale, and a real PDF printout.

#include "core/ui/PreviewDlg.h"
#include "recorders/Schreiber_Graf.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Shows a chart of fixed size and lets the tests inspect its output. printed() draws the chart
// onto a recording device and returns the drawing operations, which the tests search by kind, text
// or pen colour; the clipboard, PDF and preview tests look at the finished result instead.
class ChartOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.BevelOuter = chart.BevelInner = 0;
        chart.BorderWidth = 0;
        chart.resize(630, 425);
        chart.SetPlotColour(clYellow);
        // linesIn tells lines apart by pen colour alone, so the zero lines get a colour of their
        // own.
        chart.Raster->ZeroColour = clBlue;
        chart.show();
    }

    // What PlotTo draws onto a printer page of 2000 x 3000 pixels.
    std::vector<DrawOp> printed(bool background = false)
    {
        RecordingDevice device(2000, 3000);
        {
            // The inner block ends the painter before the recorded operations are read.
            QPainter p(&device);
            // PlotTo works on a copy, so the chart's own print settings stay as the test set them.
            TPrintSettings s = chart.PrintSettings;
            chart.PlotTo(p, QSize(2000, 3000), TPlotTarget::Printer, false, background, s);
        }
        return device.ops();
    }

    static int linesIn(const std::vector<DrawOp>& ops, const QColor& colour)
    {
        return int(std::count_if(ops.begin(), ops.end(),
                                 [&](const DrawOp& op) { return op.kind == DrawOp::Line && op.pen.color() == colour; }));
    }

    TGraf chart;
};

} // namespace

TEST_F(ChartOutput, ZeroLinesArePrintedOnlyWhenZeroLiesInTheView)
{
    // Both ranges contain zero, which gives one vertical and one horizontal line. In the second
    // view, 10 to 50 by 5 to 30, neither does.
    ASSERT_TRUE(chart.SetZoom(-10, 50, -5, 30));
    EXPECT_EQ(linesIn(printed(), Qt::blue), 2);
    ASSERT_TRUE(chart.SetZoom(10, 50, 5, 30));
    EXPECT_EQ(linesIn(printed(), Qt::blue), 0);
}

TEST_F(ChartOutput, ClockTimeTickAtZeroHasItsDateOnPaperOnly)
{
    chart.SetTimeMode(tmUhrzeit);
    chart.SetStartZeit(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    // The view starts at -100, so the tick at zero lies inside the plot and not on its edge.
    ASSERT_TRUE(chart.SetZoom(-100, 500, 0, 10));
    // Whether a date is drawn centred under the same column as the tick
    // label "12:00:00" (x = 0).
    auto dateUnderZero = [](const std::vector<DrawOp>& ops) {
        // Texts are recorded by their left end, so half the text's width is added. This makes a
        // date and a time of different widths comparable.
        auto centre = [](const DrawOp& op) { return op.points[0].x() + QFontMetricsF(op.font).horizontalAdvance(op.text) / 2; };
        const auto zero = std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) {
            return op.kind == DrawOp::Text && op.text == QStringLiteral("12:00:00");
        });
        // Without the tick label there is no column to compare with, so the answer is false.
        if (zero == ops.end())
            return false;
        return std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
            // A difference below three pixels counts as the same column, which leaves room for
            // rounding.
            return op.kind == DrawOp::Text && op.text == QStringLiteral("01.03.2026") &&
                   std::abs(centre(op) - centre(*zero)) < 3;
        });
    };
    RecordingDevice screen(1000, 100);
    chart.XScale->render(&screen);
    EXPECT_FALSE(dateUnderZero(screen.ops()));
    EXPECT_TRUE(dateUnderZero(printed()));
}

TEST_F(ChartOutput, AHeadlineWiderThanThePlotGetsASmallerFont)
{
    chart.PrintSettings.Headline = QStringLiteral("Short");
    // Prints the chart afresh on each call and looks for the whole headline in one text operation.
    // It returns -1 if there is none; pixelSize() is also -1 for a font sized in points, so the
    // ASSERTs on a positive size catch both cases.
    auto headlineFont = [&](const QString& text) {
        for (const DrawOp& op : printed())
            if (op.kind == DrawOp::Text && op.text == text)
                return op.font.pixelSize();
        return -1;
    };
    const int normal = headlineFont(QStringLiteral("Short"));
    ASSERT_GT(normal, 0);
    // 21 characters repeated eight times make 168, far wider than the plot at the normal size.
    const QString wide = QString(QStringLiteral("A very long headline ")).repeated(8);
    chart.PrintSettings.Headline = wide;
    const int small = headlineFont(wide);
    ASSERT_GT(small, 0);
    EXPECT_LT(small, normal);
}

TEST_F(ChartOutput, CommentsOutsideTheViewAreNotPrinted)
{
    ASSERT_TRUE(chart.SetZoom(0, 60, 0, 40));
    TKommentar& inside = chart.Raster->AddComment(100, 100);
    inside.SetText(QStringLiteral("inside"));
    TKommentar& outside = chart.Raster->AddComment(300, 100);
    outside.SetText(QStringLiteral("outside"));
    // 500 lies far beyond the view's upper limit of 60, while the other comment keeps the point it
    // was given.
    outside.PointX = 500;
    const auto ops = printed();
    auto has = [&](const QString& t) {
        return std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) { return op.kind == DrawOp::Text && op.text == t; });
    };
    EXPECT_TRUE(has(QStringLiteral("inside")));
    EXPECT_FALSE(has(QStringLiteral("outside")));
}

TEST_F(ChartOutput, ClipboardImageIsInColourWithBackgroundAtScaleOne)
{
    // These three settings are the opposite of what the clipboard image should show, so any that
    // leaked into it would change its colours or its size.
    chart.PrintSettings.BlackWhite = true;
    chart.PrintSettings.Background = false;
    chart.PrintSettings.Scale = 0.3L;
    ASSERT_TRUE(chart.SetZoom(0, 60, 0, 40));
    const QImage image = chart.ClipboardImage();
    // XToPixel and YToPixel count from the plot area's corner, so the panel's position is added
    // below to reach the same spot in the whole image.
    EXPECT_EQ(image.size(), chart.size());
    // A pixel of the plot between grid lines has the plot colour.
    const QPoint inPlot = chart.ClientPanel->pos() + QPoint(chart.Raster->XToPixel(3.3), chart.Raster->YToPixel(3.3)) +
                          QPoint(2, 2);
    EXPECT_EQ(image.pixelColor(inPlot), QColor(Qt::yellow));
}

TEST_F(ChartOutput, PrintChartWritesAOnePagePdfTitledPlot)
{
    TempExeFolder folder;
    SetPdfOutputFile(folder.file(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(chart.SetZoom(0, 60, 0, 40));
    // The curve stores pointers to these points and belongs to the chart, which outlives this
    // function's locals. Static storage keeps the points alive until the chart is gone.
    static const std::vector<TCurvePoint> points = {{0, 1}, {30, 20}, {60, 5}};
    TKurve& curve = chart.AddCurve();
    for (const TCurvePoint& p : points)
        curve.CurvePoints.push_back(&p);
    EXPECT_TRUE(chart.PrintChart());
    // Set back at once, before the ASSERT below can leave the test and let a later printout use
    // this path.
    SetPdfOutputFile(QString());
    QFile pdf(folder.file(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The page tree of a PDF holds its number of pages under /Count.
    EXPECT_TRUE(data.contains("/Count 1"));
    // The title may be stored as plain text or as UTF-16 with the high byte first. The length of 8
    // is given because the literal contains zero bytes.
    const QByteArray utf16Title("\x00P\x00l\x00o\x00t", 8);
    EXPECT_TRUE(data.contains("(Plot)") || data.contains(utf16Title)) << "no title Plot";
}

TEST_F(ChartOutput, PreviewCentresThePlotAndOkKeepsItsPlace)
{
    ASSERT_TRUE(chart.SetZoom(0, 60, 0, 40));
    chart.PrintSettings.Centred = true;
    chart.PrintSettings.Headline.clear();
    bool painted = false;
    // Must be registered before ShowPrintPreview, which does not return until the dialog closes.
    // The handler runs meanwhile and ends the dialog with its click.
    whenModalShows<TPreviewDlg>([&](TPreviewDlg& d) {
        // What the sheet's paint box draws.
        QImage sheet(d.pvPaintBox->size(), QImage::Format_RGB32);
        QPainter p(&sheet);
        d.OnPaint(p, sheet.size());
        // Proves that the handler ran; without it the checks in the handler would be skipped
        // silently.
        painted = true;
        d.BitBtn2->click();
    });
    chart.ShowPrintPreview();
    EXPECT_TRUE(painted);
    // The chart fills the sheet's width; centred, it lies lower on the
    // sheet, and OK keeps that place as the print and preview offsets.
    EXPECT_GT(chart.PrintSettings.OriginY, 0);
    EXPECT_GT(chart.PrintSettings.PreviewY, 0);
}
