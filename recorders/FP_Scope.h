#pragma once
// TFP_Scope: the oscilloscope's front-panel element, an empty framed panel
// that hosts the oscilloscope window (recorders/Oscillograph.h), carries its
// hotkeys and properties dialog and keeps the window's settings in state
// files; the rest it does as every instrument element
// (recorders/FP_Instrument.h).

#include "recorders/FP_Instrument.h"
#include "recorders/Oscillograph.h"
#include "recorders/components/BT_Scope.h"

class TFP_Scope : public TFP_Instrument, public IScopeElement {
    QX_CLASS(TFP_Scope)

public:
    explicit TFP_Scope(QWidget* parent = nullptr);

    // The hotkey actions by index.
    enum Action { None, RangeAFiner, RangeACoarser, RangeBFiner, RangeBCoarser, TimeFaster, TimeSlower,
                  NextSource, Slope, Trigger, Print };
    static constexpr int kHotkeys = 10;

    // The hosted window (none only after it was deleted elsewhere).
    TOscillograph* Window() const { return static_cast<TOscillograph*>(m_window.data()); }
    IScopeWindow* InstrumentWindow() override { return Window(); }

    // "Farbe" ("Anzeige": blue, green, yellow), "Hotkeys", "Optionen".
    int EditProperties() override;
    // "TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex",
    // "RangeBIndex", "ToolsVisible", "Triggervoltage" under
    // "<section>.<name>".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void RunOwnAction(int action) override;
};
