#pragma once
// The libusb context of the program (TLibUsbBus), made at start-up and
// installed as the process's EZ-USB bus (EzUsbBus()) while it initialised;
// uninstalled and freed at the end.

#include "workbench/Services.h"

#include <memory>

class TLibUsbBus;

class TLibUsbService final : public TWorkbenchService {
public:
    TLibUsbService();
    ~TLibUsbService() override;

    void Start() override;
    void Stop() override;

    // The context between Start and Stop when it initialised, else null.
    TLibUsbBus* Bus() { return m_bus.get(); }

private:
    std::unique_ptr<TLibUsbBus> m_bus;
};
