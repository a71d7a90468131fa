#pragma once
// The mouse wheel in every window of the program: a drop-down, spin box
// (date and time edits too) or slider takes the wheel only while it has the
// keyboard focus that the user gave it (a click on it, the tab key or its
// shortcut), not the focus a window gives its first control when it opens.
// Otherwise the turn goes on to what holds the control, as if the control
// were not there: a scroll box around it scrolls, elsewhere nothing
// changes. Nor does a wheel turn give such a control the focus. Scroll bars
// take the wheel as ever.

class QApplication;

// Sets the rule for the whole application; once, where the program starts.
void InstallWheelRule(QApplication& app);
