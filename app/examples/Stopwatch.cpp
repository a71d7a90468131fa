// "Stopwatch": a stopwatch started, stopped and reset by three push buttons,
// an alarm clock that lights an LED at its time until it is acknowledged,
// and a week timer that switches a light on working days and at weekends.
// The alarm time and the switching times are fixed times of day, so the
// project does not depend on the day it was written.

#include "app/examples/ExamplePanel.h"
#include "app/examples/Examples.h"

#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/clocks/FP_SchaltUhr.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/elements/clocks/FP_StopUhr.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_Schalter.h"
#include "frontpanel/components/BT_Uhren.h"
#include "workbench/Project.h"

namespace {

// A line of text on the root design.
void Label(ExampleBuilder& b, QRect bounds, const QString& text, int pixelHeight = 12, bool bold = false)
{
    AddLabel(*b.Project().RootDesign(), bounds, text, pixelHeight, bold);
}

// A push button drawn as a face with a caption.
void Button(ExampleBuilder& b, TBTTaster& button, QRect bounds, const QString& caption)
{
    auto& face = b.Element<TSchalter>(button);
    face.SetDarstellung(dsFace);
    face.ButtonFace().SetCaption(caption);
    face.SetElementBounds(bounds);
}

void Led(ExampleBuilder& b, TBTLed& led, QRect bounds, TColor colour)
{
    auto& element = b.Element<TPLED>(led);
    element.ColorLED1 = colour;
    element.SetElementBounds(bounds);
}

TSchaltZeit SwitchingTime(int weekday, int hour, int minute, bool on)
{
    TSchaltZeit t;
    t.Weekday = std::uint16_t(weekday);
    t.Hour = std::uint16_t(hour);
    t.Minute = std::uint16_t(minute);
    t.SwitchOn = on;
    return t;
}

} // namespace

void BuildStopwatchExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();

    // The stopwatch: each push button acts when it is released.
    auto& start = Place<TBTTaster>(board, 1000, 800);
    auto& stop = Place<TBTTaster>(board, 1000, 1000);
    auto& reset = Place<TBTTaster>(board, 1000, 1200);
    auto& watch = Place<TBTStopUhr>(board, 1500, 900);
    Wire(board, start.Output(0), watch.Input(0), 1300);
    Wire(board, stop.Output(0), watch.Input(1), 1340);
    Wire(board, reset.Output(0), watch.Input(2), 1380);

    // The alarm clock lights its LED until the push button acknowledges it.
    auto& acknowledge = Place<TBTTaster>(board, 1000, 1560);
    auto& alarm = Place<TBTSchaltUhr>(board, 1500, 1560);
    auto& alarmLed = Place<TBTLed>(board, 1900, 1560);
    Wire(board, acknowledge.Output(0), alarm.Input(0), 1300);
    Wire(board, alarm.Output(0), alarmLed.Input(0), 1760);

    // The week timer switches the light.
    auto& timer = Place<TBTWochenSchaltuhr>(board, 1500, 1900);
    auto& light = Place<TBTLed>(board, 1900, 1900);
    Wire(board, timer.Output(0), light.Input(0), 1760);

    // Remarks hold at most 50 characters.
    Remark(board, 1000, 600,
           b.Text("Stoppuhr, Wecker, Schaltuhr: siehe Frontplatte", "Stopwatch, alarm, week timer: see the front panel",
                  "Chronomètre, réveil, minuterie : voir le panneau"));
    b.Bind();

    SetUpPanelWindow(b, b.Text("Stoppuhr und Schaltuhren", "Stopwatch and timers", "Chronomètre et horloges"),
                     b.Text("Uhren", "Clocks", "Horloges"), {520, 340});

    // Stopwatch, top left.
    Label(b, {16, 44, 230, 18}, b.Text("Stoppuhr", "Stopwatch", "Chronomètre"), 13, true);
    b.Element<TStopUhr>(watch).SetElementBounds({16, 66, 230, 40});
    Button(b, start, {16, 114, 70, 28}, QStringLiteral("Start"));
    Button(b, stop, {96, 114, 70, 28}, QStringLiteral("Stop"));
    Button(b, reset, {176, 114, 70, 28}, QStringLiteral("Reset"));

    // Alarm clock, top right: the current time above, the alarm below.
    Label(b, {270, 44, 230, 18}, b.Text("Wecker", "Alarm clock", "Réveil"), 13, true);
    auto& alarmFace = b.Element<TSchaltUhr>(alarm);
    alarmFace.SetAlarmSecond(7 * 3600);
    alarmFace.SetElementBounds({270, 66, 190, 48});
    Led(b, alarmLed, {470, 78, 24, 24}, clRed);
    Button(b, acknowledge, {270, 122, 110, 28}, b.Text("Quittieren", "Acknowledge", "Acquitter"));
    Label(b, {270, 156, 240, 18},
          b.Text("Weckzeit: Doppelklick auf den Wecker", "Alarm time: double-click the clock",
                 "Heure d'alarme : double-clic sur le réveil"));

    // Week timer, below: on working days in the morning and the evening,
    // at the weekend all day.
    Label(b, {16, 200, 230, 18}, b.Text("Wochenschaltuhr", "Week timer", "Minuterie hebdomadaire"), 13, true);
    auto& timerFace = b.Element<TWochenSchaltuhr>(timer);
    for (int day = 2; day <= 6; ++day) {  // Monday .. Friday
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 6, 30, true));
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 8, 0, false));
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 17, 0, true));
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 22, 30, false));
    }
    for (int day : {7, 1}) {  // Saturday, Sunday
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 8, 0, true));
        timerFace.Schedule.Times.push_back(SwitchingTime(day, 23, 0, false));
    }
    SortSwitchingTimes(timerFace.Schedule.Times);
    timerFace.SetElementBounds({16, 222, 190, 48});
    Led(b, light, {216, 234, 24, 24}, clYellow);
    Label(b, {250, 222, 250, 18}, b.Text("Mo-Fr 6:30-8:00, 17:00-22:30", "Mon-Fri 6:30-8:00, 17:00-22:30",
                                         "Lu-Ve 6h30-8h00, 17h00-22h30"));
    Label(b, {250, 244, 250, 18}, b.Text("Sa, So 8:00-23:00", "Sat, Sun 8:00-23:00", "Sa, Di 8h00-23h00"));
    Label(b, {16, 278, 480, 18},
          b.Text("Schaltzeiten: Doppelklick auf die Schaltuhr", "Switching times: double-click the timer",
                 "Horaires : double-clic sur la minuterie"));
}
