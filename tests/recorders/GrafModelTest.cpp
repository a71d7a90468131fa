// The Y(t) recorder's model: records that stay where they are, the stop at
// 72,000 samples, the time bases, the thinned display lists, following a
// recording, Auto-Zoom and the view after clearing.

#include "core/Clock.h"
#include "recorders/GrafModel.h"

#include <gtest/gtest.h>

using namespace recorder;

namespace {

// The record indices of channel k's display list.
std::vector<long long> listIndices(const TGrafModel& m, int k)
{
    // The display list points at the channel's own records. Looking them up by address, not by
    // value, tells equal samples apart, and a pointer that belongs to no record of this channel
    // shows up as -1.
    std::vector<long long> out;
    const TChannel& c = m.Channel(k);
    for (const TCurvePoint* p : m.DisplayList(k)) {
        long long i = 0;
        while (i < static_cast<long long>(c.size()) && &c[std::size_t(i)] != p)
            ++i;
        out.push_back(i < static_cast<long long>(c.size()) ? i : -1);
    }
    return out;
}

void fill(TGrafModel& m, int k, int count)
{
    // The times come from the model's current period, so a test that wants another period must set
    // it before filling. Each value equals its index.
    for (int i = 0; i < count; ++i)
        m.AddPoint(k, i * m.SamplePeriod, i);
}

} // namespace

TEST(GrafModel, TimeBases)
{
    EXPECT_DOUBLE_EQ(TimebasePeriod(0), 0.001);
    EXPECT_DOUBLE_EQ(TimebasePeriod(6), 0.1);
    EXPECT_DOUBLE_EQ(TimebasePeriod(13), 30);
    EXPECT_DOUBLE_EQ(TimebasePeriod(19), 1800);
    // Valid indices run from 0 to 19. Outside them the period is 0 and the name is empty.
    EXPECT_EQ(TimebasePeriod(20), 0);
    EXPECT_EQ(TimebasePeriod(-1), 0);
    EXPECT_EQ(TimebaseName(0), "1 ms");
    EXPECT_EQ(TimebaseName(6), "100 ms");
    EXPECT_EQ(TimebaseName(19), "30 min");
    EXPECT_EQ(TimebaseName(20), "");

    TGrafModel m;
    // The constructor leaves index 0 and 0.1 s apart until applied.
    EXPECT_EQ(m.TimebaseIndex, 0);
    EXPECT_DOUBLE_EQ(m.SamplePeriod, 0.1);
    m.TimebaseIndex = 16;
    m.ApplyTimebase();
    EXPECT_DOUBLE_EQ(m.SamplePeriod, 300);
    // Index 25 has no period, so applying it keeps the 300 s from before instead of setting 0.
    m.TimebaseIndex = 25;
    m.ApplyTimebase();
    EXPECT_DOUBLE_EQ(m.SamplePeriod, 300);
}

TEST(GrafModel, RecordsStayInPlaceAndTheLimitStops)
{
    TGrafModel m;
    int stops = 0;
    m.OnStop = [&] { ++stops; };
    m.AddPoint(2, 0, 1);
    // The display lists keep pointers to records, so a growing channel must not move them. The
    // address taken here is compared after the channel has filled up.
    const TCurvePoint* first = &m.Channel(2).front();
    // With the sample above, the loop ends one short of the limit. The next sample reaches it and
    // fires the first stop.
    for (std::size_t i = 1; i + 1 < kSampleLimit; ++i)
        m.AddPoint(2, double(i), 1);
    EXPECT_EQ(stops, 0);
    m.AddPoint(2, 1e6, 2);
    EXPECT_EQ(stops, 1);
    m.AddPoint(2, 1e6, 2);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(&m.Channel(2).front(), first);
    // The sample past the limit is still stored and asks to stop again, so the limit does not cut
    // off the channel by itself.
    EXPECT_EQ(m.MaxCount(), kSampleLimit + 1);
    // Other channels and channels out of range are untouched.
    m.AddPoint(4, 0, 0);
    m.AddPoint(-1, 0, 0);
    EXPECT_TRUE(m.Channel(0).empty());
}

TEST(GrafModel, ClearPutsTheViewEndAtZero)
{
    TGrafModel m;
    m.RasterWidth = 300;
    fill(m, 0, 50);
    m.Comments.push_back({});
    m.yRangeLow = -2;
    m.yRangeHigh = 8;
    m.Clear();
    EXPECT_TRUE(m.Channel(0).empty());
    EXPECT_TRUE(m.DisplayList(0).empty());
    EXPECT_TRUE(m.Comments.empty());
    // Without a time window the view spans one period per pixel column: 300 * 0.1 s = 30 s to the
    // left of zero, ending one period before it.
    EXPECT_NEAR(m.View.XLow, -30, 1e-9);
    EXPECT_NEAR(m.View.XHigh, -0.1, 1e-12);
    EXPECT_EQ(m.View.YLow, -2);
    EXPECT_EQ(m.View.YHigh, 8);

    // A time window takes the place of the width in pixels: 5 s gives a view from -5 to 0.
    m.TimeWindow = 5;
    m.Clear();
    EXPECT_EQ(m.View.XLow, -5);
    EXPECT_EQ(m.View.XHigh, 0);
}

TEST(GrafModel, AutoZoom)
{
    TGrafModel m;
    const chart::TView before = m.View;
    m.AutoZoom();  // no records: nothing changes
    EXPECT_EQ(m.View, before);

    m.AddPoint(0, 0.5, 3);
    m.AutoZoom();  // one sample spans no time
    EXPECT_EQ(m.View, before);

    // The time range covers all channels, from 0.5 in channel 0 to 4.5 in channel 3. All values
    // are 3, so the y range becomes 3 plus and minus 100000.
    m.AddPoint(0, 1.5, 3);
    m.AddPoint(3, 4.5, 3);
    m.AutoZoom();
    EXPECT_EQ(m.View, (chart::TView{0.5, 4.5, -99997, 100003}));

    m.AddPoint(1, 2, -7);
    m.SetRunning(true);
    m.AutoZoom();  // a recording without Auto-Zoom keeps its view
    EXPECT_EQ(m.View.YLow, -99997);
    m.AutoZoomOn = true;
    m.AutoZoom();
    // Now that the values differ, the y range is exactly their lowest and highest, with no margin.
    EXPECT_EQ(m.View, (chart::TView{0.5, 4.5, -7, 3}));
}

struct RebuildCase {
    // Each case holds the number of records, one per second, then the view, the raster width and
    // the indices expected in the display list.
    const char* name;
    int count;
    double xLow, xHigh;
    int width;
    std::vector<long long> expected;
};

TEST(GrafModel, RebuildDisplayListsThinsPerPixelColumn)
{
    const RebuildCase cases[] = {
        // One record per sample, the one before the left edge first, the one
        // after the right edge last.
        {"zoomed in", 10, 2, 5, 100, {1, 3, 4, 5, 6}},
        {"from the start", 10, 0, 3, 100, {0, 1, 2, 3, 4}},
        {"to the last record", 10, 6, 12, 100, {5, 7, 8, 9}},
        // Ten samples per column.
        {"thinned", 1000, 0, 100, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}},
        {"beyond the records", 10, 20, 30, 100, {}},
        {"narrower than two samples", 10, 3.2, 3.4, 100, {}},
        {"one record", 1, -5, 5, 100, {}},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGrafModel m;
        // At a period of 1 s a record's index is also its time, so the views above can be read as
        // indices. It has to be set before fill, which takes its times from it.
        m.SamplePeriod = 1;
        m.RasterWidth = c.width;
        fill(m, 0, c.count);
        ASSERT_TRUE(m.SetZoom(c.xLow, c.xHigh, -1, 1));
        EXPECT_EQ(listIndices(m, 0), c.expected);
    }
}

TEST(GrafModel, EachChannelIsRebuiltOnItsOwn)
{
    TGrafModel m;
    m.SamplePeriod = 1;
    m.RasterWidth = 100;
    fill(m, 0, 3);   // the view from 2 holds one sample of it
    fill(m, 1, 10);
    fill(m, 3, 10);
    ASSERT_TRUE(m.SetZoom(2, 5, -1, 1));
    EXPECT_TRUE(m.DisplayList(0).empty());
    EXPECT_EQ(listIndices(m, 1), (std::vector<long long>{1, 3, 4, 5, 6}));
    EXPECT_TRUE(m.DisplayList(2).empty());
    EXPECT_EQ(listIndices(m, 3), (std::vector<long long>{1, 3, 4, 5, 6}));
}

TEST(GrafModel, FollowRecordingScrollsOrRepaintsTheWindow)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TGrafModel m;
    m.RasterWidth = 200;
    m.PanelWidth = 100;
    std::vector<int> scrolls;
    std::vector<unsigned> repaints;
    m.OnScroll = [&](int n) { scrolls.push_back(n); };
    m.OnRepaint = [&](unsigned parts) { repaints.push_back(parts); };

    // One sample per column: the newest sample at the right edge.
    fill(m, 1, 40);
    m.FollowRecording(3);
    EXPECT_NEAR(m.View.XHigh, 3.9, 1e-9);
    // The newest sample is at 3.9. 200 columns at 0.1 s each span 20 s, so the left edge lies at 4
    // - 20 = -16.
    EXPECT_NEAR(m.View.XLow, 4 - 20, 1e-9);
    EXPECT_EQ(scrolls, std::vector<int>{3});
    EXPECT_TRUE(repaints.empty());

    // A time window repaints at most once per window / panel width.
    m.TimeWindow = 10;
    // A window of 10 s on a panel of 100 pixels allows one repaint every 0.1 s. After 50 ms the
    // view has moved but nothing is painted; the second 50 ms complete the interval.
    m.LastRefresh = clock.performanceCounter();
    clock.advanceMilliseconds(50);
    m.FollowRecording(1);
    EXPECT_NEAR(m.View.XLow, -6, 1e-9);
    EXPECT_NEAR(m.View.XHigh, 4, 1e-9);
    EXPECT_TRUE(repaints.empty());
    clock.advanceMilliseconds(50);
    m.FollowRecording(1);
    EXPECT_EQ(repaints, std::vector<unsigned>{rpPlot | rpXScale});
    EXPECT_EQ(m.LastRefresh, clock.performanceCounter());
}

TEST(GrafModel, ANewPeriodRestartsARun)
{
    TGrafModel m;
    std::string events;
    m.OnStop = [&] { events += "S"; };
    m.OnRecord = [&] { events += "R"; };
    m.OnPlay = [&] { events += "P"; };
    m.OnSampleRateChange = [&] { events += "C"; };

    fill(m, 0, 5);
    m.SetRunning(true);
    m.SetSamplePeriod(0.5);
    // The rate change is announced first, then the run is stopped and started again. A recording
    // starts empty, while the playback below keeps its five samples.
    EXPECT_EQ(events, "CSR");
    EXPECT_TRUE(m.Channel(0).empty());

    events.clear();
    fill(m, 0, 5);
    m.Playback = true;
    m.SetSamplePeriod(0.2);
    EXPECT_EQ(events, "CSP");
    EXPECT_EQ(m.Channel(0).size(), 5u);

    events.clear();
    m.SetRunning(false);
    // Ending the run also ends playback, so the next change of period only announces the new rate
    // and restarts nothing.
    EXPECT_FALSE(m.Playback);
    m.SetSamplePeriod(1);
    EXPECT_EQ(events, "C");
}

TEST(GrafModel, PagesAndZoomReset)
{
    TGrafModel m;
    m.yRangeLow = 0;
    m.yRangeHigh = 5;
    ASSERT_TRUE(m.SetZoom(10, 20, -1, 1));
    m.NextPage();
    // Paging moves the view by its own width, here 10 s, and returns the y axis from the zoomed -1
    // to 1 to the configured range.
    EXPECT_EQ(m.View, (chart::TView{20, 30, 0, 5}));
    m.PreviousPage();
    m.PreviousPage();
    EXPECT_EQ(m.View, (chart::TView{0, 10, 0, 5}));
    m.yRangeHigh = 7;
    m.ZoomReset();
    EXPECT_EQ(m.View, (chart::TView{0, 10, 0, 7}));
    m.TimeWindow = 3;
    m.ZoomReset();
    EXPECT_EQ(m.View, (chart::TView{0, 3, 0, 7}));
}
