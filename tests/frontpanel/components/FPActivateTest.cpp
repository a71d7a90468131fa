// The panel-activate component switches the front panel window's page on a
// falling edge of its clock input, and only then.

#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "frontpanel/components/BT_FPActivate.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

namespace {

// Gives the panel a second page and shows the first. PanelNumber counts pages from 1 and
// ShownPage() from 0, so number 2 means page 1. The design is declared before the panel and
// outlives it, and the destructor withdraws the global window pointer while the panel still
// exists.
class FPActivateTest : public ::testing::Test {
protected:
    FPActivateTest()
    {
        registerFrontPanel();
        panel.SetRootDesign(&design);
        panel.AddPage(false);
        panel.ActivatePage(0);
        SetFrontPanelWindow(&panel);
    }
    ~FPActivateTest() override { SetFrontPanelWindow(nullptr); }

    TPanelDesign design;
    TFrontplatte panel;
    TBTFPActivate fpa;
    ComponentBench bench{fpa};
};

TEST_F(FPActivateTest, TheFirstStepNeverSwitches)
{
    fpa.PanelNumber = 2;
    // The input is low from the start. The first step has no earlier high to compare it with, so
    // it must not take this for an edge.
    bench.SetInputBool(0, false);
    bench.Start();
    bench.Step(3);
    EXPECT_EQ(panel.ShownPage(), 0);
}

TEST_F(FPActivateTest, ASteadyLowInputSwitchesOnceAtTheFallingEdge)
{
    fpa.PanelNumber = 2;
    bench.SetInputBool(0, true);
    bench.Start();
    bench.Step(2);
    EXPECT_EQ(panel.ShownPage(), 0);
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_EQ(panel.ShownPage(), 1);
    // The user goes back; the input stays low and switches no more.
    panel.ActivatePage(0);
    // Going back by hand must hold: a component that went by the low level would switch again in
    // these steps.
    bench.Step(3);
    EXPECT_EQ(panel.ShownPage(), 0);
}

TEST_F(FPActivateTest, APageThePanelLacksKeepsThePageShown)
{
    // The panel has two pages, so number 3 names none.
    fpa.PanelNumber = 3;
    bench.SetInputBool(0, true);
    bench.Start();
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_EQ(panel.ShownPage(), 0);
    // Without a window nothing happens.
    SetFrontPanelWindow(nullptr);
    // Number 2 would be valid again, so only the missing window keeps the page.
    fpa.PanelNumber = 2;
    bench.SetInputBool(0, true);
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_EQ(panel.ShownPage(), 0);
}

TEST(FPActivate, StoresItsPageAndNamesItInTheHint)
{
    TBTFPActivate fpa;
    EXPECT_EQ(fpa.TypePrefix(), QStringLiteral("FPA"));
    EXPECT_EQ(fpa.Input(0).Name(), QStringLiteral("|CLK"));
    // The empty class name shows that the component has no panel element of its own; it acts on
    // the window.
    EXPECT_TRUE(fpa.FPElementClass().isEmpty());
    fpa.PanelNumber = 7;
    TBTFPActivate fresh;
    const QByteArray data = ComponentBench::Write(fpa);
    // The new component takes the page number from the stream, and writing it again must give the
    // same bytes.
    EXPECT_EQ(ComponentBench::RoundTrip(fpa, fresh, 41), data);
    EXPECT_EQ(fresh.PanelNumber, 7);
    EXPECT_TRUE(fresh.GetHint().endsWith(QStringLiteral("\r# 7")));
}

} // namespace
