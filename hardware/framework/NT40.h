#pragma once
// The port-I/O permission service (TNT40) and the permission driver behind
// it.
//
// The driver keeps the I/O permission map of the process: one bit per port,
// port p is bit p mod 8 of byte p div 8, and a set bit denies the port. The
// map is edited one byte at a time through the driver's control codes, each
// with a 12-byte input and a 12-byte output buffer; activation makes the
// map effective: the ports whose bits are clear become the grants of the
// port layer (PortIo(), core/AppServices.h) and every other port is
// refused. The driver runs inside the program; its device opens when the
// port layer reaches the ports at all.
//
// TNT40 drives it: a run opens the device, each port-I/O driver opens its
// range with SetPortRange, the map is activated, and the device is closed
// when the run ends. The service steps that install and start a kernel
// driver elsewhere have nothing to do here and succeed.
//
// Every operation answers a result code: 0 success, the system's error
// number of a failing step, kNoDevice while no device is open, and
// kNoServiceManager when the service manager cannot be opened. Nothing is
// shown to the user. All calls come from the GUI thread.

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

namespace nt40 {

constexpr quint32 kNoDevice = 9997;
constexpr quint32 kNoServiceManager = 9998;

// code = device type << 16 | access << 14 | function << 2 | method, with
// device type 0xF100, any access (0) and buffered transfer (0).
constexpr quint32 ControlCode(quint32 function)
{
    return 0xF100u << 16 | 0u << 14 | function << 2 | 0u;
}
// In: byte index, new value, 0. Out: the second word echoes the value.
constexpr quint32 kSetIopmByte = ControlCode(0x911);
// In: byte index, current value, 0. Out: the second word is the map byte.
constexpr quint32 kGetIopmByte = ControlCode(0x912);
// In: 0, 0, 0. Out: the first word is the activation's result.
constexpr quint32 kActivateIopm = ControlCode(0x920);

static_assert(kSetIopmByte == 0xF1002444u && kGetIopmByte == 0xF1002448u && kActivateIopm == 0xF1002480u);

// Bytes of the map: one bit for each of the 65536 ports.
constexpr int kMapBytes = 8192;

} // namespace nt40

class TIopmDriver {
public:
    using Buffer = std::array<quint32, 3>;

    // Every port denied.
    TIopmDriver();
    virtual ~TIopmDriver();

    // Whether the device opens: 0, or ENOENT when the ports cannot be
    // reached at all.
    virtual quint32 Open();
    // One control code with its buffers: 0, or ENOTTY for an unknown code
    // and EINVAL for a byte index outside the map.
    virtual quint32 Control(quint32 code, const Buffer& in, Buffer& out);

    quint8 MapByte(int index) const { return m_map[std::size_t(index)]; }

private:
    std::array<quint8, nt40::kMapBytes> m_map;
};

class TNT40 {
public:
    // programFolder: the folder of the program file (ends with '/'); the
    // driver: none gives the program's own.
    explicit TNT40(QString programFolder, std::unique_ptr<TIopmDriver> driver = nullptr);
    ~TNT40();
    TNT40(const TNT40&) = delete;
    TNT40& operator=(const TNT40&) = delete;

    // The service manager and the driver's service: nothing to install or
    // start, so each answers 0. InstallDriver fills in the driver's folder,
    // service name and path.
    quint32 OpenSCM();
    quint32 CloseSCM();
    quint32 InstallDriver();
    quint32 StartDriver();
    quint32 StopDriver();
    quint32 RemoveDriver();

    // Closes a device still open, then opens it again.
    quint32 OpenDevice();
    quint32 CloseDevice();
    bool DeviceOpen() const { return m_deviceOpen; }

    quint32 SetIOPMByte(quint32 byteIndex, quint8 value);
    quint32 GetIOPMByte(quint32 byteIndex, quint8& value);
    quint32 ActivateIOPM();
    // Clears (allow) or sets the map bits of first..last; each map byte is
    // read once and written once however many of its ports change. 0 at
    // once when last < first; else the first failing code, or 0.
    quint32 SetPortRange(quint16 first, quint16 last, bool allow);
    // Calls of SetPortRange so far and the first port of the last one: what
    // a driver asked for at its start.
    quint64 RangesAsked() const { return m_rangesAsked; }
    quint16 LastRangeFirst() const { return m_lastRangeFirst; }

    const QString ProgramFolder;
    QString DriverFolder;
    QString ServiceName = QStringLiteral("gwiopm");
    QString DriverPath;

private:
    quint32 Control(quint32 code, const TIopmDriver::Buffer& in, TIopmDriver::Buffer& out);

    std::unique_ptr<TIopmDriver> m_driver;
    bool m_scmOpen = false;
    bool m_deviceOpen = false;
    quint64 m_rangesAsked = 0;
    quint16 m_lastRangeFirst = 0;
};

// The program's one permission service (made on first use with ExeFolder);
// tests may install another (nullptr: the program's again).
TNT40& NT40();
void InstallNT40(TNT40* service);

// A run whose drivers get no port access says so once, in one box naming
// every card or display and its address, shown from the event loop. The
// run's notice is shared through the run context (the run frees it when it
// stops); without one each refusal gets its own box.
class TRunContext;
void SharePortAccessNotice(TRunContext& run);
// The device (its name) at the address got none of its ports.
void NoticeNoPortAccess(const QString& device, quint16 address);
