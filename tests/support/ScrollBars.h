#pragma once
// A scroll bar driven by the mouse, as a user drives it.

#include <QPoint>
#include <QStyle>

class QScrollBar;

// The centre of a part of a scroll bar (an arrow, the thumb, a page area)
// where its style draws it.
QPoint scrollBarPartCentre(const QScrollBar& bar, QStyle::SubControl part);
// Clicks a scroll bar's arrow toward its maximum until the bar moves no
// further, as a user scrolls fully right or down.
void clickScrollBarToItsEnd(QScrollBar& bar);
