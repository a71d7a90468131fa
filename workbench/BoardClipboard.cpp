#include "workbench/BoardClipboard.h"

#include "core/Schaltung.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* systemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

void CopyBoardSelection(TPlatine& board)
{
    board.CopySelection();
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    if (board.CopyStream)
        data->setData(QLatin1String(kBoardMimeType), board.CopiedBytes());
    const QByteArray svg = board.SelectionAsSvg();
    if (!svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), svg);
    clipboard->setMimeData(data);
}

QByteArray ClipboardBoardCopy()
{
    QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(QLatin1String(kBoardMimeType)))
        return {};
    return data->data(QLatin1String(kBoardMimeType));
}

bool CanPasteBoard(const TPlatine& board)
{
    return board.CanPaste() || !ClipboardBoardCopy().isEmpty();
}

bool PasteBoardClipboard(TPlatine& board)
{
    return board.PasteBytes(ClipboardBoardCopy());
}
