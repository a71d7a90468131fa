/*
 * Owns the USB bus and publishes it process-wide only once it has initialised.
 */
#include "app/LibUsbService.h"

#include "hardware/usb_daq/kernel_drivers/LibUsbBus.h"

TLibUsbService::TLibUsbService() = default;

TLibUsbService::~TLibUsbService()
{
    Stop();
}

void TLibUsbService::Start()
{
    if (m_bus)
        return;
    auto bus = std::make_unique<TLibUsbBus>();
    // A bus that failed is freed on return and m_bus stays null, so a later Start tries again.
    if (!bus->Initialised())
        return;
    m_bus = std::move(bus);
    InstallEzUsbBus(m_bus.get());
}

void TLibUsbService::Stop()
{
    if (!m_bus)
        return;
    // Another bus may be installed by now; only this one is withdrawn, before the reset would
    // leave its pointer dangling.
    if (EzUsbBus() == m_bus.get())
        InstallEzUsbBus(nullptr);
    m_bus.reset();
}
