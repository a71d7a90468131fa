#pragma once
// TMyAnalyser: the window of the eight-channel logic analyser. Eight named
// traces (TKanalDisplay, high at the top) show one capture of 100 samples;
// a tool column holds the trigger list and slope, the clock selectors
// ("Sys" steps, "Time" ticks, "Ext" input), a lamp and a progress bar. A
// right- or middle-button drag over the traces shows a cursor line on an
// overlay of its own, so it leaves no trace. The window docks, floats and
// prints as every instrument window (recorders/InstrumentWindow.h), and
// refuses to close.

#include "recorders/InstrumentWindow.h"
#include "recorders/components/BT_Analyser.h"

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

// One trace: the levels of one channel, drawn high at the top.
class TKanalDisplay : public QWidget {
public:
    explicit TKanalDisplay(QWidget* parent = nullptr);

    bool Fill = false;
    std::array<bool, 100> Levels{};
    TColor TraceColour = clLime;

    // The trace into a rectangle's width and height (fill only on screen);
    // the fill areas are white.
    void DrawTrace(QPainter& p, int w, int h, bool fill, const QColor& colour) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TMyAnalyser : public TInstrumentWindow, public IAnalyserWindow {
    Q_OBJECT

public:
    explicit TMyAnalyser(QWidget* dockSite = nullptr);
    ~TMyAnalyser() override;

    static constexpr int kChannels = TAnalyserSettings::kChannels;

    // Steps skipped between samples for the "Sys" list index (0 .. 9).
    static int DividerFor(int index);
    // 50 ms ticks per sample for the "Time" list index (0 .. 6).
    static int TicksFor(int index);

    // ---- IAnalyserWindow
    TAnalyserSettings AnalyserSettings() const override;
    void ApplyAnalyserSettings(const TAnalyserSettings& settings) override;
    // Off also empties the progress bar.
    void SetAufnahme(bool running) override;
    int ClockMode() const override;
    int SystemDivider() const override;
    int TimeTicks() const override;
    void StoreSample(int k, int pattern) override;
    void RefreshTraces() override;

    // ---- settings and handlers
    void SetFill(bool fill);
    // "Manual", "Loop", "External", then the eight names; the selected
    // index stays selected.
    void BuildTriggerList();
    void LayoutChannels();
    void RB_SystemClick();
    void RB_TimeClick();
    void RB_ExtClick();
    // The progress bar's filled width (k + 1 samples of 100).
    int ProgressWidth() const { return m_progress; }
    // The cursor line, as the overlay shows it.
    bool CursorShown() const { return m_cursorShown; }
    int CursorX() const { return m_cursorX; }


    std::array<TKanalDisplay*, kChannels> Channels{};
    std::array<QLabel*, kChannels> ChannelLabels{};
    QCheckBox* cb_Fill = nullptr;
    QWidget* PaintBox1 = nullptr;
    QRadioButton* RB_System = nullptr;
    QComboBox* CB_Systemtakt = nullptr;
    QRadioButton* RB_Time = nullptr;
    QComboBox* CB_TimeBase = nullptr;
    QRadioButton* RB_Ext = nullptr;
    QWidget* CursorOverlay = nullptr;

protected:
    // The headline and remarks (shrunk to the display's width), then the
    // framed traces with their names.
    void PlotPage(QPainter& p, const TPrintSettings& settings, int dw, int dh) const override;
    void LayoutGroups(int width) override;
    void LayoutContent() override { LayoutChannels(); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveCursorLine(int x);

    bool m_cursorShown = false;
    int m_cursorX = 0;
    int m_progress = 0;
};
