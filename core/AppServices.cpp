#include "core/AppServices.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#define QX_HAVE_PORT_INSTRUCTIONS 1
#endif

IniFile* LinksIniFile = nullptr;
bool HidLibraryLoaded = false;

namespace {

PortIoService g_systemPortIo;
PortIoService* g_portIo = &g_systemPortIo;

// ioperm() reaches these ports on every kernel; beyond them the I/O
// privilege level is raised instead.
constexpr quint16 kIopermLast = 0x3FF;
// The port the instructions are tried on: the first printer port.
constexpr quint16 kProbePort = 0x378;

// Calls fn(first, last, on) for every run of ports whose bit differs
// between `from` and `to` and is set in `to` (on) or in `from` (off).
template <typename Fn>
int ForEachChange(const PortIoService::PortSet& from, const PortIoService::PortSet& to, bool on, Fn fn)
{
    const auto changes = [&](int q) { return from[q] != to[q] && to[q] == on; };
    int p = 0;
    while (p < PortIoService::kPortCount) {
        if (!changes(p)) {
            ++p;
            continue;
        }
        const int first = p;
        while (p + 1 < PortIoService::kPortCount && changes(p + 1))
            ++p;
        if (const int error = fn(quint16(first), quint16(p)))
            return error;
        ++p;
    }
    return 0;
}

// /dev/port moves one byte at a time: a word is the low byte at the port
// and the high byte at the next one, as a 16-bit access of an 8-bit card.
// A read that fails gives zeros; a write that fails is dropped.
void DevPortRead(int fd, quint16 port, quint8* bytes, std::size_t count)
{
    if (fd < 0 || ::pread(fd, bytes, count, port) != ssize_t(count))
        std::fill(bytes, bytes + count, quint8(0));
}

void DevPortWrite(int fd, quint16 port, const quint8* bytes, std::size_t count)
{
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, bytes, count, port);
    }
}

} // namespace

PortIoService::PortIoService() = default;

PortIoService::~PortIoService()
{
    if (this == g_portIo)
        g_portIo = &g_systemPortIo;
    // A derived service has already gone; only the process's own way is
    // given back here.
    if (m_devPort >= 0)
        ::close(m_devPort);
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_iopl)
        iopl(0);
#endif
}

void PortIoService::Start()
{
    if (m_available)
        Stop();
    m_refused = 0;
    m_backend = ProbeAccess();
    m_available = m_backend != Backend::None;
}

void PortIoService::Stop()
{
    if (m_available) {
        TakeBackAll();
        ReleaseAccess();
    }
    m_available = false;
    m_backend = Backend::None;
}

void PortIoService::TakeBackAll()
{
    ForEachChange(m_granted, PortSet(), false, [this](quint16 first, quint16 last) {
        GrantRange(first, last, false);
        return 0;
    });
    m_granted.reset();
}

int PortIoService::SetGrants(const PortSet& ports)
{
    if (!m_available)
        return ENODEV;
    ForEachChange(m_granted, ports, false, [this](quint16 first, quint16 last) {
        GrantRange(first, last, false);
        for (int p = first; p <= last; ++p)
            m_granted.reset(p);
        return 0;
    });
    const PortSet before = m_granted;
    const int error = ForEachChange(m_granted, ports, true, [this](quint16 first, quint16 last) {
        if (const int e = GrantRange(first, last, true))
            return e;
        for (int p = first; p <= last; ++p)
            m_granted.set(p);
        return 0;
    });
    if (error) {
        // What this call granted before the failure is taken back.
        ForEachChange(before, m_granted, true, [this](quint16 first, quint16 last) {
            GrantRange(first, last, false);
            return 0;
        });
        m_granted = before;
    }
    return error;
}

quint8 PortIoService::InByte(quint16 port)
{
    if (!m_granted[port]) {
        ++m_refused;
        return 0;
    }
    return ReadByte(port);
}

void PortIoService::OutByte(quint16 port, quint8 value)
{
    if (!m_granted[port]) {
        ++m_refused;
        return;
    }
    WriteByte(port, value);
}

quint16 PortIoService::InWord(quint16 port)
{
    if (!WordGranted(port)) {
        ++m_refused;
        return 0;
    }
    return ReadWord(port);
}

void PortIoService::OutWord(quint16 port, quint16 value)
{
    if (!WordGranted(port)) {
        ++m_refused;
        return;
    }
    WriteWord(port, value);
}

PortIoService::Backend PortIoService::ProbeAccess()
{
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    // Granting and at once taking back one port shows whether the process
    // may use the instructions.
    if (ioperm(kProbePort, 1, 1) == 0) {
        ioperm(kProbePort, 1, 0);
        return Backend::Instructions;
    }
#endif
    m_devPort = ::open("/dev/port", O_RDWR | O_CLOEXEC);
    return m_devPort >= 0 ? Backend::DevPort : Backend::None;
}

void PortIoService::ReleaseAccess()
{
    if (m_devPort >= 0) {
        ::close(m_devPort);
        m_devPort = -1;
    }
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_iopl) {
        iopl(0);
        m_iopl = false;
    }
#endif
}

int PortIoService::GrantRange(quint16 first, quint16 last, bool on)
{
    switch (m_backend) {
    case Backend::DevPort:
        // /dev/port reaches every port; the granted set alone decides.
        return 0;
    case Backend::Instructions: {
#ifdef QX_HAVE_PORT_INSTRUCTIONS
        if (first <= kIopermLast) {
            const quint16 low = std::min(last, kIopermLast);
            if (ioperm(first, low - first + 1, on ? 1 : 0) != 0)
                return errno;
        }
        // Above 0x3FF the raised privilege level reaches every port and
        // stays until access ends; the granted set confines the accesses.
        if (last > kIopermLast && on && !m_iopl) {
            if (iopl(3) != 0) {
                const int error = errno;
                if (first <= kIopermLast)
                    ioperm(first, std::min(last, kIopermLast) - first + 1, 0);
                return error;
            }
            m_iopl = true;
        }
        return 0;
#else
        return ENODEV;
#endif
    }
    case Backend::None:
    case Backend::Other:
        break;
    }
    return ENODEV;
}

quint8 PortIoService::ReadByte(quint16 port)
{
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_backend == Backend::Instructions)
        return inb(port);
#endif
    quint8 value = 0;
    DevPortRead(m_devPort, port, &value, 1);
    return value;
}

void PortIoService::WriteByte(quint16 port, quint8 value)
{
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_backend == Backend::Instructions)
        return outb(value, port);
#endif
    DevPortWrite(m_devPort, port, &value, 1);
}

quint16 PortIoService::ReadWord(quint16 port)
{
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_backend == Backend::Instructions)
        return inw(port);
#endif
    quint8 bytes[2] = {0, 0};
    DevPortRead(m_devPort, port, bytes, 2);
    return quint16(bytes[0] | bytes[1] << 8);
}

void PortIoService::WriteWord(quint16 port, quint16 value)
{
#ifdef QX_HAVE_PORT_INSTRUCTIONS
    if (m_backend == Backend::Instructions)
        return outw(value, port);
#endif
    const quint8 bytes[2] = {quint8(value & 0xFF), quint8(value >> 8)};
    DevPortWrite(m_devPort, port, bytes, 2);
}

PortIoService& PortIo()
{
    return *g_portIo;
}

void InstallPortIo(PortIoService* service)
{
    g_portIo = service ? service : &g_systemPortIo;
}
