// The command table on its own: aliases of one entry, its rules, the run
// lock, removal and the menu opening. The main window's entries are tested
// with its board commands (MainBoardTest.cpp).

#include "workbench/Commands.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Fixture for the command table tests: one command is tied to three widgets of two kinds, its rule
// reads `allowed` and its handler counts in `runs`. A test changes `allowed` and compares the
// widgets before and after the table rereads its rules, which shows when a state is refreshed.
// GoogleTest builds a new fixture for each test, so entries and counts don't carry over.
class CommandTable : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the widgets below go while the table may still have an
    // entry naming them.
    TCommandTable table;
    QAction menuItem{QStringLiteral("item")};
    QAction popupItem{QStringLiteral("popup")};
    QToolButton button;
    // Starts false because Qt creates widgets enabled; widgets found disabled after Add prove that
    // the rule was applied.
    bool allowed = false;
    int runs = 0;

    // Both lambdas capture the fixture, not values, so a later change of `allowed` counts at the
    // next reading of the rule.
    TCommand command(const QString& id = QStringLiteral("cmd"))
    {
        return {.Id = id,
                .Handler = [this] { ++runs; },
                .Widgets = {&menuItem, &popupItem, &button},
                .Enabled = [this] { return allowed; }};
    }
    std::vector<bool> enabled() const { return {menuItem.isEnabled(), popupItem.isEnabled(), button.isEnabled()}; }
};

TEST_F(CommandTable, AliasesShareOneEntryWithOneRule)
{
    ASSERT_TRUE(table.Add(command()));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    allowed = true;
    table.Update();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    for (const QObject* w : {static_cast<QObject*>(&menuItem), static_cast<QObject*>(&popupItem),
                             static_cast<QObject*>(&button)})
        EXPECT_EQ(table.CommandOf(w), QStringLiteral("cmd"));
    // A disabled action or button ignores trigger() and click(), so the three runs need the Update
    // above.
    menuItem.trigger();
    popupItem.trigger();
    button.click();
    EXPECT_EQ(runs, 3);

    // One entry per id, one entry per widget.
    EXPECT_FALSE(table.Add(command()));
    // `other` is free but `button` is taken. The whole entry is refused, and `other` must not stay
    // bound to it.
    QAction other;
    EXPECT_FALSE(table.Add({.Id = QStringLiteral("other"), .Widgets = {&other, &button}}));
    EXPECT_FALSE(table.Contains(QStringLiteral("other")));
    EXPECT_FALSE(table.Serves(&other));
}

// Trigger reads the rule itself instead of trusting the last widget state. Of the three calls only
// the middle one runs the handler, hence one run.
TEST_F(CommandTable, TriggerFollowsTheRuleOfNow)
{
    ASSERT_TRUE(table.Add(command()));
    EXPECT_FALSE(table.Trigger(QStringLiteral("cmd")));
    allowed = true;  // no update in between
    EXPECT_TRUE(table.Trigger(QStringLiteral("cmd")));
    EXPECT_FALSE(table.Trigger(QStringLiteral("absent")));
    EXPECT_EQ(runs, 1);
}

TEST_F(CommandTable, ARemovedCommandLeavesItsWidgetsDisabledAndUnconnected)
{
    allowed = true;
    ASSERT_TRUE(table.Add(command()));
    ASSERT_TRUE(menuItem.isEnabled());
    EXPECT_TRUE(table.Remove(QStringLiteral("cmd")));
    EXPECT_FALSE(table.Remove(QStringLiteral("cmd")));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    // `allowed` is still true, so a rule that outlived its entry would enable the item again here.
    table.Update();
    EXPECT_FALSE(menuItem.isEnabled());
    // Enabled by hand, because a disabled action ignores trigger() and zero runs would then prove
    // nothing about the connection.
    menuItem.setEnabled(true);
    menuItem.trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(table.Serves(&menuItem));
    // The widgets may serve another command now.
    EXPECT_TRUE(table.Add(command(QStringLiteral("again"))));
    menuItem.trigger();
    EXPECT_EQ(runs, 1);
}

// The handler erases the entry it was called from, so the table must stay usable when the call
// returns.
TEST_F(CommandTable, AHandlerMayRemoveItsOwnCommand)
{
    ASSERT_TRUE(table.Add({.Id = QStringLiteral("once"),
                           .Handler = [this] {
                               ++runs;
                               table.Remove(QStringLiteral("once"));
                           },
                           .Widgets = {&menuItem}}));
    menuItem.trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(table.Contains(QStringLiteral("once")));
}

TEST_F(CommandTable, TheRunLockKeepsOnlyCommandsMarkedForTheRun)
{
    allowed = true;
    ASSERT_TRUE(table.Add(command()));
    QAction help;
    ASSERT_TRUE(table.Add({.Id = QStringLiteral("help"), .Handler = [] {}, .Widgets = {&help}, .DuringRun = true}));
    table.SetLocked(true);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(help.isEnabled());
    EXPECT_FALSE(table.IsEnabled(QStringLiteral("cmd")));
    // An update while locked keeps the lock; a direct call still runs.
    table.Update();
    EXPECT_FALSE(menuItem.isEnabled());
    // IsEnabled has just said false, yet Trigger succeeds: the lock holds back the widgets, not a
    // call by id.
    EXPECT_TRUE(table.Trigger(QStringLiteral("cmd")));
    table.SetLocked(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(CommandTable, CheckAndVisibilityRules)
{
    bool on = true;
    QAction toggle;
    toggle.setCheckable(true);
    QToolButton toolToggle;
    toolToggle.setCheckable(true);
    QAction separator;
    ASSERT_TRUE(table.Add({.Id = QStringLiteral("toggle"),
                           .Handler = [] {},
                           .Widgets = {&toggle, &toolToggle},
                           .Checked = [&] { return on; }}));
    // An entry needs no handler; a separator has only a visibility rule.
    ASSERT_TRUE(table.Add({.Id = QStringLiteral("sep"), .Widgets = {&separator}, .Visible = [&] { return on; }}));
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(toolToggle.isChecked());
    EXPECT_TRUE(separator.isVisible());
    on = false;
    table.Update();
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(toolToggle.isChecked());
    EXPECT_FALSE(separator.isVisible());
    // Without a visibility rule the widget keeps its own.
    menuItem.setVisible(false);
    ASSERT_TRUE(table.Add(command()));
    EXPECT_FALSE(menuItem.isVisible());
}

TEST_F(CommandTable, AMenuOpeningUpdates)
{
    QMenu menu;
    menu.addAction(&menuItem);
    // Hooked up before the command exists: the opening menu updates the table as it is then, later
    // entries included.
    table.UpdateOn(&menu);
    ASSERT_TRUE(table.Add(command()));
    allowed = true;
    EXPECT_FALSE(menuItem.isEnabled());
    // Emitting the signal stands for the opening, so no menu has to be shown.
    emit menu.aboutToShow();
    EXPECT_TRUE(menuItem.isEnabled());
}

} // namespace
