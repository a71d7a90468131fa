// The mouse wheel in a dialog that scrolls: a turn over a drop-down or spin
// box that does not have the keyboard focus scrolls the dialog, changes no
// value and leaves the focus where it was; every dialog of the program's
// classes (as DialogTour opens them), every such control in it.

#include "tests/app/DialogWalk.h"

#include "app/Families.h"
#include "core/Globals.h"
#include "core/ui/DefaultDlg.h"
#include "tests/support/TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <iostream>

namespace {

QString valueOf(const QWidget& control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return spin->text();
    return {};
}

// One notch of the wheel at the middle of a control, as the desktop sends
// it to the widget under the pointer (and Qt passes it on to the parents
// while none takes it).
void turnWheel(QWidget& control, int notches)
{
    const QPoint middle = control.rect().center();
    QWidget* target = control.childAt(middle);
    if (!target)
        target = &control;
    const QPoint at = target->mapFrom(&control, middle);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(target, &wheel);
}

class DialogWheel : public DialogWalkTest {};

TEST_F(DialogWheel, AWheelTurnOverAControlWithoutFocusScrollsTheDialogAndChangesNoValue)
{
    QStringList findings;
    int scrolling = 0;
    int turned = 0;
    int windows = 0;
    for (const DialogSubjectMaker& make : everyClassWithADialog()) {
        DialogSubject s = make();
        DialogTour tour(s.name, [&](QWidget& window, const QString& path) {
            bool scrolls = false;
            for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
                QScrollBar* bar = area->verticalScrollBar();
                if (!area->isVisibleTo(&window) || !area->widget() || bar->maximum() <= 0)
                    continue;
                scrolls = true;
                QList<QWidget*> controls;
                for (QWidget* w : area->widget()->findChildren<QWidget*>())
                    if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
                        w->isVisibleTo(&window) && w->isEnabled() && !w->hasFocus())
                        controls << w;
                for (QWidget* control : controls) {
                    area->ensureWidgetVisible(control, 0, 0);
                    settle();
                    QWidget* focus = QApplication::focusWidget();
                    // Down where the box can scroll down, else up.
                    const int notches = bar->value() < bar->maximum() ? -1 : 1;
                    const int position = bar->value();
                    const QString value = valueOf(*control);
                    turnWheel(*control, notches);
                    settle();
                    ++turned;
                    const QString where = QStringLiteral("%1: %2").arg(path, widgetName(*control));
                    if (valueOf(*control) != value)
                        findings << where + QStringLiteral(": value \"%1\" became \"%2\"").arg(value, valueOf(*control));
                    if (bar->value() == position)
                        findings << where + QStringLiteral(": the dialog did not scroll");
                    if (QApplication::focusWidget() != focus)
                        findings << where + QStringLiteral(": took the focus");
                }
            }
            scrolling += scrolls;
        });
        s.edit();
        windows += tour.looked();
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(turned, 0);
    std::cout << windows << " windows looked at, " << scrolling << " of them scroll, " << turned
              << " wheel turns\n";
}

} // namespace
