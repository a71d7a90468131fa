// The mouse wheel in every window of the program (as ProgramWalk reaches
// them): a turn over a drop-down, spin box or slider that the user has not
// clicked (also the one the window gave the focus when it opened) changes no
// value and leaves the focus where it was; in a box that scrolls, the box
// scrolls. Once clicked, a control takes the wheel.

#include "tests/app/ProgramWalk.h"

#include "app/Families.h"
#include "core/Globals.h"
#include "core/ui/DefaultDlg.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QPointer>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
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
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
        return QString::number(slider->value());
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
    // Not sendEvent, which makes every event one the program sent itself.
    qApp->notify(target, &wheel);
}

// The scroll box a control lies in and that can scroll the way of a turn
// of `notches` (down for a negative turn), or none.
QAbstractScrollArea* scrollBoxFor(QWidget& control, int notches)
{
    for (QWidget* w = control.parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto* box = qobject_cast<QAbstractScrollArea*>(w);
        if (!box)
            continue;
        const QScrollBar* bar = box->verticalScrollBar();
        if (bar->isEnabled() && (notches < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum()))
            return box;
    }
    return nullptr;
}

bool isWheelControl(const QWidget* w)
{
    return !qobject_cast<const QScrollBar*>(w) &&
           (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QAbstractSlider*>(w));
}

class DialogWheel : public ProgramWalk {};

TEST_F(DialogWheel, AWheelTurnOverAControlWithoutFocusChangesNothingButTheScrollOfItsBox)
{
    QStringList findings;
    int scrolled = 0;
    int turned = 0;
    WindowTour tour([&](QWidget& window, const QString& path) {
        QList<QPointer<QWidget>> controls;
        for (QWidget* w : window.findChildren<QWidget*>())
            if (isWheelControl(w) && w->isVisibleTo(&window) && w->isEnabled())
                controls << w;
        for (const QPointer<QWidget>& control : controls) {
            if (!control)
                continue;
            // Into view, in whatever box holds it.
            for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w))
                    area->ensureWidgetVisible(control, 0, 0);
            settle();
            // The control the window gave the focus when it opened is no
            // control the user chose: it does not take the wheel either.
            QWidget* focus = QApplication::focusWidget();
            // Down where a box can scroll down, else up.
            const int notches = scrollBoxFor(*control, -1) ? -1 : 1;
            QAbstractScrollArea* box = scrollBoxFor(*control, notches);
            const int position = box ? box->verticalScrollBar()->value() : 0;
            const QString value = valueOf(*control);
            turnWheel(*control, notches);
            settle();
            if (!control)
                continue;
            ++turned;
            const QString where = QStringLiteral("%1: %2").arg(path, widgetName(*control));
            if (valueOf(*control) != value)
                findings << where + QStringLiteral(": value \"%1\" became \"%2\"").arg(value, valueOf(*control));
            if (box && box->verticalScrollBar()->value() == position)
                findings << where + QStringLiteral(": its box did not scroll");
            scrolled += box != nullptr;
            if (QApplication::focusWidget() != focus)
                findings << where + QStringLiteral(": took the focus");
        }
    });
    walk(0, tour);
    findings.removeDuplicates();
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(scrolled, 0);
    std::cout << tour.looked() << " windows looked at, " << turned << " wheel turns, " << scrolled
              << " of them in a box that scrolls\n";
}

// A dialog's first control has the focus when it opens, but the user gave
// it none: it does not take the wheel. A click, or the tab key, gives a
// control the wheel; moving on to another control takes it back.
TEST(WheelRule, OnlyAControlTheUserClickedOrTabbedToTakesTheWheel)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* port = new QComboBox(&dialog);
    port->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});
    port->setCurrentIndex(1);
    auto* baud = new QSpinBox(&dialog);
    baud->setRange(0, 100);
    baud->setValue(50);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(port);
    layout->addWidget(baud);
    layout->addWidget(ok);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(port->hasFocus());

    turnWheel(*port, 1);
    turnWheel(*baud, 1);
    EXPECT_EQ(port->currentIndex(), 1);
    EXPECT_EQ(baud->value(), 50);

    // A click on the spin box's edit gives it the wheel.
    QTest::mouseClick(baud->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(baud->hasFocus());
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 51);
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 1);

    // Back to the drop-down with the keys.
    QTest::keyClick(baud, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, -1);
    EXPECT_EQ(port->currentIndex(), 2);
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 51);

    // On to the button, then a click on the drop-down opens its list; closed
    // again, the drop-down has the wheel.
    QTest::keyClick(port, Qt::Key_Tab);
    QTest::keyClick(baud, Qt::Key_Tab);
    ASSERT_TRUE(ok->hasFocus());
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 2);
    QTest::mouseClick(port, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->view()->isVisible(); }, 2000));
    QTest::keyClick(port->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !port->view()->isVisible(); }, 2000));
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 1);
}

} // namespace
