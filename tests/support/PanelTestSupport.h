#pragma once
// A driver for design tests beside BoardDriver: puts elements on a design
// and plays mouse sequences in the design's pixels. Each event goes, as a
// real mouse event, to the widget under the point (a selection frame or the
// surface); from a press to its release every event goes to the widget
// pressed, as with a grabbed mouse. A right click opens the design's menu
// and chooses one of its items.

#include "core/ElementBinder.h"
#include "core/Iobt.h"
#include "core/ReadContext.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

// Gives a component on its board a new element of its element class on the
// design, as placing the component from the library does; its element.
inline TFP_Element* BindNewElement(TIOBauteil& component, TDesign& design)
{
    ByteStream stream;
    StreamWriter writer(stream);
    writer.writeBoolean(false);  // no stored element data
    stream.setPosition(0);
    StreamReader reader(stream);
    TReadContext context;
    TDesignScope scope(context, &design);
    ElementBinder().ReadElement(component, reader, context);
    return component.FPElement();
}

class PanelDriver {
public:
    explicit PanelDriver(TPanelDesign& design) : m_design(design) {}

    // A new element of the class at the bounds.
    template <class T>
    T& Place(const QRect& bounds)
    {
        auto& e = dynamic_cast<T&>(m_design.AddElement(T::StaticClassName()));
        e.SetElementBounds(bounds);
        return e;
    }

    void Press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_grab = target(at);
        m_buttons = Qt::LeftButton;
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        // The surface lets the mouse go: a frame that appeared under the
        // pointer gets what follows.
        if (m_grab == &m_design)
            m_grab = target(at);
    }
    void Move(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(QEvent::MouseMove, at, Qt::NoButton, mods);
    }
    void Release(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_buttons = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, mods);
        m_grab = nullptr;
    }
    // Press, one move per point, release at the last.
    void Drag(QPoint from, std::initializer_list<QPoint> to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(from, mods);
        QPoint last = from;
        for (QPoint p : to) {
            Move(p, mods);
            last = p;
        }
        Release(last, mods);
    }
    // Press, release, double-click, release: what a double-click sends.
    void DoubleClick(QPoint at)
    {
        Press(at);
        Release(at);
        m_grab = target(at);
        m_buttons = Qt::LeftButton;
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::NoModifier);
        m_buttons = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoModifier);
        m_grab = nullptr;
    }

    // A right click as the window system delivers it: the press, then the
    // context menu event to the widget pressed. In the menu that opens the
    // item of that caption is chosen (it must be there and enabled); with
    // no caption the menu is closed again.
    void RightClick(QPoint at, const QString& item = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        m_grab = target(at);
        m_buttons = Qt::RightButton;
        send(QEvent::MouseButtonPress, at, Qt::RightButton, mods);
        bool shown = false;
        QTimer choose;
        choose.setSingleShot(true);
        QObject::connect(&choose, &QTimer::timeout, [&shown, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (!item.isEmpty() && a->text() == item)
                    chosen = a;
            if (!chosen || !chosen->isEnabled()) {
                if (!item.isEmpty())
                    ADD_FAILURE() << "no enabled menu item " << item.toStdString();
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        });
        choose.start(0);
        QWidget* to = m_grab ? m_grab.data() : target(at);
        const QPoint local = to->mapFrom(&m_design, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, local, to->mapToGlobal(local), mods);
        QApplication::sendEvent(to, &menuEvent);
        if (!shown)
            ADD_FAILURE() << "no menu opened";
        m_buttons = Qt::NoButton;
        m_grab = nullptr;
    }

private:
    QWidget* target(QPoint at) const
    {
        QWidget* w = m_design.childAt(at);
        for (QWidget* up = w; up && up != &m_design; up = up->parentWidget())
            if (qobject_cast<TSizer*>(up))
                return up;
        return &m_design;
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods)
    {
        QWidget* to = m_grab ? m_grab.data() : target(at);
        const QPointF local = to->mapFrom(&m_design, at);
        QMouseEvent event(type, local, to->mapToGlobal(local), button, m_buttons, mods);
        QApplication::sendEvent(to, &event);
    }

    TPanelDesign& m_design;
    QPointer<QWidget> m_grab;
    Qt::MouseButtons m_buttons = Qt::NoButton;
};
