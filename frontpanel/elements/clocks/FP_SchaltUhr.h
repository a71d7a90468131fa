#pragma once
// The alarm clock element: the current weekday and time on the upper line,
// the alarm's weekday (none: daily) and time on the lower line. Its reset
// hotkey asks the component to clear the alarm.

#include "frontpanel/elements/clocks/FP_ClockFace.h"
#include "frontpanel/components/BT_Uhren.h"

#include <functional>

class TSchaltUhr : public TClockFaceElement, public IAlarmClockElement {
    Q_OBJECT
    QX_CLASS(TSchaltUhr)

public:
    explicit TSchaltUhr(QWidget* parent = nullptr);

    TColor AlarmColour = clMaroon;
    // The alarm's time of day in days (only the fraction counts).
    double AlarmTime = 0;
    // 0 daily, 1 Sunday .. 7 Saturday.
    int AlarmDay = 0;

    // IAlarmClockElement
    int AlarmSecondOfDay() const override;
    int AlarmWeekday() const override { return AlarmDay; }
    void InvalidateClockLine() override;
    void SetOnReset(std::function<void()> reset) override { m_onReset = std::move(reset); }

    // The alarm at a second of the day.
    void SetAlarmSecond(int secondOfDay);

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    // "Hour", "Minute", "Second" and "Day" of the alarm; a missing key
    // keeps what is set.
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    std::function<void()> m_onReset;
};
