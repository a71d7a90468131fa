#pragma once
// A keyboard shortcut of a front-panel element: a key with its Shift, Ctrl and
// Alt flags and the index of the element action it triggers ("= TOG", "= RST" ...).

#include <QStringList>

#include <cstdint>

class StreamReader;
class StreamWriter;

class THotkey {
public:
    std::uint16_t Key = 0;  // 0 none; '0'..'9' and 'A'..'Z' as their codes; 32 space
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    int Action = 0;  // index into the element's list of actions

    THotkey();

    // Int key, Bool Shift, Bool Ctrl, Bool Alt, Int action.
    void WriteToStream(StreamWriter& w) const;
    void ReadFromStream(StreamReader& r);
};

// The key list of the hotkey row: "Kein" (translated), " < 0 >" .. " < 9 >",
// " < A >" .. " < Z >", "<SPC>"; 38 entries, built by the first hotkey made.
const QStringList& HotkeyKeyNames();

// Key list index to key code and back; anything else is "no key".
std::uint16_t HotkeyIndexToKey(int index);
int HotkeyKeyToIndex(std::uint16_t key);
