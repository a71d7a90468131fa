#pragma once
// Services the main window sets up at start-up for the subsystems built on
// it (hardware framework and device drivers), and takes down at close.

#include <memory>

class IniFile;

// The manufacturer links of the hardware interfaces, Settings/HardwareLinks.ini
// in ExeFolder: open from the main window's creation until it is destroyed;
// none outside that time. Its contents belong to the hardware framework.
extern IniFile* LinksIniFile;

// The HID library (hidapi) was initialised at start-up and may be used by
// the HID device drivers; false when its initialisation failed.
extern bool HidLibraryLoaded;

// Direct processor port I/O (printer-port and ISA cards). On Linux a process
// may use the IN and OUT instructions after ioperm(), which needs root on
// x86. Start() finds out whether that is possible by granting and at once
// releasing one port; no port stays open. Drivers that use a port ask for it
// when they need it and give it back when they are done.
class PortIoService {
public:
    virtual ~PortIoService() = default;

    // Finds out whether direct port access is possible; the answer stays
    // until Stop().
    void Start();
    // Access is no longer offered.
    void Stop();
    bool Available() const { return m_available; }

protected:
    // Grants and releases one port; true when the grant succeeded.
    virtual bool ProbeAccess();

private:
    bool m_available = false;
};

// The process-wide port-I/O service; tests may install another (nullptr: the
// system one again).
PortIoService& PortIo();
void InstallPortIo(PortIoService* service);
