#pragma once
// The hotkey components of the running front panel.
//
// TBTHotkey_Empfangen holds its output high while its key combination is
// held in the front panel window: the window passes keys to the receiver
// list (core/HotkeyReceivers.h), and the output changes at once, not in a
// step. It keeps its level across runs.
//
// TBTHotkey_Senden presses its key combination in the front panel window on
// a falling edge of "|SND" and releases it on a rising edge, through the
// window's own key handling, so the key reaches what a key typed there
// reaches. Its last level starts low and is kept across runs.

#include "components/misc/MiscBase.h"
#include "core/Hotkey.h"

#include <Qt>

// What both share: the key combination (stored after the TIOBauteil part),
// the "Key" label and the dialog.
class HotkeyComponent : public MiscComponent {
public:
    void Paint(QPainter& painter) override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    THotkey& Hotkey() { return m_hotkey; }

protected:
    using MiscComponent::MiscComponent;
    THotkey m_hotkey;
};

class TBTHotkey_Empfangen : public HotkeyComponent {
    QX_CLASS(TBTHotkey_Empfangen)

public:
    TBTHotkey_Empfangen();
    ~TBTHotkey_Empfangen() override;
};

class TBTHotkey_Senden : public HotkeyComponent {
    QX_CLASS(TBTHotkey_Senden)

public:
    TBTHotkey_Senden();
    void Calculate() override;

    // The Qt key and modifiers the hotkey stands for.
    static int QtKey(const THotkey& hotkey) { return hotkey.Key; }
    static Qt::KeyboardModifiers QtModifiers(const THotkey& hotkey);

private:
    bool m_lastLevel = false;
};
