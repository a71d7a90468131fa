#include "workbench/Services.h"

#include "core/AppServices.h"

#include <hidapi/hidapi.h>

namespace {

// hidapi, for the HID device drivers.
class THidLibraryService final : public TWorkbenchService {
public:
    void Start() override
    {
        m_started = true;
        HidLibraryLoaded = hid_init() == 0;
    }
    void Stop() override
    {
        if (!m_started)
            return;
        hid_exit();
        HidLibraryLoaded = false;
        m_started = false;
    }

private:
    bool m_started = false;
};

// Direct port I/O. Where a kernel driver must be installed and started for
// the port instructions, this is where it would be; here the start only
// finds the way to the ports (the instructions, /dev/port or none) and
// tells nobody when there is none: a port-card driver learns it when its
// range is refused at the start of a run. The close gives every granted
// port back.
class TPortIoAccessService final : public TWorkbenchService {
public:
    void Start() override { PortIo().Start(); }
    void Stop() override { PortIo().Stop(); }
};

} // namespace

TServiceList::TServiceList() = default;
TServiceList::TServiceList(TServiceList&&) noexcept = default;
TServiceList& TServiceList::operator=(TServiceList&&) noexcept = default;
TServiceList::~TServiceList() = default;

TWorkbenchService& TServiceList::Add(std::unique_ptr<TWorkbenchService> service)
{
    TWorkbenchService& s = *service;
    m_services.push_back(std::move(service));
    if (m_started)
        s.Start();
    return s;
}

void TServiceList::StartAll()
{
    if (m_started)
        return;
    m_started = true;
    for (const auto& s : m_services)
        s->Start();
}

void TServiceList::StopAll()
{
    if (!m_started)
        return;
    m_started = false;
    for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
        (*it)->Stop();
}

void TServiceList::RunStarting()
{
    for (const auto& s : m_services)
        s->RunStarting();
}

void TServiceList::RunStopped()
{
    for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
        (*it)->RunStopped();
}

void AddWorkbenchServices(TServiceList& services)
{
    services.Add(std::make_unique<THidLibraryService>());
    services.Add(std::make_unique<TPortIoAccessService>());
}
