/*
 * Stores the recorder's samples per channel and thins them out to what a plot of a given width can
 * show. AddPoint just appends; FollowRecording, AutoZoom and the paging methods then move the view
 * through SetZoom, which rebuilds the display lists. Those lists hold pointers into the channels,
 * so they must be emptied before the samples are. A sample's index stands for its time (index
 * times SamplePeriod) when the visible part is chosen. The outside is told through optional
 * callbacks, each tested before it is called.
 */
#include "recorders/GrafModel.h"

#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace recorder {

namespace {

// In seconds and matched by index with kNames: entry 6 is 0.1 and "100 ms".
constexpr std::array<double, kTimebaseCount> kPeriods = {
    0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 30, 60, 120, 300, 600, 1200, 1800};

const char* const kNames[kTimebaseCount] = {"1 ms", "2 ms",  "5 ms",  "10 ms", "20 ms", "50 ms", "100 ms",
                                            "200 ms", "500 ms", "1 s", "2 s", "5 s", "10 s", "30 s",
                                            "1 min", "2 min", "5 min", "10 min", "20 min", "30 min"};

// Rounding as the sample indices use it: to the nearest, halves to even.
double roundEven(double v)
{
    return std::nearbyint(v);
}

// A sample index of a view end, kept within what a long long holds.
long long sampleIndex(double x, double period)
{
    const double v = roundEven(x / period);
    // Converting a double beyond the range of long long is undefined, so the ends are held first.
    // The negated test sends a NaN to the lower end as well.
    if (!(v > -1e18))
        return -1'000'000'000'000'000'000LL;
    if (v > 1e18)
        return 1'000'000'000'000'000'000LL;
    return static_cast<long long>(v);
}

} // namespace

double TimebasePeriod(int index)
{
    return index >= 0 && index < kTimebaseCount ? kPeriods[index] : 0.0;
}

QString TimebaseName(int index)
{
    return index >= 0 && index < kTimebaseCount ? QString::fromLatin1(kNames[index]) : QString();
}

TGrafModel::TGrafModel()
{
    const TColor colours[kChannelCount] = {0x0000FF, 0xFF0000, 0x008000, 0xFF00FF};
    for (int k = 0; k < kChannelCount; ++k)
        Styles[k].Colour = colours[k];
    StartZeit = NowValue();
    // Set before FollowRecording, which carries the view's y limits on unchanged.
    View.YLow = yRangeLow;
    View.YHigh = yRangeHigh;
    FollowRecording(1);
}

void TGrafModel::repaint(unsigned parts)
{
    if (OnRepaint)
        OnRepaint(parts);
}

void TGrafModel::AddPoint(int channel, double t, double y)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    TChannel& c = m_channels[channel];
    c.push_back({t, y});
    // The sample is stored before the limit is tested, so the one that reaches it is kept. Adding
    // does not rebuild the display lists; that comes with the next SetZoom.
    if (c.size() >= kSampleLimit && OnStop)
        OnStop();
}

std::size_t TGrafModel::MaxCount() const
{
    std::size_t m = 0;
    for (const TChannel& c : m_channels)
        m = std::max(m, c.size());
    return m;
}

void TGrafModel::Clear()
{
    for (int k = 0; k < kChannelCount; ++k) {
        // The display list goes first, since it points into the channel.
        m_display[k].clear();
        m_channels[k].clear();
        m_channels[k].shrink_to_fit();
    }
    Comments.clear();
    // Brings y back to the full range, which FollowRecording alone would leave as it was.
    ZoomReset(false);
    FollowRecording(1);
    repaint(rpPlot | rpXScale | rpYScale);
}

void TGrafModel::SetSamplePeriod(double period)
{
    SamplePeriod = period;
    if (OnSampleRateChange)
        OnSampleRateChange();
    // Samples taken at another period would stand at wrong times, so they are dropped; those being
    // played back are kept.
    if (!Playback)
        Clear();
    if (m_running) {
        // Remembered before OnStop, because stopping through SetRunning(false) resets Playback and
        // the restart could not tell the two modes apart.
        const bool wasPlayback = Playback;
        if (OnStop)
            OnStop();
        if (wasPlayback) {
            if (OnPlay)
                OnPlay();
        } else if (OnRecord) {
            OnRecord();
        }
    }
}

void TGrafModel::ApplyTimebase()
{
    if (TimebaseIndex >= 0 && TimebaseIndex < kTimebaseCount)
        SetSamplePeriod(kPeriods[TimebaseIndex]);
}

void TGrafModel::SetRunning(bool running)
{
    m_running = running;
    if (!running)
        Playback = false;
}

bool TGrafModel::SetZoom(double xLow, double xHigh, double yLow, double yHigh)
{
    // A refused view leaves the lists alone and reports no change.
    if (!chart::ApplyChartView(View, {xLow, xHigh, yLow, yHigh}, Limits))
        return false;
    RebuildDisplayLists();
    if (OnZoomChanged)
        OnZoomChanged();
    return true;
}

long long TGrafModel::FirstVisibleSample() const
{
    return sampleIndex(View.XLow, SamplePeriod);
}

long long TGrafModel::LastVisibleSample() const
{
    return sampleIndex(View.XHigh, SamplePeriod);
}

void TGrafModel::rebuildChannel(int k)
{
    TDisplayList& list = m_display[k];
    list.clear();
    const TChannel& c = m_channels[k];
    const long long count = static_cast<long long>(c.size());
    if (count < 2)
        return;
    // The view may reach beyond the recording on both sides; only indices that exist are used.
    const long long first = std::max(FirstVisibleSample(), 0LL);
    const long long last = std::min(LastVisibleSample(), count - 1);
    if (first >= last)
        return;
    // Samples per pixel, at least 1. A view of 10 s at a period of 0.01 on 500 pixels gives 2, so
    // every second sample is taken.
    const double d = std::max((View.XHigh - View.XLow) / SamplePeriod / std::max(RasterWidth, 1), 1.0);
    list.reserve(static_cast<std::size_t>(std::min<double>((last - first) / d, double(last - first))) + 3);
    // Starts one sample before the view where there is one, so that the line runs in from the
    // plot's edge.
    list.push_back(&c[static_cast<std::size_t>(first == 0 ? 0 : first - 1)]);
    // d is at least 1, so every step moves on by at least one record.
    double index = 0;
    for (long long n = 1;; ++n) {
        index = double(first) + roundEven(double(n) * d);
        if (index > double(last))
            break;
        list.push_back(&c[static_cast<std::size_t>(index)]);
    }
    // The loop ended on the first index past the view; that sample, if recorded, carries the line
    // out over the right edge.
    if (index <= double(count - 1))
        list.push_back(&c[static_cast<std::size_t>(index)]);
}

void TGrafModel::RebuildDisplayLists()
{
    for (int k = 0; k < kChannelCount; ++k)
        rebuildChannel(k);
}

void TGrafModel::FollowRecording(int n)
{
    if (AutoZoomOn) {
        AutoZoom();
        return;
    }
    const double tEnd = double(MaxCount()) * SamplePeriod;
    if (TimeWindow > 0) {
        // The view moves at every call, but the repaint waits until one pixel's worth of time has
        // passed: 10 s on 500 pixels allows one per 0.02 s.
        SetZoom(tEnd - TimeWindow, tEnd, View.YLow, View.YHigh);
        const Clock& clock = Clock::instance();
        const std::int64_t now = clock.performanceCounter();
        const double passed = double(now - LastRefresh) / double(clock.performanceFrequency());
        if (passed >= TimeWindow / std::max(PanelWidth, 1)) {
            repaint(rpPlot | rpXScale);
            LastRefresh = now;
        }
        return;
    }
    // One sample per pixel, ending at the newest: 300 samples at 0.01 on 200 pixels show 1.00 to
    // 2.99.
    SetZoom(tEnd - RasterWidth * SamplePeriod, tEnd - SamplePeriod, View.YLow, View.YHigh);
    if (MaxCount() < 2)
        repaint(rpPlot | rpXScale);
    else if (OnScroll)
        OnScroll(n);
}

void TGrafModel::AutoZoom()
{
    // A single call may not disturb a running recording; with AutoZoomOn, FollowRecording comes
    // through here each time.
    if (m_running && !AutoZoomOn)
        return;
    double tMin = 1e30, tMax = -1e30, yMin = 1e30, yMax = -1e30;
    for (const TChannel& c : m_channels) {
        for (const TCurvePoint& p : c) {
            tMin = std::min(tMin, p.t);
            tMax = std::max(tMax, p.t);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
    }
    // A flat curve would give a view of no height, so it is widened: y = 5 shows -99995 to 100005.
    if (yMin == yMax) {
        const double y = yMin;
        yMin = y - 100000;
        yMax = y + 100000;
    }
    SetZoom(tMin, tMax, yMin, yMax);
    repaint(rpPlot | rpXScale | rpYScale);
}

void TGrafModel::ZoomReset(bool repaintParts)
{
    if (TimeWindow > 0)
        SetZoom(0, TimeWindow, yRangeLow, yRangeHigh);
    else
        SetZoom(View.XLow, View.XHigh, yRangeLow, yRangeHigh);
    if (repaintParts)
        repaint(rpPlot | rpXScale | rpYScale);
}

void TGrafModel::NextPage()
{
    const double lo = View.XLow, hi = View.XHigh;
    // Moves on by the view's own width: 10 .. 15 asks for 15 .. 20.
    SetZoom(hi, 2 * hi - lo, yRangeLow, yRangeHigh);
    repaint(rpPlot | rpXScale);
}

void TGrafModel::PreviousPage()
{
    const double lo = View.XLow, hi = View.XHigh;
    // The same step back: 10 .. 15 asks for 5 .. 10.
    SetZoom(2 * lo - hi, lo, yRangeLow, yRangeHigh);
    repaint(rpPlot | rpXScale);
}

} // namespace recorder
