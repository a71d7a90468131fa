/*
 * Runs the capture side of an eight-channel logic analyser and stores its window's settings.
 * Calculate packs the data inputs into one bit pattern, looks for the chosen trigger and, during a
 * capture, hands a pattern to the window whenever the selected clock falls due. Clock mode,
 * divider and tick count are copied when a capture starts, so later changes in the window wait for
 * the next one. The window holds the flag that says whether a capture is running.
 */
#include "recorders/components/BT_Analyser.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kAnalyserSamples = 100;
constexpr int kTrg = 8;
constexpr int kExt = 9;
constexpr int kNameCapacity = 30;

} // namespace

// ---------------------------------------------------------------- settings

void TAnalyserSettings::Write(StreamWriter& w) const
{
    for (const QString& name : Names)
        w.writeShortString(name, kNameCapacity);
    w.writeRawByte(Sys);
    w.writeRawByte(Time);
    w.writeRawByte(Ext);
    w.writeRawInt16(std::int16_t(SysIndex));
    w.writeRawInt16(std::int16_t(TimeIndex));
    w.writeRawByte(0);
    w.writeRawInt16(std::int16_t(Left));
    w.writeRawInt16(std::int16_t(Top));
    w.writeInteger(TriggerIndex);
    w.writeInteger(Width);
    w.writeInteger(Height);
    w.writeBoolean(Fill);
    for (TColor c : Colours)
        w.writeRawInt32(std::int32_t(c));
    Print.Write(w);
}

void TAnalyserSettings::Read(StreamReader& r, int fileVersion)
{
    // Everything is read into a local copy first, so a stream that raises an error partway leaves
    // the current settings as they were.
    TAnalyserSettings s;
    for (QString& name : s.Names)
        name = r.readShortString(kNameCapacity);
    s.Sys = r.readRawByte() != 0;
    s.Time = r.readRawByte() != 0;
    s.Ext = r.readRawByte() != 0;
    s.SysIndex = r.readRawInt16();
    s.TimeIndex = r.readRawInt16();
    r.readRawByte();
    s.Left = r.readRawInt16();
    s.Top = r.readRawInt16();
    if (fileVersion >= 3) {
        s.TriggerIndex = r.readInteger();
        s.Width = r.readInteger();
        s.Height = r.readInteger();
        s.Fill = r.readBoolean();
        for (TColor& c : s.Colours)
            c = TColor(std::uint32_t(r.readRawInt32()));
    } else {
        // The members' defaults are 400 x 310, so the size for old files has to be set here; fill
        // and colours keep their defaults.
        s.TriggerIndex = 0;
        s.Width = 300;
        s.Height = 165;
    }
    if (fileVersion >= 40)
        s.Print.Read(r);
    *this = s;
}

// ---------------------------------------------------------------- component

TBT_Analyser::TBT_Analyser() : TAnalyserComponent(10)
{
    SetFPElementClass(QStringLiteral("TFP_Analyser"));
    SetTypePrefix(QStringLiteral("AN"));
    HelpContext = 18080;
    WantsClockTick = true;
    NameInputs();
}

QString TBT_Analyser::GetTypeName() const
{
    return Lang3("8-Kanal-Analyser", "Logic analyser", "Analyseur\rlogique");
}

void TBT_Analyser::NameInputs()
{
    for (int i = 0; i < InputCount() && i < 8; ++i)
        Input(i).SetName(QStringLiteral("D%1").arg(i));
    if (InputCount() > kExt) {
        Input(kTrg).SetName(QStringLiteral("|Trg"));
        Input(kExt).SetName(QStringLiteral("|Ext"));
    }
}

QString TBT_Analyser::WindowTitle() const
{
    return Lang3("8-Kanal-Analyser", "Logic analyser", "Analyseur logique");
}

void TBT_Analyser::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    DrawCaption(painter, Lang3("Logik-Analyser", "Logic analyser", "Analyseur logique"), clBlack);
}

// ---------------------------------------------------------------- run

void TBT_Analyser::SimStart()
{
    // A run resumed after a change of settings keeps the capture going on
    // and the traces taken.
    if (SimResuming())
        return;
    m_lastExt = false;
    // With the last level false, a trigger input that is high in the first step already counts as
    // a rising edge.
    m_lastTrg = false;
    m_sampleIndex = 0;
    m_stepCounter = 0;
    m_tickCounter = 0;
    if (IAnalyserWindow* w = Window())
        w->SetAufnahme(false);
}

void TBT_Analyser::ClockTick()
{
    if (const IAnalyserWindow* w = Window(); w && w->Aufnahme())
        ++m_tickCounter;
}

void TBT_Analyser::Calculate()
{
    IAnalyserWindow* w = Window();
    if (!w)
        return;
    const bool trg = GetInputBool(kTrg);
    const bool ext = GetInputBool(kExt);
    int pattern = 0;
    for (int i = 0; i < 8; ++i)
        pattern |= int(GetInputBool(i)) << i;

    const int t = w->TriggerIndex();
    const bool positive = w->TriggerPositiv();
    bool start = false;
    bool level = false;
    if (t == 0) {
        start = w->ManualTrigger();
    } else if (t == 1) {
        start = true;
    } else if (t >= 2 && t <= 10) {
        // Entries 3 .. 10 pick a data channel: t = 5 tests bit 2, which is D2.
        level = t == 2 ? trg : ((pattern >> (t - 3)) & 1) != 0;
        start = positive ? level && !m_lastTrg : !level && m_lastTrg;
    }
    if (start && !w->Aufnahme()) {
        // A mode of -1, no clock checked, is taken as the step clock.
        m_clockMode = std::max(w->ClockMode(), 0);
        // The step count goes on over captures with the same divider; a
        // new divider starts it afresh, or a count kept above it would
        // never meet it again.
        const int divider = w->SystemDivider();
        if (divider != m_divider)
            m_stepCounter = 0;
        m_divider = divider;
        m_tickCount = w->TimeTicks();
        w->SetAufnahme(true);
        // Cleared on every start, so that a manual request is used up and does not start another
        // capture when this one ends.
        w->SetManualTrigger(false);
        m_sampleIndex = 0;
    }
    if (w->Aufnahme()) {
        bool take = false;
        if (m_clockMode == 0) {
            // The count has to reach the divider first: with divider 2, two calls only count and
            // the third samples; with 0 every call samples.
            if (m_stepCounter == m_divider) {
                take = true;
                m_stepCounter = 0;
            } else {
                ++m_stepCounter;
            }
        } else if (m_clockMode == 1) {
            // Several ticks may pass between two calls, and the surplus is dropped: 3 ticks
            // against a count of 2 give one sample.
            if (m_tickCounter >= m_tickCount) {
                take = true;
                m_tickCounter = 0;
            }
        } else {
            take = m_lastExt && !ext;
        }
        if (take) {
            w->StoreSample(m_sampleIndex, pattern);
            // Sample 99 ends the capture; in loop mode the next call starts another.
            if (++m_sampleIndex == kAnalyserSamples) {
                w->SetAufnahme(false);
                m_sampleIndex = 0;
                w->RefreshTraces();
            }
        }
    }
    // Kept up to date outside captures too, so that an |Ext edge is judged against the previous
    // call.
    m_lastExt = ext;
    if (t >= 2 && t <= 10)
        m_lastTrg = level;
}
