#pragma once
// What the knob and slider tests share: element streams in and out
// (ElementBytes.h), damaged fields, and mouse events sent straight to a
// widget.

#include "core/Stream.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "tests/frontpanel/ElementBytes.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// One damaged field: `bytes` put over the good stream at `at`.
struct TDamage {
    const char* what;
    qsizetype at;
    QByteArray bytes;
};

// Each damage alone makes reading raise StreamError(BadValue).
template <class T>
void ExpectBadValues(const QByteArray& good, std::initializer_list<TDamage> damages)
{
    for (const TDamage& d : damages) {
        QByteArray bytes = good;
        bytes.replace(d.at, d.bytes.size(), d.bytes);
        T e;
        ByteStream s(bytes, false);
        StreamReader r(s);
        try {
            e.ReadFromStream(r, 40);
            ADD_FAILURE() << d.what << " was read";
        } catch (const StreamError& error) {
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue) << d.what;
        }
    }
}

// A mouse event of that type at `at` in the widget, the left button held
// from press to release.
inline void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

inline void SendWheel(QWidget& w, int steps)
{
    QWheelEvent event(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w, &event);
}

inline void SendKey(QWidget& w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}
