#pragma once
// A process of another user beside a test, for what the program must refuse
// to share with other users (root only: tests skip without it).

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include <csignal>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A process of another user ("nobody") beside the test: forked, it takes
// that user's ids and runs `body` (system calls only), whose result is its
// exit code; `ready` tells the test it may go on. Killed at the end.
class OtherUser {
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr const char* kWhyNot = "another user's process needs root to start";
    static bool Possible() { return ::geteuid() == 0; }
    explicit OtherUser(const std::function<int(const std::function<void()>& ready)>& body)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(90);
            const int signal = fds[1];
            ::_exit(body([signal] { (void)!::write(signal, "r", 1); }));
        }
        ::close(fds[1]);
        m_ready = fds[0];
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    ~OtherUser()
    {
        if (m_ready >= 0)
            ::close(m_ready);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // True once the process said it is ready (at most 5 s).
    bool waitReady()
    {
        pollfd p{m_ready, POLLIN, 0};
        char c = 0;
        return ::poll(&p, 1, 5000) == 1 && ::read(m_ready, &c, 1) == 1;
    }
    // Waits for the end; the exit code, -1 when killed.
    int exitCode()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_ready = -1;
    bool m_reaped = false;
};

// The whole process acts as another user for its lifetime (its effective
// user id, which every thread shares; root only): for what the program says
// or does when the files it meets are another user's. Back to root at the
// end.
class ActAsUser {
public:
    explicit ActAsUser(uid_t user) { m_ok = ::geteuid() == 0 && ::seteuid(user) == 0; }
    ~ActAsUser()
    {
        if (m_ok)
            (void)!::seteuid(0);
    }
    ActAsUser(const ActAsUser&) = delete;
    ActAsUser& operator=(const ActAsUser&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// The address of a local socket at a path (cut to the address's room).
inline sockaddr_un LocalAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// In the other user's process: a local socket listening at the path, open
// to every user; -1 when it cannot be made.
inline int ListenForAll(const std::string& path)
{
    ::umask(0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = LocalAddress(path);
    if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 4) != 0)
        return -1;
    return s;
}

// A temporary folder every user can enter and write to: a place where
// another user got in.
class FolderForAll {
public:
    FolderForAll() { m_ok = m_dir.isValid() && ::chmod(m_dir.path().toLocal8Bit().constData(), 0777) == 0; }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
