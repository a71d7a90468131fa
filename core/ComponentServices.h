#pragma once
// Side effects of components go through these services, as time goes
// through Clock: writing files, starting programs, talking to a server,
// sending mail, playing sounds. The program uses the desktop's own implementations; tests
// install doubles (tests/support/ServiceDoubles.h) and see what a component
// did without touching the machine.
//
// Each service has one process-wide instance (FileSystem(), Processes(),
// Network(), Mail(), Sound()). Install...(service) puts another in its place; the
// caller keeps ownership and installs nullptr, which gives the default back,
// before freeing it. Components call them from the run loop's thread.
//
// Defaults: files through QSaveFile and QFile, programs through
// QProcess::startDetached and QDesktopServices, connections through
// QTcpSocket; no mail goes unless the program installs its SMTP transport
// (components/misc/SmtpMail.h); sound is silent unless the program installs
// a player (core/media/MultimediaSound.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class FileSystemService {
public:
    virtual ~FileSystemService() = default;

    // Replaces the file's content as a whole: afterwards it holds either the
    // new content or, on failure, what it held before, never a part. False
    // on failure (missing folder, no permission, disk full), with the cause
    // in `reason` in the interface language (as FileErrorText words it).
    virtual bool WriteFile(const QString& path, const QByteArray& data, QString* reason = nullptr) = 0;
    // Appends data to the file, creating it when missing, as a whole or
    // not at all: when not all of it can be written (a full disk) the file
    // keeps what it held before, so a later append follows the last whole
    // one. False when it cannot be opened or not all of data was written,
    // with the cause in `reason` as for WriteFile.
    virtual bool AppendToFile(const QString& path, const QByteArray& data, QString* reason = nullptr) = 0;
};

class ProcessService {
public:
    virtual ~ProcessService() = default;

    // Starts a program, detached (it keeps running when this program ends),
    // with each argument passed as it stands: no shell interprets blanks,
    // quotes or special characters. An empty working folder keeps the
    // current one. False when the program could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments,
                               const QString& workingFolder = {}) = 0;
    // Opens a document, a folder or a web address with the application the
    // desktop associates with it. False when none could be started.
    virtual bool OpenWithDesktop(const QString& pathOrUrl) = 0;
};

// One connection to a server, closed when destroyed. The calls block within
// their time limits, for exchanges that belong into one simulation step.
class NetworkConnection {
public:
    virtual ~NetworkConnection() = default;

    // Sends all of data; false when the connection broke or the data could
    // not be sent within timeoutMs.
    virtual bool Write(const QByteArray& data, int timeoutMs) = 0;
    // The next line the server sent, with its line end ("\n"), waiting at
    // most timeoutMs; what arrived so far (possibly nothing) when the time
    // ran out or the connection ended before a line end.
    virtual QByteArray ReadLine(int timeoutMs) = 0;
};

class NetworkService {
public:
    virtual ~NetworkService() = default;

    // A TCP connection to host:port made within timeoutMs, or none (unknown
    // host, refused, no answer in time, or no network at all).
    virtual std::unique_ptr<NetworkConnection> Connect(const QString& host, quint16 port, int timeoutMs) = 0;
};

// An account on an SMTP server and the sender's address.
struct SmtpAccount {
    QString Host;
    int Port = 25;
    QString User;  // empty: no login
    QString Password;
    QString Sender;  // the sender's address
};

// One mail as a component puts it together; the transport writes the
// headers and the encoding.
struct SmtpMail {
    QString SenderName;  // shown beside the sender's address
    QStringList Recipients;
    QString Subject;
    QStringList BodyLines;
    QStringList Attachments;  // paths of existing files
};

class MailService {
public:
    virtual ~MailService() = default;

    // Hands one mail to the account's server, in a session of its own that
    // is closed afterwards whether the mail went or not. Blocks until the
    // server took or refused it, within the time limits the implementation
    // states, so that a step can send. False when it did not go (no
    // recipient, no server, refused login or recipient, broken or silent
    // connection, no transport installed).
    virtual bool Send(const SmtpAccount& account, const SmtpMail& mail) = 0;
};

class SoundService {
public:
    virtual ~SoundService() = default;

    // Starts playing a wave file and returns at once; a sound still playing
    // stops. A file that cannot be played (missing, damaged, holding no
    // sound, no audio output) gives a short warning sound instead, and the
    // result says why, in the current language; empty when it plays.
    virtual QString PlayFile(const QString& path) = 0;
};

FileSystemService& FileSystem();
void InstallFileSystem(FileSystemService* service);

ProcessService& Processes();
void InstallProcesses(ProcessService* service);

NetworkService& Network();
void InstallNetwork(NetworkService* service);

MailService& Mail();
void InstallMail(MailService* service);

SoundService& Sound();
void InstallSound(SoundService* service);
