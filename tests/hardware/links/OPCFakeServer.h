#pragma once
// An in-process OPC DA server for tests, installed as Opc() for its
// lifetime. Servers are registered per host ("" is this computer); each
// program identifier has one address space of items. An item's value is
// either set by the test or follows a script over the tick count of
// Clock::instance(), so values change on the test's clock. Every call the
// client makes is recorded.

#include "hardware/framework/links/OPCClient.h"

#include <QMap>

#include <functional>
#include <map>
#include <vector>

class TFakeOpcServer final : public OpcService {
public:
    struct Item {
        QString Value;
        // When set, the value at a tick count (milliseconds).
        std::function<QString(std::uint32_t tick)> Script;
        std::uint16_t Quality = 0xC0;
        int Reads = 0;
        // Every string written, in order.
        QStringList Writes;
    };
    struct Group {
        OpcHandle Handle = 0;
        OpcGroupRequest Request;
        bool Removed = false;
        bool ForcedRemoval = false;
        QStringList Items;
    };

    TFakeOpcServer();
    ~TFakeOpcServer() override;
    TFakeOpcServer(const TFakeOpcServer&) = delete;
    TFakeOpcServer& operator=(const TFakeOpcServer&) = delete;

    // Registers a server on a host with its items (their values empty).
    void AddServer(const QString& host, const QString& progId, const QStringList& items);
    Item& ItemOf(const QString& progId, const QString& itemId);

    // ---- OpcService

    QStringList Servers(const QString& host) override;
    std::unique_ptr<OpcServerConnection> CreateServer(const QString& host, const QString& progId) override;

    // ---- what happened

    // Every server object created, as "host/progId".
    QStringList Created;
    // Server objects alive now.
    int Connections = 0;
    // Every group added, in order.
    std::vector<Group> Groups;

private:
    class Connection;
    struct Space {
        QStringList Order;
        std::map<QString, Item> Items;
    };
    QMap<QString, QStringList> m_hosts;
    std::map<QString, Space> m_spaces;
};
