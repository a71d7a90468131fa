#include "core/ui/WheelRule.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace {

bool isControl(const QObject* o)
{
    if (qobject_cast<const QScrollBar*>(o))
        return false;
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           qobject_cast<const QAbstractSlider*>(o);
}

// The control a widget is part of (a spin box's or an editable drop-down's
// edit belongs to its box), in the same window.
QWidget* controlOf(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (isControl(w))
            return w;
    return nullptr;
}

// A control takes the focus from a click or the tab key, not from the wheel.
void noWheelFocus(QWidget& control)
{
    if ((control.focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        control.setFocusPolicy(Qt::StrongFocus);
}

bool takesFocus(const QWidget& control)
{
    return control.focusPolicy() != Qt::NoFocus;
}

class WheelRule final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (isControl(watched))
                noWheelFocus(*static_cast<QWidget*>(watched));
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            // A window shown again starts without a choice; shown again after
            // it was minimised, it keeps it.
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && !event->spontaneous())
                m_chosen.remove(w);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* w = qobject_cast<QWidget*>(watched))
                clicked(*w);
            return false;
        case QEvent::Shortcut:
            // A caption's shortcut leads to its control, whatever focus that
            // had before.
            if (const auto* label = qobject_cast<const QLabel*>(watched); label && label->buddy())
                if (QWidget* control = controlOf(label->buddy()))
                    choose(*control);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A focus that comes with the tab key is the user's; a dialog
            // opening announces its first control's focus as one too.
            const int key = static_cast<QKeyEvent*>(event)->key();
            m_tabbing = event->type() == QEvent::KeyPress && (key == Qt::Key_Tab || key == Qt::Key_Backtab);
            return false;
        }
        case QEvent::FocusIn:
            if (QWidget* control = controlOf(watched)) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                    (m_tabbing && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)))
                    choose(*control);
            }
            return false;
        case QEvent::FocusOut:
            if (QWidget* control = controlOf(watched)) {
                // The window losing the keys, or a list opening over it (the
                // drop-down's own), leaves the user's choice as it was.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                    reason != Qt::MenuBarFocusReason && !QApplication::activePopupWidget())
                    unchoose(*control);
            }
            return false;
        case QEvent::Wheel: {
            QWidget* control = controlOf(watched);
            if (!control || takesWheel(*control))
                return false;
            // Not taken: Qt hands a turn of the wheel on to the parents until
            // one takes it.
            event->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    void choose(QWidget& control) { m_chosen.insert(control.window(), &control); }

    void unchoose(QWidget& control)
    {
        const auto at = m_chosen.constFind(control.window());
        if (at != m_chosen.cend() && at.value() == &control)
            m_chosen.erase(at);
    }

    // A click on a control chooses it; a click elsewhere in the window ends
    // the choice of a control that takes no focus (one that takes the focus
    // keeps it while it keeps the focus).
    void clicked(QWidget& w)
    {
        if (QWidget* control = controlOf(&w)) {
            choose(*control);
            return;
        }
        const QWidget* chosen = m_chosen.value(w.window());
        if (chosen && !takesFocus(*chosen))
            m_chosen.remove(w.window());
    }

    bool takesWheel(QWidget& control) const
    {
        return m_chosen.value(control.window()) == &control && (!takesFocus(control) || control.hasFocus());
    }

    // The control the user chose in each window shown.
    QHash<const QWidget*, QPointer<QWidget>> m_chosen;
    bool m_tabbing = false;
};

} // namespace

void InstallWheelRule(QApplication& app)
{
    for (QObject* child : app.children())
        if (dynamic_cast<WheelRule*>(child))
            return;
    app.installEventFilter(new WheelRule(&app));
    for (QWidget* w : QApplication::allWidgets())
        if (isControl(w))
            noWheelFocus(*w);
}
