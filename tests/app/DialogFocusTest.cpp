// The keys in every dialog of the program (as ProgramWalk reaches them, the
// dialogs behind other dialogs' buttons and the message boxes included): a
// dialog opens with the keyboard focus on a control that shows it (a field
// to type into by its text cursor). Where the
// dialog has a field to type into, the focus is on a control that takes the
// keys (a field, a drop-down, a list, a check or round button); where it has
// none, it may be on the button that answers it (OK, Close, Yes, or a
// message box's default button), which Return presses. Never on a help or
// tool button, a label, a frame or another button that Return would press
// unseen.

#include "tests/app/ProgramWalk.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// A field the user types text or a number into.
bool isTextField(const QWidget& w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(&w))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(&w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&w))
        return !text->isReadOnly();
    return false;
}

// A control that takes the keys for what it shows: a field, a drop-down, a
// list, table or tree, a slider, a check or round button, a tab bar. (A
// line edit inside a spin box or a drop-down counts as its holder.)
const QWidget* keyControl(const QWidget& w)
{
    if (isTextField(w) && !w.parentWidget()->inherits("QAbstractSpinBox") && !w.parentWidget()->inherits("QComboBox"))
        return &w;
    const QWidget* holder = w.parentWidget();
    if (qobject_cast<const QLineEdit*>(&w) && holder &&
        (qobject_cast<const QAbstractSpinBox*>(holder) || qobject_cast<const QComboBox*>(holder)))
        return holder;
    // A view's viewport passes its keys to the view.
    if (holder && qobject_cast<const QAbstractItemView*>(holder->parentWidget()))
        return holder->parentWidget();
    if (isTextField(w) || qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
        (qobject_cast<const QAbstractSlider*>(&w) && w.metaObject()->className() != QByteArray("QScrollBar")) ||
        qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w) ||
        qobject_cast<const QTabBar*>(&w))
        return &w;
    return nullptr;
}

// The button that answers a dialog: a message box's default button, a
// button box's accepting or closing button, or a push button whose caption
// is an answer (OK, Close, Yes, Print).
bool answersTheDialog(const QDialog& dialog, const QWidget& w)
{
    const auto* button = qobject_cast<const QPushButton*>(&w);
    if (!button)
        return false;
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        return box->defaultButton() == button;
    if (const auto* buttons = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
        const QDialogButtonBox::ButtonRole role = buttons->buttonRole(const_cast<QPushButton*>(button));
        return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole ||
               role == QDialogButtonBox::RejectRole;
    }
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    static const QStringList answers = {
        QStringLiteral("OK"),      QStringLiteral("Schließen"), QStringLiteral("Close"),   QStringLiteral("Fermer"),
        QStringLiteral("Ja"),      QStringLiteral("Yes"),       QStringLiteral("Oui"),     QStringLiteral("Fertig"),
        QStringLiteral("Done"),    QStringLiteral("Terminé"),   QStringLiteral("Drucken"), QStringLiteral("Print"),
        QStringLiteral("Imprimer")};
    return answers.contains(text.trimmed(), Qt::CaseInsensitive);
}

// Return presses a button that answers the dialog and shows as its default.
bool returnAnswers(const QDialog& dialog)
{
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->isDefault() && answersTheDialog(dialog, *b))
            return true;
    return false;
}

// Whether the control draws its focus: its picture with the focus differs
// from its picture without it.
bool focusShows(QWidget& control)
{
    const QImage focused = control.grab().toImage();
    control.clearFocus();
    const QImage unfocused = control.grab().toImage();
    control.setFocus(Qt::ActiveWindowFocusReason);
    return focused != unfocused;
}

// What is wrong with the keys of a dialog as it opens; empty when nothing.
QString focusFault(QDialog& dialog)
{
    bool hasTextField = false;
    bool takesFocus = false;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog) || !w->isEnabled())
            continue;
        hasTextField |= isTextField(*w);
        takesFocus |= (w->focusPolicy() & Qt::TabFocus) != 0;
    }
    if (!dialog.isActiveWindow()) {
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog))
            return QStringLiteral("does not become the active window");
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != &dialog)
        return takesFocus ? QStringLiteral("no control has the focus") : QString();
    const QString name = widgetName(*focus);
    if (!focus->isVisible())
        return QStringLiteral("the focus is on %1, which is hidden").arg(name);
    if (QWidget* control = const_cast<QWidget*>(keyControl(*focus))) {
        // A field to type into shows its focus by its blinking text cursor;
        // within a spin box or drop-down the holder draws the focus.
        if (!isTextField(*control) && !focusShows(*control))
            return QStringLiteral("the focus on %1 does not show").arg(name);
        return {};
    }
    if (hasTextField)
        return QStringLiteral("the focus is on %1, not on a field to type into").arg(name);
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
        if (!answersTheDialog(dialog, *button))
            return QStringLiteral("the focus is on %1 \"%2\", which is no answer to the dialog")
                .arg(name, button->text());
        // A default button's frame shows it as the one Return presses.
        if (!button->isDefault() && !focusShows(*focus))
            return QStringLiteral("the focus on %1 does not show").arg(name);
        if (!button->isDefault() && returnAnswers(dialog))
            return QStringLiteral("the focus is on %1, but Return presses another button").arg(name);
        return {};
    }
    if (!focusShows(*focus))
        return QStringLiteral("the focus on %1 does not show").arg(name);
    if (!returnAnswers(dialog))
        return QStringLiteral("the focus is on %1, and Return answers nothing").arg(name);
    return {};
}

class DialogFocus : public ProgramWalk {};

TEST_F(DialogFocus, EveryDialogOpensWithAVisibleFocusOnWhatTheUserTypesInto)
{
    QStringList findings;
    int dialogs = 0;
    WindowTour tour([&](QWidget& window, const QString& path) {
        auto* dialog = qobject_cast<QDialog*>(&window);
        if (!dialog)
            return;
        ++dialogs;
        if (const QString fault = focusFault(*dialog); !fault.isEmpty())
            findings << path + QStringLiteral(": ") + fault;
    });
    walk(0, tour);
    findings.removeDuplicates();
    EXPECT_GT(dialogs, 0);
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << findings.join(QLatin1Char('\n')).toStdString();
    std::cout << tour.looked() << " windows looked at, " << dialogs << " dialogs\n";
}

} // namespace
