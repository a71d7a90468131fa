/*
 * Renders panel widgets into images for viewing by eye. Each function switches the global
 * Language, puts a fixed manual clock in place so that the picture does not depend on the time of
 * day, builds its widgets, shows them, lets Qt process events and grabs the result. The saved
 * Language is put back just before the return. Qt widgets are created here, so a QApplication must
 * already exist.
 */
#pragma once
// Pictures of the clock elements to look at: the stopwatch running and
// stopped, the alarm clock on a weekday and daily, the week and day timers,
// each bound to its component in a run driven by a manual clock; and the
// week-timer dialog with a few switching times.

#include "core/Clock.h"
#include "core/Globals.h"
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/clocks/FP_StopUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/dialogs/WochenUhrDlg.h"
#include "frontpanel/components/BT_Uhren.h"
#include "tests/support/ComponentBench.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

inline QImage ClockElementsSheet(int language)
{
    const std::uint8_t saved = Language;
    Language = std::uint8_t(language);
    ManualClock clock(QDateTime(QDate(2024, 1, 4), QTime(7, 59, 50)));  // a Thursday
    ScopedClock scoped(clock);
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.setPalette(QPalette(QColor(212, 208, 200)));
    sheet.resize(500, 144);

    auto* running = new TStopUhr(&sheet);
    auto* stopped = new TStopUhr(&sheet);
    auto* weekday = new TSchaltUhr(&sheet);
    auto* daily = new TSchaltUhr(&sheet);
    auto* week = new TWochenSchaltuhr(&sheet);
    auto* day = new TTagesSchaltuhr(&sheet);
    running->move(16, 16);
    stopped->move(16, 64);
    weekday->move(200, 16);
    daily->move(200, 80);
    week->move(352, 16);
    day->move(352, 80);
    stopped->resize(168, 40);
    stopped->TextColour = clNavy;
    weekday->AlarmDay = 5;
    weekday->SetAlarmSecond(8 * 3600);
    // 6:30 has already passed when the clock starts at 7:59:50, while the 8:00 alarm above falls
    // inside the later advance.
    daily->SetAlarmSecond(6 * 3600 + 30 * 60);
    daily->SetHintergrundFarbe(clWhite);
    TSchaltZeit on;
    on.Weekday = 5;
    on.Hour = 7;
    on.SwitchOn = true;
    week->Schedule.Times = {on};
    day->TextColour = clMaroon;

    TBTStopUhr runningC, stoppedC;
    TBTSchaltUhr weekdayC, dailyC;
    TBTWochenSchaltuhr weekC;
    TBTTagesSchaltuhr dayC;
    std::vector<std::pair<TIOBauteil*, TPanelElement*>> pairs = {{&runningC, running}, {&stoppedC, stopped},
                                                                 {&weekdayC, weekday}, {&dailyC, daily},
                                                                 {&weekC, week},       {&dayC, day}};
    std::vector<std::unique_ptr<ComponentBench>> benches;
    // Each component gets its element and sets it up before its bench starts, so the element is
    // already bound when the run begins.
    for (auto& [c, e] : pairs) {
        c->SetFPElement(e);
        c->SetUpElement(*e);
        benches.push_back(std::make_unique<ComponentBench>(*c));
        benches.back()->Start();
    }
    runningC.Start();
    stoppedC.Start();
    // 3723456 ms is 1 h 2 min 3.456 s. Both watches started at the same clock reading, and one is
    // stopped only after the advance, so it has the full span to show.
    clock.advanceMilliseconds(3723456);
    stoppedC.Stop();
    for (int i = 0; i < 20; ++i) {
        for (auto& bench : benches) {
            bench->Step();
            bench->Tick();
        }
    }
    sheet.show();
    QApplication::processEvents();
    QImage image = sheet.grab().toImage();
    // The components let go of their elements while both still exist; the widgets belong to the
    // sheet and are deleted with it.
    for (auto& [c, e] : pairs)
        c->SetFPElement(nullptr);
    benches.clear();
    Language = saved;
    return image;
}

inline QImage WeekTimerDialogSheet(int language, bool weekly)
{
    const std::uint8_t saved = Language;
    Language = std::uint8_t(language);
    ManualClock clock(QDateTime(QDate(2024, 1, 4), QTime(7, 59, 50)));
    ScopedClock scoped(clock);
    TWochenUhr_Dlg d(weekly);
    for (int i = 0; i < 5; ++i) {
        TSchaltZeit e;
        // The weekly dialog gets days 2 to 6, one for each entry; the daily one gets 0 throughout.
        e.Weekday = weekly ? std::uint16_t(2 + i) : 0;
        e.Hour = std::uint16_t(6 + 3 * i);
        e.Minute = std::uint16_t(15 * i);
        e.SwitchOn = i % 2 == 0;
        e.Selected = i == 2;
        d.Times.push_back(e);
    }
    d.SetColours(clNavy, clSilver);
    d.SetHint(weekly ? QStringLiteral("Heizung") : QStringLiteral("Licht"));
    d.SetEditable(true, true);
    d.show();
    QApplication::processEvents();
    QImage image = d.grab().toImage();
    Language = saved;
    return image;
}
