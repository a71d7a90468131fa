#include "hardware/framework/NT40.h"

#include "core/AppServices.h"
#include "core/Globals.h"

#include <cerrno>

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
        if (in[0] >= quint32(nt40::kMapBytes))
            return EINVAL;
        if (code == nt40::kSetIopmByte)
            m_map[in[0]] = quint8(in[1]);
        out = {in[0], m_map[in[0]], 0};
        return 0;
    case nt40::kActivateIopm: {
        PortIoService::PortSet allowed;
        for (int p = 0; p < PortIoService::kPortCount; ++p)
            allowed[std::size_t(p)] = !(m_map[std::size_t(p / 8)] >> (p % 8) & 1);
        out = {quint32(PortIo().SetGrants(allowed)), 0, 0};
        return 0;
    }
    default:
        return ENOTTY;
    }
}

TNT40::TNT40(QString programFolder, std::unique_ptr<TIopmDriver> driver)
    : ProgramFolder(std::move(programFolder)), m_driver(driver ? std::move(driver) : std::make_unique<TIopmDriver>())
{
}

TNT40::~TNT40()
{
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
    if (last < first)
        return 0;
    quint32 result = 0;
    quint8 byte = 0;
    for (quint32 p = first; p <= last; ++p) {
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
    static TNT40 program(ExeFolder);
    return program;
}

void InstallNT40(TNT40* service)
{
    g_installed = service;
}
