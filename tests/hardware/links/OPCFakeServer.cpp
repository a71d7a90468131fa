/*
 * Plays an OPC server in memory, so that client code runs against values a test sets. Constructing
 * the object installs it as the OPC service and destroying it takes it out again. The connections
 * it creates refer back to it and share its state: groups are recorded in one list for all of
 * them, while items live in one address space per program identifier. A read or write goes from
 * the group handle to the item handle to the item's name, and fails for a removed group or an
 * unknown handle. The server must outlive its connections, which count themselves out when
 * destroyed.
 */
#include "tests/hardware/links/OPCFakeServer.h"

#include "core/Clock.h"

#include <QRegularExpression>

class TFakeOpcServer::Connection final : public OpcServerConnection {
public:
    Connection(TFakeOpcServer& server, QString progId) : m_server(server), m_progId(std::move(progId))
    {
        ++m_server.Connections;
    }
    ~Connection() override { --m_server.Connections; }

    std::optional<QStringList> BrowseFlat(const QString& filter) override
    {
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(filter));
        QStringList found;
        // Goes through the separate list because the map is sorted by name and would lose the
        // order of registration.
        for (const QString& id : space().Order)
            if (match.match(id).hasMatch())
                found << id;
        return found;
    }
    std::optional<OpcGroupInfo> AddGroup(const OpcGroupRequest& request) override
    {
        Group g;
        // Taken before the group is appended, so the first handle is 100. Groups are marked as
        // removed but not erased, so no handle comes twice.
        g.Handle = OpcHandle(m_server.Groups.size() + 100);
        g.Request = request;
        m_server.Groups.push_back(g);
        return OpcGroupInfo{g.Handle, request.UpdateRate};
    }
    bool RemoveGroup(OpcHandle group, bool force) override
    {
        Group* g = find(group);
        if (!g || g->Removed)
            return false;
        g->Removed = true;
        g->ForcedRemoval = force;
        return true;
    }
    std::optional<OpcItemInfo> AddItem(OpcHandle group, const QString& itemId) override
    {
        Group* g = find(group);
        if (!g || g->Removed || !space().Items.count(itemId))
            return std::nullopt;
        g->Items << itemId;
        // Handles count the group's items from 1.
        return OpcItemInfo{OpcHandle(g->Items.size()), 8};
    }
    std::optional<OpcValue> ReadCache(OpcHandle group, OpcHandle item) override
    {
        Item* i = itemOf(group, item);
        if (!i)
            return std::nullopt;
        ++i->Reads;
        // A script wins over the stored value, so a written string is recorded but not read back
        // while one is set.
        const QString value = i->Script ? i->Script(Clock::instance().tickCount()) : i->Value;
        return OpcValue{value, i->Quality};
    }
    bool WriteString(OpcHandle group, OpcHandle item, const QString& value) override
    {
        Item* i = itemOf(group, item);
        if (!i)
            return false;
        i->Writes << value;
        i->Value = value;
        return true;
    }

private:
    Space& space() { return m_server.m_spaces[m_progId]; }
    Group* find(OpcHandle handle)
    {
        for (Group& g : m_server.Groups)
            if (g.Handle == handle)
                return &g;
        return nullptr;
    }
    Item* itemOf(OpcHandle group, OpcHandle item)
    {
        Group* g = find(group);
        // Item handles start at 1: handle 1 is entry 0 of the group's list.
        if (!g || g->Removed || item < 1 || item > OpcHandle(g->Items.size()))
            return nullptr;
        return &space().Items[g->Items[int(item) - 1]];
    }

    TFakeOpcServer& m_server;
    QString m_progId;
};

TFakeOpcServer::TFakeOpcServer()
{
    InstallOpc(this);
}

TFakeOpcServer::~TFakeOpcServer()
{
    InstallOpc(nullptr);
}

void TFakeOpcServer::AddServer(const QString& host, const QString& progId, const QStringList& items)
{
    m_hosts[host] << progId;
    Space& s = m_spaces[progId];
    for (const QString& id : items) {
        s.Order << id;
        s.Items[id];
    }
}

TFakeOpcServer::Item& TFakeOpcServer::ItemOf(const QString& progId, const QString& itemId)
{
    return m_spaces.at(progId).Items.at(itemId);
}

QStringList TFakeOpcServer::Servers(const QString& host)
{
    return m_hosts.value(host);
}

std::unique_ptr<OpcServerConnection> TFakeOpcServer::CreateServer(const QString& host, const QString& progId)
{
    // An unknown pair throws before anything is recorded, so Created lists successful requests
    // only.
    if (!m_hosts.value(host).contains(progId))
        throw OpcError(QStringLiteral("no server %1 on %2").arg(progId, host));
    Created << host + QLatin1Char('/') + progId;
    return std::make_unique<Connection>(*this, progId);
}
