/*
 * Samples two inputs into a scope window and stores that window's settings. Each Calculate step
 * first decides whether a sweep may start; while the window's Aufnahme flag is set, it then takes
 * one sample if the sample period has elapsed. The sweep state is split: the window holds the
 * recording flag and the samples, the component the sample index, the period and the last trigger
 * level. SimStart therefore resets both sides before a fresh run.
 */
#include "recorders/components/BT_Scope.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kScopeSamples = 100;
// Factors above this (50 ms per division and slower) draw each sample at once.
constexpr int kDrawnPeriod = 20;

QPoint bodyCentre(const TIOBauteil& c)
{
    const TRect& b = c.Body();
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

} // namespace

// ---------------------------------------------------------------- settings

void TScopeSettings::Write(StreamWriter& w) const
{
    // Nothing in the stream marks the fields, so Read must take them back in exactly this order
    // and with the same types.
    w.writeInteger(Bounds.left());
    w.writeInteger(Bounds.top());
    w.writeInteger(Bounds.width());
    w.writeInteger(Bounds.height());
    w.writeInteger(TimeBaseIndex);
    w.writeInteger(TriggerIndex);
    w.writeBoolean(TriggerPositiv);
    w.writeFloat(Triggervoltage);
    w.writeInteger(RangeAIndex);
    w.writeInteger(RangeBIndex);
    w.writeInteger(FarbStil);
    Print.Write(w);
}

void TScopeSettings::Read(StreamReader& r, int fileVersion)
{
    // Fills a local copy first, so an exception from the reader leaves the current settings as
    // they were.
    TScopeSettings s;
    const int left = r.readInteger();
    const int top = r.readInteger();
    const int width = r.readInteger();
    const int height = r.readInteger();
    s.Bounds = QRect(left, top, width, height);
    s.TimeBaseIndex = r.readInteger();
    s.TriggerIndex = r.readInteger();
    s.TriggerPositiv = r.readBoolean();
    s.Triggervoltage = r.readFloat();
    s.RangeAIndex = r.readInteger();
    s.RangeBIndex = r.readInteger();
    s.FarbStil = r.readInteger();
    // Blocks before version 40 end here, and s keeps its default print settings.
    if (fileVersion >= 40)
        s.Print.Read(r);
    *this = s;
}

// ---------------------------------------------------------------- component

TBT_Scope::TBT_Scope() : TScopeComponent(3)
{
    SetFPElementClass(QStringLiteral("TFP_Scope"));
    SetTypePrefix(QStringLiteral("SCP"));
    HelpContext = 18075;
    NameInputs();
}

QString TBT_Scope::GetTypeName() const
{
    return Lang3("2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope\r2 canaux");
}

void TBT_Scope::NameInputs()
{
    // The order matches the indexes Calculate reads: 0 for A, 1 for B and 2 for Trg.
    static const char* const names[] = {"A", "B", "Trg"};
    for (int i = 0; i < InputCount() && i < 3; ++i)
        Input(i).SetName(QString::fromLatin1(names[i]));
}

QString TBT_Scope::WindowTitle() const
{
    return Lang3("2-Kanal-Scope", "2-Channel-Scope", "Oscilloscope 2 canaux");
}

void TBT_Scope::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint c = bodyCentre(*this);
    painter.save();
    painter.setPen(BoardPen(clBlack, 1));
    painter.setBrush(toQColor(clGray));
    painter.drawRect(QRect(QPoint(c.x() - 38, c.y() - 52), QPoint(c.x() + 38, c.y() + 24)));
    painter.setPen(BoardPen(clWhite, 1));
    // The middle of the screen that DrawPinStates fills: halfway between -50 and 22 is -14.
    painter.drawLine(c.x() - 36, c.y() - 14, c.x() + 36, c.y() - 14);
    painter.restore();
}

void TBT_Scope::DrawPinStates(QPainter& painter)
{
    if (const IScopeWindow* w = Window()) {
        const QPoint c = bodyCentre(*this);
        w->DrawDisplay(painter, QRect(QPoint(c.x() - 36, c.y() - 50), QPoint(c.x() + 36, c.y() + 22)), false);
    }
    TBTFront::DrawPinStates(painter);
}

// ---------------------------------------------------------------- run

void TBT_Scope::SimStart()
{
    // A run resumed after a change of settings keeps the samples shown and
    // a capture going on.
    if (SimResuming())
        return;
    m_sampleIndex = 0;
    m_lastTrigger = std::numeric_limits<Extended>::quiet_NaN();
    m_lastSampleTime = Clock::instance().performanceCounter();
    if (IScopeWindow* w = Window()) {
        w->SetAufnahme(false);
        w->ClearSamples();
    }
}

void TBT_Scope::Calculate()
{
    IScopeWindow* w = Window();
    if (!w)
        return;
    const Extended a = GetInputValue(0);
    const Extended b = GetInputValue(1);
    const bool running = w->Aufnahme();
    bool start = true;  // "OFF" and a list without selection run freely
    if (!running) {
        const int t = w->TriggerIndex();
        if (t == 1) {
            start = w->ManualTrigger();
        } else if (t >= 2 && t <= 4) {
            // Entry 2 watches A, entry 3 watches B and entry 4 the Trg input.
            const Extended v = t == 2 ? a : t == 3 ? b : GetInputValue(2);
            const Extended threshold = w->Triggervoltage();
            // Quiet comparisons: the first step has no value before it (NaN),
            // which is no crossing and no fault of the step.
            start = w->TriggerPositiv() ? std::isgreaterequal(v, threshold) && std::isless(m_lastTrigger, threshold)
                                        : std::islessequal(v, threshold) && std::isgreaterequal(m_lastTrigger, threshold);
            // Updated only while waiting, so after a sweep it still holds the level that started
            // it. A rising trigger at 2 V that fired at 3 V needs a step below 2 V before it can
            // fire again.
            m_lastTrigger = v;
        }
    }
    if (start && !running) {
        // The period and the shown channels are fixed here for the whole sweep; a new time base or
        // connection counts from the next one.
        m_samplePeriod = w->TimeBaseFactor();
        w->SetAufnahme(true);
        // Uses up the manual trigger, so one request starts one sweep.
        w->SetManualTrigger(false);
        m_sampleIndex = 0;
        m_showA = Input(0).Source != nullptr;
        m_showB = Input(1).Source != nullptr;
        w->SetShownChannels(m_showA, m_showB);
    }

    const Clock& clock = Clock::instance();
    const std::int64_t now = clock.performanceCounter();
    if (!w->Aufnahme()) {
        // Keeps the sample clock level with the present while waiting; otherwise a late trigger
        // would find many samples overdue.
        m_lastSampleTime = now;
        return;
    }
    // One sample per period of factor / 10000 seconds.
    const long double frequency = clock.performanceFrequency();
    // Both sides are scaled by 10000 to avoid a division. A factor of 500 at 10,000,000 counts per
    // second makes a sample due after 500,000 counts.
    if ((now - m_lastSampleTime) * 10000.0L < m_samplePeriod * frequency)
        return;
    // Advances by one period instead of jumping to now, so a late step does not stretch the sweep.
    m_lastSampleTime += std::llround(m_samplePeriod * frequency / 10000.0L);
    const bool draw = m_samplePeriod > kDrawnPeriod;
    if (m_showA)
        w->PlotSample(m_sampleIndex, 0, draw, double(a));
    if (m_showB)
        w->PlotSample(m_sampleIndex, 1, draw, double(b));
    // The hundredth sample (index 99) ends the sweep, and the next step may start another. Fast
    // sweeps have only stored their samples so far, so they need the repaint to become visible.
    if (++m_sampleIndex == kScopeSamples) {
        w->SetAufnahme(false);
        m_sampleIndex = 0;
        if (!draw)
            w->RepaintDisplay();
    }
}
