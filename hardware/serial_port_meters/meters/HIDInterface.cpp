/*
 * Keeps the list of HID devices present, finds the one a project means in it, and holds that
 * device open for the length of a run. PrepareDevice refreshes the list, SimStart looks the chosen
 * record up in it and opens the path found, and SimStop closes the device again. Opening and
 * closing both go through SetHandle, which copies the handle to the THIDPort sub-ports, with -1
 * standing for no open device.
 */
#include "hardware/serial_port_meters/meters/HIDInterface.h"

#include "hardware/serial_port_meters/meters/HidDevice.h"

#include "core/AppServices.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/IniFile.h"

#include <array>

namespace {

constexpr std::uint16_t kMetexVendor = 0x0925;
constexpr std::uint16_t kMetexProduct = 0x1234;

}  // namespace

// ---------------------------------------------------------------- THIDPort

THIDPort::THIDPort() = default;

void THIDPort::SetHandle(int handle)
{
    Handle = handle;
}

// ----------------------------------------------------------- THIDInterface

THIDInterface::THIDInterface()
{
    SetHandle(-1);
    EnumerateDevices(Devices);
    OutputCount = 0;
    Name = Lang3("HID-Schnittstelle", "HID Interface", "Interface HID");
}

THIDInterface::~THIDInterface()
{
    CloseDevice();
}

void THIDInterface::EnumerateDevices(std::vector<TDeviceInfo>& list)
{
    list.clear();
    TDeviceInfo none;
    none.DisplayName = Lang3("Kein", "None", "Aucun");
    list.push_back(none);
    if (!HidLibraryLoaded)
        return;
    const std::vector<HidDeviceEntry> present = HidDeviceLayer().Enumerate();
    for (size_t i = 0; i < present.size(); ++i) {
        const HidDeviceEntry& e = present[i];
        TDeviceInfo info;
        info.VendorID = e.VendorId;
        info.ProductID = e.ProductId;
        info.DevicePath = e.Path;
        const QString maker = e.Manufacturer.isEmpty() ? QStringLiteral("USB-HID") : e.Manufacturer;
        const QString product = e.Product.isEmpty() ? GetProductName(e.Path) : e.Product;
        info.DisplayName = maker + QStringLiteral(": ") + product;
        // The number counts the enumeration from 1, so it equals the entry's index in the list,
        // where 0 is the "none" entry. It is not the DeviceIndex: with one other device listed
        // first, a single M-3890D shows [2] but has DeviceIndex 1.
        if (e.VendorId == kMetexVendor && e.ProductId == kMetexProduct)
            info.DisplayName += QStringLiteral("[%1] = M-3890D USB").arg(i + 1);
        list.push_back(std::move(info));
    }
}

void THIDInterface::OpenDevice(const QString& path)
{
    // A device already open stays open whatever path is given; changing devices needs CloseDevice
    // first.
    if (Handle != -1)
        return;
    SetHandle(HidDeviceLayer().Open(path));
}

void THIDInterface::CloseDevice()
{
    if (Handle == -1)
        return;
    HidDeviceLayer().Close(Handle);
    SetHandle(-1);
}

void THIDInterface::SetHandle(int handle)
{
    Handle = handle;
    for (const auto& s : SubPorts)
        if (auto* port = dynamic_cast<THIDPort*>(s.get()))
            port->SetHandle(handle);
}

int THIDInterface::FindDevice(const TDeviceInfo& record) const
{
    if (record.DeviceIndex == 0)
        return 0;
    int count = 0;
    // With entries none, A, B, A and a record of A with DeviceIndex 2, entry 1 raises count to 1,
    // entry 2 is skipped and entry 3 is returned.
    for (size_t i = 1; i < Devices.size(); ++i) {
        if (Devices[i].VendorID != record.VendorID || Devices[i].ProductID != record.ProductID)
            continue;
        if (++count == record.DeviceIndex)
            return int(i);
    }
    return 0;
}

QString THIDInterface::GetProductName(const QString& path)
{
    HidDevices& layer = HidDeviceLayer();
    const int handle = layer.Open(path);
    if (handle < 0)
        return {};
    const QString name = layer.ProductString(handle);
    layer.Close(handle);
    return name;
}

void THIDInterface::FlushInput()
{
    if (Handle < 0)
        return;
    // The system keeps a bounded queue of reports; the bound here only
    // guards against a device that reports faster than it is read.
    std::array<std::uint8_t, 1024> report{};
    for (int i = 0; i < 4096; ++i)
        if (HidDeviceLayer().Read(Handle, report.data(), int(report.size())) <= 0)
            return;
}

void THIDInterface::PrepareDevice(TRunContext& run)
{
    EnumerateDevices(Devices);
    TIOInterface::PrepareDevice(run);
}

void THIDInterface::SimStart()
{
    const int i = FindDevice(ChosenDevice);
    // A record without a match gives index 0, whose path is empty, so nothing is opened.
    if (!Devices.at(size_t(i)).DevicePath.isEmpty())
        OpenDevice(Devices[size_t(i)].DevicePath);
    TIOInterface::SimStart();
}

void THIDInterface::SimStop()
{
    // The inherited stop runs while the handle is still open.
    TIOInterface::SimStop();
    CloseDevice();
}

void THIDInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeString(section, QStringLiteral("DeviceIndex"), HexWord(BaseAddress));
}

void THIDInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    BaseAddress = HexToWord(ini.readString(section, QStringLiteral("DeviceIndex"), QStringLiteral("0001")));
    // The vendor and product id stay as they are; FindDevice needs them to match as well.
    ChosenDevice.DeviceIndex = BaseAddress;
    UpdateSubPorts();
}
