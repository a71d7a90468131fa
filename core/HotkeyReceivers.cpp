#include "core/HotkeyReceivers.h"

#include "core/Hotkey.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<THotkey*>& receivers()
{
    static std::vector<THotkey*> list;
    return list;
}

// A receiver's event may free receivers (a key that stops the run and
// clears the board): the walk goes over a copy and skips those gone.
template <class Call>
void walk(Call&& call)
{
    const std::vector<THotkey*> now = receivers();
    for (THotkey* h : now)
        if (std::find(receivers().begin(), receivers().end(), h) != receivers().end())
            call(*h);
}

} // namespace

void AddHotkeyReceiver(THotkey& hotkey)
{
    receivers().push_back(&hotkey);
}

void RemoveHotkeyReceiver(THotkey& hotkey)
{
    auto& list = receivers();
    list.erase(std::remove(list.begin(), list.end(), &hotkey), list.end());
}

int HotkeyReceiverCount()
{
    return int(receivers().size());
}

void HotkeyReceiversDown(std::uint16_t key, std::uint8_t shiftMask)
{
    walk([&](THotkey& h) { h.HotkeyDown(key, shiftMask); });
}

void HotkeyReceiversUp(std::uint16_t key, std::uint8_t shiftMask)
{
    walk([&](THotkey& h) { h.HotkeyUp(key, shiftMask); });
}
