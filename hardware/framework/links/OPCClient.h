#pragma once
// The OPC Data Access 2.0 client calls the OPC interfaces make, as a
// service of their own: the servers registered on a host, one server
// connection with its flat address-space browse, groups with their items,
// synchronous reads from the group's cache and string writes. The OPC DA
// interfaces rest on COM and DCOM, which Linux lacks, so the production back
// end lists no server and cannot create one; tests install a server of
// their own (Opc() / InstallOpc(), as the component services do).
//
// Everything runs in the GUI thread; calls are synchronous and no callback
// ever comes from a server.

#include "core/Messages.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

// A server that could not be created: message() is the reason in the
// current language.
class OpcError : public MessageError {
public:
    using MessageError::MessageError;
};

// Handles the server gives groups and items.
using OpcHandle = std::uint32_t;

// A group as the server added it.
struct OpcGroupInfo {
    OpcHandle ServerHandle = 0;
    // The update rate the server granted.
    std::int32_t RevisedUpdateRate = 0;
};

// An item as the server added it.
struct OpcItemInfo {
    OpcHandle ServerHandle = 0;
    // The item's canonical data type (a variant type number; 8: a string).
    std::uint16_t CanonicalType = 0;
};

// A value read from a group's cache: its text and its OPC quality (0xC0:
// good).
struct OpcValue {
    QString Text;
    std::uint16_t Quality = 0;
};

// The group settings of an add: its name, whether it is active and the
// update rate asked for (milliseconds). The client handle, time bias, dead
// band and locale are 0.
struct OpcGroupRequest {
    QString Name;
    bool Active = true;
    std::int32_t UpdateRate = 0;
};

// One connection to one server; the server object is released when it goes.
// Each call answers nothing (or false) when the server refuses it.
class OpcServerConnection {
public:
    virtual ~OpcServerConnection() = default;

    // Every item identifier of the server's address space whose name matches
    // the filter ("*": all), browsed flat.
    virtual std::optional<QStringList> BrowseFlat(const QString& filter) = 0;
    virtual std::optional<OpcGroupInfo> AddGroup(const OpcGroupRequest& request) = 0;
    // Removes a group; `force` removes it even while references are held.
    virtual bool RemoveGroup(OpcHandle group, bool force) = 0;
    // Adds an item to a group: empty access path, active, client handle 0,
    // the server's own data type asked for.
    virtual std::optional<OpcItemInfo> AddItem(OpcHandle group, const QString& itemId) = 0;
    // A synchronous read of one item from the group's cache.
    virtual std::optional<OpcValue> ReadCache(OpcHandle group, OpcHandle item) = 0;
    // A synchronous write of one item as a string value.
    virtual bool WriteString(OpcHandle group, OpcHandle item, const QString& value) = 0;
};

class OpcService {
public:
    virtual ~OpcService() = default;

    // The program identifiers of the OPC DA 2.0 servers registered on the
    // host (empty: this computer), as the host's server enumeration lists
    // them.
    virtual QStringList Servers(const QString& host) = 0;
    // Creates the server object of the program identifier, on the host when
    // it is not empty, else locally. A server that cannot be created raises
    // OpcError with the reason.
    virtual std::unique_ptr<OpcServerConnection> CreateServer(const QString& host, const QString& progId) = 0;
};

// The process-wide OPC service: the production back end (no servers) unless
// another is installed. The caller keeps ownership of what it installs and
// installs nullptr, which gives the default back, before freeing it.
OpcService& Opc();
void InstallOpc(OpcService* service);

// The reason the production back end gives for a server it cannot create,
// in the current language.
QString OpcUnavailableMessage(const QString& host, const QString& progId);
