#pragma once
// The mouse wheel in every window of the program: a drop-down, spin box
// (date and time edits too) or slider takes the wheel only when the user
// chose it in this showing of its window: clicked it (also when it had the
// focus already, as a window's first control has when it opens), tabbed
// to it or reached it by its shortcut. One that takes the keyboard focus
// keeps the wheel while it keeps the focus; one that takes no focus (a
// tool bar's drop-down) keeps it until the user chooses another widget of
// its window. Otherwise the turn goes on to what holds the control, as if
// the control were not there: a scroll box around it scrolls, elsewhere
// nothing changes. Nor does a wheel turn give such a control the focus.
// Each time a window is shown again (a dialog that serves one element after
// another), no control of it is chosen. Scroll bars take the wheel as ever.

class QApplication;

// Sets the rule for the whole application; once, where the program starts.
void InstallWheelRule(QApplication& app);
