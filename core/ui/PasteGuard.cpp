/*
 * Filters the events of the whole application and drops one by returning true. That takes three
 * things together: a paste gesture, an editable multi-line field as receiver, and data that lists
 * no format. The gesture is tested first, so ordinary input never leads to reading the clipboard's
 * data. No state is kept between events.
 */
#include "core/ui/PasteGuard.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The editable multi-line text field that receives input sent to `o`
// (the field itself, or its viewport, which gets the mouse); null for
// anything else.
QWidget* editableTextField(QObject* o)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return nullptr;
    if (!qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        // Other children of a scroll area, such as its scroll bars, are not the viewport and do
        // not count.
        if (!area || area->viewport() != w)
            return nullptr;
        w = area;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(w))
        return edit->isReadOnly() ? nullptr : edit;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
        return edit->isReadOnly() ? nullptr : edit;
    return nullptr;
}

bool holdsNoFormat(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData(mode);
    // Missing data is not the same as data without formats: with a null pointer the paste goes
    // through.
    return data && data->formats().isEmpty();
}

} // namespace

PasteGuard::PasteGuard(QObject* parent) : QObject(parent)
{
    // The application object must exist by now, otherwise nothing is filtered.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

PasteGuard::~PasteGuard()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool PasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->matches(QKeySequence::Paste) && editableTextField(watched) &&
               holdsNoFormat(QClipboard::Clipboard);
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // Qt's text fields paste the selection when the middle button is released, so the press
        // may pass. Platforms without a selection are left alone.
        return mouse->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection() &&
               editableTextField(watched) && holdsNoFormat(QClipboard::Selection);
    }
    default:
        return false;
    }
}
