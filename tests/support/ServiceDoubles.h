#pragma once
// Test doubles of the component services (core/ComponentServices.h). Each
// installs itself for its lifetime and records what it was asked to do; a
// test sets up what the machine would answer.

#include "core/ComponentServices.h"

#include <QHash>

#include <deque>
#include <vector>

// Files in memory, by path exactly as given.
class MemoryFileSystem final : public FileSystemService {
public:
    MemoryFileSystem() { InstallFileSystem(this); }
    ~MemoryFileSystem() override { InstallFileSystem(nullptr); }
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    bool WriteFile(const QString& path, const QByteArray& data, QString* reason = nullptr) override;
    bool AppendToFile(const QString& path, const QByteArray& data, QString* reason = nullptr) override;

    QHash<QString, QByteArray> Files;
    // Writes to these paths fail and change nothing, for a missing right
    // (EACCES) as their reason.
    QStringList Failing;
    // Every call that changed a file, "write PATH" or "append PATH".
    QStringList Calls;
};

// Records programs and documents instead of starting them.
class RecordingProcesses final : public ProcessService {
public:
    struct Start {
        QString Program;
        QStringList Arguments;
        QString WorkingFolder;
    };

    RecordingProcesses() { InstallProcesses(this); }
    ~RecordingProcesses() override { InstallProcesses(nullptr); }
    RecordingProcesses(const RecordingProcesses&) = delete;
    RecordingProcesses& operator=(const RecordingProcesses&) = delete;

    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
    bool OpenWithDesktop(const QString& pathOrUrl) override;

    std::vector<Start> Started;
    QStringList Opened;
    // The answer to every call.
    bool Succeed = true;
};

// Servers that answer from a script: each reachable host:port gives a
// connection that hands out its queued lines and records what it was sent.
class ScriptedNetwork final : public NetworkService {
public:
    struct Server {
        std::deque<QByteArray> Replies;
        QByteArray Received;
        int Connections = 0;
    };

    ScriptedNetwork() { InstallNetwork(this); }
    ~ScriptedNetwork() override { InstallNetwork(nullptr); }
    ScriptedNetwork(const ScriptedNetwork&) = delete;
    ScriptedNetwork& operator=(const ScriptedNetwork&) = delete;

    std::unique_ptr<NetworkConnection> Connect(const QString& host, quint16 port, int timeoutMs) override;

    // Makes host:port reachable; the server lives as long as this double.
    Server& Serve(const QString& host, quint16 port);
    // Every host:port asked for, reachable or not.
    QStringList Attempts;

private:
    QHash<QString, Server*> m_servers;
    std::vector<std::unique_ptr<Server>> m_owned;
};

// Records the files it was asked to play.
class RecordingSound final : public SoundService {
public:
    RecordingSound() { InstallSound(this); }
    ~RecordingSound() override { InstallSound(nullptr); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    QString PlayFile(const QString& path) override
    {
        Played << path;
        return Refusal;
    }

    QStringList Played;
    // The answer to every call: empty, or why the file cannot be played.
    QString Refusal;
};

// A disk that fills: while it lives, every append of a record to a file
// (AppendWhole, core/FileAppend.h) goes through it, and it takes Room more
// bytes at most; a write beyond them takes what still fits and then fails
// with ENOSPC, as write(2) does on a full disk. Room < 0: no bound.
class FullDisk {
public:
    explicit FullDisk(qint64 room = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    qint64 Room;
    // Writes refused for lack of room.
    int Refused = 0;
};
