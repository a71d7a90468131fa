#include "core/ui/WheelRule.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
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

// Marks a control whose focus the user gave it.
const char* const kChosen = "quendrixWheelChosen";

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
                    control->setProperty(kChosen, true);
            }
            return false;
        case QEvent::FocusOut:
            if (QWidget* control = controlOf(watched)) {
                // The window losing the keys, or a list opening over it (the
                // drop-down's own), leaves the user's choice as it was.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                    reason != Qt::MenuBarFocusReason && !QApplication::activePopupWidget())
                    control->setProperty(kChosen, QVariant());
            }
            return false;
        case QEvent::Wheel: {
            const QWidget* control = controlOf(watched);
            if (!control || (control->hasFocus() && control->property(kChosen).toBool()))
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
