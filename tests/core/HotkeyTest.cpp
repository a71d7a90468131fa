/*
 * Checks the hotkey from the selection list to the key press: list positions and stored key codes
 * convert both ways, a hotkey is written to a stream and read back, and key events turn into one
 * press and one release. Qt keys are reduced to the same stored codes, so the list, the stream and
 * the events all speak of a key by one number, with 0 for no key.
 */
#include "core/Hotkey.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <gtest/gtest.h>

TEST(Hotkey, KeyListAndIndexConversions)
{
    const QStringList& names = HotkeyKeyNames();
    // One entry for no key, ten digits, 26 letters and the space bar.
    ASSERT_EQ(names.size(), 38);
    EXPECT_EQ(names[1], QStringLiteral(" < 0 >"));
    EXPECT_EQ(names[11], QStringLiteral(" < A >"));
    EXPECT_EQ(names[37], QStringLiteral("<SPC>"));

    struct Case {
        int index;
        std::uint16_t key;
    } cases[] = {{0, 0}, {1, '0'}, {10, '9'}, {11, 'A'}, {36, 'Z'}, {37, 32}};
    for (const auto& c : cases) {
        EXPECT_EQ(HotkeyIndexToKey(c.index), c.key) << c.index;
        EXPECT_EQ(HotkeyKeyToIndex(c.key), c.index) << c.index;
    }
    // Positions outside the list give 0, no key. Codes outside it, such as the lower-case 'a',
    // give position 0.
    EXPECT_EQ(HotkeyIndexToKey(38), 0);
    EXPECT_EQ(HotkeyIndexToKey(-1), 0);
    EXPECT_EQ(HotkeyKeyToIndex('a'), 0);
    EXPECT_EQ(HotkeyKeyToIndex(13), 0);
}

TEST(Hotkey, StreamOrderIsKeyShiftCtrlAltAction)
{
    THotkey h;
    h.Key = 'Q';
    h.Shift = true;
    h.Ctrl = false;
    h.Alt = true;
    h.Action = 3;
    ByteStream s;
    StreamWriter w(s);
    h.WriteToStream(w);
    // 'Q' and the action each follow a byte 2, while the three flags take one byte each: 9 for
    // true, 8 for false.
    const QByteArray expected("\x02Q\x09\x08\x09\x02\x03", 7);
    EXPECT_EQ(s.data(), expected);

    // Writing has left the position at the end, so reading must start over.
    s.setPosition(0);
    StreamReader r(s);
    THotkey back;
    back.ReadFromStream(r);
    EXPECT_EQ(back.Key, 'Q');
    EXPECT_TRUE(back.Shift);
    EXPECT_FALSE(back.Ctrl);
    EXPECT_TRUE(back.Alt);
    EXPECT_EQ(back.Action, 3);
}

TEST(Hotkey, PressNeedsTheExactModifiersReleaseOnlyTheKey)
{
    THotkey h;
    int downs = 0, ups = 0;
    h.OnHotkeyDown = [&](THotkey&) { ++downs; };
    h.OnHotkeyUp = [&](THotkey&) { ++ups; };
    h.Key = 'Z';
    h.Ctrl = true;
    h.Alt = true;
    EXPECT_EQ(h.ShiftMask(), HotkeyCtrlBit | HotkeyAltBit);
    // Alt is missing here, and the next call has Shift too many. Neither counts as a press, so the
    // release that follows reports nothing either.
    h.HotkeyDown('Z', HotkeyCtrlBit);
    h.HotkeyDown('Z', HotkeyCtrlBit | HotkeyAltBit | HotkeyShiftBit);
    h.HotkeyUp('Z', 0);
    EXPECT_EQ(downs + ups, 0);
    h.HotkeyDown('Z', HotkeyCtrlBit | HotkeyAltBit);
    h.HotkeyDown('Z', HotkeyCtrlBit | HotkeyAltBit);  // held: no second press
    EXPECT_TRUE(h.Pressed);
    h.HotkeyUp('Y', 0);
    // Released without modifiers, because the user may let go of Ctrl and Alt before the key.
    h.HotkeyUp('Z', 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(h.Pressed);
}

TEST(Hotkey, QtKeysGiveTheStoredCodes)
{
    // With Shift held, Qt reports the sign on a digit key instead of the digit, so the layout
    // decides: ")" is 0 on the English row but 9 on the German one. Digits from the keypad give no
    // code.
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, none = Qt::NoModifier;
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        DigitRowLayout layout;
        std::uint16_t code;
    } cases[] = {
        {Qt::Key_A, none, DigitRowLayout::English, 'A'},
        {Qt::Key_Z, Qt::ControlModifier, DigitRowLayout::English, 'Z'},
        {Qt::Key_5, none, DigitRowLayout::English, '5'},
        {Qt::Key_Space, none, DigitRowLayout::English, 32},
        {Qt::Key_Exclam, shift, DigitRowLayout::English, '1'},
        {Qt::Key_Exclam, shift, DigitRowLayout::German, '1'},
        {Qt::Key_At, shift, DigitRowLayout::English, '2'},
        {Qt::Key_QuoteDbl, shift, DigitRowLayout::German, '2'},
        {Qt::Key_ParenRight, shift, DigitRowLayout::English, '0'},
        {Qt::Key_ParenRight, shift, DigitRowLayout::German, '9'},
        {Qt::Key_Equal, shift, DigitRowLayout::German, '0'},
        {Qt::Key_Exclam, none, DigitRowLayout::English, 0},  // no Shift: no digit
        {Qt::Key_5, Qt::KeypadModifier, DigitRowLayout::English, 0},
        {Qt::Key_F5, none, DigitRowLayout::English, 0},
        {Qt::Key_Return, none, DigitRowLayout::English, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotkeyKeyFromQtKey(c.qtKey, c.modifiers, c.layout), c.code) << std::hex << c.qtKey;
    // The three modifier bits together make 7; keypad and Meta add nothing.
    EXPECT_EQ(HotkeyShiftMask(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier), 7);
    EXPECT_EQ(HotkeyShiftMask(Qt::KeypadModifier | Qt::MetaModifier), 0);
}
