/*
 * Drives serial lines through the kernel's tty interface and keeps a process-wide table of the
 * devices it has open. Open resolves a COM number to a path, refuses a device already in the table
 * and returns a descriptor, which the other calls take and Close gives back. Failures come back as
 * negative errno values, so callers test for a result below zero. The table is shared by all
 * SerialDevices objects and guarded by one lock, while reads, writes and line control work on the
 * descriptor without it.
 */
#include "hardware/framework/SerialDevice.h"

#include "core/FileNames.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "hardware/framework/IniNumber.h"

#include <QFile>
#include <QFileInfo>

// termios2 (any baud rate through BOTHER) comes from the kernel's headers,
// which cannot be mixed with the C library's <termios.h>.
#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>

namespace {

// Held devices: descriptor -> device number and the name of what opened
// it, under one lock.
struct Hold {
    dev_t Device;
    QString User;
};
std::mutex g_heldLock;
std::map<int, Hold>& held()
{
    static std::map<int, Hold> map;
    return map;
}

// The caller must hold g_heldLock, and the returned pointer is good only as long as it does, since
// it points into the map.
const Hold* holdOf(dev_t device)
{
    for (const auto& [fd, hold] : held())
        if (hold.Device == device)
            return &hold;
    return nullptr;
}

bool isHeld(dev_t device)
{
    return holdOf(device) != nullptr;
}

SerialDevices*& installed()
{
    static SerialDevices* devices = nullptr;
    return devices;
}

int ioctlResult(int rc)
{
    // errno has to be read right after the failed call, before another call can overwrite it.
    return rc < 0 ? -errno : rc;
}

}  // namespace

QString PortsFileName()
{
    // As every settings file: the user's own copy is read in its place
    // (a program installed where the user cannot write keeps the user's
    // settings there).
    return ReadPlace(resolveFileName(QStringLiteral("Settings/PORTS.INI"), ExeFolder));
}

QString SerialDevices::DevicePath(int com) const
{
    // COM1 to COM31 are accepted; without an entry in the file COM1 becomes /dev/ttyS0.
    if (com < 1 || com > 31)
        return {};
    const QString file = PortsFileName();
    if (QFileInfo(file).isFile()) {
        const IniFile ini(file);
        const std::optional<QString> path = ReadIniPath(ini, QStringLiteral("COM"), QStringLiteral("COM%1").arg(com));
        if (!path)
            return {};
        if (!path->isEmpty())
            return *path;
    }
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

int SerialDevices::Open(int com, const QString& user)
{
    const QString path = DevicePath(com);
    if (path.isEmpty())
        return -ENOENT;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -errno;
    if (S_ISDIR(st.st_mode))
        return -ENOTTY;
    // Held from the check to the table entry, so two threads cannot both find the same device free
    // and open it.
    std::lock_guard lock(g_heldLock);
    // Compared by device number, not by path, so a link to a held device is recognised too.
    // Checking before the open leaves a held line alone.
    if (S_ISCHR(st.st_mode) && isHeld(st.st_rdev))
        return -EBUSY;
    const int fd = OpenDevice(path);
    if (fd < 0)
        return fd;
    struct stat opened {};
    // The path may lead to something else by now than it did at stat(), so the type and the holder
    // are checked again on the descriptor itself.
    if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || !::isatty(fd)) {
        CloseDevice(fd);
        return -ENOTTY;
    }
    if (isHeld(opened.st_rdev)) {
        CloseDevice(fd);
        return -EBUSY;
    }
    held()[fd] = {opened.st_rdev, user};
    return fd;
}

void SerialDevices::Close(int fd)
{
    if (fd < 0)
        return;
    {
        std::lock_guard lock(g_heldLock);
        // Erased before the descriptor is closed: once closed, its number can be reused by another
        // Open, and a late erase would remove that new entry.
        held().erase(fd);
    }
    CloseDevice(fd);
}

QString SerialDevices::HolderOf(int com) const
{
    const QString path = DevicePath(com);
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return {};
    std::lock_guard lock(g_heldLock);
    const Hold* hold = holdOf(st.st_rdev);
    // The name is copied into the result before the lock is released.
    return hold ? hold->User : QString();
}

bool SerialDevices::Held(int com) const
{
    const QString path = DevicePath(com);
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    std::lock_guard lock(g_heldLock);
    return isHeld(st.st_rdev);
}

int SerialDevices::OpenDevice(const QString& path)
{
    // O_NONBLOCK keeps open() from waiting for a carrier, and makes Read and Write return at once
    // instead of blocking.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode))
        ::ioctl(fd, TIOCEXCL);  // a line without it is still usable
    return fd;
}

void SerialDevices::CloseDevice(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

int SerialDevices::Configure(int fd, const SerialLineSettings& s)
{
    // StopBits is a code, not a count: 0 gives one stop bit, 2 gives two, and 1 is refused. Parity
    // runs from 0 to 4 and later indexes the table of flags, so this check also protects the array
    // accesses.
    if (s.DataBits < 5 || s.DataBits > 8 || (s.StopBits != 0 && s.StopBits != 2) || s.Parity < 0 || s.Parity > 4
        || s.BaudRate <= 0)
        return -EINVAL;
    struct termios2 t {};
    // Starts from the line's current settings, so flags not named below keep their values.
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return -errno;
    // Raw bytes, no flow control, no translation, no echo.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // The size, parity and both speed fields are cleared first, because the new values are OR-ed
    // in and would mix with old bits.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    // BOTHER in the output and the input field makes the kernel take the rates from c_ospeed and
    // c_ispeed as plain numbers. CLOCAL ignores the modem control lines, CREAD enables the
    // receiver.
    t.c_cflag |= CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // 8 data bits give index 3, CS8.
    t.c_cflag |= sizes[s.DataBits - 5];
    // In order: none, odd, even, mark, space. CMSPAR makes the parity bit constant, and PARODD
    // then selects mark.
    static constexpr tcflag_t parities[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    t.c_cflag |= parities[s.Parity];
    if (s.StopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_ispeed = t.c_ospeed = speed_t(s.BaudRate);
    t.c_cc[VSTART] = s.XonChar;
    t.c_cc[VSTOP] = s.XoffChar;
    t.c_cc[VEOF] = s.EofChar;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ioctlResult(::ioctl(fd, TCSETS2, &t));
}

int SerialDevices::Read(int fd, void* buffer, int count)
{
    const ssize_t n = ::read(fd, buffer, size_t(count));
    // A result of 0 means no bytes this time, as does an EAGAIN or EINTR below; a hang-up is
    // reported by Wait as kHungUp.
    if (n >= 0)
        return int(n);
    return errno == EAGAIN || errno == EINTR ? 0 : -errno;
}

int SerialDevices::Write(int fd, const void* buffer, int count)
{
    const ssize_t n = ::write(fd, buffer, size_t(count));
    // May be less than count when the output buffer fills up; the caller has to send the rest.
    if (n >= 0)
        return int(n);
    return errno == EAGAIN || errno == EINTR ? 0 : -errno;
}

int SerialDevices::InQueue(int fd)
{
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -errno;
}

int SerialDevices::OutQueue(int fd)
{
    int n = 0;
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -errno;
}

int SerialDevices::ModemLines(int fd, unsigned& lines)
{
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0)
        return -errno;
    // Cleared only after the query succeeded, so a failure leaves the caller's value as it was.
    lines = 0;
    static constexpr std::pair<int, unsigned> map[] = {{TIOCM_DTR, SerialLine::kDTR}, {TIOCM_RTS, SerialLine::kRTS},
        {TIOCM_CTS, SerialLine::kCTS}, {TIOCM_DSR, SerialLine::kDSR}, {TIOCM_RI, SerialLine::kRI},
        {TIOCM_CD, SerialLine::kDCD}};
    for (const auto& [tio, bit] : map)
        if (bits & tio)
            lines |= bit;
    return 0;
}

int SerialDevices::SetModemLines(int fd, unsigned lines, bool on)
{
    // DTR and RTS are the outputs; other bits in lines are ignored. The request sets or clears
    // just the bits given, so the line not named keeps its state.
    int bits = 0;
    if (lines & SerialLine::kDTR)
        bits |= TIOCM_DTR;
    if (lines & SerialLine::kRTS)
        bits |= TIOCM_RTS;
    return ioctlResult(::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits));
}

int SerialDevices::SetBreak(int fd, bool on)
{
    return ioctlResult(::ioctl(fd, on ? TIOCSBRK : TIOCCBRK));
}

int SerialDevices::Purge(int fd, bool in, bool out)
{
    if (!in && !out)
        return 0;
    // TCIFLUSH discards bytes received but not read, TCOFLUSH bytes written but not sent.
    return ioctlResult(::ioctl(fd, TCFLSH, in && out ? TCIOFLUSH : in ? TCIFLUSH : TCOFLUSH));
}

int SerialDevices::LineCounts(int fd, SerialLineCounts& counts)
{
    struct serial_icounter_struct c {};
    // On failure counts stays unchanged.
    if (::ioctl(fd, TIOCGICOUNT, &c) != 0)
        return -errno;
    counts.Cts = quint32(c.cts);
    counts.Dsr = quint32(c.dsr);
    counts.Ring = quint32(c.rng);
    counts.Dcd = quint32(c.dcd);
    counts.Frame = quint32(c.frame);
    counts.Overrun = quint32(c.overrun);
    counts.Parity = quint32(c.parity);
    counts.Break = quint32(c.brk);
    counts.BufferOverrun = quint32(c.buf_overrun);
    return 0;
}

int SerialDevices::Wait(int fd, bool wantIn, bool wantOut, int wakeFd, int timeoutMs)
{
    // A line asked for nothing is left out: a hung-up line would report
    // its hang-up at once, again and again.
    pollfd fds[2] = {{wantIn || wantOut ? fd : -1, short((wantIn ? POLLIN : 0) | (wantOut ? POLLOUT : 0)), 0},
        {wakeFd, POLLIN, 0}};
    // poll() skips an entry with descriptor -1 and reports no events for it, so the wake
    // descriptor and the timeout still work when the line is left out.
    const int rc = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (rc < 0)
        return errno == EINTR ? 0 : -errno;
    int mask = 0;
    // A hang-up or error counts as readable for a caller that wants input, so it goes on to read;
    // with wantIn a POLLHUP gives kReadable and kHungUp together.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        mask |= wantIn ? kReadable : 0;
    if (fds[0].revents & POLLOUT)
        mask |= kWritable;
    if (fds[0].revents & (POLLHUP | POLLERR))
        mask |= kHungUp;
    if (wakeFd >= 0 && (fds[1].revents & POLLIN))
        mask |= kWoken;
    // 0 stands for a timeout, the same as for an interrupted wait.
    return mask;
}

SerialDevices& SerialDeviceLayer()
{
    static SerialDevices system;
    return installed() ? *installed() : system;
}

void InstallSerialDevices(SerialDevices* devices)
{
    // Not owned: the object must outlive its installation, and nullptr brings the system's devices
    // back.
    installed() = devices;
}
