// The pen plotter component driving its element.

#include "recorders/FP_Stiftplotter.h"
#include "recorders/components/BT_Stiftplotter.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

enum { X, Y, OX, OY, RX, RY, DU, PW, R, G, B, FAD, CRS, RST };

struct PlotterRig {
    PlotterRig()
    {
        e.resize(202, 202);  // a drawing area of 200 x 200
        e.show();
        c.SetFPElement(&e);
        c.SetUpElement(e);
        bench.Start();
    }
    ~PlotterRig() { c.SetFPElement(nullptr); }
    // A line from x = -5 to 5 at y = 2.5 (row 75) with the pen down. The
    // first step brings the new range and a falling |RST (low after the
    // start), which clear the sheet and with it the pen's start; the pen
    // starts again where it next moves to.
    void drawLine(double fade = 0)
    {
        bench.SetInput(FAD, fade);
        bench.SetInput(Y, 2.5);
        bench.SetInput(X, -6);
        bench.Step();
        bench.SetInput(X, -5);
        bench.Step();
        bench.SetInputBool(DU, true);
        bench.SetInput(X, 5);
        bench.Step();
    }
    bool blank(int x, int y) const { return (e.Bitmap().pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
    TStiftplotter e;
    TBTStiftplotter c;
    ComponentBench bench{c};
};

} // namespace

TEST(PenPlotterComponent, DrawsWithTheInputsAndClearsOnAFallingReset)
{
    PlotterRig r;
    r.drawLine();
    EXPECT_FALSE(r.blank(73, 75));
    EXPECT_EQ(r.e.Pen().XMax, 10);  // RX open: 0 counts as 1
    EXPECT_EQ(r.e.LabelRight, QStringLiteral("10V"));
    r.bench.SetInputBool(RST, true);
    r.bench.Step();
    EXPECT_FALSE(r.blank(73, 75));
    r.bench.SetInputBool(RST, false);
    r.bench.Step();
    EXPECT_TRUE(r.blank(73, 75));
}

TEST(PenPlotterComponent, ARunStartsOnABlankSheetWithThePenUp)
{
    PlotterRig r;
    r.drawLine();
    r.bench.Start();
    EXPECT_TRUE(r.blank(73, 75));
    EXPECT_FALSE(r.e.Pen().Down);
    // A low |RST at the first step is a falling edge: it clears again.
    r.bench.SetInputBool(RST, false);
    r.bench.Step();
    EXPECT_TRUE(r.blank(73, 75));
}

TEST(PenPlotterComponent, TicksFadeTheDrawing)
{
    PlotterRig r;
    r.drawLine(5);  // 254 of 255: nearly gone in one tick
    ASSERT_FALSE(r.blank(73, 75));
    r.bench.Tick();
    EXPECT_GE(qRed(r.e.Bitmap().pixel(73, 75)), 253);
    EXPECT_TRUE(r.c.WantsClockTick);
}

TEST(PenPlotterComponent, PinsNamesAndSymbol)
{
    TBTStiftplotter c;
    ASSERT_EQ(c.InputCount(), 14);
    EXPECT_EQ(c.Input(RST).Name(), QStringLiteral("|RST"));
    EXPECT_EQ(c.Input(DU).Name(), QStringLiteral("D/U"));
    EXPECT_EQ(c.OutputCount(), 0);
    // Other pin counts are damage.
    TBTStiftplotter damaged;
    EXPECT_THROW(ComponentBench::Read(damaged, withPinCounts(c, 3, 1), 41), StreamError);
    const char* names[] = {"Stiftplotter", "Pen plotter", "Plotteur"};
    for (std::uint8_t lang = 0; lang < 3; ++lang) {
        ScopedLanguage l(lang);
        EXPECT_EQ(c.GetTypeName(), QString::fromUtf8(names[lang]));
    }
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    PaintInEveryState(c, p);
}

namespace {

// The designer shows and the project stores the element's own range labels
// (-5 .. 5); a run shows its range (RX open: -10 .. 10) and changes neither,
// so a project that was only run is stored as it was.
TEST(PenPlotterComponent, ARunLeavesTheStoredLabelsAndTheBytesAlone)
{
    PlotterRig r;
    r.bench.Stop();
    r.e.userEdit = true;
    const std::array<QString, 4> designed{"-5V", "5V", "-5V", "5V"};
    EXPECT_EQ(r.e.StoredLabels(), designed);
    EXPECT_EQ(r.e.ShownLabels(), designed);
    const QByteArray before = ElementBytes(r.e);

    r.bench.Start();
    r.e.userEdit = false;
    r.drawLine();
    EXPECT_EQ(r.e.ShownLabels(), (std::array<QString, 4>{"-10V", "10V", "-10V", "10V"}));
    EXPECT_EQ(r.e.StoredLabels(), designed);
    r.e.userEdit = true;
    r.bench.Stop();
    EXPECT_EQ(r.e.ShownLabels(), designed);
    EXPECT_EQ(ElementBytes(r.e), before);

    // A second run with the same range shows the run's labels again.
    r.bench.Start();
    r.e.userEdit = false;
    r.drawLine();
    EXPECT_EQ(r.e.ShownLabels()[1], QStringLiteral("10V"));
}

} // namespace
