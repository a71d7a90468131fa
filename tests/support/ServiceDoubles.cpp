/*
 * Answers service calls from data a test has set up and notes each request for later checks. File
 * contents and program starts stay in memory, while network connections share the script of the
 * server they were opened to. FullDisk differs: its hook really writes to the descriptor, but only
 * as far as its remaining room allows.
 */
#include "tests/support/ServiceDoubles.h"

#include "core/FileAppend.h"
#include "core/SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

bool MemoryFileSystem::WriteFile(const QString& path, const QByteArray& data, QString* reason)
{
    if (Failing.contains(path)) {
        if (reason)
            *reason = SystemErrorText(EACCES);
        return false;
    }
    Files[path] = data;
    Calls << QStringLiteral("write ") + path;
    return true;
}

bool MemoryFileSystem::AppendToFile(const QString& path, const QByteArray& data, QString* reason)
{
    if (Failing.contains(path)) {
        if (reason)
            *reason = SystemErrorText(EACCES);
        return false;
    }
    // A path not written before starts out empty here, so appending also creates the file.
    Files[path] += data;
    Calls << QStringLiteral("append ") + path;
    return true;
}

bool RecordingProcesses::StartDetached(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder)
{
    Started.push_back({program, arguments, workingFolder});
    return Succeed;
}

bool RecordingProcesses::OpenWithDesktop(const QString& pathOrUrl)
{
    Opened << pathOrUrl;
    return Succeed;
}

namespace {

QString serverKey(const QString& host, quint16 port)
{
    // Host names match regardless of case: "Printer" with port 9100 becomes "printer:9100".
    return host.toLower() + QLatin1Char(':') + QString::number(port);
}

class ScriptedConnection final : public NetworkConnection {
public:
    explicit ScriptedConnection(ScriptedNetwork::Server& server) : m_server(server) {}

    bool Write(const QByteArray& data, int) override
    {
        m_server.Received += data;
        return true;
    }
    QByteArray ReadLine(int) override
    {
        // An exhausted script gives an empty line at once, without waiting for the timeout.
        if (m_server.Replies.empty())
            return {};
        QByteArray line = m_server.Replies.front();
        m_server.Replies.pop_front();
        return line;
    }

private:
    // Owned by the ScriptedNetwork, which must therefore outlive its connections. A second
    // connection to the same server goes on with the replies the first one left.
    ScriptedNetwork::Server& m_server;
};

} // namespace

std::unique_ptr<NetworkConnection> ScriptedNetwork::Connect(const QString& host, quint16 port, int)
{
    const QString key = serverKey(host, port);
    Attempts << key;
    Server* server = m_servers.value(key);
    if (!server)
        return nullptr;
    ++server->Connections;
    return std::make_unique<ScriptedConnection>(*server);
}

ScriptedNetwork::Server& ScriptedNetwork::Serve(const QString& host, quint16 port)
{
    const QString key = serverKey(host, port);
    if (Server* known = m_servers.value(key))
        return *known;
    // Each server is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    m_owned.push_back(std::make_unique<Server>());
    m_servers.insert(key, m_owned.back().get());
    return *m_owned.back();
}

FullDisk::FullDisk(qint64 room) : Room(room)
{
    InstallWriteCall([this](int fd, const void* data, size_t size) -> ssize_t {
        if (Room >= 0) {
            if (Room == 0) {
                ++Refused;
                errno = ENOSPC;
                return -1;
            }
            // Shortens the write to what fits: with Room 5, a write of 8 bytes stores 5, and the
            // caller's next write gets ENOSPC.
            size = size_t(std::min<qint64>(qint64(size), Room));
        }
        const ssize_t n = ::write(fd, data, size);
        if (n > 0 && Room >= 0)
            Room -= n;
        return n;
    });
}

FullDisk::~FullDisk()
{
    // The installed hook captures this object, so it has to be replaced before the object is gone.
    InstallWriteCall({});
}
