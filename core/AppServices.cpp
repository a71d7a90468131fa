#include "core/AppServices.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#include <unistd.h>
#define QX_HAVE_IOPERM 1
#endif

IniFile* LinksIniFile = nullptr;
bool HidLibraryLoaded = false;

namespace {

PortIoService g_systemPortIo;
PortIoService* g_portIo = &g_systemPortIo;

} // namespace

void PortIoService::Start()
{
    m_available = ProbeAccess();
}

void PortIoService::Stop()
{
    m_available = false;
}

bool PortIoService::ProbeAccess()
{
#ifdef QX_HAVE_IOPERM
    if (geteuid() != 0)
        return false;
    constexpr unsigned long kProbePort = 0x378;  // first printer port
    if (ioperm(kProbePort, 1, 1) != 0)
        return false;
    ioperm(kProbePort, 1, 0);
    return true;
#else
    return false;
#endif
}

PortIoService& PortIo()
{
    return *g_portIo;
}

void InstallPortIo(PortIoService* service)
{
    g_portIo = service ? service : &g_systemPortIo;
}
