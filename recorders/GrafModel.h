#pragma once
// The Y(t) recorder's data apart from its widgets: four channels of (t, y)
// records, the thinned display list of each channel for the current view,
// the time bases, the view with its limits and the view arithmetic of
// following a recording, zooming to all samples and paging. The recorder
// element shows this model through a chart; the recorder file reads and
// writes it.

#include "core/Colors.h"
#include "core/DateTime.h"
#include "core/PrintSettings.h"
#include "recorders/ChartScale.h"
#include "recorders/Schreiber_Graf.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace recorder {

inline constexpr int kChannelCount = 4;
// A recording ends when a channel holds this many records.
inline constexpr std::size_t kSampleLimit = 72000;
inline constexpr int kTimebaseCount = 20;
// The time base a file of the old layout (without an index) gets: 100 ms.
inline constexpr int kDefaultTimebase = 6;

// The sample period of a time base in seconds; 0 outside 0..19.
double TimebasePeriod(int index);
// "1 ms" .. "30 min"; empty outside 0..19.
QString TimebaseName(int index);

// One channel's records. A deque never moves a stored record when it grows,
// so the display lists may point into it until the channel is cleared.
using TChannel = std::deque<TCurvePoint>;
using TDisplayList = std::vector<const TCurvePoint*>;

// What a channel's curve looks like, as the recorder file keeps it.
struct TChannelStyle {
    QString CurveText;
    QString CurveName = QStringLiteral("Kurve");
    TColor Colour = clRed;
};

// A chart comment as plain values (the plot's label widget shows it).
struct TCommentData {
    QString Text;
    double LabelX = 0;
    double LabelY = 0;
    double PointX = 0;
    double PointY = 0;

    friend bool operator==(const TCommentData&, const TCommentData&) = default;
};

// Parts of the chart a change asks to repaint.
enum TRepaintPart : unsigned { rpPlot = 1, rpXScale = 2, rpYScale = 4 };

class TGrafModel {
public:
    TGrafModel();

    // --- Samples -------------------------------------------------------
    const TChannel& Channel(int k) const { return m_channels.at(k); }
    // The thinned records curve k draws for the current view.
    const TDisplayList& DisplayList(int k) const { return m_display.at(k); }
    // Appends a record; when the channel then holds kSampleLimit records or
    // more, OnStop fires. A channel outside 0..3 is ignored.
    void AddPoint(int channel, double t, double y);
    // The largest record count of the four channels.
    std::size_t MaxCount() const;
    // Frees every record and comment, empties the display lists, resets the
    // zoom and puts the view's end at t = 0 (FollowRecording(1)).
    void Clear();

    // --- Time base -----------------------------------------------------
    // Stores the period, fires OnSampleRateChange; clears the samples unless
    // a playback runs; a running recording or playback is stopped and
    // started again with the new period.
    void SetSamplePeriod(double period);
    // The period of TimebaseIndex, when it is one of the 20.
    void ApplyTimebase();

    // --- View ------------------------------------------------------------
    // The view by the chart's rules within Limits; on success the display
    // lists are rebuilt and OnZoomChanged fires.
    bool SetZoom(double xLow, double xHigh, double yLow, double yHigh);
    long long FirstVisibleSample() const;
    long long LastVisibleSample() const;
    // Each channel with more than one record gets about one record per
    // pixel column of the view plus one beyond each edge; a channel whose
    // view holds fewer than two samples gets an empty list. Each channel
    // is rebuilt on its own.
    void RebuildDisplayLists();
    // Follows a running recording: Auto-Zoom, or the last TimeWindow
    // seconds, or one sample per pixel column ending at the newest sample
    // (scrolling the plot by n pixels).
    void FollowRecording(int n);
    // The view over all records of all channels (a y range of ±100000
    // about a single value); nothing while a recording runs without
    // Auto-Zoom or when the records span no time.
    void AutoZoom();
    // The configured y range over the time window from 0, or over the
    // current x range without a window.
    void ZoomReset(bool repaint = true);
    void NextPage();
    void PreviousPage();

    void SetRunning(bool running);
    bool Running() const { return m_running; }

    // --- Settings and file data ------------------------------------------
    double TimeWindow = 0;
    double yRangeLow = -10;
    double yRangeHigh = 10;
    QString yRangeUnit = QStringLiteral("mV");
    double SamplePeriod = 0.1;
    int TimebaseIndex = 0;
    bool AutoZoomOn = false;
    bool Playback = false;

    chart::TView View;
    chart::TViewLimits Limits;
    // The plot area's and the client panel's widths in pixels.
    int RasterWidth = 300;
    int PanelWidth = 300;
    // Performance counter at the last repaint of a time window.
    std::int64_t LastRefresh = 0;

    QString XUnit = QStringLiteral("t");
    QString YUnit = QStringLiteral("mV");
    TTimeMode TimeMode = tmZeit;
    TDateTime StartZeit = 0;
    // Headline and remark lines of the printout.
    TPrintSettings PrintSettings;
    std::array<TChannelStyle, kChannelCount> Styles;
    std::vector<TCommentData> Comments;

    // --- Events ----------------------------------------------------------
    std::function<void()> OnStop;
    std::function<void()> OnRecord;
    std::function<void()> OnPlay;
    std::function<void()> OnSampleRateChange;
    std::function<void()> OnZoomChanged;
    // Parts to repaint (TRepaintPart flags) and the plot scrolled n pixels.
    std::function<void(unsigned)> OnRepaint;
    std::function<void(int)> OnScroll;

private:
    void repaint(unsigned parts);
    void rebuildChannel(int k);

    std::array<TChannel, kChannelCount> m_channels;
    std::array<TDisplayList, kChannelCount> m_display;
    bool m_running = false;
};

} // namespace recorder
