#pragma once
// A keyboard shortcut of a front-panel element: a key with its Shift, Ctrl and
// Alt flags and the index of the element action it triggers ("= TOG", "= RST" ...).

#include <QStringList>
#include <Qt>

#include <cstdint>
#include <functional>

class QKeyEvent;
class StreamReader;
class StreamWriter;

// Bits of a hotkey's modifier mask.
enum : std::uint8_t { HotkeyShiftBit = 1, HotkeyAltBit = 2, HotkeyCtrlBit = 4 };

class THotkey {
public:
    std::uint16_t Key = 0;  // 0 none; '0'..'9' and 'A'..'Z' as their codes; 32 space
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    int Action = 0;  // index into the element's list of actions

    // The key is held: set by a matching press, cleared by its release.
    bool Pressed = false;
    // Called with this hotkey when it is pressed and when it is released.
    std::function<void(THotkey&)> OnHotkeyDown;
    std::function<void(THotkey&)> OnHotkeyUp;

    THotkey();

    // Shift, Alt and Ctrl as a mask of the Hotkey...Bit values.
    std::uint8_t ShiftMask() const;

    // A press fires when a key is assigned, the hotkey is not held yet, the
    // key is this key and the modifiers are exactly this Shift/Ctrl/Alt set.
    // A held key's auto-repeat thus fires nothing more.
    void HotkeyDown(std::uint16_t key, std::uint8_t shiftMask);
    // A release of this key fires when the hotkey is held, whatever
    // modifiers are held by then.
    void HotkeyUp(std::uint16_t key, std::uint8_t shiftMask);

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

// Qt key events to the stored codes, the one place that maps them. Digits,
// letters and the space bar give their character codes ('0'..'9', 'A'..'Z',
// 32); every other key gives 0, which no hotkey has. Shift with a digit key
// gives the digit, not the shifted character the layout puts on it, so a
// hotkey stored as Shift+1 fires on every layout.
enum class DigitRowLayout { English, German };
// The layout of the keyboard's input locale (German for German, else English).
DigitRowLayout CurrentDigitRowLayout();
std::uint16_t HotkeyKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers,
                                 DigitRowLayout layout = CurrentDigitRowLayout());
// From an event: the physical digit row counts by position where the
// platform reports it (X11 and Wayland key codes), else as HotkeyKeyFromQtKey.
std::uint16_t HotkeyKeyFromEvent(const QKeyEvent& event);
// Shift, Alt and Ctrl of Qt's modifiers as a mask of the Hotkey...Bit values.
std::uint8_t HotkeyShiftMask(Qt::KeyboardModifiers modifiers);
