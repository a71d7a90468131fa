/*
 * Plays the far end of a serial line on a pty, and simulates the control lines a pty lacks. A
 * PtyPeer holds both ends and runs a thread that collects what the port writes, answers by rules
 * and wakes callers waiting in Take or WaitHeard; the bytes heard, the rules and the two read
 * positions are shared under m_lock. FakeLineDriver passes settings and breaks on to the pty layer
 * but keeps modem lines, event counts and a timed list of changes itself.
 */
#include "tests/hardware/support/SerialTestSupport.h"

#include "core/Clock.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

PtyPeer::PtyPeer()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QFile::decodeName(name);
    // Raw mode: in canonical mode the receive queue counts nothing before a
    // line end.
    termios t {};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    // Lets other threads end the listener's endless poll; it must exist before the thread starts.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread(&PtyPeer::listen, this);
}

PtyPeer::~PtyPeer()
{
    HangUp();
    for (int fd : {m_wake, m_slave})
        if (fd >= 0)
            ::close(fd);
}

// The listener is joined before the master closes, so it never polls a closed descriptor. A second
// call does nothing, which lets the destructor follow an explicit hang-up.
void PtyPeer::HangUp()
{
    if (m_thread.joinable()) {
        m_exit = true;
        wake();
        m_thread.join();
    }
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyPeer::wake()
{
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

// The flag is set before the wake, so the listener's next round sees it. While it is off the
// master is not read and written bytes stay in the pty.
void PtyPeer::SetListening(bool on)
{
    m_listening = on;
    wake();
}

void PtyPeer::Send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            // The master does not block, so a full pty is waited for here and the rest sent after
            // it; other errors drop the remainder.
            pollfd p {m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
    }
}

// Returns all bytes not yet taken, also after a timeout, so the result can be shorter or longer
// than atLeast. With atLeast 0 the condition holds at once.
QByteArray PtyPeer::Take(int atLeast, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_heard.size() - m_taken >= atLeast; });
    const QByteArray bytes = m_heard.mid(m_taken);
    m_taken = m_heard.size();
    return bytes;
}

// Counts every byte since the peer was created, taken or not, and takes none.
bool PtyPeer::WaitHeard(int atLeast, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_heard.size() >= atLeast; });
}

// A repeating rule needs a non-empty request, since an empty one would match without moving on.
void PtyPeer::Answer(const QByteArray& request, const QByteArray& reply, bool repeat)
{
    std::lock_guard lock(m_lock);
    m_rules.push_back({request, reply, repeat});
}

// Reads what the port writes and answers by the rules, until woken.
void PtyPeer::listen()
{
    for (;;) {
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_master, POLLIN, 0}};
        if (::poll(fds, m_listening ? 2 : 1, -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            quint64 value = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wake, &value, sizeof value);
        }
        if (m_exit)
            return;
        if (!m_listening || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            // No slave open at the moment (the master hangs up): look again
            // a little later.
            pollfd woken {m_wake, POLLIN, 0};
            // Pauses on the wake descriptor instead of sleeping, so an exit request ends the
            // pause.
            if (n < 0 && errno != EAGAIN)
                ::poll(&woken, 1, 5);
            continue;
        }
        QByteArray replies;
        {
            std::lock_guard lock(m_lock);
            m_heard.append(buffer, qsizetype(n));
            // Searches again from the first rule after each match, so earlier rules win. If
            // "xABAB" was heard, a repeating rule for "AB" matches at 1 and at 3 and replies
            // twice. The search runs over all bytes after m_matched, so a request split over two
            // reads is found as well.
            for (bool matched = true; matched;) {
                matched = false;
                for (auto rule = m_rules.begin(); rule != m_rules.end(); ++rule) {
                    const qsizetype at = m_heard.indexOf(rule->Request, m_matched);
                    if (at < 0)
                        continue;
                    replies += rule->Reply;
                    m_matched = at + rule->Request.size();
                    if (!rule->Repeat)
                        m_rules.erase(rule);
                    matched = true;
                    break;
                }
            }
        }
        // Sent after the lock is released, because Send can wait for room while others need the
        // lock.
        if (!replies.isEmpty())
            Send(replies);
        m_changed.notify_all();
    }
}

QString PtySerialDevices::DevicePath(int com) const
{
    const auto it = m_paths.find(com);
    return it != m_paths.end() ? it->second : SerialDevices::DevicePath(com);
}

qint64 FakeLineDriver::now()
{
    const Clock& clock = Clock::instance();
    const qint64 counter = clock.performanceCounter();
    const qint64 frequency = clock.performanceFrequency();
    // Whole seconds and remainder are converted apart to keep the product small: counter 25 at
    // frequency 10 gives 2'000'000 + 500'000 microseconds.
    return counter / frequency * 1'000'000 + counter % frequency * 1'000'000 / frequency;
}

void FakeLineDriver::SetInputs(unsigned lines)
{
    std::lock_guard lock(m_lock);
    // Fixed lines replace a function set earlier, which would otherwise take precedence in
    // ModemLines.
    m_inputFunction = nullptr;
    m_inputs = lines;
}

void FakeLineDriver::SetInputFunction(std::function<unsigned(unsigned, qint64)> inputs)
{
    std::lock_guard lock(m_lock);
    m_inputFunction = std::move(inputs);
}

int FakeLineDriver::Configure(int fd, const SerialLineSettings& settings)
{
    const int rc = PtySerialDevices::Configure(fd, settings);
    // Only settings the pty layer accepted are remembered.
    if (rc == 0) {
        std::lock_guard lock(m_lock);
        m_configured = settings;
    }
    return rc;
}

void FakeLineDriver::CountLineEvents(const SerialLineCounts& more)
{
    std::lock_guard lock(m_lock);
    m_counts.Cts += more.Cts;
    m_counts.Dsr += more.Dsr;
    m_counts.Ring += more.Ring;
    m_counts.Dcd += more.Dcd;
    m_counts.Frame += more.Frame;
    m_counts.Overrun += more.Overrun;
    m_counts.Parity += more.Parity;
    m_counts.Break += more.Break;
    m_counts.BufferOverrun += more.BufferOverrun;
}

int FakeLineDriver::LineCounts(int, SerialLineCounts& counts)
{
    std::lock_guard lock(m_lock);
    counts = m_counts;
    return 0;
}

SerialLineSettings FakeLineDriver::Configured() const
{
    std::lock_guard lock(m_lock);
    return m_configured;
}

unsigned FakeLineDriver::Outputs() const
{
    std::lock_guard lock(m_lock);
    return m_outputs;
}

bool FakeLineDriver::BreakOn() const
{
    std::lock_guard lock(m_lock);
    return m_break;
}

std::vector<FakeLineDriver::Change> FakeLineDriver::Changes() const
{
    std::lock_guard lock(m_lock);
    return m_changes;
}

void FakeLineDriver::ClearChanges()
{
    std::lock_guard lock(m_lock);
    m_changes.clear();
}

int FakeLineDriver::ModemLines(int, unsigned& lines)
{
    std::lock_guard lock(m_lock);
    const unsigned inputs = m_inputFunction ? m_inputFunction(m_outputs, now()) : m_inputs;
    // The mask keeps an input function from altering DTR or RTS, which come from m_outputs alone.
    lines = m_outputs | (inputs & (SerialLine::kCTS | SerialLine::kDSR | SerialLine::kRI | SerialLine::kDCD));
    return 0;
}

int FakeLineDriver::SetModemLines(int, unsigned lines, bool on)
{
    std::lock_guard lock(m_lock);
    const qint64 t = now();
    for (unsigned line : {SerialLine::kDTR, SerialLine::kRTS}) {
        // Lines not named or already in the wanted state leave no entry: with DTR on, switching on
        // DTR and RTS records RTS only.
        if (!(lines & line) || bool(m_outputs & line) == on)
            continue;
        m_outputs = on ? m_outputs | line : m_outputs & ~line;
        m_changes.push_back({line, on, t});
    }
    return 0;
}

int FakeLineDriver::SetBreak(int fd, bool on)
{
    const int rc = PtySerialDevices::SetBreak(fd, on);
    if (rc == 0) {
        std::lock_guard lock(m_lock);
        if (m_break != on)
            m_changes.push_back({0, on, now()});
        m_break = on;
    }
    return rc;
}
