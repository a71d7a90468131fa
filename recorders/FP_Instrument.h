#pragma once
// TFP_Instrument: what the oscilloscope's and logic analyser's front-panel
// elements share. A framed panel that makes its instrument window when it
// is made, so every bound element (read, pasted or placed) has one, and a
// component read from a library file (which gets no element) has none; the
// docked window fills the inside of the frame, and the window goes with the
// element, docked or floated. The element carries the hotkeys (the print
// action runs on the release, every other on the press), opens its
// properties dialog on the display's double-click (in edit mode, or at run
// time when allowed) and stores its client size after the element part.

#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/InstrumentWindow.h"

#include <QPointer>

class QComboBox;
class TPropScrollbox;
class TDefault_Dlg;

class TFP_Instrument : public TPanelElement {
public:
    ~TFP_Instrument() override;

    // The element part, then the client size (raw 16-bit width and height),
    // which the reader applies (see ReadSize).
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

    // What a hotkey of that action does on its press (print: on release).
    void RunAction(int action);

protected:
    // The indices of the actions every instrument has.
    struct TSharedActions {
        // The trigger list's next entry (the first after the last).
        int NextSource;
        // The slope button, the manual start button, the printout.
        int Slope;
        int Trigger;
        int Print;
    };
    // `hotkeys` hotkeys; `actions` names their actions (" ---" first).
    TFP_Instrument(QWidget* parent, int hotkeys, QStringList actions, TSharedActions shared);
    // An action of the instrument's own, with its window there.
    virtual void RunOwnAction(int action) = 0;
    // Takes the window the instrument made, docked in the element.
    void Host(TInstrumentWindow* window);
    // The size a read client size gives the element in a file of that version.
    virtual QSize ReadSize(QSize stored, int fileVersion) const { return stored; }

    // The properties dialog, captioned with the hint.
    TDefault_Dlg& OpenDialog();
    // The rows every instrument's dialog ends with: "Hotkeys", then
    // "Optionen" (the hint and, in edit mode, the run-time flag).
    void AddClosingRows(TPropScrollbox& rows, QString& hint);
    // "<section>.<name>", the element's state section.
    QString StateSection(const QString& section) const;
    // One step through a list, not past either end, without its handler.
    static void StepCombo(QComboBox* combo, int delta);

    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

    QPointer<TInstrumentWindow> m_window;

private:
    // The docked window fills the inside of the frame.
    void fillWithWindow();
    TSharedActions m_shared;
};
