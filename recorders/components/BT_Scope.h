#pragma once
// The two-channel oscilloscope's component: inputs A, B and Trg. It decides
// when a sweep starts (free running, by hand, or when A, B or Trg crosses
// the threshold), takes one sample of A and B per sample period measured on
// the performance counter (at most one per step; a late schedule catches up
// one sample per step), and keeps the window's settings in the project.
// The window draws; the component reaches it only through IScopeWindow.

#include "core/Extended.h"
#include "recorders/components/InstrumentComponent.h"

#include <QRect>

#include <cstdint>
#include <limits>

class QPainter;

// The window settings the project stores.
struct TScopeSettings {
    // Left, top, width, height of the window.
    QRect Bounds{10, 10, 100, 100};
    int TimeBaseIndex = 5;
    // 5 is one past "TRG": no entry selected, which runs as "OFF".
    int TriggerIndex = 5;
    bool TriggerPositiv = true;
    Extended Triggervoltage = 0.0001L;
    int RangeAIndex = 21;
    int RangeBIndex = 21;
    int FarbStil = 0;
    TPrintSettings Print = InstrumentDefaultPrint();

    bool operator==(const TScopeSettings&) const = default;
    // Four Integers of the bounds, Integers time base and trigger, Boolean
    // slope, Float threshold, Integers range A, range B and colour style,
    // then the print block (file version 40 on).
    void Write(StreamWriter& writer) const;
    // A damaged block raises StreamError.
    void Read(StreamReader& reader, int fileVersion);
};

// What the oscilloscope component asks of its window besides the controls
// every instrument has.
class IScopeWindow : public virtual IInstrumentControls {
public:
    virtual TScopeSettings ScopeSettings() const = 0;
    virtual void ApplyScopeSettings(const TScopeSettings& settings) = 0;
    virtual double Triggervoltage() const = 0;
    // 1 .. 10000: tenths of a millisecond per sample.
    virtual int TimeBaseFactor() const = 0;
    // Which channels the next sweep draws.
    virtual void SetShownChannels(bool a, bool b) = 0;

    // Sample i (0 .. 100) of a channel (0 A, 1 B); drawn at once as its
    // strip when `draw`, else only stored.
    virtual void PlotSample(int i, int channel, bool draw, double value) = 0;
    // Every sample of both channels 0, nothing drawn.
    virtual void ClearSamples() = 0;
    // The whole display again (once per sweep at fast time bases).
    virtual void RepaintDisplay() = 0;
    // The traces into a rectangle of any painter (the board symbol: no grid).
    virtual void DrawDisplay(QPainter& painter, const QRect& rect, bool withGrid) const = 0;
};

using IScopeElement = IInstrumentElement<IScopeWindow>;
using TScopeComponent = TInstrumentComponent<IScopeWindow, TScopeSettings, &IScopeWindow::ScopeSettings,
                                             &IScopeWindow::ApplyScopeSettings>;

class TBT_Scope final : public TScopeComponent {
    QX_CLASS(TBT_Scope)

public:
    TBT_Scope();

    QString GetTypeName() const override;
    void NameInputs() override;
    void NameOutputs() override {}
    void Paint(QPainter& painter) override;
    // The window's traces in the symbol's screen, then the pin states.
    void DrawPinStates(QPainter& painter) override;

    void SimStart() override;
    void Calculate() override;

protected:
    // "2-Channel-Scope".
    QString WindowTitle() const override;

private:
    int m_samplePeriod = 1;
    // None seen yet (NaN): a run never triggers in its first step, so a
    // signal resting at the threshold starts no rising sweep.
    Extended m_lastTrigger = std::numeric_limits<Extended>::quiet_NaN();
    std::int64_t m_lastSampleTime = 0;
    bool m_showA = false;
    bool m_showB = false;
};
