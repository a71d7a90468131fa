#pragma once
// TFP_Analyser: the logic analyser's front-panel element, a black framed
// panel hosting the analyser window (recorders/Analyser.h) with its hotkeys,
// properties dialog (channel names and colours) and state keys; the rest it
// does as every instrument element (recorders/FP_Instrument.h).

#include "recorders/Analyser.h"
#include "recorders/FP_Instrument.h"
#include "recorders/components/BT_Analyser.h"

class TFP_Analyser : public TFP_Instrument, public IAnalyserElement {
    QX_CLASS(TFP_Analyser)

public:
    explicit TFP_Analyser(QWidget* parent = nullptr);

    enum Action { None, TimeUp, TimeDown, Sys, Time, Ext, Slope, NextSource, Trigger, Print };
    static constexpr int kHotkeys = 10;

    TMyAnalyser* Window() const { return static_cast<TMyAnalyser*>(m_window.data()); }
    IAnalyserWindow* InstrumentWindow() override { return Window(); }

    // "Name" (a row per channel), "Farbe" (a colour per channel, and the
    // background where it is the element's own), "Hotkeys", "Optionen".
    int EditProperties() override;
    // 24 keys under "<section>.<name>".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor color) override;

protected:
    void RunOwnAction(int action) override;
    // From file version 3 the stored size; below it 400 x 300.
    QSize ReadSize(QSize stored, int fileVersion) const override;
};
