#pragma once
// The week and day timers: a list of switching times and the switching
// state they give, with the current date and time shown. The component
// has the list evaluated once a second and puts the state out; the list is
// edited in the week-timer dialog (weekday list hidden for the day timer).

#include "frontpanel/elements/clocks/FP_ClockFace.h"
#include "frontpanel/elements/clocks/SwitchingTimes.h"
#include "frontpanel/components/BT_Uhren.h"

class TTimerElement : public TClockFaceElement, public ITimerElement {
    Q_OBJECT

public:
    TSwitchingSchedule Schedule;
    // The stream's general-purpose tag, kept as read.
    int Tag = 0;

    // ITimerElement, at Clock::instance().now()
    void Resync() override;
    void Evaluate() override;
    bool OutputState() const override { return Schedule.OutputState; }
    void InvalidateClock() override { update(InnerRect()); }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    TTimerElement(bool weekly, int helpContext, const QString& hint, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    int m_helpContext;
};

class TWochenSchaltuhr : public TTimerElement {
    Q_OBJECT
    QX_CLASS(TWochenSchaltuhr)

public:
    explicit TWochenSchaltuhr(QWidget* parent = nullptr);
};

class TTagesSchaltuhr : public TTimerElement {
    Q_OBJECT
    QX_CLASS(TTagesSchaltuhr)

public:
    explicit TTagesSchaltuhr(QWidget* parent = nullptr);
};
