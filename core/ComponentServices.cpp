#include "core/ComponentServices.h"

#include "core/FileAppend.h"
#include "core/FilePlaces.h"
#include "core/SystemErrors.h"
#include "core/WholeFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTcpSocket>
#include <QUrl>

#include <cerrno>

namespace {

class DesktopFileSystem final : public FileSystemService {
public:
    bool WriteFile(const QString& path, const QByteArray& data, QString* reason) override
    {
        int failure = 0;
        // A short write counts as a failure too, so the callback compares the number of bytes
        // taken with the full size.
        if (WriteWholeFile(path, [&](QSaveFile& file) { return file.write(data) == data.size(); }, &failure))
            return true;
        if (reason)
            *reason = WriteFailureText(path, failure);
        return false;
    }

    bool AppendToFile(const QString& path, const QByteArray& data, QString* reason) override
    {
        // Nothing is appended through another user's link.
        if (const QString link = ForeignLinkText(path); !link.isEmpty()) {
            if (reason)
                *reason = link;
            return false;
        }
        QFile file(path);
        // Cleared first, so that a value left by some earlier call is not reported as the cause of
        // a failed open.
        errno = 0;
        // Made anew in the user's data folder, the file is the user's alone.
        // Unbuffered: the data goes to the system at once, as a whole or
        // not at all.
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
        const bool opened = InUserDataFolder(path)
                                ? file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                : file.open(mode);
        // Read directly after the open, before another system call can change it. When the open
        // failed, the next line skips the append and this value goes into the reason.
        int failure = errno;
        const bool ok = opened && AppendWhole(file.handle(), data.constData(), data.size(), &failure);
        if (!ok && reason)
            *reason = WriteFailureText(path, failure);
        return ok;
    }
};

class DesktopProcesses final : public ProcessService {
public:
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        return !program.isEmpty() && QProcess::startDetached(program, arguments, workingFolder);
    }

    bool OpenWithDesktop(const QString& pathOrUrl) override
    {
        if (pathOrUrl.isEmpty())
            return false;
        // A text with a scheme ("https://...", "mailto:...") is an address,
        // anything else a path in the file system.
        const QUrl url(pathOrUrl);
        // A scheme of one letter is a Windows drive: "C:/plans/a.txt" parses with the scheme "c"
        // and must go to the desktop as a path, while "https" with its five letters marks an
        // address.
        const bool isAddress = url.isValid() && url.scheme().size() > 1;
        return QDesktopServices::openUrl(isAddress ? url : QUrl::fromLocalFile(pathOrUrl));
    }
};

class TcpConnection final : public NetworkConnection {
public:
    explicit TcpConnection(std::unique_ptr<QTcpSocket> socket) : m_socket(std::move(socket)) {}

    bool Write(const QByteArray& data, int timeoutMs) override
    {
        if (m_socket->write(data) != data.size())
            return false;
        // QTcpSocket::write only fills the socket's buffer. The waits push the data out here,
        // without needing an event loop.
        while (m_socket->bytesToWrite() > 0)
            if (!m_socket->waitForBytesWritten(timeoutMs))
                return false;
        return true;
    }

    QByteArray ReadLine(int timeoutMs) override
    {
        // When a wait fails, readAll hands over the partial line and empties the buffer, so the
        // next call does not return those bytes again.
        while (!m_socket->canReadLine())
            if (!m_socket->waitForReadyRead(timeoutMs))
                return m_socket->readAll();
        return m_socket->readLine();
    }

private:
    std::unique_ptr<QTcpSocket> m_socket;
};

class TcpNetwork final : public NetworkService {
public:
    std::unique_ptr<NetworkConnection> Connect(const QString& host, quint16 port, int timeoutMs) override
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(host, port);
        // connectToHost only starts the attempt; this wait completes it. On failure the unique_ptr
        // frees the socket.
        if (!socket->waitForConnected(timeoutMs))
            return nullptr;
        return std::make_unique<TcpConnection>(std::move(socket));
    }
};

class NoMail final : public MailService {
public:
    bool Send(const SmtpAccount&, const SmtpMail&) override { return false; }
};

class SilentSound final : public SoundService {
public:
    // An empty text means that the file plays, so callers see no error although nothing is heard.
    QString PlayFile(const QString&) override { return {}; }
};

DesktopFileSystem g_desktopFileSystem;
DesktopProcesses g_desktopProcesses;
TcpNetwork g_tcpNetwork;
NoMail g_noMail;
SilentSound g_silentSound;

FileSystemService* g_fileSystem = &g_desktopFileSystem;
ProcessService* g_processes = &g_desktopProcesses;
NetworkService* g_network = &g_tcpNetwork;
MailService* g_mail = &g_noMail;
SoundService* g_sound = &g_silentSound;

} // namespace

FileSystemService& FileSystem()
{
    return *g_fileSystem;
}

void InstallFileSystem(FileSystemService* service)
{
    // The fallback keeps the pointer from ever being null, which FileSystem() relies on as it
    // dereferences without a test. The other Install functions do the same.
    g_fileSystem = service ? service : &g_desktopFileSystem;
}

ProcessService& Processes()
{
    return *g_processes;
}

void InstallProcesses(ProcessService* service)
{
    g_processes = service ? service : &g_desktopProcesses;
}

NetworkService& Network()
{
    return *g_network;
}

void InstallNetwork(NetworkService* service)
{
    g_network = service ? service : &g_tcpNetwork;
}

MailService& Mail()
{
    return *g_mail;
}

void InstallMail(MailService* service)
{
    g_mail = service ? service : &g_noMail;
}

SoundService& Sound()
{
    return *g_sound;
}

void InstallSound(SoundService* service)
{
    g_sound = service ? service : &g_silentSound;
}
