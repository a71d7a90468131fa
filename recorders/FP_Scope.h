#pragma once
// TFP_Scope: the oscilloscope's front-panel element, an empty framed panel
// that hosts the oscilloscope window (recorders/Oscillograph.h), carries its
// hotkeys and properties dialog and keeps the window's settings in state
// files. The element makes its window when it is made, so every bound
// oscilloscope element (read, pasted or placed) has one, and a component
// read from a library file (which gets no element) has none; the window
// goes with the element, docked or floated.

#include "frontpanel/FP_Element.h"
#include "recorders/Oscillograph.h"
#include "recorders/components/BT_Scope.h"

#include <QPointer>


class TFP_Scope : public TPanelElement, public TScopeElement {
    QX_CLASS(TFP_Scope)

public:
    explicit TFP_Scope(QWidget* parent = nullptr);
    ~TFP_Scope() override;

    // The hotkey actions by index.
    enum Action { None, RangeAFiner, RangeACoarser, RangeBFiner, RangeBCoarser, TimeFaster, TimeSlower,
                  NextSource, Slope, Trigger, Print };
    static constexpr int kHotkeys = 10;

    // The hosted window (none only after it was deleted elsewhere).
    TOscillograph* Window() const { return m_window; }
    TScopeWindow* ScopeWindow() override;

    // The element part, then the client size (raw 16-bit width and height),
    // which the reader applies.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // "Farbe" ("Anzeige": blue, green, yellow), "Hotkeys", "Optionen".
    int EditProperties() override;
    // "TimebaseIndex", "TriggerSignal", "TriggerPositiv", "RangeAIndex",
    // "RangeBIndex", "ToolsVisible", "Triggervoltage" under
    // "<section>.<name>".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

    // What a hotkey of that action does on its press (Print: on release).
    void RunAction(int action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

private:
    // The docked window fills the inside of the frame.
    void fillWithWindow();
    QPointer<TOscillograph> m_window;
};
