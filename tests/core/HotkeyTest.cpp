#include "core/Hotkey.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <gtest/gtest.h>

TEST(Hotkey, KeyListAndIndexConversions)
{
    const QStringList& names = HotkeyKeyNames();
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
    const QByteArray expected("\x02Q\x09\x08\x09\x02\x03", 7);
    EXPECT_EQ(s.data(), expected);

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
