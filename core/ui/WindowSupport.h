#pragma once
// What the program's windows and dialogs share: the bounds a window is
// stored with, the window that owns a modal dialog while it is shown, help
// for dialogs, and the help button's picture.

#include <QIcon>
#include <QRect>

#include <functional>

class QDialog;
class QWidget;

// A window's stored bounds: the position of its frame (where the window
// manager puts its title bar) and the size of its client area. Setting and
// reading them give the same numbers, shown or hidden, under any frame.
QRect WindowBounds(const QWidget& window);
void SetWindowBounds(QWidget& window, const QRect& bounds);

// Runs `exec` (the dialog's modal loop) with the dialog owned by the window
// that is active when it opens: a dialog made once for the main window but
// opened from the front panel then stays above the panel, and the panel,
// not the main window, is activated again when it closes. The dialog's own
// parent is given back afterwards. Without an active window the dialog keeps
// its parent. Returns what `exec` returns.
int ExecOverActiveWindow(QDialog& dialog, const std::function<int()>& exec);

// Help for a dialog without a help button of its own: the title bar's help
// button (not in a compiled program) and F1 open the help page of the
// context `context` gives at that moment.
void InstallContextHelp(QDialog& dialog, std::function<int()> context);

// The help button's picture: a white question mark on a blue disc.
QIcon HelpIcon();
