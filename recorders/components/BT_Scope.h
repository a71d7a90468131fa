#pragma once
// The two-channel oscilloscope's component: inputs A, B and Trg. It decides
// when a sweep starts (free running, by hand, or when A, B or Trg crosses
// the threshold), takes one sample of A and B per sample period measured on
// the performance counter (at most one per step; a late schedule catches up
// one sample per step), and keeps the window's settings in the project.
// The window draws; the component reaches it only through TScopeWindow.

#include "core/Bt_Front.h"
#include "core/Extended.h"
#include "core/PrintSettings.h"

#include <QRect>
#include <QString>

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
    TPrintSettings Print = DefaultPrint();

    // Offsets 0, zoom position 120, scale 0.5, no headline, colour,
    // centred, without background, default printer, portrait.
    static TPrintSettings DefaultPrint();

    bool operator==(const TScopeSettings&) const = default;
    // Four Integers of the bounds, Integers time base and trigger, Boolean
    // slope, Float threshold, Integers range A, range B and colour style,
    // then the print block (file version 40 on).
    void Write(StreamWriter& writer) const;
    // A damaged block raises StreamError.
    void Read(StreamReader& reader, int fileVersion);
};

// What the oscilloscope component asks of its window.
class TScopeWindow {
public:
    virtual ~TScopeWindow() = default;

    virtual TScopeSettings ScopeSettings() const = 0;
    virtual void ApplyScopeSettings(const TScopeSettings& settings) = 0;
    virtual void SetScopeCaption(const QString& caption) = 0;

    // A sweep is running (the lamp is red).
    virtual bool Aufnahme() const = 0;
    virtual void SetAufnahme(bool running) = 0;
    // The trigger button or hotkey was pressed since the last sweep start.
    virtual bool ManualTrigger() const = 0;
    virtual void SetManualTrigger(bool pressed) = 0;
    // The trigger list's index, -1 without a selection.
    virtual int TriggerIndex() const = 0;
    virtual bool TriggerPositiv() const = 0;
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

// What the oscilloscope's element offers: its window, none before it has one.
class TScopeElement {
public:
    virtual ~TScopeElement() = default;
    virtual TScopeWindow* ScopeWindow() = 0;
};

class TBT_Scope final : public TBTFront {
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

    // The component data, then the settings (taken from the window when
    // there is one). Reading a damaged stream raises StreamError; the read
    // settings go to the window when there is one already.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // A new element: its window gets the caption and the stored settings.
    void SetUpElement(TFP_Element& element) override;
    // The element's interface is looked up once, not in every step.
    void SetFPElement(TFP_Element* element) override;
    // The caption shows the new number.
    void Renumbered() override { UpdateWindowCaption(); }

    // "2-Channel-Scope [n]".
    void UpdateWindowCaption();
    // The stored settings into the window.
    void ApplyWindowSettings();

    // The window, none before the element has one.
    TScopeWindow* Window() const;
    // The settings as stored (those of the window once written with it).
    const TScopeSettings& StoredSettings() const { return m_settings; }
    TScopeSettings& StoredSettings() { return m_settings; }
    // The next sample of a sweep, 0 .. 99.
    int SampleIndex() const { return m_sampleIndex; }

private:
    TScopeElement* m_element = nullptr;
    TScopeSettings m_settings;
    int m_sampleIndex = 0;
    int m_samplePeriod = 1;
    // None seen yet (NaN): a run never triggers in its first step, so a
    // signal resting at the threshold starts no rising sweep.
    Extended m_lastTrigger = std::numeric_limits<Extended>::quiet_NaN();
    std::int64_t m_lastSampleTime = 0;
    bool m_showA = false;
    bool m_showB = false;
};
