#pragma once
// TFP_Analyser: the logic analyser's front-panel element, a black framed
// panel hosting the analyser window (recorders/Analyser.h) with its hotkeys,
// properties dialog (channel names and colours) and state keys. Like the
// oscilloscope's element it makes its window when it is made and takes it
// along when it goes, docked or floated.

#include "frontpanel/FP_Element.h"
#include "recorders/Analyser.h"
#include "recorders/components/BT_Analyser.h"

#include <QPointer>

class TFP_Analyser : public TPanelElement, public TAnalyserElement {
    QX_CLASS(TFP_Analyser)

public:
    explicit TFP_Analyser(QWidget* parent = nullptr);
    ~TFP_Analyser() override;

    enum Action { None, TimeUp, TimeDown, Sys, Time, Ext, Slope, NextSource, Trigger, Print };
    static constexpr int kHotkeys = 10;

    TMyAnalyser* Window() const { return m_window; }
    TAnalyserWindow* AnalyserWindow() override { return m_window.data(); }

    // The element part, then the client size; from file version 3 the
    // reader applies it, below it the element becomes 400 x 300.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // "Name" (a row per channel), "Farbe" (a colour per channel, and the
    // background where it is the element's own), "Hotkeys", "Optionen".
    int EditProperties() override;
    // 24 keys under "<section>.<name>".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor color) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

    void RunAction(int action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

private:
    void fillWithWindow();
    QPointer<TMyAnalyser> m_window;
};
