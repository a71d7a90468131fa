/*
 * Filters the application's events and acts on widgets as they are shown. A shown radio button has
 * its group's Tab stops set and is followed from then on, so a later tick moves the Tab stop; a
 * shown dialog window is marked as one the keyboard is used in.
 */
#include "core/ui/FocusRule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QRadioButton>

#include <algorithm>

namespace {

// The radio buttons the button belongs with, itself included.
QList<QAbstractButton*> groupOf(QAbstractButton& button)
{
    // Several buttons of a non-exclusive group can be ticked, so there each button stands alone.
    if (QButtonGroup* group = button.group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{&button};
    QList<QAbstractButton*> buttons;
    if (!button.autoExclusive() || !button.parentWidget())
        return {&button};
    for (QAbstractButton* b : button.parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->autoExclusive() && !b->group() && b->isCheckable())
            buttons << b;
    return buttons;
}

// Only the ticked button of a group takes the focus by Tab; the others
// keep their click focus (arrow keys move within the group).
void tabToTicked(QAbstractButton& button)
{
    const QList<QAbstractButton*> buttons = groupOf(button);
    const auto ticked = std::find_if(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* b : buttons) {
        // With nothing ticked each button accepts Tab, which keeps the group reachable.
        const bool tab = ticked == buttons.end() || b == *ticked;
        b->setFocusPolicy(tab ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                              : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    }
}

// Marks a radio button whose ticks the rule follows.
const char* const kFollowed = "quendrixTabToTicked";

class FocusRule final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            // The property stops a repeated show from connecting the handler twice.
            if (!radio->property(kFollowed).toBool()) {
                radio->setProperty(kFollowed, true);
                connect(radio, &QAbstractButton::toggled, radio, [radio](bool on) {
                    // The newly ticked button updates the whole group, so the one losing its tick
                    // need not react.
                    if (on)
                        tabToTicked(*radio);
                });
            }
            tabToTicked(*radio);
        } else if (widget->isWindow() && qobject_cast<QDialog*>(widget)) {
            widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

} // namespace

void InstallFocusRule(QApplication& app)
{
    // A second call finds the filter among the application's children and adds none. FocusRule has
    // no Q_OBJECT, hence dynamic_cast.
    for (QObject* child : app.children())
        if (dynamic_cast<FocusRule*>(child))
            return;
    app.installEventFilter(new FocusRule(&app));
}
