#pragma once
// Small drawing helpers shared by the recorders' windows.

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cmath>

// Rounds half to even, as the drawing coordinates are rounded everywhere.
inline int rnd(double v)
{
    return int(std::nearbyint(v));
}

// The background a widget shows through: its parent's window colour, white
// without a parent.
inline QColor parentColour(const QWidget* w)
{
    return w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window) : QColor(Qt::white);
}
