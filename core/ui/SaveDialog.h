#pragma once
// The dialogs every file the user saves or opens is named in. Each leaves
// the program's windows stacked as it found them (ExecOverActiveWindow).

#include <QString>

class QWidget;

// When a typed name gets the file's ending: when it has none ("Counter"
// gets it, "Counter.v2" not), or whenever it does not end in it.
enum class EndingRule { WhenNone, Always };

// Asks for the name of a file to save, in Qt's own file dialog (the same on
// every desktop). `start` is the folder the dialog opens in, or a file in it
// that it proposes. A name typed without its ending gets `ending` (without
// the dot; none when empty) by `rule` before the dialog checks it, so that
// its question whether to replace an existing file sees the whole name:
// "Counter" where "Counter.prj" exists asks. Empty when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& ending, EndingRule rule = EndingRule::WhenNone);

// Asks for an existing file to open, in Qt's file dialog, `selectedFilter`
// (one entry of `filter`) chosen at first when given. Empty when cancelled.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& selectedFilter = {});
