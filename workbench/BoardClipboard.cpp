#include "workbench/BoardClipboard.h"

#include "core/Schaltung.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

const QString& pictureType()
{
    static const QString type = QStringLiteral("image/svg+xml");
    return type;
}

QClipboard* systemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// A board copy on the clipboard: the copy's bytes, and its picture made
// from them and the selection's look on the first request only (a copy
// then costs no painting), kept for every later one.
class BoardMimeData final : public QMimeData {
public:
    BoardMimeData(const QByteArray& copied, TPlatine::TLook look) : m_copied(copied), m_look(std::move(look))
    {
        setData(QLatin1String(kBoardMimeType), copied);
    }

    QStringList formats() const override { return QMimeData::formats() << pictureType(); }
    bool hasFormat(const QString& type) const override
    {
        return type == pictureType() || QMimeData::hasFormat(type);
    }
    // Made while everything it needs is there (before the program's end).
    void MakePicture() const
    {
        if (!m_picture)
            m_picture = TPlatine::CopyAsSvg(m_copied, m_look);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override
    {
        if (type != pictureType())
            return QMimeData::retrieveData(type, preferred);
        MakePicture();
        return *m_picture;
    }

private:
    QByteArray m_copied;
    TPlatine::TLook m_look;
    mutable std::optional<QByteArray> m_picture;
};

// Some program keeps the clipboard's data when its owner ends: an X11
// clipboard manager owns the selection CLIPBOARD_MANAGER. False on every
// other platform.
bool clipboardManagerPresent()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "CLIPBOARD_MANAGER";
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(connection, 1, std::strlen(name), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

// At the program's end a clipboard manager takes every format of the
// clipboard, possibly after the component classes are gone: the picture of
// a board copy still on the clipboard is made first. Without a manager
// nothing is made.
void makePictureBeforeQuitting()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, [] {
        QClipboard* clipboard = systemClipboard();
        const auto* copy = clipboard ? dynamic_cast<const BoardMimeData*>(clipboard->mimeData()) : nullptr;
        if (copy && clipboard->ownsClipboard() && clipboardManagerPresent())
            copy->MakePicture();
    });
}

} // namespace

void CopyBoardSelection(TPlatine& board)
{
    board.CopySelection();
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return;
    const QByteArray copied = board.CopiedBytes();
    if (copied.size() < 3) {
        // Nothing to make the picture from later (a copy refused): it is
        // made now.
        auto* data = new QMimeData;
        if (board.CopyStream)
            data->setData(QLatin1String(kBoardMimeType), copied);
        const QByteArray svg = board.SelectionAsSvg();
        if (!svg.isEmpty())
            data->setData(pictureType(), svg);
        clipboard->setMimeData(data);
        return;
    }
    makePictureBeforeQuitting();
    clipboard->setMimeData(new BoardMimeData(copied, board.SelectionLook()));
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
