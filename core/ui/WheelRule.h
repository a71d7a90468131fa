#pragma once
// The mouse wheel in every window of the program: a drop-down, spin box
// (date and time edits too) or slider that does not have the keyboard focus
// never takes the wheel. The turn goes on to what holds the control, as if
// the control were not there: a scroll box around it scrolls, elsewhere
// nothing changes. Nor does a wheel turn give such a control the focus; a
// click or the tab key does. Scroll bars take the wheel as ever.

class QApplication;

// Sets the rule for the whole application; once, where the program starts.
void InstallWheelRule(QApplication& app);
