#pragma once
// The program's DDE layer over local sockets: a service (the program file's
// name without extension) with the one topic "DDE" and items holding texts;
// client conversations that link to a service and topic and keep the texts
// of the items they advise, which the server pushes whenever they change.
//
// The sockets lie in the user's runtime folder, which only the user can
// enter, and both ends drop a peer of another user. When another running
// instance already serves the service name, this one serves nothing and
// says so once. Links with programs other than this workbench (and the
// programs it compiles) do not exist.
//
// Wire format: every message is a QStringList in a QDataStream (Qt 6.0):
//   client -> server  {"link", topic}, {"advise", item}
//   server -> client  {"linked", "1" | "0"}, {"data", item, text}

#include "core/DdeSeam.h"

#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace misc::dde {

// The topic every server of this program serves.
inline constexpr const char* kTopic = "DDE";

// This program's service name: the program file's name without extension,
// unless set (a test peer serves under a name of its own).
QString ServiceName();
void SetServiceName(const QString& name);
// The folder of the sockets: the user's runtime folder, unless set (a test
// sets another one; empty: the runtime folder again). Empty when the user
// has none.
QString SocketFolder();
void SetSocketFolder(const QString& folder);
// The local socket of a service for the current user (a full path); empty
// without a socket folder.
QString SocketName(const QString& service);

class ServerItem;

// The program-wide server, made on first use; it listens from then on.
class Server : public QObject {
public:
    static Server& Instance();
    // False when another instance serves the name (or the socket could not
    // be made): items then exist but nobody can reach them.
    bool Serving() const { return m_server.isListening(); }
    // The names of the items attached now, sorted.
    QStringList ItemNames() const;
    // The item's text; empty when there is no such item.
    QString ItemText(const QString& name) const;

    ~Server() override;

private:
    friend class ServerItem;
    Server();
    void attach(ServerItem& item);
    void detach(ServerItem& item);
    void changed(const ServerItem& item);
    void accept();
    void read(QLocalSocket& socket);

    struct Peer {
        bool Linked = false;
        QSet<QString> Advised;
    };
    QLocalServer m_server;
    QHash<QString, ServerItem*> m_items;
    QHash<QLocalSocket*, Peer> m_peers;
};

// One item of the server, attached while it lives; starts with the text "0".
class ServerItem {
public:
    explicit ServerItem(const QString& name);
    ~ServerItem();
    ServerItem(const ServerItem&) = delete;
    ServerItem& operator=(const ServerItem&) = delete;

    const QString& Name() const { return m_name; }
    const QString& Text() const { return m_text; }
    // Pushes the text to the clients that advise the item when it changed.
    void SetText(const QString& text);

private:
    QString m_name;
    QString m_text = QStringLiteral("0");
};

// A client conversation with one service and topic.
class ClientConversation final : public QObject, public TDdeConversation {
public:
    ClientConversation();
    ~ClientConversation() override;
    // Opens the link and waits (at most a second) for the server's answer;
    // for the preparation of a run, never in a step.
    bool Link(const QString& service, const QString& topic) override;
    // Asks for the link without waiting; Linked() tells when it came.
    void RequestLink(const QString& service, const QString& topic);
    bool Linked() const { return m_linked; }
    // Asks the server to send the item's text now and at every change.
    void Advise(const QString& item);
    // The item's text last received; empty before any.
    QString Text(const QString& item) const { return m_texts.value(item); }

private:
    void read();
    void reset();

    QLocalSocket m_socket;
    bool m_linked = false;
    bool m_pending = false;
    QSet<QString> m_advised;
    QHash<QString, QString> m_texts;
};

} // namespace misc::dde
