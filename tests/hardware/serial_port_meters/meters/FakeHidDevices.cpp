/*
 * Serves HID calls from a list of devices held in memory. Enumeration and opening work on that
 * list by path, and an open yields a number that write, feature, read and product-string calls
 * turn back into the device through one shared lookup. Tests change the same device records
 * between calls, so a flag set there takes effect on the next call.
 */
#include "tests/hardware/serial_port_meters/meters/FakeHidDevices.h"

#include "core/AppServices.h"

#include <algorithm>
#include <cstring>

FakeHidDevices::FakeHidDevices(bool libraryLoaded) : m_savedLoaded(HidLibraryLoaded)
{
    HidLibraryLoaded = libraryLoaded;
    InstallHidDevices(this);
}

FakeHidDevices::~FakeHidDevices()
{
    InstallHidDevices(nullptr);
    HidLibraryLoaded = m_savedLoaded;
}

FakeHidDevices::Device& FakeHidDevices::Add(std::uint16_t vendor, std::uint16_t product, const QString& productName,
                                            const QString& manufacturer)
{
    // Held by pointer so that growth of the list moves no device: the returned reference and the
    // pointers in m_open stay valid.
    auto d = std::make_unique<Device>();
    d->Entry.VendorId = vendor;
    d->Entry.ProductId = product;
    // Numbered before the append, so the first device gets "/dev/hidraw0"; removed devices stay in
    // the list, so no number is used twice.
    d->Entry.Path = QStringLiteral("/dev/hidraw%1").arg(m_devices.size());
    d->Entry.Product = productName;
    d->ProductAnswer = productName;
    d->Entry.Manufacturer = manufacturer;
    d->Entry.InterfaceNumber = 0;
    m_devices.push_back(std::move(d));
    return *m_devices.back();
}

std::vector<HidDeviceEntry> FakeHidDevices::Enumerate()
{
    std::vector<HidDeviceEntry> list;
    for (const auto& d : m_devices)
        if (!d->Removed)
            list.push_back(d->Entry);
    return list;
}

int FakeHidDevices::Open(const QString& path)
{
    for (const auto& d : m_devices) {
        // A device that refuses to open is still enumerated; only removal hides it there.
        if (d->Entry.Path != path || d->Removed || !d->Openable)
            continue;
        ++d->Opens;
        m_open.emplace(m_next, d.get());
        // Handles count up from 0 and are not reused, so a closed one stays invalid.
        return m_next++;
    }
    return -1;
}

void FakeHidDevices::Close(int handle)
{
    m_open.erase(handle);
}

FakeHidDevices::Device* FakeHidDevices::open(int handle)
{
    const auto it = m_open.find(handle);
    // Removal leaves the handle in m_open, so it still counts as open until Close.
    return it == m_open.end() || it->second->Removed ? nullptr : it->second;
}

int FakeHidDevices::Write(int handle, const std::uint8_t* data, int size)
{
    Device* d = open(handle);
    if (!d || d->FailWrites)
        return -1;
    d->Written.emplace_back(reinterpret_cast<const char*>(data), size);
    return size;
}

int FakeHidDevices::SendFeatureReport(int handle, const std::uint8_t* data, int size)
{
    Device* d = open(handle);
    if (!d)
        return -1;
    d->Features.emplace_back(reinterpret_cast<const char*>(data), size);
    return size;
}

QString FakeHidDevices::ProductString(int handle)
{
    Device* d = open(handle);
    return d ? d->ProductAnswer : QString();
}

int FakeHidDevices::ReadReport(int handle, std::uint8_t* buffer, int size)
{
    Device* d = open(handle);
    if (!d)
        return -1;
    ++Reads;
    if (d->Reports.empty())
        return 0;
    const QByteArray report = d->Reports.front();
    d->Reports.pop_front();
    // The report is already off the queue, so what doesn't fit is lost: 3 bytes read into room for
    // 2 return 2, and the next read starts with the next report.
    const int n = std::min(int(report.size()), size);
    std::memcpy(buffer, report.constData(), size_t(n));
    return n;
}
