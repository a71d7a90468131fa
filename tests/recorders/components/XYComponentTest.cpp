// The X/Y recorder component driving its element.

#include "core/Stream.h"
#include "recorders/FP_XY.h"
#include "recorders/components/BT_XY.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The destructor detaches the element before any member is destroyed; after that the bench goes
// first, then the component, then the element.
struct Rig {
    Rig()
    {
        e.resize(232, 192);  // a plot of 200 pixels
        e.show();
        // 200 units on 200 pixels give one unit per pixel, so whole x values such as 40 and 60 do
        // not share a pixel.
        e.xRangeLow = 0;
        e.xRangeHigh = 200;
        e.Clear();
        c.SetFPElement(&e);
        c.SetUpElement(e);
        bench.Start();
    }
    ~Rig() { c.SetFPElement(nullptr); }
    // The stored x values of the first curve in list order. A curve without points gives an empty
    // vector, while at(0) throws when there is no curve.
    std::vector<double> curveXs() const
    {
        std::vector<double> xs;
        for (const TCurvePoint* p : e.Graf().Curves.at(0)->CurvePoints)
            xs.push_back(p->t);
        return xs;
    }
    TFPXY e;
    TBTXY c;
    ComponentBench bench{c};
};

enum { Xin, Yin, AddIn, RstIn };

} // namespace

TEST(XYComponent, AFallingAddEdgeStoresTheInputs)
{
    Rig r;
    r.bench.SetInput(Xin, 40);
    r.bench.SetInput(Yin, 3);
    r.bench.SetInputBool(AddIn, true);
    r.bench.Step();
    EXPECT_TRUE(r.curveXs().empty());
    r.bench.SetInputBool(AddIn, false);
    r.bench.Step();
    EXPECT_EQ(r.curveXs(), std::vector<double>{40});
    EXPECT_EQ(r.e.Slot(40).y, 3);
}

TEST(XYComponent, ResetAndAddFallingInOneStepLeaveOnlyTheNewPoint)
{
    Rig r;
    // Put in directly, so that the reset has an old point to remove. If the add ran before the
    // reset, 60 would be gone too; the lone 60 expected below fixes the order as reset, then add.
    r.e.AddPoint(10, 1);
    r.bench.SetInput(Xin, 60);
    r.bench.SetInputBool(AddIn, true);
    r.bench.SetInputBool(RstIn, true);
    r.bench.Step();
    r.bench.SetInputBool(AddIn, false);
    r.bench.SetInputBool(RstIn, false);
    r.bench.Step();
    EXPECT_EQ(r.curveXs(), std::vector<double>{60});
}

TEST(XYComponent, TheMarkerFollowsEveryTickWithoutAPoint)
{
    Rig r;
    for (double x : {20.0, 150.0}) {
        r.bench.SetInput(Xin, x);
        r.bench.SetInput(Yin, -4);
        r.bench.Step();
        r.bench.Tick();
        // The marker's x is two pixels left of the raster's pixel for the value.
        EXPECT_EQ(r.e.Marker().x(), r.e.Graf().Raster->XToPixel(x) - 2);
    }
    EXPECT_TRUE(r.curveXs().empty());
}

TEST(XYComponent, TheAddHotkeyStoresTheCurrentInputs)
{
    Rig r;
    r.e.Hotkeys[0]->Key = 'A';
    r.e.Hotkeys[0]->Action = TFPXY::Add;
    r.bench.SetInput(Xin, 70);
    r.bench.Step();
    // No edge has arisen on the add input, so the point can come only from the key going down.
    r.e.HandleKeyDown('A', 0);
    EXPECT_EQ(r.curveXs(), std::vector<double>{70});
}

TEST(XYComponent, AThreeInputComponentFromAFileGainsReset)
{
    TBTXY c;
    EXPECT_EQ(ComponentBench::Read(c, withPinCounts(c, 3, 0), 41), 0);
    ASSERT_EQ(c.InputCount(), 4);
    EXPECT_EQ(c.Input(3).Name(), QStringLiteral("|RST"));
    EXPECT_EQ(c.OutputCount(), 0);
    TBTXY fresh;
    EXPECT_EQ(ComponentBench::RoundTrip(c, fresh, 41), ComponentBench::Write(c));
    // Other pin counts are damage.
    for (auto [inputs, outputs] : {std::pair{2, 0}, std::pair{5, 0}, std::pair{4, 1}, std::pair{0, 0}}) {
        // Four inputs alone would load; the pair 4 and 1 is refused for its output.
        TBTXY damaged;
        EXPECT_THROW(ComponentBench::Read(damaged, withPinCounts(c, inputs, outputs), 41), StreamError) << inputs;
    }
}

TEST(XYComponent, TypeNamesAndSymbol)
{
    TBTXY c;
    const char* names[] = {"X/Y-Schreiber", "X/Y plotter", "Plotteur X/Y"};
    for (std::uint8_t lang = 0; lang < 3; ++lang) {
        // The language number is also the index into names: 0 German, 1 English, 2 French.
        ScopedLanguage l(lang);
        EXPECT_EQ(c.GetTypeName(), QString::fromUtf8(names[lang]));
    }
    EXPECT_TRUE(c.WantsClockTick);
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter p(&image);
    PaintInEveryState(c, p);
}
