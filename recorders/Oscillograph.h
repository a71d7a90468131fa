#pragma once
// TOscillograph: the window of the two-channel oscilloscope. A dark display
// with a 10 x 10 division grid shows one sweep of 100 samples per channel;
// a tool column beside it holds the trigger (source, slope, threshold,
// manual start), the time base and the two ranges, and the print and tool
// buttons. The window only stores and draws samples; the component
// (recorders/components/BT_Scope.h) triggers and times them.
//
// It docks, floats and prints as every instrument window
// (recorders/InstrumentWindow.h).

#include "recorders/InstrumentWindow.h"
#include "recorders/components/BT_Scope.h"

#include <functional>
#include <limits>

class QLabel;

enum TFarbStil : int { fsBlue = 0, fsGreen = 1, fsYellow = 2 };

class TOscillograph : public TInstrumentWindow, public IScopeWindow {
    Q_OBJECT

public:
    // Docked into `dockSite` (none: a window of its own).
    explicit TOscillograph(QWidget* dockSite = nullptr);
    ~TOscillograph() override;

    static constexpr int kSamples = 101;
    static constexpr int kTimeBases = 13;
    static constexpr int kRanges = 34;

    // Volts per division of a range index: 5 for a negative index, else
    // m * 10^(index div 3 - 6) with m = 1, 2, 5 by index mod 3.
    static double RangeFromIndex(int index);
    // 1, 2, 5 .. 10000 for the time bases 0 .. 12; 1 for any other index.
    static int TimeBaseFactorFor(int index);
    // A row of the display: rows above the top become -1, rows below the
    // bottom h + 1, then rounded.
    static int ClampY(double y, int h);
    // The row of a value on a display h rows high at `range` volts per division.
    static int RowOf(double value, double range, int h);

    // ---- IScopeWindow
    TScopeSettings ScopeSettings() const override;
    void ApplyScopeSettings(const TScopeSettings& settings) override;
    double Triggervoltage() const override { return m_triggervoltage; }
    int TimeBaseFactor() const override;
    void SetShownChannels(bool a, bool b) override;
    void PlotSample(int i, int channel, bool draw, double value) override;
    void ClearSamples() override;
    void RepaintDisplay() override;
    void DrawDisplay(QPainter& painter, const QRect& rect, bool withGrid) const override;

    // ---- settings
    void SetTriggervoltage(double volts) { m_triggervoltage = volts; }
    double RangeA() const { return m_range[0]; }
    double RangeB() const { return m_range[1]; }
    void SetRangeA(double volts);
    void SetRangeB(double volts);
    int FarbStil() const { return m_farbStil; }
    // fsBlue .. fsYellow; others are taken as fsBlue.
    void SetFarbStil(int style);
    bool ShowA() const { return m_show[0]; }
    bool ShowB() const { return m_show[1]; }
    float Sample(int channel, int i) const { return m_samples[channel][i]; }
    int LastIndex() const { return m_lastIndex; }

    // ---- the controls' handlers
    void CB_TimeBaseChange();
    void RangeAComboChange();
    void RangeBComboChange();
    void SchwelleBtnClick();

    // The rectangle the last drawn sample asked to repaint (tests, bench).
    QRect LastStrip() const { return m_lastStrip; }
    // The colours of a style: display, trace, printed trace with and
    // without background.
    static QColor Background(int style);
    // Channel 0 is A, 1 is B.
    static QColor Trace(int style, int channel = 0);
    static QColor PrintedTrace(int style, bool background, int channel = 0);

    QToolButton* SchwelleBtn = nullptr;
    QComboBox* CB_TimeBase = nullptr;
    QGroupBox* RangeGroup = nullptr;
    QComboBox* RangeACombo = nullptr;
    QComboBox* RangeBCombo = nullptr;
    QLabel* RangeALabel = nullptr;
    QLabel* RangeBLabel = nullptr;

protected:
    // The headline, the time base and ranges line and the remarks, then the
    // display with its grid and traces.
    void PlotPage(QPainter& p, const TPrintSettings& settings, int dw, int dh) const override;
    void LayoutGroups(int width) override;

private:
    friend class TScopeDisplay;
    void paintDisplay(QPainter& p, const QRect& clip) const;
    void drawGrid(QPainter& p, const QRect& r, int from, int to) const;
    // Each shown channel in the colour given for it.
    void drawTraces(QPainter& p, const QRect& r, const QRect& clip, int last,
                    const std::function<QColor(int)>& colour) const;

    float m_samples[2][kSamples] = {};
    int m_lastIndex = 0;
    bool m_show[2] = {false, false};
    double m_triggervoltage = 0.0001;
    double m_range[2] = {10, 10};
    int m_farbStil = fsGreen;
    // The stored trigger source when it lies outside the list, kept for the
    // project until a source is chosen.
    static constexpr int kNoUnlistedTrigger = std::numeric_limits<int>::min();
    int m_unlistedTrigger = kNoUnlistedTrigger;
    QRect m_lastStrip;
};
