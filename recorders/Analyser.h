#pragma once
// TMyAnalyser: the window of the eight-channel logic analyser. Eight named
// traces (TKanalDisplay, high at the top) show one capture of 100 samples;
// a tool column holds the trigger list and slope, the clock selectors
// ("Sys" steps, "Time" ticks, "Ext" input), a lamp and a progress bar. A
// right- or middle-button drag over the traces shows a cursor line on an
// overlay of its own, so it leaves no trace. The window docks into its
// element like the oscilloscope's, floats when dragged out, and refuses
// to close.

#include "recorders/components/BT_Analyser.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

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

class TMyAnalyser : public QWidget, public TAnalyserWindow {
    Q_OBJECT

public:
    explicit TMyAnalyser(QWidget* dockSite = nullptr);
    ~TMyAnalyser() override;

    static constexpr int kChannels = TAnalyserSettings::kChannels;

    // Steps skipped between samples for the "Sys" list index (0 .. 9).
    static int DividerFor(int index);
    // 50 ms ticks per sample for the "Time" list index (0 .. 6).
    static int TicksFor(int index);

    // ---- TAnalyserWindow
    TAnalyserSettings AnalyserSettings() const override;
    void ApplyAnalyserSettings(const TAnalyserSettings& settings) override;
    void SetAnalyserCaption(const QString& caption) override { setWindowTitle(caption); }
    bool Aufnahme() const override { return m_aufnahme; }
    void SetAufnahme(bool running) override;
    bool ManualTrigger() const override { return m_manualTrigger; }
    void SetManualTrigger(bool pressed) override { m_manualTrigger = pressed; }
    int TriggerIndex() const override { return m_triggerIndex; }
    bool TriggerPositiv() const override { return m_triggerPositiv; }
    int ClockMode() const override;
    int SystemDivider() const override;
    int TimeTicks() const override;
    void StoreSample(int k, int pattern) override;
    void RefreshTraces() override;

    // ---- settings and handlers
    void SetTriggerPositiv(bool positive);
    void SetTriggerIndex(int index);
    bool ToolsVisible() const { return m_toolsVisible; }
    void SetToolsVisible(bool visible);
    void SetFill(bool fill);
    // "Manual", "Loop", "External", then the eight names; the selected
    // index stays selected.
    void BuildTriggerList();
    void LayoutChannels();
    void RB_SystemClick();
    void RB_TimeClick();
    void RB_ExtClick();
    void TriggerBtnClick() { SetTriggerPositiv(!m_triggerPositiv); }
    void SB_StartClick() { m_manualTrigger = true; }
    void ToolBtnClick() { SetToolsVisible(!m_toolsVisible); }
    void PrintBtnClick();
    bool PrintAnalyser();
    void PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const;
    // The progress bar's filled width (k + 1 samples of 100).
    int ProgressWidth() const { return m_progress; }
    // The cursor line, as the overlay shows it.
    bool CursorShown() const { return m_cursorShown; }
    int CursorX() const { return m_cursorX; }

    // ---- docking (as the oscilloscope window)
    bool Docked() const { return parentWidget() != nullptr; }
    void Float(QPoint screenPos);
    void Dock();
    std::function<void()> OnDisplayDoubleClick;

    TPrintSettings PrintSettings;
    std::array<TKanalDisplay*, kChannels> Channels{};
    std::array<QLabel*, kChannels> ChannelLabels{};
    QWidget* Panel2 = nullptr;
    QToolButton* ToolBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* SB_Start = nullptr;
    QCheckBox* cb_Fill = nullptr;
    QGroupBox* TriggerGroup = nullptr;
    QToolButton* TriggerBtn = nullptr;
    QFrame* P_Color = nullptr;
    QWidget* PaintBox1 = nullptr;
    QComboBox* TriggerCombo = nullptr;
    QGroupBox* TimebaseGroup = nullptr;
    QRadioButton* RB_System = nullptr;
    QComboBox* CB_Systemtakt = nullptr;
    QRadioButton* RB_Time = nullptr;
    QComboBox* CB_TimeBase = nullptr;
    QRadioButton* RB_Ext = nullptr;
    QWidget* P_Display = nullptr;
    QWidget* PB_Display = nullptr;
    QWidget* CursorOverlay = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTools();
    void moveCursorLine(int x);

    QWidget* m_dockSite = nullptr;
    bool m_aufnahme = false;
    bool m_manualTrigger = false;
    bool m_triggerPositiv = true;
    // The trigger list's index, kept for the step.
    int m_triggerIndex = 0;
    bool m_toolsVisible = true;
    bool m_cursorShown = false;
    int m_cursorX = 0;
    int m_progress = 0;
    bool m_dragging = false;
    QPoint m_dragStart;
};
