#pragma once
// Services the main window sets up at start-up for the subsystems built on
// it (hardware framework and device drivers), and takes down at close.

#include <QtGlobal>

#include <bitset>
#include <memory>

class IniFile;

// The manufacturer links of the hardware interfaces, Settings/HardwareLinks.ini
// in ExeFolder: open from the main window's creation until it is destroyed;
// none outside that time. Its contents belong to the hardware framework.
extern IniFile* LinksIniFile;

// The HID library (hidapi) was initialised at start-up and may be used by
// the HID device drivers; false when its initialisation failed.
extern bool HidLibraryLoaded;

// Direct processor port I/O (printer-port, ISA and PCI cards): the port
// layer every port-card driver goes through.
//
// Start() finds the way to the ports: on x86 the IN and OUT instructions
// after ioperm() (root or CAP_SYS_RAWIO; iopl() for ports above 0x3FF, which
// ioperm() cannot reach on every kernel), else reads and writes of
// /dev/port, else none. Nothing is granted by Start(): ports become usable
// only through SetGrants(), and an access to a port outside the granted
// set is refused: a read gives 0 and a write is dropped, so a driver whose
// range was not granted can never end the process. Stop() gives every
// grant back.
//
// All calls come from the GUI thread (the start and end of the program and
// of a run, and the simulation step).
class PortIoService {
public:
    static constexpr int kPortCount = 65536;
    using PortSet = std::bitset<kPortCount>;
    enum class Backend { None, Instructions, DevPort, Other };

    PortIoService();
    virtual ~PortIoService();
    PortIoService(const PortIoService&) = delete;
    PortIoService& operator=(const PortIoService&) = delete;

    // Finds out whether and how the ports can be reached; the answer stays
    // until Stop(). Nothing is granted.
    void Start();
    // Every grant is given back; access is no longer offered.
    void Stop();
    bool Available() const { return m_available; }
    Backend CurrentBackend() const { return m_backend; }

    // Makes exactly the ports in `ports` usable: grants what is new, takes
    // back what is no longer in the set. Returns 0, or the system's error
    // number when the ports cannot be granted (then nothing new is usable;
    // ports taken back stay taken back). Without access: ENODEV.
    int SetGrants(const PortSet& ports);
    bool Granted(quint16 port) const { return m_granted[port]; }
    const PortSet& Grants() const { return m_granted; }
    // Accesses refused since Start() because their port was not granted.
    quint64 RefusedAccesses() const { return m_refused; }

    // A word covers the port and the next one; both must be granted.
    quint8 InByte(quint16 port);
    void OutByte(quint16 port, quint8 value);
    quint16 InWord(quint16 port);
    void OutWord(quint16 port, quint16 value);

protected:
    // The way to the ports, found by Start(); Backend::None when there is
    // none. The process's own way tries the instructions, then /dev/port.
    virtual Backend ProbeAccess();
    // Gives up what ProbeAccess took (an open /dev/port, a raised I/O
    // privilege level). Every grant is taken back before.
    virtual void ReleaseAccess();
    // Grants (on) or takes back the ports first..last; 0 or an error number.
    virtual int GrantRange(quint16 first, quint16 last, bool on);
    // The accesses themselves; only called for granted ports.
    virtual quint8 ReadByte(quint16 port);
    virtual void WriteByte(quint16 port, quint8 value);
    virtual quint16 ReadWord(quint16 port);
    virtual void WriteWord(quint16 port, quint16 value);

private:
    bool WordGranted(quint16 port) const { return port != 0xFFFF && m_granted[port] && m_granted[port + 1]; }
    void TakeBackAll();

    bool m_available = false;
    Backend m_backend = Backend::None;
    PortSet m_granted;
    quint64 m_refused = 0;
    // Process-wide way: /dev/port when open, and whether iopl() was raised.
    int m_devPort = -1;
    bool m_iopl = false;
};

// The process-wide port-I/O service; tests may install another (nullptr: the
// system one again).
PortIoService& PortIo();
void InstallPortIo(PortIoService* service);
