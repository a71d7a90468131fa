#pragma once
// The stopwatch element: hours, minutes, seconds and milliseconds of an
// elapsed time of performance-counter units, set by its component; a
// context menu and hotkeys ask the component to start, stop and reset.

#include "frontpanel/elements/clocks/FP_ClockFace.h"
#include "frontpanel/components/BT_Uhren.h"

#include <functional>

class QMenu;

class TStopUhr : public TClockFaceElement, public IStopwatchElement {
    Q_OBJECT
    QX_CLASS(TStopUhr)

public:
    explicit TStopUhr(QWidget* parent = nullptr);

    // IStopwatchElement
    bool Running() const override { return m_running; }
    void SetRunning(bool running) override { m_running = running; }
    std::int64_t StartCount() const override { return m_startCount; }
    std::int64_t CurrentCount() const override { return m_currentCount; }
    void SetCounts(std::int64_t start, std::int64_t current) override;
    void UpdateText() override;
    QString TimeText() const override { return m_timeText; }
    void SetEvents(std::function<void()> start, std::function<void()> stop, std::function<void()> reset) override;

    // The elapsed time as text; at 99 hours it asks to stop first.
    QString FormatElapsed();

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;

    // The context menu's entries: "Start", "Stop", "-", "Reset".
    QMenu* ContextMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    static void call(const std::function<void()>& event);
    bool m_running = false;
    QString m_timeText = QStringLiteral("00:00:00:000");
    QString m_shownText = m_timeText;
    std::int64_t m_startCount = 0;
    std::int64_t m_currentCount = 0;
    std::function<void()> m_onStart, m_onStop, m_onReset;
    QMenu* m_menu = nullptr;
};
