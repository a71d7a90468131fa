/*
 * Keeps a bit map of permitted I/O ports inside the program and turns it into the grants of the
 * port layer. Map requests go through TNT40, which refuses them until OpenDevice has succeeded, to
 * the driver's control codes. SetPortRange only edits the map; ActivateIOPM has to follow before
 * an edit takes effect. The rest gathers the devices that got no ports, in the run's shared notice
 * when there is one and otherwise in a list made for the single device.
 */
#include "hardware/framework/NT40.h"

#include "core/AppServices.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/PostedMessage.h"
#include "core/RunContext.h"
#include "hardware/framework/IOPort.h"

#include <QStringList>

#include <cerrno>
#include <memory>

namespace {

TNT40* g_installed = nullptr;

} // namespace

TIopmDriver::TIopmDriver()
{
    m_map.fill(0xFF);
}

TIopmDriver::~TIopmDriver() = default;

quint32 TIopmDriver::Open()
{
    return PortIo().Available() ? 0 : ENOENT;
}

quint32 TIopmDriver::Control(quint32 code, const Buffer& in, Buffer& out)
{
    switch (code) {
    case nt40::kSetIopmByte:
    case nt40::kGetIopmByte:
        // Both codes index the map with in[0], so this one test guards them: 8191 is the last byte
        // taken, 8192 answers EINVAL.
        if (in[0] >= quint32(nt40::kMapBytes))
            return EINVAL;
        if (code == nt40::kSetIopmByte)
            m_map[in[0]] = quint8(in[1]);
        out = {in[0], m_map[in[0]], 0};
        return 0;
    case nt40::kActivateIopm: {
        PortIoService::PortSet allowed;
        // A clear bit allows the port. Port 0x378 is 888: byte 111, bit 0; with that byte at 0xFE
        // the shift and mask give 0 and the port is allowed.
        for (int p = 0; p < PortIoService::kPortCount; ++p)
            allowed[std::size_t(p)] = !(m_map[std::size_t(p / 8)] >> (p % 8) & 1);
        // The result of setting the grants travels in out[0] while the control call itself answers
        // 0; ActivateIOPM looks at both.
        out = {quint32(PortIo().SetGrants(allowed)), 0, 0};
        return 0;
    }
    default:
        return ENOTTY;
    }
}

// A null driver is replaced by a plain TIopmDriver, so m_driver can be used without a test.
TNT40::TNT40(QString programFolder, std::unique_ptr<TIopmDriver> driver)
    : ProgramFolder(std::move(programFolder)), m_driver(driver ? std::move(driver) : std::make_unique<TIopmDriver>())
{
}

TNT40::~TNT40()
{
    // Keeps NT40() from returning a destroyed service; it falls back to the program's own.
    if (g_installed == this)
        g_installed = nullptr;
}

quint32 TNT40::OpenSCM()
{
    m_scmOpen = true;
    return 0;
}

quint32 TNT40::CloseSCM()
{
    m_scmOpen = false;
    return 0;
}

quint32 TNT40::InstallDriver()
{
    DriverFolder = ProgramFolder;
    ServiceName = QStringLiteral("gwiopm");
    DriverPath = DriverFolder + ServiceName + QStringLiteral(".sys");
    return 0;
}

quint32 TNT40::StartDriver()
{
    return 0;
}

quint32 TNT40::StopDriver()
{
    return 0;
}

quint32 TNT40::RemoveDriver()
{
    return StopDriver();
}

quint32 TNT40::OpenDevice()
{
    CloseDevice();
    const quint32 result = m_driver->Open();
    m_deviceOpen = result == 0;
    return result;
}

quint32 TNT40::CloseDevice()
{
    m_deviceOpen = false;
    return 0;
}

quint32 TNT40::Control(quint32 code, const TIopmDriver::Buffer& in, TIopmDriver::Buffer& out)
{
    if (!m_deviceOpen)
        return nt40::kNoDevice;
    return m_driver->Control(code, in, out);
}

quint32 TNT40::SetIOPMByte(quint32 byteIndex, quint8 value)
{
    TIopmDriver::Buffer out{};
    return Control(nt40::kSetIopmByte, {byteIndex, value, 0}, out);
}

quint32 TNT40::GetIOPMByte(quint32 byteIndex, quint8& value)
{
    TIopmDriver::Buffer out{};
    const quint32 result = Control(nt40::kGetIopmByte, {byteIndex, value, 0}, out);
    if (result == 0)
        value = quint8(out[1] & 0xFF);
    return result;
}

quint32 TNT40::ActivateIOPM()
{
    TIopmDriver::Buffer out{};
    const quint32 result = Control(nt40::kActivateIopm, {0, 0, 0}, out);
    return result != 0 ? result : out[0];
}

quint32 TNT40::SetPortRange(quint16 first, quint16 last, bool allow)
{
    // Counted before the empty-range return, so a call with last below first counts as well.
    ++m_rangesAsked;
    m_lastRangeFirst = first;
    if (last < first)
        return 0;
    quint32 result = 0;
    quint8 byte = 0;
    // The counter is wider than the port type: with last at 65535 a 16-bit one would wrap to 0 and
    // never end the loop.
    for (quint32 p = first; p <= last; ++p) {
        // Reads a map byte on entering it and writes it on leaving. Opening ports 6 to 9 from all
        // denied reads byte 0 at 6, writes 0x3F at 7, reads byte 1 at 8 and writes 0xFC at 9.
        // Ports outside the range keep their bits.
        if (p == first || p % 8 == 0) {
            result = GetIOPMByte(p / 8, byte);
            if (result != 0)
                return result;
        }
        const quint8 bit = quint8(1u << (p % 8));
        byte = allow ? quint8(byte & ~bit) : quint8(byte | bit);
        if (p == last || p % 8 == 7) {
            result = SetIOPMByte(p / 8, byte);
            if (result != 0)
                return result;
        }
    }
    return result;
}

TNT40& NT40()
{
    if (g_installed)
        return *g_installed;
    // Built at the first call that finds no service installed, so ExeFolder must be set by then.
    static TNT40 program(ExeFolder);
    return program;
}

void InstallNT40(TNT40* service)
{
    g_installed = service;
}

namespace {

QString portAccessCaption()
{
    return Lang3("Portzugriff", "Port access", "Accès aux ports");
}

QString portAccessText(const QStringList& devices)
{
    return Lang3("Kein Zugriff auf die Ports von:\n%1\n\nDer Zugriff auf Ports braucht Root-Rechte oder die "
                 "Fähigkeit CAP_SYS_RAWIO. Bis dahin lesen und schreiben diese Geräte nichts an "
                 "ihrer Hardware; die Werte an ihren Pins kommen nicht von ihr.",
                 "No access to the ports of:\n%1\n\nPort access needs root or the CAP_SYS_RAWIO capability. "
                 "Until then these devices read and write nothing on their hardware; the values at their pins do "
                 "not come from it.",
                 "Pas d'accès aux ports de :\n%1\n\nL'accès aux ports exige les droits root ou la capacité "
                 "CAP_SYS_RAWIO. D'ici là, ces périphériques ne lisent ni n'écrivent rien sur leur "
                 "matériel ; les valeurs à leurs broches n'en viennent pas.")
        .arg(devices.join(QLatin1Char('\n')));
}

// The box that names the devices without port access.
TPostedList portAccessList()
{
    return TPostedList(portAccessText, portAccessCaption);
}

// The devices said in one run: every driver starts before the event loop
// turns, so the one box of the run names them all.
class TPortAccessNotice {
public:
    TPortAccessNotice() : m_previous(s_current) { s_current = this; }
    ~TPortAccessNotice()
    {
        // Steps back to the notice that was current before this one, or to none.
        if (s_current == this)
            s_current = m_previous;
    }
    TPortAccessNotice(const TPortAccessNotice&) = delete;
    TPortAccessNotice& operator=(const TPortAccessNotice&) = delete;

    static TPortAccessNotice* Current() { return s_current; }

    void Add(const QString& device) { m_list.Add(device); }

private:
    static inline TPortAccessNotice* s_current = nullptr;
    TPortAccessNotice* m_previous;
    TPostedList m_list = portAccessList();
};

}  // namespace

void SharePortAccessNotice(TRunContext& run)
{
    run.Shared<TPortAccessNotice>(QStringLiteral("port access notice"),
                                  [] { return std::make_unique<TPortAccessNotice>(); });
}

void NoticeNoPortAccess(const QString& device, quint16 address)
{
    const QString line = Lang3("%1, Adresse %2h", "%1, address %2h", "%1, adresse %2h").arg(device, HexWord(address));
    if (TPortAccessNotice* notice = TPortAccessNotice::Current()) {
        notice->Add(line);
        return;
    }
    // No notice is current: a list made for this one line carries it.
    portAccessList().Add(line);
}
