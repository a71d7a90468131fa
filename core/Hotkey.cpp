#include "core/Hotkey.h"

#include "core/Stream.h"
#include "core/Translation.h"

namespace {

QStringList g_keyNames;

} // namespace

THotkey::THotkey()
{
    HotkeyKeyNames();
}

void THotkey::WriteToStream(StreamWriter& w) const
{
    w.writeInteger(Key);
    w.writeBoolean(Shift);
    w.writeBoolean(Ctrl);
    w.writeBoolean(Alt);
    w.writeInteger(Action);
}

void THotkey::ReadFromStream(StreamReader& r)
{
    const std::int32_t key = r.readInteger();
    Key = static_cast<std::uint16_t>(key >= 0 && key <= 0xFFFF ? key : 0);  // the field holds 16 bits
    Shift = r.readBoolean();
    Ctrl = r.readBoolean();
    Alt = r.readBoolean();
    Action = r.readInteger();
}

const QStringList& HotkeyKeyNames()
{
    if (g_keyNames.isEmpty()) {
        g_keyNames << Translate(QStringLiteral("Kein"));
        for (char c = '0'; c <= '9'; ++c)
            g_keyNames << QStringLiteral(" < ") + QLatin1Char(c) + QStringLiteral(" >");
        for (char c = 'A'; c <= 'Z'; ++c)
            g_keyNames << QStringLiteral(" < ") + QLatin1Char(c) + QStringLiteral(" >");
        g_keyNames << QStringLiteral("<SPC>");
    }
    return g_keyNames;
}

std::uint16_t HotkeyIndexToKey(int index)
{
    if (index >= 1 && index <= 10)
        return static_cast<std::uint16_t>(index + 47);
    if (index >= 11 && index <= 36)
        return static_cast<std::uint16_t>(index + 54);
    if (index == 37)
        return 32;
    return 0;
}

int HotkeyKeyToIndex(std::uint16_t key)
{
    if (key == 32)
        return 37;
    if (key >= '0' && key <= '9')
        return key - 47;
    if (key >= 'A' && key <= 'Z')
        return key - 54;
    return 0;
}
