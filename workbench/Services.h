#pragma once
// The services of the workbench: what a subsystem keeps for the program's
// lifetime beside its components (device libraries, shared ports, network
// lists), started with the program, stopped when it closes and told when a
// run starts and stops.
//
// The program block registers each subsystem's services in
// TWorkbenchSetup::Services; the main window calls the list at fixed
// points:
// - Start: during creation, once the boards, the library strip and the
//   cursors exist, before the hint box; in the order registered.
// - Stop: when the main window closes (or is destroyed without closing),
//   before the project is cleared and the boards are freed; in reverse
//   order. What must outlive the components (a vendor library a driver
//   calls when it is freed) is released in the service's destructor, which
//   runs when the main window is destroyed, after the boards.
// - RunStarting: the components are prepared and their states loaded; the
//   first step follows. In the order registered.
// - RunStopped: every component has stopped. In reverse order.

#include <cstddef>
#include <memory>
#include <vector>

class TWorkbenchService {
public:
    virtual ~TWorkbenchService() = default;
    virtual void Start() {}
    virtual void Stop() {}
    virtual void RunStarting() {}
    virtual void RunStopped() {}
};

class TServiceList {
public:
    TServiceList();
    TServiceList(TServiceList&&) noexcept;
    TServiceList& operator=(TServiceList&&) noexcept;
    ~TServiceList();

    // Appends a service; services added after StartAll are started at once.
    TWorkbenchService& Add(std::unique_ptr<TWorkbenchService> service);

    // Starts every service once; a second call does nothing.
    void StartAll();
    // Stops every started service, the last first; without StartAll, or a
    // second time, nothing.
    void StopAll();
    void RunStarting();
    void RunStopped();

    bool Started() const { return m_started; }
    std::size_t size() const { return m_services.size(); }

private:
    std::vector<std::unique_ptr<TWorkbenchService>> m_services;
    bool m_started = false;
};

// The services the workbench itself offers the device drivers, first in
// the list: the HID library (hidapi; HidLibraryLoaded says whether it
// initialised) and direct port I/O (PortIo()).
void AddWorkbenchServices(TServiceList& services);
