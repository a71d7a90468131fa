/*
 * Carries item texts between programs over local sockets, with a server end and a client end.
 * ServerItem objects enter themselves in the one Server, which remembers for each connection the
 * item names it advised and sends a text when it changes. ClientConversation connects, asks for
 * the topic and, once the answer has set m_linked, can advise items; what arrives is kept in
 * m_texts. Both ends frame their messages through send and receive and handle them in their read
 * methods. An item may outlive the server, so its later calls check s_instance first.
 */
#include "components/misc/DdeLink.h"

#include "components/misc/LocalPeer.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/PostedMessage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace misc::dde {

namespace {

QString& serviceOverride()
{
    // A function-local static is built on first use, so the name can be set or asked for at any
    // point of the program's start; empty means no override.
    static QString name;
    return name;
}

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// The user's runtime folder (XDG_RUNTIME_DIR), which only the user can
// enter; Qt makes one in the temporary folder when the desktop gives none,
// and gives none when it cannot be made the user's alone.
QString runtimeFolder()
{
    // Looked up once and kept, so a later change of the environment has no effect in this process.
    static const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder;
}

QString userNameOf(uid_t uid)
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // QString at once; a uid without an entry gives its number as text.
    const passwd* entry = ::getpwuid(uid);
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// Why the user has no runtime folder. Qt takes XDG_RUNTIME_DIR or, where
// that is not set or no folder of the user's alone, "runtime-<user>" in the
// temporary folder, and refuses a place that is no folder or belongs to
// another user (it cannot be made the user's alone).
QString whyNoRuntimeFolder()
{
    QStringList places;
    if (const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR"); !set.isEmpty())
        places << set;
    places << QDir::tempPath() + QStringLiteral("/runtime-") + userNameOf(::geteuid());
    for (const QString& place : places) {
        // lstat does not follow links, so a symbolic link at this place counts as no folder even
        // when it points to one; a place that cannot be examined is passed over.
        struct stat st {};
        if (::lstat(QFile::encodeName(place).constData(), &st) != 0)
            continue;
        if (!S_ISDIR(st.st_mode))
            return Lang3("\"%1\" ist kein Ordner, und es gibt keinen anderen Laufzeitordner des Benutzers.",
                         "\"%1\" is no folder, and the user has no other runtime folder.",
                         "« %1 » n'est pas un dossier, et l'utilisateur n'a pas d'autre dossier d'exécution.")
                .arg(QDir::toNativeSeparators(place));
        if (st.st_uid != ::geteuid())
            return Lang3("der Laufzeitordner \"%1\" gehört einem anderen Benutzer (%2).",
                         "the runtime folder \"%1\" belongs to another user (%2).",
                         "le dossier d'exécution « %1 » appartient à un autre utilisateur (%2).")
                .arg(QDir::toNativeSeparators(place), userNameOf(st.st_uid));
    }
    return Lang3("es gibt keinen Laufzeitordner des Benutzers.", "the user has no runtime folder.",
                 "l'utilisateur n'a pas de dossier d'exécution.");
}

void send(QLocalSocket& socket, const QStringList& message)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed on both ends, so programs built with different Qt 6 releases
    // read the same bytes.
    out.setVersion(QDataStream::Qt_6_0);
    out << message;
    socket.write(bytes);
    socket.flush();
}

// Every complete message waiting on the socket, in order.
template <class Handle>
void receive(QLocalSocket& socket, Handle&& handle)
{
    QDataStream in(&socket);
    in.setVersion(QDataStream::Qt_6_0);
    for (;;) {
        // A message may arrive in pieces: when only half of it is there, commitTransaction fails
        // and puts back the bytes read, so the next readyRead starts again at the message's
        // beginning.
        in.startTransaction();
        QStringList message;
        in >> message;
        if (!in.commitTransaction())
            return;
        // The handlers call first(), which needs at least one entry.
        if (!message.isEmpty())
            handle(message);
    }
}

Server* s_instance = nullptr;

} // namespace

QString ServiceName()
{
    if (!serviceOverride().isEmpty())
        return serviceOverride();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetServiceName(const QString& name)
{
    serviceOverride() = name;
}

QString SocketFolder()
{
    return folderOverride().isEmpty() ? runtimeFolder() : folderOverride();
}

void SetSocketFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString SocketName(const QString& service)
{
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("quendrix-dde-") + service);
}

// ------------------------------------------------------------------ server

Server& Server::Instance()
{
    if (!s_instance) {
        s_instance = new Server;
        // Runs when the application object is destroyed; the null pointer then tells items that
        // live longer to leave the server alone.
        qAddPostRoutine([] {
            delete s_instance;
            s_instance = nullptr;
        });
    }
    return *s_instance;
}

Server::Server()
{
    connect(&m_server, &QLocalServer::newConnection, this, &Server::accept);
    const QString service = ServiceName();
    const QString name = SocketName(service);
    // Without socket options the server binds the name itself and never
    // replaces a socket that is there: the folder keeps other users out.
    if (!name.isEmpty() && !m_server.listen(name) && m_server.serverError() == QAbstractSocket::AddressInUseError) {
        // The name is taken: by a running instance, which answers and keeps
        // it, or by the socket file of one that ended without removing it.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            showMessageLater(Lang3("Der DDE-Dienst \"%1\" wird schon von einem anderen laufenden Programm "
                                   "angeboten. Dieses Programm bietet ihn nicht an.",
                                   "The DDE service \"%1\" is already served by another running program. "
                                   "This program does not serve it.",
                                   "Le service DDE « %1 » est déjà fourni par un autre programme en cours "
                                   "d'exécution. Ce programme ne le fournit pas.")
                                 .arg(service),
                             Msg::Icon::Warning);
            return;
        }
        // No instance answered within 500 ms, so the file is removed; while it exists, listen
        // would fail again with the same error.
        QLocalServer::removeServer(name);
        m_server.listen(name);
    }
    if (!m_server.isListening())
        showMessageLater(Lang3("Der DDE-Dienst \"%1\" kann nicht angeboten werden: %2",
                               "The DDE service \"%1\" cannot be served: %2",
                               "Le service DDE « %1 » ne peut pas être fourni : %2")
                             .arg(service, name.isEmpty() ? whyNoRuntimeFolder() : m_server.errorString()),
                         Msg::Icon::Warning);
}

// Members are destroyed in reverse order, so m_peers is gone when m_server deletes its sockets; a
// disconnected handler still attached would then touch a table that no longer exists.
Server::~Server()
{
    // The sockets go with the server: their last signals reach nothing here.
    for (auto it = m_peers.cbegin(); it != m_peers.cend(); ++it)
        it.key()->disconnect(this);
    m_server.close();
}

QStringList Server::ItemNames() const
{
    QStringList names = m_items.keys();
    names.sort();
    return names;
}

QString Server::ItemText(const QString& name) const
{
    const ServerItem* item = m_items.value(name);
    return item ? item->Text() : QString();
}

// A second item of the same name takes over the entry. The call to changed serves clients that
// advised the name before the item existed or while it was being rebuilt.
void Server::attach(ServerItem& item)
{
    m_items.insert(item.Name(), &item);
    changed(item);
}

void Server::detach(ServerItem& item)
{
    const auto it = m_items.constFind(item.Name());
    // Erases only the item's own entry: when a newer item has taken over the name, the end of the
    // older one must leave it reachable.
    if (it != m_items.cend() && it.value() == &item)
        m_items.erase(it);
}

void Server::changed(const ServerItem& item)
{
    for (auto it = m_peers.cbegin(); it != m_peers.cend(); ++it)
        if (it->Advised.contains(item.Name()))
            send(*it.key(), {QStringLiteral("data"), item.Name(), item.Text()});
}

void Server::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(*socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_peers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected may raise no new signal, so they are read
        // here.
        read(*socket);
    }
}

void Server::read(QLocalSocket& socket)
{
    receive(socket, [&](const QStringList& message) {
        Peer& peer = m_peers[&socket];
        const QString& verb = message.first();
        if (verb == QLatin1String("link") && message.size() == 2) {
            peer.Linked = message[1] == QLatin1String(kTopic);
            send(socket, {QStringLiteral("linked"), peer.Linked ? QStringLiteral("1") : QStringLiteral("0")});
        } else if (verb == QLatin1String("advise") && message.size() == 2 && peer.Linked) {
            // The name is kept even when no such item exists yet; attach then sends the first
            // text.
            peer.Advised.insert(message[1]);
            if (const ServerItem* item = m_items.value(message[1]))
                send(socket, {QStringLiteral("data"), item->Name(), item->Text()});
        }
    });
}

ServerItem::ServerItem(const QString& name) : m_name(name)
{
    Server::Instance().attach(*this);
}

ServerItem::~ServerItem()
{
    // Instance() would make a new server here after the old one was deleted.
    if (s_instance)
        s_instance->detach(*this);
}

void ServerItem::SetText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (s_instance)
        s_instance->changed(*this);
}

// ------------------------------------------------------------------ client

ClientConversation::ClientConversation()
{
    connect(&m_socket, &QLocalSocket::readyRead, this, &ClientConversation::read);
    connect(&m_socket, &QLocalSocket::disconnected, this, &ClientConversation::reset);
}

ClientConversation::~ClientConversation()
{
    // The signals are cut first, because abort may emit disconnected and no slot should run on an
    // object being destroyed.
    m_socket.disconnect(this);
    m_socket.abort();
}

bool ClientConversation::Link(const QString& service, const QString& topic)
{
    RequestLink(service, topic);
    const QDeadlineTimer deadline(1000);
    // Waiting emits readyRead, which runs read and clears m_pending. The loop also ends when the
    // socket fails or the second is used up; after a timeout a late answer can still set m_linked.
    while (m_pending && !deadline.hasExpired() && m_socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return m_linked;
}

void ClientConversation::RequestLink(const QString& service, const QString& topic)
{
    if (m_linked || m_pending)
        return;
    // After a refused link the socket is still connected, and it must be unconnected before
    // connectToServer.
    if (m_socket.state() != QLocalSocket::UnconnectedState)
        m_socket.abort();
    reset();
    const QString name = SocketName(service);
    if (name.isEmpty())
        return;
    // A local socket connects at once or fails at once; a server of another
    // user gets nothing.
    m_socket.connectToServer(name);
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return;
    if (!PeerIsThisUser(m_socket)) {
        m_socket.abort();
        return;
    }
    m_pending = true;
    send(m_socket, {QStringLiteral("link"), topic});
}

void ClientConversation::Advise(const QString& item)
{
    // Without a link the call is dropped, not queued, so callers must repeat it once Linked() is
    // true.
    if (!m_linked || m_advised.contains(item))
        return;
    m_advised.insert(item);
    send(m_socket, {QStringLiteral("advise"), item});
}

void ClientConversation::read()
{
    receive(m_socket, [&](const QStringList& message) {
        const QString& verb = message.first();
        if (verb == QLatin1String("linked") && message.size() == 2) {
            m_pending = false;
            m_linked = message[1] == QLatin1String("1");
        } else if (verb == QLatin1String("data") && message.size() == 3) {
            m_texts.insert(message[1], message[2]);
        }
    });
}

// Also runs when the server goes away. m_texts is left alone, so Text keeps giving the last
// received text, but items must be advised again after a new link.
void ClientConversation::reset()
{
    m_linked = false;
    m_pending = false;
    m_advised.clear();
}

} // namespace misc::dde
