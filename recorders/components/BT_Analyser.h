#pragma once
// The eight-channel logic analyser's component: data inputs D0 .. D7, a
// trigger input |Trg and an external clock |Ext. It decides when a capture
// starts (by hand, in a loop, on an edge of |Trg or of a data channel) and
// when each of its 100 samples is taken (every n-th step, every n-th 50 ms
// tick, or on a falling |Ext edge); the window shows the captured traces.
// The component reaches the window only through IAnalyserWindow.

#include "core/Colors.h"
#include "recorders/components/InstrumentComponent.h"

#include <array>

// The window settings the project stores.
struct TAnalyserSettings {
    static constexpr int kChannels = 8;
    static constexpr int kBlockSize = 260;

    std::array<QString, kChannels> Names{"Data 0", "Data 1", "Data 2", "Data 3",
                                         "Data 4", "Data 5", "Data 6", "Data 7"};
    bool Sys = true;
    bool Time = false;
    bool Ext = false;
    int SysIndex = 0;
    int TimeIndex = 0;
    int Left = 40;
    int Top = 40;
    int TriggerIndex = 0;
    int Width = 400;
    int Height = 310;
    bool Fill = false;
    std::array<TColor, kChannels> Colours{clLime, clLime, clLime, clLime, clLime, clLime, clLime, clLime};
    TPrintSettings Print = InstrumentDefaultPrint();

    bool operator==(const TAnalyserSettings&) const = default;
    // The raw 260-byte block (names 8 x 31 at 0, the clock flags at
    // 248 .. 250, the list indices at 251 and 253, 0 at 255, left and top
    // at 256 and 258), then trigger index, width, height, fill and the eight
    // colours, then the print block.
    void Write(StreamWriter& writer) const;
    // Below file version 3 only the block is there (trigger 0, 300 x 165,
    // no fill, lime traces); below 40 no print block. A damaged stream
    // raises StreamError.
    void Read(StreamReader& reader, int fileVersion);
};

// What the analyser component asks of its window besides the controls
// every instrument has. Its trigger list: 0 manual, 1 loop, 2 |Trg, 3 + n
// channel n; while a capture runs the progress bar grows.
class IAnalyserWindow : public virtual IInstrumentControls {
public:
    virtual TAnalyserSettings AnalyserSettings() const = 0;
    virtual void ApplyAnalyserSettings(const TAnalyserSettings& settings) = 0;
    // 0 "Sys", 1 "Time", 2 "Ext"; -1 when none is checked.
    virtual int ClockMode() const = 0;
    // Steps skipped between samples ("Sys"), 50 ms ticks per sample ("Time").
    virtual int SystemDivider() const = 0;
    virtual int TimeTicks() const = 0;
    // Sample k (0 .. 99) of the eight channels, bit i for channel i.
    virtual void StoreSample(int k, int pattern) = 0;
    // The traces show the capture just completed.
    virtual void RefreshTraces() = 0;
};

using IAnalyserElement = IInstrumentElement<IAnalyserWindow>;
using TAnalyserComponent = TInstrumentComponent<IAnalyserWindow, TAnalyserSettings, &IAnalyserWindow::AnalyserSettings,
                                                &IAnalyserWindow::ApplyAnalyserSettings>;

class TBT_Analyser final : public TAnalyserComponent {
    QX_CLASS(TBT_Analyser)

public:
    TBT_Analyser();

    QString GetTypeName() const override;
    void NameInputs() override;
    void NameOutputs() override {}
    void Paint(QPainter& painter) override;

    void SimStart() override;
    void ClockTick() override;
    void Calculate() override;

protected:
    // "Logic analyser".
    QString WindowTitle() const override;

private:
    bool m_lastExt = false;
    bool m_lastTrg = false;
    int m_stepCounter = 0;
    int m_divider = 0;
    int m_tickCounter = 0;
    int m_tickCount = 1;
    int m_clockMode = 0;
};
