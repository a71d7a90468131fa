// What a recording shows while it runs: a frame painted during the
// recording holds the points recorded since the frame before, in the Y(t)
// recorder (every way of following the recording, started by its button or
// its REC pin), the X/Y recorder and the oscilloscope. The frame is the
// window's painted pixels (the backing store), not a fresh rendering.

#include "core/Clock.h"
#include "core/Colors.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_Scope.h"
#include "recorders/FP_XY.h"
#include "recorders/Oscillograph.h"
#include "recorders/components/BT_Graf.h"
#include "recorders/components/BT_Scope.h"
#include "recorders/components/BT_XY.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/ServiceDoubles.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QComboBox>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The window's pixels as its last frame left them, once what is due has
// been painted.
QImage frameOf(QWidget& w)
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QWidget* window = w.window();
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
}

// A point of `inside` in the window's pixels.
QPoint inWindow(const QWidget& inside, QPoint p)
{
    return inside.mapTo(inside.window(), p);
}

// The input at tick i: runs of eight at three levels, so that the middle
// samples of a run lie on a level line even where the curve thins the
// samples to one per pixel column.
double level(int i)
{
    static const double levels[] = {5, -4, 2};
    return levels[(i / 8) % 3];
}


enum YtPin { YtRec = 0, YtStop = 1, YtIn = 2 };

struct YtCase {
    const char* name;
    int timebase;       // 6: 100 ms, a display update per sample; 0: 1 ms, every 100
    bool softScroll;
    double timeWindow;  // 0: one sample per pixel column
    bool autoZoom;
    bool byButton;      // the record button, else a falling edge on REC
};

} // namespace

TEST(RecordingFrame, TheYtRecorderShowsEverySampleWhileItRecords)
{
    const YtCase cases[] = {
        {"soft scroll, REC pin", 6, true, 0, false, false},
        {"soft scroll, record button", 6, true, 0, false, true},
        {"soft scroll, 1 ms", 0, true, 0, false, true},
        {"repaint", 6, false, 0, false, true},
        {"time window", 6, true, 20, false, true},
        {"auto zoom", 6, true, 0, true, false},
    };
    for (const YtCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        ScopedClock scope(clock);
        TFPGraf element;
        TBTGraf component;
        component.SetFPElement(&element);
        component.SetUpElement(element);
        ComponentBench bench(component);
        bench.SetInputBool(YtRec, true);
        bench.SetInputBool(YtStop, true);
        bench.SetInput(YtIn, level(0));  // connected before the run starts
        element.resize(420, 260);
        element.Model().TimebaseIndex = c.timebase;
        element.Model().TimeWindow = c.timeWindow;
        element.Graf->SoftScroll = c.softScroll;
        element.SetAutoZoom(c.autoZoom);
        element.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
        bench.Start();
        bench.Step();
        frameOf(element);
        if (c.byButton) {
            element.ButtonBar->Button(1)->click();
        } else {
            bench.SetInputBool(YtRec, false);
            bench.Step();
            bench.SetInputBool(YtRec, true);
        }
        ASSERT_TRUE(element.Model().Running());
        const double period = element.Model().SamplePeriod;
        const int perFrame[] = {1, 3, 7, 1, 30, 100, 101, 250};
        int ticks = 0;
        for (int frames = 0; frames < 8; ++frames) {
            for (int i = 0; i < perFrame[frames]; ++i, ++ticks) {
                bench.SetInput(YtIn, level(ticks));
                bench.Step();
                clock.advanceMicroseconds(std::int64_t(period * 1e6));
                component.TimerTick();
            }
            const QImage frame = frameOf(element);
            const TKurve& curve = *element.Graf->Curves[0];
            const QColor colour = toQColor(curve.Color);
            // The view shows the newest samples: each one in the middle of
            // a run lies on its level in the curve's colour.
            const int recorded = int(element.SampleCount(0));
            ASSERT_GE(recorded, ticks);
            int checked = 0, missing = 0;
            for (int i = 2; i + 2 < recorded; ++i) {
                const double t = element.SampleTime(0, std::size_t(i));
                const double y = element.SampleValue(0, std::size_t(i));
                bool run = true;
                for (int k = i - 2; k <= i + 2; ++k)
                    run = run && element.SampleValue(0, std::size_t(k)) == y;
                if (!run || t <= curve.XLow || t >= curve.XHigh)
                    continue;
                const QPoint p = inWindow(curve, QPoint(curve.XToPixel(t), curve.YToPixel(y)));
                if (p.x() <= inWindow(curve, QPoint(0, 0)).x())
                    continue;
                ++checked;
                missing += frame.pixelColor(p) != colour;
            }
            EXPECT_EQ(missing, 0) << "after " << recorded << " samples, " << checked << " checked";
        }
        component.SetFPElement(nullptr);
    }
}

TEST(RecordingFrame, TheXYRecorderShowsEachPointAsItIsAdded)
{
    enum { Xin, Yin, AddIn };
    TFPXY element;
    TBTXY component;
    element.resize(232, 192);
    element.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
    element.xRangeLow = 0;
    element.xRangeHigh = 200;
    element.Clear();
    component.SetFPElement(&element);
    component.SetUpElement(element);
    ComponentBench bench(component);
    bench.Start();
    frameOf(element);
    const TKurve& curve = *element.Graf().Curves.at(0);
    int added = 0;
    // A curve shows from its second point on.
    for (int perFrame : {2, 5, 30}) {
        for (int i = 0; i < perFrame; ++i, ++added) {
            bench.SetInput(Xin, 20 + added * 4);
            bench.SetInput(Yin, level(added));
            bench.SetInputBool(AddIn, true);
            bench.Step();
            bench.SetInputBool(AddIn, false);
            bench.Step();
        }
        const QImage frame = frameOf(element);
        int missing = 0;
        for (int i = 0; i < added; ++i) {
            const QPoint p = inWindow(curve, QPoint(curve.XToPixel(20 + i * 4), curve.YToPixel(level(i))));
            missing += frame.pixelColor(p) != toQColor(curve.Color);
        }
        EXPECT_EQ(missing, 0) << "after " << added << " points";
    }
    component.SetFPElement(nullptr);
}

TEST(RecordingFrame, TheScopeShowsEachSampleOfASweepAsItIsTaken)
{
    ManualClock clock;
    ScopedClock installed(clock);
    TBT_Scope component;
    TFP_Scope element;
    component.SetFPElement(&element);
    component.SetUpElement(element);
    ComponentBench bench(component);
    element.resize(470, 310);
    element.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
    TOscillograph& window = *element.Window();
    window.SetTriggerIndex(0);
    window.CB_TimeBase->setCurrentIndex(5);  // 50 ms a division: each sample drawn as it comes
    window.RangeACombo->setCurrentIndex(21);  // 10 V a division
    bench.SetInput(0, 0);
    bench.Start();
    bench.Step();
    frameOf(element);
    QWidget& display = *window.PB_Display;
    const QColor trace = TOscillograph::Trace(window.FarbStil(), 0);
    int taken = 0;
    for (int perFrame : {1, 4, 20}) {
        for (int i = 0; i < perFrame; ++i, ++taken) {
            bench.SetInput(0, level(taken) * 4);
            clock.advanceMicroseconds(5000);
            bench.Step();
        }
        // The sweep began with the first of these steps.
        const int last = window.LastIndex();
        ASSERT_EQ(last, taken - 1);
        const QImage frame = frameOf(element);
        const int w = display.width();
        const int h = display.height();
        int missing = 0;
        for (int j = 1; j <= last; ++j) {
            const int x = int(std::lround(j * w / 100.0));
            const QPoint p = inWindow(display, QPoint(x, TOscillograph::RowOf(window.Sample(0, j), window.RangeA(), h)));
            missing += frame.pixelColor(p) != trace;
        }
        EXPECT_EQ(missing, 0) << "after " << taken << " samples";
    }
    component.SetFPElement(nullptr);
}
