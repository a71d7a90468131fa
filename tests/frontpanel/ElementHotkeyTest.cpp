// Key events on an element reach its hotkeys: exact modifiers on the press,
// none compared on the release, one press per held key.

#include "tests/frontpanel/ElementTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The defaults let a case write {true, Qt::Key_A} for a plain press without modifiers or repeat.
struct Key {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
};

void send(QWidget& w, const Key& k)
{
    // QTest's key functions offer no way to mark an event as auto-repeat, so only those events are
    // built by hand below.
    if (!k.autoRepeat) {
        if (k.press)
            QTest::keyPress(&w, k.key, k.modifiers);
        else
            QTest::keyRelease(&w, k.key, k.modifiers);
        return;
    }
    // The last argument sets the auto-repeat flag. sendEvent() delivers at once and takes no
    // ownership, so the event may live on the stack.
    QKeyEvent event(k.press ? QEvent::KeyPress : QEvent::KeyRelease, k.key, k.modifiers, QString(), true);
    QApplication::sendEvent(&w, &event);
}

TEST(ElementHotkeys, KeyEventsFireByTheStoredKeyAndModifiers)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Case {
        const char* what;
        std::uint16_t key;
        std::uint8_t mask;
        // Events are sent in this order. "auto-repeat" sends six, of which only the first press
        // and the last release are real, hence 1 down and 1 up. In the "Shift+1" cases the event
        // carries Key_Exclam although the hotkey stores '1', so the shifted character has to be
        // led back to its digit.
        std::vector<Key> keys;
        // Totals over the whole sequence, not per event.
        int downs, ups;
    } cases[] = {
        {"A with Ctrl+A", 'A', 0, {{true, Qt::Key_A, ctrl}, {false, Qt::Key_A, ctrl}}, 0, 0},
        {"Ctrl+A with A", 'A', HotkeyCtrlBit, {{true, Qt::Key_A}, {false, Qt::Key_A}}, 0, 0},
        {"Ctrl+A", 'A', HotkeyCtrlBit, {{true, Qt::Key_A, ctrl}, {false, Qt::Key_A, ctrl}}, 1, 1},
        {"Ctrl let go first",
         'A',
         HotkeyCtrlBit,
         {{true, Qt::Key_Control, ctrl}, {true, Qt::Key_A, ctrl}, {false, Qt::Key_Control}, {false, Qt::Key_A}},
         1,
         1},
        {"auto-repeat",
         'A',
         0,
         {{true, Qt::Key_A},
          {false, Qt::Key_A, {}, true},
          {true, Qt::Key_A, {}, true},
          {false, Qt::Key_A, {}, true},
          {true, Qt::Key_A, {}, true},
          {false, Qt::Key_A}},
         1,
         1},
        {"no key assigned", 0, 0, {{true, Qt::Key_F5}, {false, Qt::Key_F5}, {true, Qt::Key_Z}, {false, Qt::Key_Z}}, 0, 0},
        {"Shift+1", '1', HotkeyShiftBit, {{true, Qt::Key_Exclam, shift}, {false, Qt::Key_Exclam, shift}}, 1, 1},
        {"1 with Shift+1", '1', 0, {{true, Qt::Key_Exclam, shift}, {false, Qt::Key_Exclam, shift}}, 0, 0},
        {"space", ' ', 0, {{true, Qt::Key_Space}, {false, Qt::Key_Space}}, 1, 1},
        {"Ctrl+Alt+Z", 'Z', HotkeyCtrlBit | HotkeyAltBit,
         {{true, Qt::Key_Z, ctrl | Qt::AltModifier}, {false, Qt::Key_Z}}, 1, 1},
    };
    for (const Case& c : cases) {
        // A fresh element for each case, so neither the counters nor a held key carry over into
        // the next one.
        TTestElement e(nullptr, 1);
        THotkey& h = *e.Hotkeys[0];
        h.Key = c.key;
        h.Shift = c.mask & HotkeyShiftBit;
        h.Alt = c.mask & HotkeyAltBit;
        h.Ctrl = c.mask & HotkeyCtrlBit;
        e.show();
        for (const Key& k : c.keys)
            send(e, k);
        EXPECT_EQ(e.Downs, c.downs) << c.what;
        EXPECT_EQ(e.Ups, c.ups) << c.what;
        // Holds for the cases that never fire as well: a hotkey left marked as pressed would be
        // taken for a held key at the next press.
        EXPECT_FALSE(h.Pressed) << c.what;
    }
}

// While the panel is designed, a focused element's keys fire none of its
// hotkeys.
TEST(ElementHotkeys, AnElementInEditModeFiresNoHotkey)
{
    TTestElement e(nullptr, 1);
    // The same key fires in the "space" case above, so userEdit is what makes the difference here.
    e.Hotkeys[0]->Key = ' ';
    e.userEdit = true;
    e.show();
    send(e, {true, Qt::Key_Space});
    send(e, {false, Qt::Key_Space});
    EXPECT_EQ(e.Downs, 0);
    EXPECT_EQ(e.Ups, 0);
    EXPECT_FALSE(e.Hotkeys[0]->Pressed);
}

TEST(ElementHotkeys, OnePressFiresEveryMatchingHotkeyInListOrder)
{
    TTestElement e(nullptr, 3);
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        // The keys are A, B, A, so a press of A must run hotkeys 0 and 2 and pass over 1.
        e.Hotkeys[size_t(i)]->Key = i == 1 ? 'B' : 'A';
        e.Hotkeys[size_t(i)]->OnHotkeyDown = [&order, i](THotkey&) { order.push_back(i); };
    }
    // Called directly with the key and an empty modifier mask, without a Qt event in between.
    e.HandleKeyDown('A', 0);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
}

} // namespace
