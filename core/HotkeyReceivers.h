#pragma once
// The program-wide list of the hotkeys of the receive-hotkey components, in
// the order the components were made. Every receiver joins it when it is
// made (also a library sample or a component inside a macro) and leaves it
// when it is freed. The front panel window, in run mode, passes every key
// pressed and released to it after its elements' hotkeys.

#include <cstdint>

class THotkey;

void AddHotkeyReceiver(THotkey& hotkey);
void RemoveHotkeyReceiver(THotkey& hotkey);
// The number of receivers now.
int HotkeyReceiverCount();
// The key (a stored hotkey code) pressed or released with the modifiers (a
// mask of the Hotkey...Bit values), to every receiver in list order.
void HotkeyReceiversDown(std::uint16_t key, std::uint8_t shiftMask);
void HotkeyReceiversUp(std::uint16_t key, std::uint8_t shiftMask);
