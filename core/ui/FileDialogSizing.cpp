#include "core/ui/FileDialogSizing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// Set on a dialog once it has its size, so showing it again keeps the size
// the user gave it.
constexpr char kSizedProperty[] = "qx_file_dialog_sized";

} // namespace

FileDialogSizing::FileDialogSizing(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

FileDialogSizing::~FileDialogSizing()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QSize FileDialogSizing::DefaultSize(const QRect& available)
{
    const int width = std::max(800, available.width() * 55 / 100);
    const int height = std::max(500, available.height() * 60 / 100);
    return {std::min(width, available.width() * 9 / 10), std::min(height, available.height() * 9 / 10)};
}

bool FileDialogSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    QHeaderView* header = nullptr;
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        header = view->header();
    if (event->type() == QEvent::Hide) {
        if (dialog->property(kSizedProperty).toBool())
            m_remembered = dialog->size();
        // Qt keeps the columns in the user's settings, which other programs
        // share: they get the widths, not these modes.
        if (header) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(true);
        }
        return false;
    }
    // The detail view: size, type and date as wide as their texts, the name
    // takes the rest.
    if (header) {
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog->property(kSizedProperty).toBool())
        return false;
    dialog->setProperty(kSizedProperty, true);
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect available = screen->availableGeometry();
    const QSize size = m_remembered.isValid() ? m_remembered : DefaultSize(available);
    dialog->resize(size.boundedTo(available.size()).expandedTo(dialog->minimumSizeHint()));
    return false;
}
