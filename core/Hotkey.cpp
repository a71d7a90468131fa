/*
 * Maps Qt key events to 16-bit key codes and a modifier mask, and matches them against the stored
 * combination of a hotkey. HotkeyKeyFromEvent and HotkeyShiftMask produce the two values that
 * HotkeyDown compares; a match sets Pressed, which blocks further presses until HotkeyUp clears
 * it. The key list and the two index conversions share one order (none, digits, letters, space),
 * so a change to one must be made in the others too.
 */
#include "core/Hotkey.h"

#include "core/Stream.h"
#include "core/Translation.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

namespace {

QStringList g_keyNames;

} // namespace

THotkey::THotkey()
{
    // Builds the shared name list now, so its first entry is translated with the language in force
    // at this moment and stays that way.
    HotkeyKeyNames();
}

std::uint8_t THotkey::ShiftMask() const
{
    return std::uint8_t((Shift ? HotkeyShiftBit : 0) | (Alt ? HotkeyAltBit : 0) | (Ctrl ? HotkeyCtrlBit : 0));
}

void THotkey::HotkeyDown(std::uint16_t key, std::uint8_t shiftMask)
{
    if (Key == 0 || Pressed || key != Key || shiftMask != ShiftMask())
        return;
    // Set before the handler runs, so a handler that leads back here with the same key fires
    // nothing twice.
    Pressed = true;
    if (OnHotkeyDown)
        OnHotkeyDown(*this);
}

void THotkey::HotkeyUp(std::uint16_t key, std::uint8_t)
{
    // The modifiers are left out on purpose: if Shift is let go before the key, a mask comparison
    // would leave Pressed set and block every later press.
    if (Key == 0 || !Pressed || key != Key)
        return;
    Pressed = false;
    if (OnHotkeyUp)
        OnHotkeyUp(*this);
}

void THotkey::WriteToStream(StreamWriter& w) const
{
    // ReadFromStream must read in this same order, where Ctrl comes before Alt, unlike in the
    // mask. Pressed and the handlers are not stored.
    w.writeInteger(Key);
    w.writeBoolean(Shift);
    w.writeBoolean(Ctrl);
    w.writeBoolean(Alt);
    w.writeInteger(Action);
}

void THotkey::ReadFromStream(StreamReader& r)
{
    // Checked at full width before narrowing: 65585 would otherwise wrap to 49, the code of '1'.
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
    // Index 1 gives 48 ('0') and 10 gives 57 ('9'); below, 11 gives 65 ('A') and 36 gives 90
    // ('Z').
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

DigitRowLayout CurrentDigitRowLayout()
{
    // The input method belongs to a GUI application; without one the English row is the fallback.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DigitRowLayout::English;
    const QInputMethod* input = QGuiApplication::inputMethod();
    return input && input->locale().language() == QLocale::German ? DigitRowLayout::German
                                                                    : DigitRowLayout::English;
}

std::uint16_t HotkeyKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, DigitRowLayout layout)
{
    if (modifiers & Qt::KeypadModifier)
        return 0;  // the number pad's keys are no hotkey keys
    // Qt's values for these keys equal their character codes, so the cast is the whole conversion.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ||
        qtKey == Qt::Key_Space)
        return std::uint16_t(qtKey);
    // Without Shift such a character comes from a key of its own, not from a digit key.
    if (!(modifiers & Qt::ShiftModifier))
        return 0;
    // The characters Shift puts on the digits 0..9.
    static const int english[10] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,        Qt::Key_NumberSign,
                                    Qt::Key_Dollar,     Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                    Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    static const int german[10] = {Qt::Key_Equal,   Qt::Key_Exclam,  Qt::Key_QuoteDbl, Qt::Key_section,
                                   Qt::Key_Dollar,  Qt::Key_Percent, Qt::Key_Ampersand, Qt::Key_Slash,
                                   Qt::Key_ParenLeft, Qt::Key_ParenRight};
    // The layout decides because the rows share characters: '(' is Shift+9 on the English row but
    // Shift+8 on the German one.
    const int* shifted = layout == DigitRowLayout::German ? german : english;
    for (int digit = 0; digit < 10; ++digit)
        if (shifted[digit] == qtKey)
            return std::uint16_t('0' + digit);
    return 0;
}

std::uint16_t HotkeyKeyFromEvent(const QKeyEvent& event)
{
    // X11 and Wayland number the keys by position: 10..18 are the digits
    // 1..9 of the top row, 19 is 0, whatever the layout prints on them.
    static const bool xkbCodes = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                 QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const quint32 code = event.nativeScanCode();
    // 0 lies to the right of 9, hence its own case: code 10 gives '1', 18 gives '9', 19 gives '0'.
    if (xkbCodes && code >= 10 && code <= 19 && !(event.modifiers() & Qt::KeypadModifier))
        return std::uint16_t(code == 19 ? '0' : '1' + (code - 10));
    return HotkeyKeyFromQtKey(event.key(), event.modifiers());
}

std::uint8_t HotkeyShiftMask(Qt::KeyboardModifiers modifiers)
{
    // Other modifiers are dropped, as HotkeyDown wants an exact match; Shift with Ctrl gives 1 + 4
    // = 5.
    return std::uint8_t(((modifiers & Qt::ShiftModifier) ? HotkeyShiftBit : 0) |
                        ((modifiers & Qt::AltModifier) ? HotkeyAltBit : 0) |
                        ((modifiers & Qt::ControlModifier) ? HotkeyCtrlBit : 0));
}
