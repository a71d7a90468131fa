#pragma once
// The keyboard focus in every window of the program:
//  - a dialog shows where the focus is from the moment it opens, not only
//    after the first Tab (the styles draw a focus frame only in windows
//    the keyboard has moved the focus in);
//  - Tab and Shift+Tab into a group of radio buttons land on the button
//    that is ticked, so a Space there changes nothing; with none ticked
//    on the first one. The buttons of a group are those of one exclusive
//    button group, or the auto-exclusive ones of one parent.

class QApplication;

// Sets the rule for the whole application; once, where the program starts.
void InstallFocusRule(QApplication& app);
