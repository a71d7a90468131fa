// The mouse wheel in every window of the program (as ProgramWalk reaches
// them): a turn over a drop-down, spin box or slider that the user has not
// clicked in this showing of its window (also the one the window gave the
// focus when it opened) changes no value and leaves the focus where it was;
// in a box that scrolls, the box scrolls. Once clicked, a control takes the
// wheel, one that takes no focus too; shown again, the window has none that
// takes it.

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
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

// A click on a control as the user gives it: on a spin box its edit, on a
// drop-down that opens a list the list opens, and Escape closes it again.
void clickControl(QWidget& control)
{
    // The desktop makes the window active on a click.
    if (!control.isActiveWindow()) {
        QApplication::setActiveWindow(control.window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(control.window())) << widgetName(control).toStdString();
    }
    QWidget* target = &control;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&control); spin && spin->findChild<QLineEdit*>())
        target = spin->findChild<QLineEdit*>();
    else if (auto* combo = qobject_cast<QComboBox*>(&control); combo && combo->lineEdit())
        target = combo->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    settle();
    if (auto* combo = qobject_cast<QComboBox*>(&control); combo && combo->view()->isVisible()) {
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, 2000)) << widgetName(control).toStdString();
    }
    settle();
}

// A control with more than one value to go to.
bool canChange(const QWidget& control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->count() > 1;
    if (const auto* spin = qobject_cast<const QSpinBox*>(&control))
        return spin->minimum() < spin->maximum();
    if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(&control))
        return spin->minimum() < spin->maximum();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
        return slider->minimum() < slider->maximum();
    return true;
}

// The enabled wheel controls a window shows.
QList<QPointer<QWidget>> controlsOf(QWidget& window)
{
    QList<QPointer<QWidget>> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (isWheelControl(w) && w->isVisibleTo(&window) && w->isEnabled())
            controls << w;
    return controls;
}

// Into view, in whatever box holds it.
void bringIntoView(QWidget& control)
{
    for (QWidget* w = control.parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(&control, 0, 0);
    settle();
}

class DialogWheel : public ProgramWalk {
protected:
    // A turn over each control of a window that the user has not chosen in
    // this showing (also over the one the window gave the focus when it
    // opened) changes no value and leaves the focus where it was; in a box
    // that scrolls, the box scrolls.
    void turnOverUnchosen(QWidget& window, const QString& path)
    {
        for (const QPointer<QWidget>& control : controlsOf(window)) {
            if (!control)
                continue;
            bringIntoView(*control);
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
            // The control took it (not the window system, which may move the
            // keys while it frames the window).
            const QWidget* now = QApplication::focusWidget();
            if (now != focus && (now == control || control->isAncestorOf(now)))
                findings << where + QStringLiteral(": took the focus");
        }
    }

    // Each control, clicked, takes the wheel: the one with the window's
    // opening focus (clicked first, while it has it) and one that takes no
    // focus too. The turn is taken back by one the other way.
    void turnOverClicked(QWidget& window, const QString& path)
    {
        QList<QPointer<QWidget>> controls = controlsOf(window);
        const QPointer<QWidget> opening = window.focusWidget();
        const auto hasOpeningFocus = [&](const QWidget* c) {
            return c && opening && (c == opening || c->isAncestorOf(opening));
        };
        std::stable_partition(controls.begin(), controls.end(), hasOpeningFocus);
        for (const QPointer<QWidget>& control : controls) {
            if (!control || !control->isVisible() || !control->isEnabled() || !canChange(*control))
                continue;
            const bool hadFocus = hasOpeningFocus(control);
            const bool takesNoFocus = control->focusPolicy() == Qt::NoFocus;
            bringIntoView(*control);
            const QString where = QStringLiteral("%1: %2").arg(path, widgetName(*control));
            clickControl(*control);
            if (!control || !control->isVisible())
                continue;
            // A slider moves when it is clicked.
            const auto* slider = qobject_cast<const QAbstractSlider*>(control.data());
            const int clickedTo = slider ? slider->value() : 0;
            const QString value = valueOf(*control);
            int notches = 1;
            turnWheel(*control, notches);
            settle();
            if (control && valueOf(*control) == value) {
                notches = -1;
                turnWheel(*control, notches);
                settle();
            }
            if (!control)
                continue;
            ++clicked;
            openingFocus += hadFocus;
            noFocus += takesNoFocus;
            if (valueOf(*control) == value) {
                findings << where + QStringLiteral(": clicked, it did not take the wheel");
                continue;
            }
            turnWheel(*control, -notches);
            settle();
            if (control && slider)
                static_cast<QAbstractSlider*>(control.data())->setValue(clickedTo);
        }
    }

    QStringList findings;
    int scrolled = 0;
    int turned = 0;
    int clicked = 0;
    int openingFocus = 0;
    int noFocus = 0;
};

TEST_F(DialogWheel, OnlyAControlClickedInThisShowingOfItsWindowTakesTheWheel)
{
    int shownAgain = 0;
    WindowTour tour([&](QWidget& window, const QString& path) {
        QPointer<QWidget> guard(&window);
        awaitKeys(window);
        // Wide enough for its tool bars, as the user makes a window to see
        // all of it: no control lies behind a bar's extension arrow.
        if (!window.isModal()) {
            int missing = 0;
            for (const QToolBar* bar : window.findChildren<QToolBar*>())
                if (bar->isVisible() && bar->orientation() == Qt::Horizontal)
                    missing = std::max(missing, bar->sizeHint().width() - bar->width());
            if (missing > 0) {
                window.resize(window.width() + missing, window.height());
                settle();
            }
        }
        turnOverUnchosen(window, path);
        if (!guard || !guard->isVisible())
            return;
        turnOverClicked(window, path);
        // A window that is not modal is hidden and shown again (at once, so
        // that the tour does not take it for a new one): the clicks of its
        // last showing count no more.
        if (!guard || !guard->isVisible() || guard->isModal())
            return;
        guard->hide();
        guard->show();
        settle();
        if (!guard)
            return;
        awaitKeys(*guard);
        ++shownAgain;
        turnOverUnchosen(*guard, path + QStringLiteral(" (shown again)"));
    });
    walk(0, tour);
    findings.removeDuplicates();
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(scrolled, 0);
    EXPECT_GT(clicked, 0);
    EXPECT_GT(openingFocus, 0);
    EXPECT_GT(noFocus, 0);
    EXPECT_GT(shownAgain, 0);
    std::cout << tour.looked() << " windows looked at, " << turned << " wheel turns over controls not chosen, "
              << scrolled << " of them in a box that scrolls; " << clicked << " controls clicked, " << openingFocus
              << " with the opening focus, " << noFocus << " without focus; " << shownAgain << " windows shown again\n";
}

// A dialog's first control has the focus when it opens, but the user gave
// it none: it does not take the wheel until the user clicks it. A click, the
// tab key or a caption's shortcut gives a control the wheel; moving on to
// another control takes it back. A drop-down that takes no focus takes the
// wheel once clicked, until the user clicks elsewhere. Shown again, the
// window has no chosen control.
TEST(WheelRule, OnlyAControlTheUserChoseInThisShowingTakesTheWheel)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* port = new QComboBox(&dialog);
    port->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});
    port->setCurrentIndex(1);
    auto* caption = new QLabel(QStringLiteral("&Baud"), &dialog);
    auto* baud = new QSpinBox(&dialog);
    baud->setRange(0, 100);
    baud->setValue(50);
    caption->setBuddy(baud);
    // As a tool bar's speed list: it never takes the keyboard focus.
    auto* speed = new QComboBox(&dialog);
    speed->addItems({QStringLiteral("Fast"), QStringLiteral("Slow")});
    speed->setFocusPolicy(Qt::NoFocus);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{port, caption, baud, speed, ok})
        layout->addWidget(w);
    const auto open = [&] {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    };
    ASSERT_TRUE(open());
    ASSERT_TRUE(port->hasFocus());

    // Nothing chosen yet.
    turnWheel(*port, 1);
    turnWheel(*baud, 1);
    turnWheel(*speed, -1);
    EXPECT_EQ(port->currentIndex(), 1);
    EXPECT_EQ(baud->value(), 50);
    EXPECT_EQ(speed->currentIndex(), 0);

    // A click on the drop-down that had the focus all along gives it the
    // wheel (its list opens and is closed again).
    clickControl(*port);
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, -1);
    EXPECT_EQ(port->currentIndex(), 2);

    // A click on the spin box's edit gives it the wheel.
    clickControl(*baud);
    ASSERT_TRUE(baud->hasFocus());
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 51);
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 2);

    // Back to the drop-down with the keys.
    QTest::keyClick(baud, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 1);
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 51);

    // The caption's shortcut leads to the spin box.
    QTest::keyClick(port, Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(baud->hasFocus());
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 52);

    // The drop-down without focus, clicked, takes the wheel while the keys
    // stay in the spin box, which no longer takes it.
    clickControl(*speed);
    ASSERT_TRUE(baud->hasFocus());
    turnWheel(*speed, -1);
    EXPECT_EQ(speed->currentIndex(), 1);
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 52);
    // A click on the spin box takes it from the drop-down.
    clickControl(*baud);
    turnWheel(*speed, 1);
    EXPECT_EQ(speed->currentIndex(), 1);
    // Chosen again, and the spin box's shortcut while it has the focus.
    clickControl(*speed);
    QTest::keyClick(baud, Qt::Key_B, Qt::AltModifier);
    turnWheel(*speed, 1);
    EXPECT_EQ(speed->currentIndex(), 1);
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 53);

    // On to the button, then a click on the drop-down opens its list; closed
    // again, the drop-down has the wheel.
    QTest::keyClick(baud, Qt::Key_Tab);
    ASSERT_TRUE(ok->hasFocus());
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 1);
    clickControl(*port);
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, 1);
    EXPECT_EQ(port->currentIndex(), 0);

    // The dialog closed and shown again: the drop-down has the focus again,
    // but nothing is chosen; the drop-down without focus, clicked last
    // time, is not either.
    clickControl(*speed);
    dialog.hide();
    ASSERT_TRUE(open());
    ASSERT_TRUE(port->hasFocus());
    turnWheel(*port, -1);
    turnWheel(*baud, 1);
    turnWheel(*speed, -1);
    EXPECT_EQ(port->currentIndex(), 0);
    EXPECT_EQ(baud->value(), 53);
    EXPECT_EQ(speed->currentIndex(), 1);
    // Clicked in this showing, the spin box takes the wheel again.
    clickControl(*baud);
    turnWheel(*baud, 1);
    EXPECT_EQ(baud->value(), 54);
}

} // namespace
